// A listener that writes down what it hears, for the tests of object
// events.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/events/ObjectEventListener.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"

namespace event_test {

// Keeps object events in the order they arrive, so that a test can compare them afterwards. Each
// callback of the recorder turns its arguments into one entry and hands it to add, which appends
// it under the mutex; heard() copies the entries under the same mutex, and events() and count()
// work on such a copy. The recorder does not register itself: a test does that, and the destructor
// withdraws it again. The pointers in an entry are stored as delivered and not owned, so they may
// outlast what they point to.
struct Heard {
    std::string event;  // "created", "deleted", "changing", "changed"
    vela::data_adaptor::Object* object;
    vela::data_adaptor::Attribute* attribute;
    vela::data_adaptor::Adaptor* value;  // the one-argument forms' value
    std::string text;                    // the Variable forms' integer value, when it has one
};

class Recorder : public vela::data::ObjectEventListener {
public:
    explicit Recorder(std::string name = "") : name_(std::move(name)) {}
    // The destructor's body runs before the members are destroyed, so the mutex and the entries
    // still exist while the listener is being withdrawn.
    ~Recorder() override { vela::data::unregisterObjectEventListener(this); }

    void onObjectCreated(vela::data_adaptor::Object* object) override {
        add({"created", object, nullptr, nullptr, ""});
    }
    void onObjectDelete(vela::data_adaptor::Object* object) override { add({"deleted", object, nullptr, nullptr, ""}); }
    void onAttributeValueChanging(vela::data_adaptor::Object* object, vela::data_adaptor::Attribute* attribute,
                                  vela::data::Variable& value) override {
        add({"changing", object, attribute, nullptr, textOf(value)});
    }
    void onAttributeValueChanged(vela::data_adaptor::Object* object, vela::data_adaptor::Attribute* attribute,
                                 vela::data::Variable& value) override {
        add({"changed", object, attribute, nullptr, textOf(value)});
    }
    void onAttributeValueChanging(vela::data_adaptor::Object* object, vela::data_adaptor::Attribute* attribute,
                                  vela::data_adaptor::Adaptor* value) override {
        add({"changing", object, attribute, value, ""});
        // The entry is already stored and add has released the mutex, so a hook may call events(),
        // count() or forget() without locking itself out. An empty hook is skipped, since calling
        // an empty std::function throws.
        if (duringChanging) duringChanging(value);
    }
    void onAttributeValueChanged(vela::data_adaptor::Object* object, vela::data_adaptor::Attribute* attribute,
                                 vela::data_adaptor::Adaptor* value) override {
        add({"changed", object, attribute, value, ""});
        if (duringChanged) duringChanged(value);
    }

    std::vector<Heard> heard() const {
        std::lock_guard<std::mutex> guard(lock_);
        return heard_;
    }
    // The events heard, as "event" or "event value" for the Variable forms,
    // in order.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        // The copy returned by heard() lives until the loop ends, so events delivered meanwhile do
        // not disturb it. An entry with text "5" becomes "changed 5".
        for (const Heard& h : heard()) names.push_back(h.text.empty() ? h.event : h.event + " " + h.text);
        return names;
    }
    std::size_t count() const { return heard().size(); }
    // Drops the entries but leaves registrations and hooks in place.
    void forget() {
        std::lock_guard<std::mutex> guard(lock_);
        heard_.clear();
    }

    // Called from inside the one-argument events, for tests that look at the
    // value while it changes.
    std::function<void(vela::data_adaptor::Adaptor*)> duringChanging;
    // The mutex guards neither hook, so set or clear them while no other thread is delivering to
    // this recorder.
    std::function<void(vela::data_adaptor::Adaptor*)> duringChanged;

private:
    static std::string textOf(vela::data::Variable& value) {
        const vela::data::DataSpecification* spec = value.specification();
        // The null test must come first, as the type is read through the pointer. A missing
        // specification or a non-integer value gives an empty text, which events() shows as the
        // bare event name.
        if (spec == nullptr || (spec->logicalType() & vela::data::LogicalType::Integer) == 0) return "";
        return std::to_string(vela::data::details::ValueAccess::get<long long>(value));
    }
    void add(Heard h) {
        std::lock_guard<std::mutex> guard(lock_);
        heard_.push_back(std::move(h));
    }

    std::string name_;
    mutable std::mutex lock_;
    std::vector<Heard> heard_;
};

}  // namespace event_test

#include "vela/data/events/ObjectEventBroadcaster.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "vela/data/DataError.h"
#include "vela/data/events/ObjectEventListener.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/schema_provider/LookupClass.h"

namespace vela {
namespace data {

namespace {

using Listeners = std::vector<ObjectEventListener*>;

// The registries, by their place in the delivery depths below.
enum RegistryIndex { PreChange, PostChange, Create, Delete, RegistryCount };

// How deep the current thread is in delivering the events of each registry:
// above zero it holds that registry shared already, and must neither take
// it again (a waiting registration would block it behind itself) nor take it
// exclusively.
thread_local std::array<int, RegistryCount> deliveryDepth{};

class DeliveryScope {
public:
    explicit DeliveryScope(RegistryIndex index) : depth_(deliveryDepth[index]) { ++depth_; }
    ~DeliveryScope() { --depth_; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    int& depth_;
};

bool deliveringAnywhere() {
    return std::any_of(deliveryDepth.begin(), deliveryDepth.end(), [](int depth) { return depth > 0; });
}

// A registry held exclusively, taken through upgradable ownership: while it
// waits for the deliveries under way to end, further deliveries may still
// take the registry shared, where a plain exclusive request would hold them
// back. A listener of one registry may raise another registry's event, so a
// delivering thread asks for a second registry while it holds the first; two
// such threads crossing, with a registration waiting on each registry, would
// otherwise wait for each other for ever. The price: a registration waits
// for a moment when no event of its registry is being delivered.
class ExclusiveRegistry {
public:
    explicit ExclusiveRegistry(boost::shared_mutex& lock) : upgradable_(lock), exclusive_(upgradable_) {}

private:
    boost::upgrade_lock<boost::shared_mutex> upgradable_;
    boost::upgrade_to_unique_lock<boost::shared_mutex> exclusive_;
};

void addOnce(Listeners& listeners, ObjectEventListener* listener) {
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

template <class Key>
bool holds(const std::multimap<Key, ObjectEventListener*>& entries, Key key, const ObjectEventListener* listener) {
    auto range = entries.equal_range(key);
    return std::any_of(range.first, range.second, [&](const auto& entry) { return entry.second == listener; });
}

template <class Key>
void eraseListener(std::multimap<Key, ObjectEventListener*>& entries, const ObjectEventListener* listener) {
    for (auto entry = entries.begin(); entry != entries.end();)
        entry = entry->second == listener ? entries.erase(entry) : std::next(entry);
}

// The listeners of one attribute event, keyed by
// (declaring class number << 32) | attribute id.
class AttributeRegistry {
public:
    explicit AttributeRegistry(RegistryIndex index) : index_(index) {}

    void add(ObjectEventListener* listener, std::uint64_t key) {
        ExclusiveRegistry exclusive(lock_);
        // A second registration of the same pair would call the listener
        // twice for one change.
        if (!holds(entries_, key, listener)) entries_.emplace(key, listener);
        hasListeners_.store(true, std::memory_order_release);
    }

    void remove(const ObjectEventListener* listener) {
        ExclusiveRegistry exclusive(lock_);
        eraseListener(entries_, listener);
        hasListeners_.store(!entries_.empty(), std::memory_order_release);
    }

    bool hasListeners() const { return hasListeners_.load(std::memory_order_acquire); }

    // Calls `call(listener, object)` for each listener of `attribute`, where
    // object is the one whose attribute value `adaptor` is.
    template <class Call>
    void deliver(data_adaptor::Adaptor* adaptor, const data_adaptor::Attribute* attribute, Call&& call) {
        if (attribute == nullptr || !hasListeners()) return;
        const std::uint64_t key = keyOf(*attribute);
        if (deliveryDepth[index_] > 0) {
            deliverHeld(adaptor, key, call);
            return;
        }
        boost::shared_lock<boost::shared_mutex> shared(lock_);
        deliverHeld(adaptor, key, call);
    }

    static std::uint64_t keyOf(const data_adaptor::Attribute& attribute) {
        return (static_cast<std::uint64_t>(attribute.declaringClassId()) << 32) | attribute.id();
    }

private:
    template <class Call>
    void deliverHeld(data_adaptor::Adaptor* adaptor, std::uint64_t key, Call& call) {
        auto range = entries_.equal_range(key);
        if (range.first == range.second) return;
        const data_store::DataStoreAdaptor* store = adaptor != nullptr ? adaptor->dataStoreAdaptor() : nullptr;
        data_adaptor::Object* object = store != nullptr ? store->rootObject(adaptor) : nullptr;
        DeliveryScope scope(index_);
        for (auto entry = range.first; entry != range.second; ++entry) call(entry->second, object);
    }

    const RegistryIndex index_;
    boost::shared_mutex lock_;
    std::multimap<std::uint64_t, ObjectEventListener*> entries_;  // equal keys in the order added
    std::atomic<bool> hasListeners_{false};
};

// The listeners of one class event. The registered entries are kept as they
// were made; what a class number's objects reach (its own class's listeners
// and its superclasses') is worked out at its first event and kept, as is
// the knowledge that a number reaches none, until the next registration.
class ClassRegistry {
public:
    explicit ClassRegistry(RegistryIndex index) : index_(index) {}

    void add(ObjectEventListener* listener, unsigned classNumber) {
        ExclusiveRegistry exclusive(lock_);
        if (!holds(entries_, classNumber, listener)) entries_.emplace(classNumber, listener);
        // Whatever was worked out may now miss this listener: every class
        // number is looked up again at its next event.
        resolved_.clear();
        classesWithoutListeners_.clear();
        hasListeners_.store(true, std::memory_order_release);
    }

    void remove(const ObjectEventListener* listener) {
        ExclusiveRegistry exclusive(lock_);
        eraseListener(entries_, listener);
        for (auto& numberAndListeners : resolved_) {
            Listeners& listeners = numberAndListeners.second;
            listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
        }
        hasListeners_.store(!entries_.empty(), std::memory_order_release);
    }

    bool hasListeners() const { return hasListeners_.load(std::memory_order_acquire); }

    // Calls `event` of every listener that `object`'s class reaches.
    void deliver(data_adaptor::Object* object, void (ObjectEventListener::*event)(data_adaptor::Object*)) {
        if (object == nullptr) return;
        while (ObjectEventBroadcaster::isBroadcastingEnabled() && hasListeners()) {
            const unsigned number = object->classNumber();
            if (deliveringAnywhere()) {
                // Inside a listener: this thread may hold a registry shared,
                // so nothing here waits for exclusive ownership.
                deliverNested(object, number, event);
                return;
            }
            {
                boost::shared_lock<boost::shared_mutex> shared(lock_);
                if (classesWithoutListeners_.count(number) != 0) return;
                auto found = resolved_.find(number);
                if (found != resolved_.end()) {
                    DeliveryScope scope(index_);
                    for (ObjectEventListener* listener : found->second) (listener->*event)(object);
                    return;
                }
            }
            resolve(number);
        }
    }

private:
    void deliverNested(data_adaptor::Object* object, unsigned number,
                       void (ObjectEventListener::*event)(data_adaptor::Object*)) {
        boost::shared_lock<boost::shared_mutex> shared(lock_, boost::defer_lock);
        if (deliveryDepth[index_] == 0) shared.lock();
        auto found = resolved_.find(number);
        const Listeners listeners = found != resolved_.end()                           ? found->second
                                    : classesWithoutListeners_.count(number) != 0 ? Listeners()
                                                                                    : collect(number);
        DeliveryScope scope(index_);
        for (ObjectEventListener* listener : listeners) (listener->*event)(object);
    }

    // Works out and keeps what `number` reaches. The look-ups run under
    // upgradable ownership, which lets events of known classes through; only
    // the keeping is exclusive.
    void resolve(unsigned number) {
        boost::upgrade_lock<boost::shared_mutex> upgradable(lock_);
        if (classesWithoutListeners_.count(number) != 0 || resolved_.count(number) != 0) return;
        Listeners collected = collect(number);
        boost::upgrade_to_unique_lock<boost::shared_mutex> exclusive(upgradable);
        if (collected.empty())
            classesWithoutListeners_.insert(number);
        else
            resolved_.emplace(number, std::move(collected));
    }

    // The listeners of the entries whose class `number`'s class is a kind
    // of, in the order of the entries, each once. Called holding the lock.
    Listeners collect(unsigned number) const {
        Listeners collected;
        if (entries_.empty() || number == 0) return collected;
        const Class objectClass = lookupClass(number);
        bool first = true;
        unsigned lastKey = 0;
        bool matches = false;
        for (const auto& entry : entries_) {
            if (first || entry.first != lastKey) {
                first = false;
                lastKey = entry.first;
                matches = entry.first == number;
                if (!matches && objectClass) {
                    const Class entryClass = lookupClass(entry.first);
                    matches = entryClass && objectClass.isKindOf(entryClass);
                }
            }
            if (matches) addOnce(collected, entry.second);
        }
        return collected;
    }

    const RegistryIndex index_;
    boost::shared_mutex lock_;
    std::multimap<unsigned, ObjectEventListener*> entries_;  // as registered, equal keys in the order added
    std::map<unsigned, Listeners> resolved_;
    std::set<unsigned> classesWithoutListeners_;
    std::atomic<bool> hasListeners_{false};
};

struct Registries {
    AttributeRegistry preChangeListeners{PreChange};
    AttributeRegistry postChangeListeners{PostChange};
    ClassRegistry createListeners{Create};
    ClassRegistry deleteListeners{Delete};
};

// Made on first use and never destroyed: listeners held in statics leave
// the registries from their destructors at exit, in any order.
Registries& registries() {
    static Registries* const made = new Registries();
    return *made;
}

std::atomic<bool> broadcastingEnabled{true};

std::uint64_t attributeKey(const Attribute& attribute) {
    data_adaptor::Attribute* adaptor = attribute.adaptor();  // empty: NullAdaptor "Attribute"
    if (adaptor->declaringClassId() == 0)
        report(DataError::InvalidArgument, "registerForObjectChangeEvents",
               "the attribute's class is not activated");
    return AttributeRegistry::keyOf(*adaptor);
}

unsigned classKey(const Class& objectClass) {
    const unsigned number = objectClass.classNumber();  // resolves; empty: NullAdaptor "Class"
    if (number == 0)
        report(DataError::InvalidArgument, "registerForObjectEvents", "the class is not activated");
    return number;
}

bool mayDeliver(const AttributeRegistry& registry) {
    return broadcastingEnabled.load(std::memory_order_acquire) && registry.hasListeners();
}

// `adaptor` when it is an object that is itself the value of an attribute
// (an embedded object): a change of one of its attributes is a change of
// that attribute too.
data_adaptor::Adaptor* embeddedObject(data_adaptor::Adaptor* adaptor) {
    auto* object = dynamic_cast<data_adaptor::Object*>(adaptor);
    return object != nullptr && object->attribute() != nullptr ? object : nullptr;
}

}  // namespace

void ObjectEventBroadcaster::registerForObjectPreChangeEvents(ObjectEventListener* listener, Attribute attribute) {
    if (listener == nullptr) report(DataError::NullListener);
    registries().preChangeListeners.add(listener, attributeKey(attribute));
}

void ObjectEventBroadcaster::registerForObjectPostChangeEvents(ObjectEventListener* listener, Attribute attribute) {
    if (listener == nullptr) report(DataError::NullListener);
    registries().postChangeListeners.add(listener, attributeKey(attribute));
}

void ObjectEventBroadcaster::registerForObjectCreateEvents(ObjectEventListener* listener, Class objectClass) {
    if (listener == nullptr) report(DataError::NullListener);
    registries().createListeners.add(listener, classKey(objectClass));
}

void ObjectEventBroadcaster::registerForObjectDeleteEvents(ObjectEventListener* listener, Class objectClass) {
    if (listener == nullptr) report(DataError::NullListener);
    registries().deleteListeners.add(listener, classKey(objectClass));
}

void ObjectEventBroadcaster::unregisterObjectEventListener(ObjectEventListener* listener) {
    if (listener == nullptr) return;
    Registries& all = registries();
    all.preChangeListeners.remove(listener);
    all.postChangeListeners.remove(listener);
    all.createListeners.remove(listener);
    all.deleteListeners.remove(listener);
}

void ObjectEventBroadcaster::enableEventBroadcasting(bool on) {
    broadcastingEnabled.store(on, std::memory_order_release);
}

bool ObjectEventBroadcaster::isBroadcastingEnabled() { return broadcastingEnabled.load(std::memory_order_acquire); }

void ObjectEventBroadcaster::onObjectCreated(data_adaptor::Object* object) {
    registries().createListeners.deliver(object, &ObjectEventListener::onObjectCreated);
}

void ObjectEventBroadcaster::onObjectDelete(data_adaptor::Object* object) {
    registries().deleteListeners.deliver(object, &ObjectEventListener::onObjectDelete);
}

void ObjectEventBroadcaster::onAttributeValueChanging(data_adaptor::Adaptor* adaptor,
                                                      data_adaptor::Attribute* attribute, Variable& value) {
    AttributeRegistry& registry = registries().preChangeListeners;
    if (!mayDeliver(registry)) return;
    // The embedding attribute's event encloses the embedded attribute's.
    if (data_adaptor::Adaptor* embedded = embeddedObject(adaptor)) onAttributeValueChanging(embedded);
    registry.deliver(adaptor, attribute, [&](ObjectEventListener* listener, data_adaptor::Object* object) {
        listener->onAttributeValueChanging(object, attribute, value);
    });
}

void ObjectEventBroadcaster::onAttributeValueChanged(data_adaptor::Adaptor* adaptor,
                                                     data_adaptor::Attribute* attribute, Variable& value) {
    AttributeRegistry& registry = registries().postChangeListeners;
    if (!mayDeliver(registry)) return;
    registry.deliver(adaptor, attribute, [&](ObjectEventListener* listener, data_adaptor::Object* object) {
        listener->onAttributeValueChanged(object, attribute, value);
    });
    if (data_adaptor::Adaptor* embedded = embeddedObject(adaptor)) onAttributeValueChanged(embedded);
}

void ObjectEventBroadcaster::onAttributeValueChanging(data_adaptor::Adaptor* value) {
    AttributeRegistry& registry = registries().preChangeListeners;
    if (value == nullptr || !mayDeliver(registry)) return;
    data_adaptor::Attribute* attribute = value->attribute();
    registry.deliver(value, attribute, [&](ObjectEventListener* listener, data_adaptor::Object* object) {
        listener->onAttributeValueChanging(object, attribute, value);
    });
}

void ObjectEventBroadcaster::onAttributeValueChanged(data_adaptor::Adaptor* value) {
    // The value's store writes the change where it keeps it first, events or
    // not (see Adaptor::closeObject).
    if (value != nullptr) value->closeObject(value->attribute(), 0);
    AttributeRegistry& registry = registries().postChangeListeners;
    if (value == nullptr || !mayDeliver(registry)) return;
    data_adaptor::Attribute* attribute = value->attribute();
    registry.deliver(value, attribute, [&](ObjectEventListener* listener, data_adaptor::Object* object) {
        listener->onAttributeValueChanged(object, attribute, value);
    });
}

}  // namespace data
}  // namespace vela

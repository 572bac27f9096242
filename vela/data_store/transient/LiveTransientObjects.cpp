#include "vela/data_store/transient/LiveTransientObjects.h"

#include <new>

#include "vela/data/DataError.h"
#include "vela/data_store/transient/TransientObject.h"

namespace vela {
namespace data_store {
namespace transient {

LiveTransientObjects& LiveTransientObjects::instance() {
    // Built on first use, so that objects made by start-up code of any unit
    // find it whatever the order of static constructors; and never
    // destroyed, so that objects released by static destructors at exit can
    // still leave it.
    alignas(LiveTransientObjects) static unsigned char storage[sizeof(LiveTransientObjects)];
    static LiveTransientObjects* const table = new (storage) LiveTransientObjects();
    return *table;
}

std::uint64_t LiveTransientObjects::enter(TransientObject* object) {
    std::lock_guard<std::mutex> guard(lock_);
    const std::uint64_t life = ++lastLife_;
    byAddress_[reinterpret_cast<std::uintptr_t>(object)] = Entry{object, life};
    return life;
}

void LiveTransientObjects::leave(const TransientObject* object) {
    leaveAlso(object, reinterpret_cast<std::uintptr_t>(object));
}

TransientObject* LiveTransientObjects::find(std::uint64_t number, std::uint64_t& life) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto entry = byAddress_.find(static_cast<std::uintptr_t>(number));
    if (entry == byAddress_.end()) {
        life = 0;
        return nullptr;
    }
    life = entry->second.life;
    return entry->second.object;
}

bool LiveTransientObjects::enterAlso(const TransientObject* object, std::uintptr_t address) {
    std::lock_guard<std::mutex> guard(lock_);
    auto own = byAddress_.find(reinterpret_cast<std::uintptr_t>(object));
    if (own == byAddress_.end() || own->second.object != object)
        data::report(data::DataError::InvalidArgument, "Not a live transient object", "object");
    auto there = byAddress_.find(address);
    if (there != byAddress_.end()) {
        if (there->second.object == object) return false;
        data::report(data::DataError::InvalidArgument, "Another live transient object is there", "address");
    }
    byAddress_.emplace(address, own->second);
    return true;
}

void LiveTransientObjects::leaveAlso(const TransientObject* object, std::uintptr_t address) {
    std::lock_guard<std::mutex> guard(lock_);
    auto entry = byAddress_.find(address);
    if (entry != byAddress_.end() && entry->second.object == object) byAddress_.erase(entry);
}

namespace test_seam {

namespace {

const TransientObject* requireTransient(data_adaptor::Object* object) {
    const auto* transient = dynamic_cast<const TransientObject*>(object);
    if (transient == nullptr) data::report(data::DataError::InvalidArgument, "Not a live transient object", "object");
    return transient;
}

}  // namespace

ObjectAtAddress::ObjectAtAddress(data_adaptor::Object* object, std::uint64_t address)
    : object_(requireTransient(object)),
      address_(static_cast<std::uintptr_t>(address)),
      entered_(LiveTransientObjects::instance().enterAlso(object_, address_)) {}

ObjectAtAddress::~ObjectAtAddress() {
    if (entered_) LiveTransientObjects::instance().leaveAlso(object_, address_);
}

}  // namespace test_seam

}  // namespace transient
}  // namespace data_store
}  // namespace vela

#include "vela/data_store/transient/LiveTransientObjects.h"

#include <new>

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
    std::lock_guard<std::mutex> guard(lock_);
    byAddress_.erase(reinterpret_cast<std::uintptr_t>(object));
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

}  // namespace transient
}  // namespace data_store
}  // namespace vela

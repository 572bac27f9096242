/*
 * Keeps a sharded hash table of live objects, chained through the objects' own nextLive_ links. An
 * address picks a shard and then a bucket, and the chains, the count and the aliases of a shard
 * are used under its lock. enter() links an object and stamps it with a life number, find() turns
 * an address back into a counted reference, and leave() unlinks the object. The aliases form a
 * second map that find() consults when no object is entered at the address itself.
 */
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
    // The language runs this initialisation once even when several threads arrive together, and
    // the placement new registers no destructor.
    static LiveTransientObjects* const table = new (storage) LiveTransientObjects();
    return *table;
}

std::size_t LiveTransientObjects::hashOf(std::uintptr_t address) {
    // Objects lie at least 16 bytes apart; a multiplicative hash spreads the
    // remaining bits over shards and buckets alike.
    return static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 20);
}

LiveTransientObjects::Shard& LiveTransientObjects::shardOf(std::uintptr_t address) const {
    // The remainder picks the shard and the quotient later picks the bucket. A hash of 1000 gives
    // shard 40 and quotient 15, which is bucket 15 of 64.
    return shards_[hashOf(address) % ShardCount];
}

TransientObject* LiveTransientObjects::findOwn(const Shard& shard, std::uintptr_t address) {
    if (shard.buckets.empty()) return nullptr;
    // The objects of one shard share the same remainder, so masking the undivided hash would put
    // them all in one bucket while there are 64. The mask works because the bucket count is a
    // power of two.
    TransientObject* object = shard.buckets[(hashOf(address) / ShardCount) & (shard.buckets.size() - 1)];
    while (object != nullptr && reinterpret_cast<std::uintptr_t>(object) != address) object = object->nextLive_;
    return object;
}

void LiveTransientObjects::grow(Shard& shard) {
    // An empty shard gets 64 buckets and a full one doubles, which keeps the count a power of two.
    // The new array is allocated before any link changes, so a failed allocation leaves the chains
    // whole.
    std::vector<TransientObject*> buckets(shard.buckets.empty() ? 64 : shard.buckets.size() * 2, nullptr);
    for (TransientObject* head : shard.buckets) {
        while (head != nullptr) {
            // The successor is read first because relinking the object overwrites nextLive_.
            TransientObject* next = head->nextLive_;
            TransientObject*& bucket =
                buckets[(hashOf(reinterpret_cast<std::uintptr_t>(head)) / ShardCount) & (buckets.size() - 1)];
            head->nextLive_ = bucket;
            bucket = head;
            head = next;
        }
    }
    shard.buckets.swap(buckets);
}

std::uint64_t LiveTransientObjects::enter(TransientObject* object) {
    // fetch_add answers the value before the addition, so the first life is 1 and 0 stays free to
    // mean that there is none.
    const std::uint64_t life = lastLife_.fetch_add(1, std::memory_order_relaxed) + 1;
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    Shard& shard = shardOf(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    // Should an alias of the test seam still name this address, the object
    // that really lives there is found first.
    if (shard.count >= shard.buckets.size()) grow(shard);
    // The reference is taken after grow(), which replaces the bucket array and would leave an
    // earlier reference dangling.
    TransientObject*& bucket = shard.buckets[(hashOf(address) / ShardCount) & (shard.buckets.size() - 1)];
    object->nextLive_ = bucket;
    object->life_ = life;
    bucket = object;
    ++shard.count;
    return life;
}

void LiveTransientObjects::leave(const TransientObject* object) {
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    Shard& shard = shardOf(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    if (shard.buckets.empty()) return;
    // Walking the links rather than the objects lets the head of a chain and an object inside it
    // be removed in the same way.
    TransientObject** link = &shard.buckets[(hashOf(address) / ShardCount) & (shard.buckets.size() - 1)];
    while (*link != nullptr && *link != object) link = &(*link)->nextLive_;
    if (*link == nullptr) return;
    *link = object->nextLive_;
    --shard.count;
}

boost::intrusive_ptr<TransientObject> LiveTransientObjects::find(std::uint64_t number, std::uint64_t& life) const {
    const auto address = static_cast<std::uintptr_t>(number);
    const Shard& shard = shardOf(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    life = 0;
    TransientObject* object = findOwn(shard, address);
    std::uint64_t itsLife = object != nullptr ? object->life_ : 0;
    if (object == nullptr) {
        auto alias = shard.aliases.find(address);
        if (alias == shard.aliases.end()) return nullptr;
        object = alias->second.object;
        itsLife = alias->second.life;
    }
    // The storage is valid while the object is in the table, which it leaves
    // under this lock; a count of 0 means its last holder is destroying it.
    if (!object->addRefUnlessUnreferenced()) return nullptr;
    // The life is passed on only once a reference is held, so a failed lookup leaves the caller
    // with 0.
    life = itsLife;
    // The false argument makes the pointer adopt the reference just taken instead of adding a
    // second one.
    boost::intrusive_ptr<TransientObject> found(object, false);
    return found;
}

bool LiveTransientObjects::enterAlso(const TransientObject* object, std::uintptr_t address) {
    const auto own = reinterpret_cast<std::uintptr_t>(object);
    std::uint64_t life = 0;
    {
        // This lock is released before the second shard is locked. Both addresses may fall in the
        // same shard, whose mutex cannot be locked twice by one thread, and never holding two
        // shard locks leaves no lock order to respect.
        const Shard& ownShard = shardOf(own);
        std::lock_guard<std::mutex> guard(ownShard.lock);
        if (findOwn(ownShard, own) != object)
            data::report(data::DataError::InvalidArgument, "Not a live transient object", "object");
        life = object->life_;
    }
    // The object is already found at its own address, so an alias would add nothing.
    if (address == own) return false;
    Shard& shard = shardOf(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    if (findOwn(shard, address) != nullptr)
        data::report(data::DataError::InvalidArgument, "Another live transient object is there", "address");
    auto there = shard.aliases.find(address);
    if (there != shard.aliases.end()) {
        // Answering false for a repeated entry leaves its removal to the guard that made it.
        if (there->second.object == object) return false;
        data::report(data::DataError::InvalidArgument, "Another live transient object is there", "address");
    }
    shard.aliases.emplace(address, Entry{const_cast<TransientObject*>(object), life});
    return true;
}

void LiveTransientObjects::leaveAlso(const TransientObject* object, std::uintptr_t address) {
    Shard& shard = shardOf(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    auto entry = shard.aliases.find(address);
    // The owner is compared so that an entry made for another object at this address stays.
    if (entry != shard.aliases.end() && entry->second.object == object) shard.aliases.erase(entry);
}

namespace test_seam {

namespace {

const TransientObject* requireTransient(data_adaptor::Object* object) {
    const auto* transient = dynamic_cast<const TransientObject*>(object);
    if (transient == nullptr) data::report(data::DataError::InvalidArgument, "Not a live transient object", "object");
    return transient;
}

}  // namespace

// entered_ is declared last and so initialised last, since the call reads the other two members.
// If the call reports an error by throwing, no guard exists and its destructor does not run.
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

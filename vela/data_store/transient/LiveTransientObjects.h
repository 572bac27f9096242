// The transient objects that are alive, by address.
//
// A transient identifier is an object's address, and such a number can reach
// the transient store from anywhere: a reference set from a bare identifier,
// a reference whose target has since gone. The store therefore resolves a
// number only through this table, which every transient object enters when
// it is made and leaves when it is destroyed; a number that names no live
// object resolves to nothing and is never dereferenced.
//
// Each entry also carries the object's life: a number given out once per
// object, so that a reference made for an object that has gone does not
// resolve to a newer object that happens to live at the same address.
//
// Objects are made, released and looked up on many threads. A lookup takes
// its reference on the object under the table's lock, and only while the
// object's count has not reached 0: an object whose last reference is going
// is on its way out and never handed out again, so no lookup revives an
// object that is being destroyed. It leaves the table (under the same lock)
// before its storage goes.
//
// The table is split into shards by address, each with its own lock and its
// own buckets chained through the objects themselves, so that entering an
// object allocates nothing and threads making objects seldom meet on one
// lock. Internal to the library, but for the test seam at the end.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Object;
}

namespace data_store {
namespace transient {

class TransientObject;

class LiveTransientObjects {
public:
    // The one table of the process.
    static LiveTransientObjects& instance();

    LiveTransientObjects(const LiveTransientObjects&) = delete;
    LiveTransientObjects& operator=(const LiveTransientObjects&) = delete;

    // Enters `object`, gives it its life number (never 0) and answers it.
    std::uint64_t enter(TransientObject* object);

    // Removes `object`.
    void leave(const TransientObject* object);

    // The live object whose address is `number`, with a reference taken
    // under the lock, or null (also for an object whose last reference has
    // gone); `life` receives its life number (0 when there is none).
    boost::intrusive_ptr<TransientObject> find(std::uint64_t number, std::uint64_t& life) const;

    // For the test seam: enters the live `object` under `address` too, with
    // its own life number, and answers whether it made a new entry (false
    // when `object` is already the one there). An object that is not live,
    // or an address where another live object is, reports
    // DataError::InvalidArgument.
    bool enterAlso(const TransientObject* object, std::uintptr_t address);
    // Removes the entry under `address` when it is `object`'s.
    void leaveAlso(const TransientObject* object, std::uintptr_t address);

private:
    LiveTransientObjects() = default;

    struct Entry {
        TransientObject* object;
        std::uint64_t life;
    };

    struct Shard {
        mutable std::mutex lock;
        // Chains through TransientObject::nextLive_; a power of two long.
        std::vector<TransientObject*> buckets;
        std::size_t count = 0;
        // The test seam's extra addresses.
        std::unordered_map<std::uintptr_t, Entry> aliases;
    };
    static constexpr std::size_t ShardCount = 64;

    static std::size_t hashOf(std::uintptr_t address);
    Shard& shardOf(std::uintptr_t address) const;
    // The object entered at its own `address`, or null; under the shard's
    // lock.
    static TransientObject* findOwn(const Shard& shard, std::uintptr_t address);
    static void grow(Shard& shard);

    std::atomic<std::uint64_t> lastLife_{0};
    mutable Shard shards_[ShardCount];
};

namespace test_seam {

// Makes the table say that the live transient object `object` lives at
// `address`, as if the allocator had made it there: the stand-in for an
// address that is used again after its object has gone, which a test cannot
// bring about (and which builds with AddressSanitizer never do). The entry
// carries the object's own life number and goes with the guard, which must
// go before the object. An object that is not a live transient object, or
// an address where another live transient object is, reports
// DataError::InvalidArgument. Applications have no use for it.
class VELA_API ObjectAtAddress {
public:
    ObjectAtAddress(data_adaptor::Object* object, std::uint64_t address);
    ~ObjectAtAddress();

    ObjectAtAddress(const ObjectAtAddress&) = delete;
    ObjectAtAddress& operator=(const ObjectAtAddress&) = delete;

private:
    const TransientObject* object_;
    std::uintptr_t address_;
    bool entered_;
};

}  // namespace test_seam

}  // namespace transient
}  // namespace data_store
}  // namespace vela

/*
 * Gives names to the collection flags and implements what a collection kind does with its state. A
 * specification owns the state its builder filled and deletes it with itself. Only the aliases can
 * change after registration, so their readers take the registry's lock in shared mode while the
 * registry adds under the exclusive one.
 */
#include "vela/data/CollectionSpecification.h"

#include <boost/thread/locks.hpp>

#include "vela/data/CollectionSpecificationRegistry.h"
#include "vela/data/DataError.h"

namespace vela {
namespace data {

namespace {

// The text of a value that is exactly one of the flags; "Error" otherwise.
struct Flag {
    unsigned int value;
    const char* text;
};

template <size_t N>
const char* flagText(const Flag (&flags)[N], unsigned int value) {
    // Compares whole values, not bits: 2 gives "Unique", but 3, Ordered with Unique, matches no
    // entry and gives "Error".
    for (const Flag& flag : flags)
        if (flag.value == value) return flag.text;
    return "Error";
}

const Flag characteristicTexts[] = {{CollectionCharacteristics::None, "None"},
                                    {CollectionCharacteristics::Ordered, "Ordered"},
                                    {CollectionCharacteristics::Unique, "Unique"},
                                    {CollectionCharacteristics::Contiguous, "Contiguous"},
                                    {CollectionCharacteristics::FixedSize, "FixedSize"},
                                    {CollectionCharacteristics::FixedCapacity, "FixedCapacity"}};

const Flag accessTexts[] = {{CollectionAccess::None, "None"},
                            {CollectionAccess::Iteration, "Iteration"},
                            {CollectionAccess::Index, "Index"},
                            {CollectionAccess::Key, "Key"},
                            {CollectionAccess::Range, "Range"}};

}  // namespace

const char* CollectionCharacteristics::toString(type value) { return flagText(characteristicTexts, value); }

const char* CollectionAccess::toString(type value) { return flagText(accessTexts, value); }

CollectionSpecification::CollectionSpecification(CollectionSpecificationState* state) : state_(state) {}

CollectionSpecification::~CollectionSpecification() { delete state_; }

size_t CollectionSpecification::aliasCount() const {
    boost::shared_lock<boost::shared_mutex> lock(CollectionRegistry::mutex());
    return state_->aliases.size();
}

const char* CollectionSpecification::getAlias(size_t index) const {
    boost::shared_lock<boost::shared_mutex> lock(CollectionRegistry::mutex());
    const size_t count = state_->aliases.size();
    // Without aliases the reported upper bound is -1. The access below relies on report() not
    // returning.
    if (index >= count)
        report(DataError::OutOfRange, static_cast<int>(index), 0, static_cast<int>(count) - 1);
    // Aliases live in a deque and are never removed: the text stays where it
    // is after the lock is released.
    return state_->aliases[index].c_str();
}

// Takes no lock itself: the registry already holds the exclusive one, and this mutex is not
// recursive, so locking again here would deadlock.
void CollectionSpecification::addAlias(const char* alias) { state_->aliases.emplace_back(alias); }

}  // namespace data
}  // namespace vela

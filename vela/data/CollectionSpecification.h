// Named kinds of collections.
//
// A list, set or map specification may name a collection kind through its
// facet's collection name. A CollectionSpecification describes such a kind:
// a description, its characteristics (ordered, unique, ...), the kinds of
// access it offers and the data specification its collections must be
// compatible with. They are made with CollectionSpecificationBuilder
// (CollectionSpecificationBuilder.h), kept in CollectionRegistry
// (CollectionSpecificationRegistry.h) and live as long as the process, so a
// pointer to one may be kept and used without any lock.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

// Bit flags. toString() answers the text of exactly one flag ("None" for 0)
// and "Error" for anything else, combinations included.
struct VELA_API CollectionCharacteristics {
    enum type : unsigned int { None = 0, Ordered = 1, Unique = 2, Contiguous = 4, FixedSize = 8, FixedCapacity = 16 };
    static const char* toString(type value);
};

// Bit flags; toString() as for CollectionCharacteristics.
struct VELA_API CollectionAccess {
    enum type : unsigned int { None = 0, Iteration = 1, Index = 2, Key = 4, Range = 8 };
    static const char* toString(type value);
};

// What a builder collects and a specification keeps.
struct CollectionSpecificationState {
    std::string name;
    std::string description;
    unsigned int characteristics = 0;  // CollectionCharacteristics bits, 5 used
    unsigned int access = 0;           // CollectionAccess bits, 4 used
    boost::intrusive_ptr<DataSpecification> dataSpecification;
    // A deque, so that the text of an alias handed out stays where it is
    // when more aliases are added.
    std::deque<std::string> aliases;
};

class CollectionRegistry;
class CollectionSpecificationBuilder;

class VELA_API CollectionSpecification {
public:
    CollectionSpecification(const CollectionSpecification&) = delete;
    CollectionSpecification& operator=(const CollectionSpecification&) = delete;

    const char* name() const { return state_->name.c_str(); }
    const char* description() const { return state_->description.c_str(); }
    CollectionCharacteristics::type characteristics() const {
        return static_cast<CollectionCharacteristics::type>(state_->characteristics);
    }
    CollectionAccess::type access() const { return static_cast<CollectionAccess::type>(state_->access); }
    // The specification the collections of this kind must be compatible with.
    const DataSpecification* dataSpecification() const { return state_->dataSpecification.get(); }

    // The aliases in the order they were added (CollectionRegistry::addAlias).
    // Read under the registry's lock, since aliases may be added at any time.
    size_t aliasCount() const;
    // An index not below aliasCount() reports DataError::OutOfRange with the
    // index, 0 and aliasCount() - 1.
    const char* getAlias(size_t index) const;

    bool isOrdered() const { return (state_->characteristics & CollectionCharacteristics::Ordered) != 0; }
    bool isUnique() const { return (state_->characteristics & CollectionCharacteristics::Unique) != 0; }
    bool isContiguous() const { return (state_->characteristics & CollectionCharacteristics::Contiguous) != 0; }
    bool isFixedSize() const { return (state_->characteristics & CollectionCharacteristics::FixedSize) != 0; }
    bool isFixedCapacity() const { return (state_->characteristics & CollectionCharacteristics::FixedCapacity) != 0; }

    bool supportsIterationAccess() const { return (state_->access & CollectionAccess::Iteration) != 0; }
    bool supportsIndexedAccess() const { return (state_->access & CollectionAccess::Index) != 0; }
    bool supportsKeyedAccess() const { return (state_->access & CollectionAccess::Key) != 0; }
    bool supportsRangeAccess() const { return (state_->access & CollectionAccess::Range) != 0; }

private:
    friend class CollectionRegistry;
    friend class CollectionSpecificationBuilder;

    // Takes ownership of `state`.
    explicit CollectionSpecification(CollectionSpecificationState* state);
    ~CollectionSpecification();

    // Called by the registry under its exclusive lock.
    void addAlias(const char* alias);

    CollectionSpecificationState* state_;
};

}  // namespace data
}  // namespace vela

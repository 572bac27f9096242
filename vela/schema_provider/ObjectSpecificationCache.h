// The process-wide cache of the Object specifications of activated classes.
//
// Every object of a class is laid out by one Object specification of that
// class; the cache makes sure that all of them share it. It is keyed by class
// number, so only classes that own their number are entered: real classes
// that a provider has taken in (an Unactivated class, or a lazy stand-in that
// knows only the number it looks for, keeps a specification of its own, see
// data_adaptor::Class). Entries are
// never removed; each holds its specification's reference, and the
// specification holds its class, so activated classes whose specification was
// asked for live as long as the process.
//
// One reader-writer lock guards the cache: lookups share it, an insertion
// takes it exclusively, and no other lock is taken while it is held (the
// specification is built before the lock is taken for the insertion).
#pragma once

#include <map>

#include <boost/intrusive_ptr.hpp>
#include <boost/thread/shared_mutex.hpp>

namespace vela {
namespace data {
class DataSpecification;
}
namespace data_adaptor {
class Class;
}

namespace schema_provider {
namespace detail {

class ObjectSpecificationCache {
public:
    // The one cache of the process.
    static ObjectSpecificationCache& instance();

    ObjectSpecificationCache(const ObjectSpecificationCache&) = delete;
    ObjectSpecificationCache& operator=(const ObjectSpecificationCache&) = delete;

    // The specification cached under `classNumber`, or null.
    data::DataSpecification* find(unsigned classNumber);

    // Enters `specification` under `classNumber` unless an entry is there
    // already; answers the entry that stands afterwards, so that two threads
    // that both missed end up with one specification.
    data::DataSpecification* insert(unsigned classNumber, boost::intrusive_ptr<data::DataSpecification> specification);

    // The lock, also taken by a class that keeps a specification of its own.
    boost::shared_mutex& mutex() { return mutex_; }

private:
    ObjectSpecificationCache();

    boost::shared_mutex mutex_;
    std::map<unsigned, boost::intrusive_ptr<data::DataSpecification>> byClassNumber_;
};

// A new Object specification at level Access for `theClass`, whose facet
// holds a handle to it.
boost::intrusive_ptr<data::DataSpecification> buildObjectSpecification(data_adaptor::Class& theClass);

}  // namespace detail
}  // namespace schema_provider
}  // namespace vela

// The cast of an adaptor to one of the adaptor interfaces, with the answer
// of the last dynamic type kept.
//
// Typed reads check that the adaptor a store handed out really implements
// the interface its specification promises (a string of UTF-8 encoding is a
// data_adaptor::Utf8String, a list a data_adaptor::List). A dynamic_cast
// answers that, but across shared libraries it compares the type names of
// every class on the way up, which made it a tenth of every attribute read.
// The answer depends on nothing but the dynamic type of the adaptor, so each
// target interface keeps the last dynamic type that cast to it in place
// (without moving the pointer); a hit costs one load of the type and one
// comparison. Any other type goes through dynamic_cast as before, so the
// answer is always exactly dynamic_cast's.
//
// The kept type is an immutable fact about a type, so threads may race on
// it freely: a stale entry is only a miss.
//
// Internal to the library.
#pragma once

#include <atomic>
#include <typeinfo>

namespace vela {
namespace data {
namespace details {

template <class Target, class Source>
Target* adaptorCast(Source* adaptor) {
    if (adaptor == nullptr) return nullptr;
    static std::atomic<const std::type_info*> inPlace{nullptr};
    const std::type_info* type = &typeid(*adaptor);
    if (type == inPlace.load(std::memory_order_relaxed)) return static_cast<Target*>(adaptor);
    Target* cast = dynamic_cast<Target*>(adaptor);
    // Only a cast that keeps the address is kept: then the static cast of
    // a hit gives the same pointer.
    if (cast != nullptr && static_cast<const void*>(cast) == static_cast<const void*>(adaptor))
        inPlace.store(type, std::memory_order_relaxed);
    return cast;
}

}  // namespace details
}  // namespace data
}  // namespace vela

// A dynamic_cast whose answer is kept per dynamic type.
//
// The store casts the adaptors it meets to its own classes on every release
// of a value and every change of an attribute (is this an object? which of
// ours holds this string?). Across shared libraries a dynamic_cast compares
// the type names of every class on the way, and a miss (a string released is
// no object) walks them all; it was a large part of reading an object. The
// answer depends on nothing but the dynamic type of the adaptor: the cast
// either fails, or moves the pointer by the same offset for every adaptor of
// that type (the adaptor classes have no virtual bases). Each thread keeps
// the answers for the last few types per target, so a known type costs a
// typeid and a few comparisons; any other goes through dynamic_cast, whose
// answer is then kept. The answer is always exactly dynamic_cast's.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace vela {
namespace persistent_data_store {

template <class Target, class Source>
Target* knownCast(Source* from) {
    if (from == nullptr) return nullptr;
    struct Answer {
        const std::type_info* type;
        bool found;
        std::ptrdiff_t offset;
    };
    constexpr unsigned Kept = 8;
    thread_local Answer answers[Kept] = {};
    thread_local unsigned next = 0;
    const std::type_info* type = &typeid(*from);
    auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_cv_t<Source>*>(from));
    for (const Answer& answer : answers)
        if (answer.type == type)
            return answer.found ? reinterpret_cast<Target*>(bytes + answer.offset) : nullptr;
    Target* cast = dynamic_cast<Target*>(from);
    const std::ptrdiff_t offset =
        cast != nullptr ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<Target>*>(cast)) - bytes : 0;
    answers[next] = Answer{type, cast != nullptr, offset};
    next = (next + 1) % Kept;
    return cast;
}

}  // namespace persistent_data_store
}  // namespace vela

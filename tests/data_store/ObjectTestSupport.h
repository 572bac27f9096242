// Classes, specifications and small helpers shared by the tests of objects
// and references, in the transient store and in the stand-in persistent
// store.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace object_test {

using Specification = boost::intrusive_ptr<vela::data::DataSpecification>;
using Access = vela::data::details::ValueAccess;
using vela::data::DataSpecificationLevel;

inline Specification int32() {
    return vela::data::DataSpecificationBuilder<4>()
        .setEncoding(vela::data::IntegerEncoding::Signed)
        .setStorage(vela::data::IntegerStorage::Bits32)
        .build(DataSpecificationLevel::Access);
}

inline Specification int16() {
    return vela::data::DataSpecificationBuilder<4>()
        .setEncoding(vela::data::IntegerEncoding::Signed)
        .setStorage(vela::data::IntegerStorage::Bits16)
        .build(DataSpecificationLevel::Access);
}

inline Specification float64() {
    return vela::data::DataSpecificationBuilder<8>()
        .setEncoding(vela::data::RealEncoding::Float)
        .setStorage(vela::data::RealStorage::Bits64)
        .build(DataSpecificationLevel::Access);
}

inline Specification list(const Specification& element) {
    return vela::data::DataSpecificationBuilder<16384>().setElementSpecification(element).build(
        DataSpecificationLevel::Access);
}

// An embedded object of the class named `className` (looked up when used).
inline Specification embedded(const std::string& className) {
    return vela::data::DataSpecificationBuilder<8192>().setClass(className.c_str()).build(
        DataSpecificationLevel::Access);
}

// A reference to objects of the class named `className`.
inline Specification referenceTo(const std::string& className) {
    return vela::data::DataSpecificationBuilder<4096>().setReferencedClass(className.c_str()).build(
        DataSpecificationLevel::Access);
}

// A name that no other test uses: classes outlive their test in the
// process-wide transient provider.
inline std::string uniqueName(const std::string& stem) {
    static std::atomic<int> counter{0};
    return "objectTest." + stem + "_" + std::to_string(++counter);
}

using Attributes = std::vector<std::pair<const char*, Specification>>;

// A new class `name` with the attributes given, Unactivated.
inline vela::data::Class defineClass(const std::string& name, const Attributes& attributes,
                                     const char* superclass = nullptr) {
    vela::data::ClassBuilder builder(name.c_str());
    if (superclass) builder.setSuperclass(superclass);
    for (const auto& attribute : attributes) builder.addAttribute(attribute.first, attribute.second);
    return builder.build();
}

// The same, activated in the transient provider.
inline vela::data::Class activateClass(const std::string& name, const Attributes& attributes,
                                       const char* superclass = nullptr) {
    vela::data::Class theClass = defineClass(name, attributes, superclass);
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(theClass);
    return theClass;
}

// "<number>: <message>" of what `operation` raises, or "no error".
inline std::string raised(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const vela::error::Exception& e) {
        return std::to_string(e.error()->number()) + ": " + e.what();
    }
    return "no error";
}

template <class T>
vela::data::Variable freeValue(const T& value) {
    vela::data::Variable v;
    Access::set<T>(v, value);
    return v;
}

// Writes `value` through `target`, a Variable bound to an attribute or
// property (a copy of it addresses the same value).
template <class T>
void write(vela::data::Variable target, const T& value) {
    Access::set<T>(target, value);
}

}  // namespace object_test

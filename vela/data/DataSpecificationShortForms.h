// The specifications of everyday compound values, each in one call.
//
// listOf, setOf, mapOf and referenceTo build, at Access level, what the
// builders of vela/data/DataSpecificationBuilder.h build in several lines:
//
//     auto tags   = listOf(specificationOf<int>());                // "List<Int32>"
//     auto prices = mapOf(specificationOf<int>(), specificationOf<double>());
//     auto sequel = referenceTo("demo.Book");                      // found on first use
//
// Each returns a new counted specification. Keep it in the intrusive_ptr for
// as long as Variables use it: a Variable does not own its specification
// (collections, objects and classes made from it do keep it alive).
// specificationOf<T>() is the standard specification of a native type or
// handle kind, which lives as long as the process.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

// SpecificationForBase<T>::get(): the standard specification of T.
template <class T>
inline DataSpecification* specificationOf() {
    return SpecificationForBase<T>::get();
}

// A list of `element`s, of Variable storage. A null `element` reports
// DataError::MissingElementSpecification, one below Access level
// DataError::ElementSpecNotAccessLevel.
VELA_API boost::intrusive_ptr<DataSpecification> listOf(const boost::intrusive_ptr<DataSpecification>& element);

// A set of `element`s; errors as listOf.
VELA_API boost::intrusive_ptr<DataSpecification> setOf(const boost::intrusive_ptr<DataSpecification>& element);

// A map from `key`s to `value`s. Errors as listOf for `value`, then
// DataError::MissingKeySpecification and DataError::KeySpecNotAccessLevel
// for `key`.
VELA_API boost::intrusive_ptr<DataSpecification> mapOf(const boost::intrusive_ptr<DataSpecification>& key,
                                                       const boost::intrusive_ptr<DataSpecification>& value);

// A reference to objects of the class called `className` (or of its
// subclasses), which is looked up when first needed, so it may be defined
// later. A null or empty name reports DataError::MissingClass.
VELA_API boost::intrusive_ptr<DataSpecification> referenceTo(const char* className);

}  // namespace data
}  // namespace vela

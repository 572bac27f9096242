// The text by which the store keeps a data specification (an attribute's
// value type, a property's type) beside the data.
//
// The one place that decides this text: a pair of functions, so that it can
// be replaced by another exact record of specifications without touching
// the store. The text is exact: reading it back gives a specification that
// equals the one written in logical type, encoding, storage, level and facet
// (classes are written by number, and by name for a class without one, and
// looked up lazily when read back).
//
// Its grammar, items separated by one space:
//   spec    := "-" | type encoding storage level facet
//   facet   := String: fixed-storage-size
//              Reference: class identifier-spec inverse-name
//              Object: class
//              List: fixed-storage-size collection-name element-spec
//              Set: collection-name element-spec
//              Map: collection-name key-spec element-spec
//              Sequence, Sequenceable, Collection: element-spec
//              (nothing for the other types)
//   class   := number name
//   name    := length ":" bytes
// Numbers are decimal. A text that does not follow it, or nests deeper than
// 64 levels, is reported as DataError::InvalidArgument naming what is wrong;
// an ObjectOrReference specification (which the store never holds) reports
// DataError::SpecificationSerializationNotSupported.
#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"

namespace vela {
namespace sqlite {

std::string specificationToText(const data::DataSpecification* specification);

boost::intrusive_ptr<data::DataSpecification> specificationFromText(const std::string& text);

}  // namespace sqlite
}  // namespace vela

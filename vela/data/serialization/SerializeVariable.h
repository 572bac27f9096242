// Variables in text archives of the Boost serialization library, and back.
//
// SerializeVariable writes one Variable into a Boost text archive held in a
// string stream; DeserializeVariable reads one back. What a value becomes,
// item by item and per logical type, is fixed by the archive writer and
// reader of this folder: a compact layout that reads back, and two text
// layouts for people (vela/data/serialization/ArchiveSettings.h).
//
//     std::stringstream text;
//     SerializeVariable(value, text, false, false, false, 0);
//     Variable copy;
//     DeserializeVariable(text, copy, false, 0);
//
// Variable and Class take part in archives as Boost serialization types:
//  - a Variable is a plain object: no class information, never tracked,
//    version 0, so its archive text is exactly its items, nested Variables
//    (elements, keys, attribute values) included;
//  - a Class is saved and loaded only through pointers, tracked, with no
//    class information of its own: the archive writes its pointer preamble
//    and then the class's number (its name in the text layouts).
// The archives are opened without their header. Classes and strings need
// the archive's stream, which the two entry points hand to the archive;
// code that opens its own text archives of Variables calls
// attachArchiveStream first, and its archives hold only Variables (the
// reader checks that the class identifiers in them are those of Class).
//
// An archive is outside input. Reading one that is cut short, corrupted or
// hostile raises boost::archive::archive_exception (a number or text that
// cannot be read) or reports a DataError through report(); it never leaves a
// half-built value in the caller's Variable, and it trusts a count only as
// far as the items that follow it. Values nest at most 100 levels deep
// (specification records included), on both sides.
//
// The settings are process-wide without a lock: one archive at a time.
#pragma once

#include <iosfwd>
#include <sstream>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/tracking.hpp>

#include "vela/data/Variable.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

// Sets the four archive settings from the arguments, opens a text output
// archive on `s` without header, saves `v` and closes the archive. Answers
// true; every failure raises. An empty Variable is written as the type code
// 0, which reads back as a cleared Variable. What was written before an
// error stays in `s`. Reports DataError::NullAdaptor for a non-Basic value
// without adaptor, DataError::SpecificationSerializationNotSupported for a
// collection whose specification has no record, DataError::InvalidArgument
// for values nested deeper than 100 levels, and the errors of the typed
// reads (a Character that does not fit a char, a null decimal in the pretty
// layout).
VELA_API bool SerializeVariable(Variable& v, std::stringstream& s, bool omitIdentifiers, bool brief, bool pretty,
                                int indent);

// Sets `omitIdentifiers`, opens a text input archive on `s` without header,
// reads one Variable in the compact layout, closes the archive and drops one
// more character from `s`. Answers true; every failure raises, and `v` is
// then as it was. The last parameter is not used. A null reference, a
// reference to a transient object and a persistent reference written
// without its identifier leave `v` as it was; the codes of Sequence, Edge,
// Walk and Property, and 0, clear it. Beyond what the operations it calls
// report (DataError::NullClass for an object whose class is not found,
// DataError::WrongLogicalType for a collection record of another type, the
// collections' own checks), a code that names nothing the writer writes, an
// invalid UTF-8 text, a level, byte or scale out of its range, a class
// number that finds no class and nesting deeper than 100 levels report
// DataError::InvalidArgument, DataError::InvalidUtf8String,
// DataError::ClassForClassNumberNotFound or the range error.
VELA_API bool DeserializeVariable(std::stringstream& s, Variable& v, bool omitIdentifiers, unsigned int);

namespace serialization {

// Hands `stream`, the stream that `archive` was opened on, to the Variables
// and classes saved into or loaded from the archive. The entry points above
// do this themselves. A stream read from must be able to go back to a
// position it told (tellg, seekg), as string and file streams can: the
// reader looks at a class identifier before Boost reads it.
VELA_API void attachArchiveStream(boost::archive::text_oarchive& archive, std::ostream& stream);
VELA_API void attachArchiveStream(boost::archive::text_iarchive& archive, std::istream& stream);

}  // namespace serialization
}  // namespace data
}  // namespace vela

BOOST_CLASS_IMPLEMENTATION(vela::data::Variable, boost::serialization::object_serializable)
BOOST_CLASS_TRACKING(vela::data::Variable, boost::serialization::track_never)
BOOST_CLASS_IMPLEMENTATION(vela::data::Class, boost::serialization::object_serializable)
BOOST_CLASS_TRACKING(vela::data::Class, boost::serialization::track_selectively)

namespace boost {
namespace serialization {

// Defined in the library for the text archives.
VELA_API void save(boost::archive::text_oarchive& archive, const vela::data::Variable& value, unsigned int version);
VELA_API void load(boost::archive::text_iarchive& archive, vela::data::Variable& value, unsigned int version);
VELA_API void save(boost::archive::text_oarchive& archive, const vela::data::Class& value, unsigned int version);
VELA_API void load(boost::archive::text_iarchive& archive, vela::data::Class& value, unsigned int version);

template <class Archive>
void serialize(Archive& archive, vela::data::Variable& value, const unsigned int version) {
    split_free(archive, value, version);
}

template <class Archive>
void serialize(Archive& archive, vela::data::Class& value, const unsigned int version) {
    split_free(archive, value, version);
}

}  // namespace serialization
}  // namespace boost

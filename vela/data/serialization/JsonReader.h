// Reading JSON text back into typed values, objects and classes.
//
// The reader reads what JsonSerializer writes, into the type the caller
// names: a Variable of a data specification, a new transient or persistent
// object of a class, an object that exists already, a sequence of new
// objects (one JSON array of objects, or JSON Lines: one object per line),
// and classes described by their JSON (the form a Class is written in).
//
// What a JSON value becomes depends on the type it is read into:
//  - Boolean: true or false. Integer: a JSON integer, stored in the
//    specification's encoding and storage (a number that does not fit is a
//    range error). Real: any JSON number; a .NET decimal is read from the
//    number's own text, digit for digit, and null is the null decimal.
//  - Character: a JSON string of exactly one character that fits the storage.
//  - String: a JSON string (null is the null string), as a new transient
//    string of the specification's encoding.
//  - Date, Time, DateTime, DateTimeOffset, Interval: the texts
//    vela/data/DateTimeText.h gives, or null for the null value. Guid: its
//    36-character text.
//  - Reference: the identifier text of a persistent object ("#1-2-3-4"), or
//    null for a null reference.
//  - Object: a JSON object of its attributes by name; the members the text
//    leaves out keep the new object's defaults, an "__identifier__" member is
//    skipped, and a member that names no attribute is an error unless the
//    options allow unknown members (then it is skipped).
//  - List and Set: a JSON array; Map: a JSON object whose member names are
//    the keys' JSON texts (a string key is its own text); a key given twice
//    is an error, as is a member of an object given twice.
//
// Errors: text that is not JSON reports DataError::MalformedJson, JSON that
// does not fit the type DataError::JsonValueDoesNotFit; both say the line and
// column (from 1, in bytes) and the path of the value ("$.tags[1]"), and the
// second what was expected and found ("expected Int32, found string"). A
// range error, a text that names no date, a string too long for a fixed
// length and every other refusal of the value is a JsonValueDoesNotFit that
// carries the refusal's own text. Values, and the specifications of class
// JSON, nest at most 100 levels deep; a skipped member must still be JSON.
//
// Nothing half-built reaches the caller: a value, object or sequence that
// fails to read is not created; a persistent object that was made for it is
// deleted again, and an existing object that fails keeps the values it had.
// A Basic value comes back in the layout of the specification it was read
// into, and that specification must outlive the Variable (see Variable.h).
//
// The reader keeps no state between calls; one call at a time per thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

class DataSpecification;

namespace serialization {

struct JsonReadOptions {
    // Members of a JSON object that name no attribute of the class are
    // skipped instead of refused.
    bool allowUnknownMembers = false;
    // Told the number of objects read so far while a sequence of objects is
    // read (readJsonObjects), every so often and once at the end.
    std::function<void(std::size_t)> progress;
};

// The JSON value `text` as a value of `specification`. A null specification
// reports DataError::NullDataSpecification.
VELA_API Variable readJsonValue(const std::string& text, DataSpecification* specification,
                                const JsonReadOptions& options = JsonReadOptions());

// A new object of `objectClass` (transient, or in the persistent store when
// `persistent`) with the attribute values of the JSON object `text`. An empty
// class reports DataError::NullClass.
VELA_API Object readJsonObject(const std::string& text, const Class& objectClass, bool persistent,
                               const JsonReadOptions& options = JsonReadOptions());

// The attribute values of the JSON object `text` written into `object`; the
// attributes the text leaves out keep their values. An empty handle reports
// DataError::NullAdaptor with "Object".
VELA_API void readJsonInto(const std::string& text, Object& object,
                           const JsonReadOptions& options = JsonReadOptions());

// New objects of `objectClass`, one for each object of the JSON array `text`
// or, when the text does not begin with "[", of each line of JSON Lines
// (empty lines are skipped). All or nothing: when one fails, none is kept.
VELA_API std::vector<Object> readJsonObjects(const std::string& text, const Class& objectClass, bool persistent,
                                             const JsonReadOptions& options = JsonReadOptions());

// Classes from their JSON: one class object or an array of them, each built
// with ClassBuilder and not yet activated. Attributes keep the order of the
// text; the classes they name (superclasses, embedded and referenced
// classes) are looked up by name when used. The writer writes the class name
// of an embedded-object specification with every character that is not a
// letter or digit as "_": such a name reads back as written.
VELA_API std::vector<Class> readJsonClasses(const std::string& text);

// A data specification from the members that describe it (the JSON object a
// property's "specification" holds), built at level Access.
VELA_API boost::intrusive_ptr<DataSpecification> readJsonSpecification(const std::string& text);

}  // namespace serialization
}  // namespace data
}  // namespace vela

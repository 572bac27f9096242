/*
 * Defines the table of error constants that failing operations hand to report(), each pairing a
 * number with a message pattern. The private constructor is constexpr and is given only literals,
 * so the entries need no start-up code and can be reported while other files' static objects are
 * still being built. An entry keeps only a pointer to its message literal, so copying one, as
 * passing it by value to report() does, copies no text. Equality compares numbers alone, so two
 * entries sharing a number would count as the same error. Placeholders are filled by position from
 * a variadic call, which makes their order and kind a contract with every caller.
 */
#include "vela/data/DataError.h"

namespace vela {
namespace data {

const DataError DataError::ElementSpecNotAccessLevel(1, "Access variable specification level for collections requires an access level element specification.");
const DataError DataError::KeySpecNotAccessLevel(2, "Access variable specification level for keyed collections requires an access level key specification.");
// Takes two texts, the logical type first and the level second. Both slots are %s, so an enum
// value has to be turned into text before the call, for instance with LogicalType::toString().
const DataError DataError::InvalidLogicalTypeForAccess(3, "Logical type %s is not a valid primitive type for a %s specificationLevel variable specification.");
const DataError DataError::MissingElementSpecification(4, "Logical type %s requires an element specification, but none given.");
const DataError DataError::MissingKeySpecification(5, "Logical type %s requires a key specification, but none given.");
const DataError DataError::MissingEnumerationSpecification(6, "Logical type %s requires an enumeration specification, but none given.");
const DataError DataError::MissingClass(7, "Logical type %s requires an associated class, but none given.");
const DataError DataError::MissingEncoding(8, "Logical type %s requires an encoding value, but none given.");
const DataError DataError::MissingStorage(9, "Logical type %s requires a storage value, but none given.");
const DataError DataError::PropertyNameDuplicatesAttributeName(10, "Cannot add a property with name \"%s\" as there is an attribute with that name.");
const DataError DataError::PropertyDoesNotExist(11, "Property with name \"%s\" does not exist.");
const DataError DataError::UnableToLoadStandardDataStore(12, "Unable to load the standard persistent data store library \"%s\".");
const DataError DataError::DuplicateClassName(13, "A class with name \"%s\" already exists.");
const DataError DataError::NoSuchClass(14, "A class with name \"%s\" does not exist.");
const DataError DataError::DuplicateAttributeName(15, "An attribute with name \"%s\" already exists.");
const DataError DataError::NoSuchAttribute(16, "An attribute with name \"%s\" does not exist.");
const DataError DataError::DuplicateBuild(17, "Build has already been called on this builder; build can only be called once.");
const DataError DataError::AttributeSpecificationNotAccessLevel(18, "Variable specifcation for attribute must be access level.");
const DataError DataError::DuplicateProviderName(19, "A schema provider with name \"%s\" already exists.");
const DataError DataError::DuplicateProviderSchemaNumber(20, "A schema providerwith schema number %d already exists.");
const DataError DataError::UnableToLoadStandardSchemaProvider(21, "Unable to load the standard persistent schema provider library \"%s\".");
// The type that was provided comes first and the required one second. Both are texts, so swapped
// arguments would still format but reverse the meaning.
const DataError DataError::WrongLogicalType(22, "Provided specification is for a %s, but must be a for a %s.");
const DataError DataError::NullClass(23, "Cannot create object of a null class.");
const DataError DataError::CharacterOverflow(24, "w_char value greater then what fits into a byte.");
const DataError DataError::InvalidUtf8String(25, "Invalid UTF-8 string");
const DataError DataError::FixedStringOverflow(26, "String length exceeds maximum capacity of %d.");
const DataError DataError::IncompatibleValue(27, "Provided value is a %s, but must be a %s.");
const DataError DataError::NullValue(28, "NULL value.");
const DataError DataError::NullAdaptor(29, "NULL %s component.");
const DataError DataError::ListCapactityExceeded(30, "Appending would exceed the list's capacity of %ld");
// Takes the index, the lowest and the highest valid index. CollectionRegistry::get() passes size -
// 1 as the last, so index 0 on an empty registry reads "Index 0 is out of the range 0 to -1."
const DataError DataError::OutOfRange(31, "Index %ld is out of the range %ld to %ld.");
const DataError DataError::DeletedObject(32, "Object has been deleted.");
const DataError DataError::NoDefault(33, "Values of logical type %s have no default.");
const DataError DataError::ClassNameTooLong(34, "Class name starting with \"%s\" exceeds maximimum class name length of %d characters");
const DataError DataError::ClassForClassNumberNotFound(35, "Class with class number %d not found");
// The first text says what is wrong and the second names the parameter: "Null argument" with
// "alias" gives "Null argument: alias."
const DataError DataError::InvalidArgument(36, "%s: %s.");
const DataError DataError::CannotConvertToDecimal(37, "Cannot convert value of type %s to Decimal.");
const DataError DataError::CannotRepresentActivated(38, "Cannot represent an activated class.");
const DataError DataError::NullListenClass(39, "Null class.");
const DataError DataError::NullListenAttribute(40, "Null attribute.");
const DataError DataError::NullListener(41, "Null listener.");
const DataError DataError::NullDataSpecification(42, "NULL data specification.");
// Differs in number from DuplicateBuild, so the two compare unequal and code testing for one does
// not match the other.
const DataError DataError::BuilderReuse(43, "Reuse of a builder is not supported.");
const DataError DataError::InvalidFixedStringLength(44, "%d is an invalid fixed string length.");
// The text lands in the middle of the sentence, so it is a plain noun: "name" gives "A name is
// required, but none given."
const DataError DataError::MissingValue(45, "A %s is required, but none given.");
// Serves names and aliases alike: registerSpecification() passes the name already taken,
// addAlias() the alias already in use.
const DataError DataError::DuplicateCollectionSpecification(46, "A collection specification with name \"%s\" already exists.");
const DataError DataError::IncompatibleCollection(47, "Collection \"%s\" supports \"%s\", not \"%s\".");
const DataError DataError::IncompatibleSuperclass(48, "The super class of %s class must also be %s class.");
const DataError DataError::NullGenerator(49, "Null edge generator.");
const DataError DataError::DuplicateGenerator(50, "Generator has already been registered for the type %d");
const DataError DataError::UnableToLoadEdgeProvider(51, "Unable to load the edge provider library \"%s\".");
// The expected context comes first here, the reverse of WrongLogicalType and IncompatibleValue,
// which begin with what was provided.
const DataError DataError::JsonInvalidContext(52, "Invalid context in JSON serialization: expected '%s' but found '%s'.");
const DataError DataError::InvalidUtf16String(53, "Invalid UTF-16 string");
const DataError DataError::InvalidUtf32String(54, "Invalid UTF-32 string");
const DataError DataError::IncompatibleReference(55, "Cannot set reference. \"%s\" is not a type of \"%s\".");
const DataError DataError::InvalidId(56, "Invalid id %d.");
const DataError DataError::NotCloneable(57, "Cloning is not supported for \"%s\".");
const DataError DataError::SpecificationSerializationNotSupported(58, "Serialization of data specifications for the '%s' logical type is not supported.");
// Two numbers, line then column, precede two texts. A changed order would make the formatter read
// a number as a text pointer; JsonValueDoesNotFit takes the same sequence.
const DataError DataError::MalformedJson(59, "Malformed JSON at line %d, column %d, \"%s\": %s.");
const DataError DataError::JsonValueDoesNotFit(60, "JSON at line %d, column %d does not fit, \"%s\": %s.");

}  // namespace data
}  // namespace vela

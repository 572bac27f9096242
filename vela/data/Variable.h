// The typed value container of the data layer.
//
// A Variable carries one value together with the DataSpecification that says
// what the value is. Every operation whose value type is known only at run
// time passes values as Variables: attribute values, collection elements and
// map keys, sequence positions, property values, text output.
//
// Values of the Basic logical types (Boolean, Character, Integer, Real, the
// date and time types, Guid) are raw bytes laid out as the specification's
// encoding and storage say; a Variable keeps them in 16 bytes of its own or
// addresses them inside storage that an adaptor owns (an object attribute, a
// collection slot). Every other value (strings, references, objects,
// collections, sequences, edges, walks, schema items) is an adaptor, on which
// the Variable holds one counted reference.
//
// A Variable is either data bound or free:
//  - a data-bound Variable has a fixed specification and a fixed place for
//    its value; assigning to it converts the value into its specification and
//    writes it through to that place (possibly an object's attribute);
//  - a free Variable simply becomes a copy of whatever is assigned to it.
// Typed reads and writes, and the binding of a Variable to adaptor-owned
// storage, are in vela/data/ValueAccess.h.
//
// Lifetime of the specification: a Variable does NOT own its specification
// and takes no reference on it. Whoever hands a specification to a Variable
// must keep it alive for as long as any Variable (or copy of one) uses it.
// The standard specifications (SpecificationForBase<T>::get(),
// SpecificationForLogicalType<N>::get()) live for the whole process, and the
// object specification of a class (Class::objectSpecification()) lives as
// long as the library; those are the ones to give Variables that outlive the
// code that made them. A specification built on the spot with a builder must
// be kept in an intrusive_ptr beside the Variables that use it.
//
// A Variable has no lock and belongs to one thread at a time; copies share
// adaptors only through their reference counts.
#pragma once

#include <iosfwd>

#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Adaptor;
class Attribute;
}  // namespace data_adaptor

namespace data {

class DataSpecification;
class DataVisitor;

namespace serialization {
class SerializationController;
}

namespace details {
class ValueAccess;
}

class VELA_API Variable {
public:
    // An empty Variable: no specification, not data bound.
    Variable();

    // A data-bound Variable of `specification` holding a zero value in its
    // own storage (a "typed slot"). `specification` is not owned; see the
    // comment at the top of this file.
    explicit Variable(DataSpecification* specification);

    // Shares the adaptor and attribute of `other` (one more reference each).
    // A Basic value that `other` keeps in its own bytes is copied; one that
    // lives in adaptor storage is addressed by both Variables.
    Variable(const Variable& other);

    // Releases the adaptor and attribute references.
    virtual ~Variable();

    // Assigning to a free Variable makes it an exact copy of `other`,
    // including `other`'s data binding. Assigning to a data-bound Variable
    // converts `other`'s value into this Variable's specification and stores
    // it in place (writing through to an attribute when bound to one); for
    // non-Basic values the content of this Variable's adaptor is replaced.
    // Data-bound assignment reports DataError::NullDataSpecification when
    // either side has no specification, DataError::IncompatibleValue when
    // `other`'s specification is not compatible with this one (a Sequence
    // may be assigned to a List of compatible elements), DataError::NullAdaptor
    // with "this" or "other" when a non-Basic side has no adaptor,
    // DataError::InvalidArgument when this Variable's layout can hold no
    // value (a category, a width without a native type), and the range errors
    // of the typed writes when a number does not fit.
    Variable& operator=(const Variable& other);

    // True when the Variable has no specification (it does not look at the
    // value; see isNullValue()).
    bool isNull() const { return specification_ == nullptr; }

    // The specification, null when empty. Not owned by the Variable.
    DataSpecification* specification() const { return specification_; }

    bool isDataBound() const { return dataBound_; }

    // Whether the value is the null value of its type: an empty Variable, a
    // null date, time, date-time, date-time-with-offset or interval, a null
    // decimal, a null string or a null reference. Booleans, characters,
    // numbers, GUIDs, objects and collections are never null values. A
    // string or reference Variable without adaptor has no value at all and is
    // a null value.
    bool isNullValue() const;

    // The name of the attribute the Variable is bound to, or null when it is
    // not bound to an attribute.
    const char* attributeName() const;

    // Back to the empty state: releases adaptor and attribute, zeroes the own
    // storage, drops the specification and the data binding.
    void clear();

    // Stores the default value of the Variable's logical type (zero, false,
    // the null decimal, the default date, an empty string or collection, a
    // cleared reference; every attribute of an object), in the Variable's own
    // layout: a free Int16 stays an Int16. Reports DataError::NullValue on an
    // empty Variable, DataError::NoDefault with the logical type's name for
    // Guid, Sequence, Edge, Walk, Property, Attribute, Class and categories,
    // and DataError::NullAdaptor when a non-Basic Variable has no adaptor
    // ("Collection" for collections, else the kind's name), and
    // DataError::InvalidArgument for a layout that can hold no value. Clearing
    // a reference or a string of a store that is not transient raises the
    // attribute change events.
    void setToDefault();

    // Negative, zero or positive as this value orders before, equal to or
    // after `other`'s. Empty orders first, Basic before non-Basic; numbers of
    // any widths and kinds compare by value; values of different logical
    // types compare by the difference of their type codes (that difference
    // is returned as it is). Reports DataError::NullAdaptor with "this" or
    // "other" when a non-Basic side has a specification but no adaptor,
    // DataError::InvalidArgument ("Unsupported character storage", "storage")
    // for a string against a character of another width than 8, 16 or 32
    // bits, and DataError::InvalidArgument for numbers whose encoding and
    // storage name no known width.
    int compare(const Variable& other) const;

    // An independent, free copy of the value. A Basic value comes out in the
    // Variable's own storage under the standard specification of its native
    // type; a non-Basic value is copied into a new transient adaptor.
    // Reports DataError::NullValue for an empty Variable,
    // DataError::NotCloneable with the logical type's name when the transient
    // store cannot make a value of this type (or a bound Basic value has no
    // native type), and then DataError::NullAdaptor with "this" for a
    // non-Basic Variable without adaptor.
    Variable clone() const;

    // Hands the value to the visitor operation that matches its logical type;
    // an empty Variable calls visitNull(), a layout without a native type (a
    // category, an odd width) calls nothing. References, objects, lists,
    // sets, maps, sequences, edges, walks, properties, attributes, classes
    // and strings (by their encoding's kind) are visited through their
    // handles' accept. Reports DataError::NullAdaptor with "this" when a
    // non-Basic Variable has a specification but no adaptor.
    virtual void accept(DataVisitor& visitor);

    // Write the value as JSON or as an NQ literal
    // (vela/data/serialization/JsonSerializer.h, NqSerializer.h). The flags
    // form a word: flag1 asks for line breaks and indentation, flag2 for
    // indentation by `level` spaces (0 means 2) instead of tabs. A null
    // controller stands for one that is never cancelled. Nothing is written
    // before or after the value's text. Errors are those of visiting and of
    // the serializers; the text written before an error stays in `os`.
    void toJSON(std::ostream& os, bool flag1, bool flag2, unsigned char level,
                serialization::SerializationController* controller) const;
    void toNQ(std::ostream& os, bool flag1, bool flag2, unsigned char level,
              serialization::SerializationController* controller) const;

private:
    friend class data_adaptor::Adaptor;
    friend class details::ValueAccess;

    // The address of the raw Basic value: opened through the adaptor for an
    // attribute-bound Variable (for reading or for update), else
    // valueAddress_.
    virtual void* data(bool forUpdate) const;

    void assignDataBound(const Variable& other);
    void assignNonDataBound(const Variable& other);
    void assignAdaptorContent(const Variable& other);

    // Reports DataError::IncompatibleValue with this Variable's specification
    // text and `expected`'s. Does not return.
    [[noreturn]] void reportIncompatibleValue(const DataSpecification* expected) const;

    // Raise the attribute change events around a write into an attribute of
    // an object whose store is not transient.
    void onAttributeValueChanging();
    void onAttributeValueChanged();

    // 16 bytes hold every Basic value; aligned so that any of them can be
    // read in place.
    alignas(16) unsigned char inlineValue_[16];
    unsigned int index_;
    void* valueAddress_;
    DataSpecification* specification_;
    data_adaptor::Adaptor* adaptor_;
    data_adaptor::Attribute* attribute_;
    bool dataBound_;
};

}  // namespace data
}  // namespace vela

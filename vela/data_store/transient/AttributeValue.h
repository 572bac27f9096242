// The storage of one attribute or property value of an in-memory object.
//
// A value of a Basic type (Boolean, Character, Integer, Real, the date and
// time types, Guid) lives in 16 raw bytes of the record, in the layout of
// its data specification; a value of any other type (a string, a reference, a
// list, an embedded object, ...) lives in an adaptor that the record holds
// one counted reference to. The record keeps its specification alive, so
// the Variables bound to the value may point at it without counting it.
//
// Transient objects keep one record per attribute, and one per property in
// a counted cell of its own (AttributeValueCell); the stand-in persistent
// store keeps its objects' values in the same records. A record belongs to
// the object that holds it and to that object's thread.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {
class Variable;
}
namespace data_store {
namespace transient {

class VELA_API AttributeValue {
public:
    // The initial value of `spec`: for a Basic type its zero (the default
    // date, time and date-time, a date-time with offset 0, the null
    // interval, else all bytes 0); for any other type a new, empty value of
    // the transient store (an empty list, a null reference, a fresh embedded
    // object), or none when the store makes no value of that type. A null
    // `spec` reports DataError::NullDataSpecification; the store's errors
    // pass on.
    explicit AttributeValue(data::DataSpecification* spec);

    // A value of `spec` held in `value`, an adaptor that the caller made for
    // it (null for none); for a Basic `spec` as the constructor above.
    AttributeValue(data::DataSpecification* spec, data_adaptor::Adaptor* value);

    // A new value of the transient store for a non-Basic attribute of
    // specification `spec`, as an object's attribute starts: an empty (not
    // null) string for a String attribute. Carries no reference of its own.
    static data_adaptor::Adaptor* newDefaultValue(data::DataSpecification* spec);

    // Moving is for filling a container before any Variable is bound to the
    // value: a bound Variable addresses the raw bytes where they are.
    AttributeValue(AttributeValue&& other) noexcept;
    AttributeValue(const AttributeValue&) = delete;
    AttributeValue& operator=(const AttributeValue&) = delete;
    AttributeValue& operator=(AttributeValue&&) = delete;
    ~AttributeValue();

    data::DataSpecification* specification() const { return spec_.get(); }

    // Whether the value lives in the raw bytes rather than in an adaptor.
    bool isBasic() const { return basic_; }

    // The raw bytes of a Basic value.
    void* bytes() { return bytes_; }

    // The adaptor of a value of any other type; null for a Basic value or
    // when the store made none.
    data_adaptor::Adaptor* valueAdaptor() const { return value_.adaptor(); }

    // Binds `out` to the value in place: a Basic value through the raw bytes
    // owned by `owner` (the object), which gains a reference; any other value
    // to its adaptor. A value of a type the store could not make leaves
    // `out` a data-bound Variable of the specification without value, which
    // refuses writes.
    void bind(data::Variable& out, data_adaptor::Adaptor* owner);

private:
    void initialiseBytes();

    boost::intrusive_ptr<data::DataSpecification> spec_;
    bool basic_;
    alignas(16) unsigned char bytes_[16];
    data::Accessor value_;
};

// An AttributeValue in a counted cell of its own, for a value that can leave
// its object while Variables are bound to it: a property is replaced and
// deleted by name at any time. A Variable bound to a Basic value holds the
// cell rather than the object, so the raw bytes it addresses live as long as
// it does; once the property has gone, the Variable keeps the value it had,
// detached from the object, and writing it changes nothing in the object.
// (An attribute needs no cell: its record lives, unmoved, as long as the
// object, and a Variable bound to it holds the object.)
//
// The cell belongs to no data store and is deleted when its last reference
// goes.
class VELA_API AttributeValueCell final : public data_adaptor::Adaptor {
public:
    // A cell holding the initial value of `spec`; errors as
    // AttributeValue(spec).
    explicit AttributeValueCell(data::DataSpecification* spec);
    ~AttributeValueCell() override;

    AttributeValueCell(const AttributeValueCell&) = delete;
    AttributeValueCell& operator=(const AttributeValueCell&) = delete;

    AttributeValue& value() { return value_; }
    const AttributeValue& value() const { return value_; }

    // Binds `out` to the value in place, as AttributeValue::bind does, with
    // the cell as the owner of a Basic value's bytes.
    void bind(data::Variable& out) { value_.bind(out, this); }

    // By the values held; a cell orders before any other adaptor.
    int compare(const data_adaptor::Adaptor& other) const override;

    // Takes the value of `other` when it is a cell, with the errors of
    // Variable assignment; any other adaptor reports
    // DataError::IncompatibleValue.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

private:
    const char* typeName() const override;

    AttributeValue value_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela

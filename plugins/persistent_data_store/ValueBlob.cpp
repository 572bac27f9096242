/*
 * Turns a collection or embedded object into a string of bytes for the store file and back. The
 * bytes carry no type tags: Writer follows the value's specification and Reader the target's, so
 * both must walk the same layout in the same order with the same widths. isEncodable tells
 * beforehand which specifications have such a layout. Writer only appends, while Reader moves one
 * position forward and reports a value that runs short, has bytes left over or does not fit the
 * target. Any change to one of the two classes needs its mirror in the other.
 */
#include "ValueBlob.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/StringFactory.h"
#include "vela/data_store/transient/AttributeValue.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace persistent_data_store {

namespace {

using data::LogicalType;
using Access = data::details::ValueAccess;

// Each bit of the type must lie within the Basic mask. Zero is ruled out by itself, as it would
// pass the mask test.
bool isBasic(const data::DataSpecification* spec) {
    const unsigned int type = spec->logicalType();
    return type != 0 && (type & LogicalType::Basic) == type;
}

// Leaves are what a collection may hold: they are written without further nesting, and
// Reader::leaf can make them from a specification alone. References, collections and objects are
// not among them.
bool isLeaf(const data::DataSpecification* spec) {
    return spec != nullptr && (isBasic(spec) || spec->logicalType() == LogicalType::String);
}

const data::CollectionFacet* collectionFacet(const data::DataSpecification* spec) {
    return dynamic_cast<const data::CollectionFacet*>(spec->facet());
}

// Collections are accepted only with leaf elements, so a List of Lists or of References is
// refused. An embedded object is accepted when each attribute is a leaf, a Reference or itself
// encodable one level deeper; one without attributes passes. The depth limit ends the recursion
// for a class that embeds itself: depths 0 to 8 are examined, and the ninth nested level is
// refused.
bool isEncodableAt(const data::DataSpecification* spec, int depth) {
    if (spec == nullptr || depth > 8) return false;
    switch (spec->logicalType()) {
        case LogicalType::List:
        case LogicalType::Set: {
            const auto* facet = collectionFacet(spec);
            return facet != nullptr && isLeaf(facet->elementSpecification());
        }
        case LogicalType::Map: {
            const auto* facet = dynamic_cast<const data::MapFacet*>(spec->facet());
            return facet != nullptr && isLeaf(facet->keySpecification()) && isLeaf(facet->elementSpecification());
        }
        case LogicalType::Object: {
            const auto* facet = dynamic_cast<const data::ObjectFacet*>(spec->facet());
            if (facet == nullptr) return false;
            data::Class embedded = facet->objectClass();
            if (!embedded) return false;
            for (unsigned position = 0; position < embedded.numberOfAttributes(); ++position) {
                const data::DataSpecification* attribute =
                    embedded.attribute(position).adaptor()->attributeValueSpecification();
                // The null test stands before logicalType() is asked; an attribute without a
                // specification then goes to isEncodableAt, which refuses it.
                if (!isLeaf(attribute) && (attribute == nullptr || attribute->logicalType() != LogicalType::Reference) &&
                    !isEncodableAt(attribute, depth + 1))
                    return false;
            }
            return true;
        }
        default:
            return false;
    }
}

// ---- Writing ------------------------------------------------------------------

class Writer {
public:
    void bytes(const void* data, std::size_t size) { out_.append(static_cast<const char*>(data), size); }
    template <class T>
    void number(T value) {
        // Copies the number as it lies in memory, in the machine's byte order and without padding
        // between items. The type argument fixes the width, so Reader must ask for the same one: 8
        // bits for flags, 32 for attribute counts, 64 for sizes and identifiers.
        bytes(&value, sizeof value);
    }

    void value(const data::Variable& value) {
        const data::DataSpecification* spec = value.specification();
        if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
        if (isBasic(spec)) {
            basic(value, spec);
            return;
        }
        switch (spec->logicalType()) {
            case LogicalType::String:
                string(value, spec);
                return;
            case LogicalType::Reference: {
                const data::Reference reference = Access::get<data::Reference>(value);
                // Only a reference to store number 1 is kept. A null one, or one to another store,
                // becomes the single byte 0 and is read back as cleared; a kept one takes 9 bytes,
                // the flag and the 64-bit identifier.
                if (!reference || reference.dataStoreId() != 1 || reference.identifier().specification() == nullptr) {
                    number<std::uint8_t>(0);
                    return;
                }
                number<std::uint8_t>(1);
                number<std::uint64_t>(Access::get<unsigned long long>(reference.identifier()));
                return;
            }
            case LogicalType::List: {
                const data::List list = Access::get<data::List>(value);
                // A null list is written like an empty one, as a count of 0, so the difference is
                // not kept. Sets and maps do the same.
                const unsigned long long count = list ? list.size() : 0;
                number<std::uint64_t>(count);
                for (unsigned long long i = 0; i < count; ++i) {
                    data::Variable element;
                    list.elementAt(i, element);
                    // The parameter named value hides the method, hence this->.
                    this->value(element);
                }
                return;
            }
            case LogicalType::Set:
                elements(Access::get<data::Set>(value));
                return;
            case LogicalType::Map: {
                data::Map map = Access::get<data::Map>(value);
                // The count goes first and is followed by key, entry, key, entry. Reader takes
                // exactly that many pairs, so the count has to match what keys() yields.
                number<std::uint64_t>(map ? map.size() : 0);
                if (!map) return;
                data::Sequence keys = map.keys();
                while (keys.next()) {
                    const data::Variable key = keys.current();
                    this->value(key);
                    data::Variable entry;
                    map.getValue(key, entry);
                    this->value(entry);
                }
                return;
            }
            case LogicalType::Object: {
                data::Object object = Access::get<data::Object>(value);
                // There is no flag for a missing embedded object in the layout, so a null one is
                // reported instead of written.
                if (!object) data::report(data::DataError::NullAdaptor, "Object");
                const data::Class objectClass = object.getClass();
                // Lets Reader refuse a blob written for a class with another number of attributes.
                // The values follow by position, without names, so their order has to be the same
                // at reading.
                number<std::uint32_t>(objectClass.numberOfAttributes());
                data::Sequence values = object.values();
                while (values.next()) this->value(values.current());
                return;
            }
            default:
                data::report(data::DataError::InvalidArgument, "The persistent store cannot keep this value",
                             LogicalType::toString(spec->logicalType()));
        }
    }

    // Moves the bytes out, so it is to be called once, after the last write.
    std::string take() { return std::move(out_); }

private:
    void basic(const data::Variable& value, const data::DataSpecification* spec) {
        // Copied through a cell of the very layout, so the bytes are exact.
        boost::intrusive_ptr<data_store::transient::AttributeValueCell> cell(
            new data_store::transient::AttributeValueCell(const_cast<data::DataSpecification*>(spec)));
        // Bound to the cell before the assignment, so that the value lands in the cell's own
        // bytes, which are then appended.
        data::Variable copy;
        cell->bind(copy);
        copy = value;
        // A Basic value takes 16 bytes whatever its type, and both places that read one rely on
        // it. A List of three Basic values is thus 8 + 3 * 16 = 56 bytes long.
        bytes(cell->value().bytes(), 16);
    }

    template <class Handle, class Unit>
    void units(const data::Variable& value) {
        const Handle string = Access::get<Handle>(value);
        // Null and empty strings stay distinct: null is the single byte 0, while an empty one is
        // the byte 1 and a size of 0, 9 bytes together.
        if (!string || string.isNull()) {
            number<std::uint8_t>(0);
            return;
        }
        number<std::uint8_t>(1);
        // The size is kept in bytes, not units: three char16_t units give 6, and the whole string
        // takes 1 + 8 + 6 = 15 bytes.
        const std::uint64_t size = string.size() * sizeof(Unit);
        number(size);
        bytes(string.get(), static_cast<std::size_t>(size));
    }

    void string(const data::Variable& value, const data::DataSpecification* spec) {
        switch (spec->encoding()) {
            case data::StringEncoding::Utf8: units<data::Utf8String, char>(value); return;
            case data::StringEncoding::Utf16: units<data::Utf16String, char16_t>(value); return;
            case data::StringEncoding::Utf32: units<data::Utf32String, char32_t>(value); return;
            default: units<data::ByteString, char>(value); return;
        }
    }

    template <class Collection>
    void elements(Collection collection) {
        // Shares the List's layout, a 64-bit count and then the elements, but walks a Sequence
        // because it has no index to go by.
        number<std::uint64_t>(collection ? collection.size() : 0);
        if (!collection) return;
        data::Sequence all = collection.elements();
        while (all.next()) value(all.current());
    }

    std::string out_;
};

// ---- Reading ------------------------------------------------------------------

class Reader {
public:
    // Keeps a reference to the blob, not a copy, so the blob must outlive the reader.
    explicit Reader(const std::string& blob) : blob_(blob), at_(0) {}

    void bytes(void* data, std::size_t size) {
        // The position moves only after this test and so never passes the end, which keeps the
        // subtraction from wrapping. Comparing with what is left also avoids adding a size that
        // could overflow.
        if (blob_.size() - at_ < size) fail();
        std::memcpy(data, blob_.data() + at_, size);
        at_ += size;
    }
    template <class T>
    T number() {
        T value;
        bytes(&value, sizeof value);
        return value;
    }
    std::uint64_t count() {
        // Each element takes at least one byte: a count beyond what is left
        // is a damaged blob, not a reason to loop.
        const auto value = number<std::uint64_t>();
        // With 20 bytes left a count of 21 is refused. For strings the count is the size in bytes,
        // so this also bounds the buffer that fillString allocates.
        if (value > blob_.size() - at_) fail();
        return value;
    }

    // Does not return, which the callers depend on: they go on to use the handle or the number
    // just tested.
    [[noreturn]] void fail() const {
        data::report(data::DataError::InvalidArgument, "The store file holds an unreadable value", "value");
    }

    // A new value of `spec` (a Basic value or a string) to put into a
    // collection.
    // (The Variable holds what it is bound to.)
    data::Variable leaf(data::DataSpecification* spec) {
        data::Variable made;
        if (isBasic(spec)) {
            boost::intrusive_ptr<data_store::transient::AttributeValueCell> cell(
                new data_store::transient::AttributeValueCell(spec));
            // The cell is filled before it is bound; if the blob runs short, the exception leaves
            // and the cell is freed with its pointer.
            bytes(cell->value().bytes(), 16);
            cell->bind(made);
            return made;
        }
        // Bound while the handle still holds the new string.
        switch (spec->encoding()) {
            case data::StringEncoding::Utf8: {
                data::Utf8String text = data::createUtf8String();
                fillString<char>(text);
                Access::setVariable(made, nullptr, spec, text.adaptor());
                return made;
            }
            case data::StringEncoding::Utf16: {
                data::Utf16String text = data::createUtf16String();
                fillString<char16_t>(text);
                Access::setVariable(made, nullptr, spec, text.adaptor());
                return made;
            }
            case data::StringEncoding::Utf32: {
                data::Utf32String text = data::createUtf32String();
                fillString<char32_t>(text);
                Access::setVariable(made, nullptr, spec, text.adaptor());
                return made;
            }
            default: {
                data::ByteString text = data::createByteString();
                fillString<char>(text);
                Access::setVariable(made, nullptr, spec, text.adaptor());
                return made;
            }
        }
    }

    template <class Unit, class Handle>
    void fillString(Handle& text) {
        // Mirrors Writer::units: flag 0 makes the string null, anything else is followed by a size
        // and the units.
        if (number<std::uint8_t>() == 0) {
            text.set(static_cast<const Unit*>(nullptr));
            return;
        }
        const std::uint64_t size = count();
        // The bytes must make whole units: a size of 5 for char16_t leaves a remainder of 1 and is
        // refused.
        if (size % sizeof(Unit) != 0) fail();
        std::basic_string<Unit> units(static_cast<std::size_t>(size / sizeof(Unit)), Unit());
        if (size != 0) bytes(&units[0], static_cast<std::size_t>(size));
        try {
            text.set(units.c_str());
        } catch (const std::invalid_argument&) {
            fail();  // units that are not text of the string's encoding
        }
    }

    // Reads into the value `target` is bound to.
    void into(data::Variable& target) {
        // The target must already be bound to a value, since its specification decides how the
        // bytes are read.
        data::DataSpecification* spec = target.specification();
        if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
        if (isBasic(spec)) {
            boost::intrusive_ptr<data_store::transient::AttributeValueCell> cell(
                new data_store::transient::AttributeValueCell(spec));
            bytes(cell->value().bytes(), 16);
            data::Variable read;
            cell->bind(read);
            // Assigned only once all 16 bytes have been read, so a blob that is too short leaves a
            // Basic target as it was.
            target = read;
            return;
        }
        switch (spec->logicalType()) {
            case LogicalType::String:
                switch (spec->encoding()) {
                    case data::StringEncoding::Utf8: {
                        // The handle designates the target's own string, so the text is filled in
                        // place and the target needs no rebinding.
                        data::Utf8String text = Access::get<data::Utf8String>(target);
                        fillString<char>(text);
                        return;
                    }
                    case data::StringEncoding::Utf16: {
                        data::Utf16String text = Access::get<data::Utf16String>(target);
                        fillString<char16_t>(text);
                        return;
                    }
                    case data::StringEncoding::Utf32: {
                        data::Utf32String text = Access::get<data::Utf32String>(target);
                        fillString<char32_t>(text);
                        return;
                    }
                    default: {
                        data::ByteString text = Access::get<data::ByteString>(target);
                        fillString<char>(text);
                        return;
                    }
                }
            case LogicalType::Reference: {
                data::Reference reference = Access::get<data::Reference>(target);
                if (number<std::uint8_t>() == 0) {
                    if (reference) reference.clear();
                    return;
                }
                const auto id = number<std::uint64_t>();
                // Tested only after the identifier has been read: the position has to move past
                // those 8 bytes even when there is no reference to take them, or the next value
                // would start in the wrong place.
                if (!reference) return;
                data::Variable identifier;
                Access::set<unsigned long long>(identifier, id);
                // The store number is not in the blob; Writer keeps references to store 1 only, so
                // it is put back here.
                reference.adaptor()->set(1, identifier);
                return;
            }
            case LogicalType::List: {
                data::List list = Access::get<data::List>(target);
                data::DataSpecification* element = collectionFacet(spec)->elementSpecification();
                const std::uint64_t size = count();
                if (!list) fail();
                // Cleared only after the count has been read and accepted. An element that fails
                // later leaves the list with the elements appended before it.
                list.clear();
                for (std::uint64_t i = 0; i < size; ++i) {
                    list.append(leaf(element));
                }
                return;
            }
            case LogicalType::Set: {
                data::Set set = Access::get<data::Set>(target);
                data::DataSpecification* element = collectionFacet(spec)->elementSpecification();
                const std::uint64_t size = count();
                if (!set) fail();
                set.clear();
                for (std::uint64_t i = 0; i < size; ++i) {
                    // Each element is a new value made by leaf, as the set has no place of its own
                    // to read into.
                    set.add(leaf(element));
                }
                return;
            }
            case LogicalType::Map: {
                data::Map map = Access::get<data::Map>(target);
                const auto* facet = dynamic_cast<const data::MapFacet*>(spec->facet());
                const std::uint64_t size = count();
                if (!map || facet == nullptr) fail();
                map.clear();
                for (std::uint64_t i = 0; i < size; ++i) {
                    // Key before entry, as Writer puts them. They are separate statements because
                    // the order in which call arguments are evaluated is not fixed, and each one
                    // moves the position.
                    const data::Variable key = leaf(facet->keySpecification());
                    const data::Variable value = leaf(facet->elementSpecification());
                    map.add(key, value);
                }
                return;
            }
            case LogicalType::Object: {
                data::Object object = Access::get<data::Object>(target);
                if (!object) fail();
                const auto attributes = number<std::uint32_t>();
                // Compared before any attribute is touched: a blob holding 3 attributes is not
                // read into a class that has 4.
                if (attributes != object.getClass().numberOfAttributes()) fail();
                data::Sequence values = object.values();
                while (values.next()) {
                    // Needs a name because into() takes a non-const reference, which a temporary
                    // cannot bind to. The recursion fills the attribute through it.
                    data::Variable value = values.current();
                    into(value);
                }
                return;
            }
            default:
                fail();
        }
    }

    void end() const {
        // Bytes left over mean the blob was written for another layout, even if what was read
        // seemed to fit.
        if (at_ != blob_.size()) fail();
    }

private:
    const std::string& blob_;
    std::size_t at_;
};

}  // namespace

// Answers for collections and embedded objects. A Basic, String or Reference specification on its
// own gives false, although Writer and Reader handle such values inside an object.
bool isEncodable(const data::DataSpecification* specification) { return isEncodableAt(specification, 0); }

// The value must have a specification. If some part of it cannot be written, the report leaves
// this function and the bytes gathered so far are dropped with the writer.
std::string encodeValue(const data::Variable& value) {
    Writer writer;
    writer.value(value);
    return writer.take();
}

// Fills the value that target is bound to. It is not all or nothing: a failure partway, or
// leftover bytes found by end(), is reported after earlier parts have already been changed.
void decodeValue(const std::string& blob, data::Variable& target, const PersistentDataStore*) {
    Reader reader(blob);
    reader.into(target);
    reader.end();
}

}  // namespace persistent_data_store
}  // namespace vela

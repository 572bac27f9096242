/*
 * Keeps one object's attribute values in slots and carries them to and from its row in an SQLite
 * store file. One position picks the slot, the table column and the bound parameter. Basic values
 * and references are written as they change, or with the whole row later when a change group is
 * open on the thread. Strings and encoded values are found changed by comparing hashes of their
 * bytes with those last saved. An embedded object has no table of its own and passes its changes
 * up to its owner, whose row holds it.
 */
#include "PersistentObject.h"
#include "KnownCast.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "PersistentCollections.h"
#include "PersistentDataStore.h"
#include "PersistentReference.h"
#include "PersistentStrings.h"
#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "ValueBlob.h"

namespace vela {
namespace persistent_data_store {

namespace {

// Gives an empty class for a null specification, one that is not for objects, or one without an
// object facet. Both constructors test for that and report NullAdaptor, so no slot is made for
// such a specification.
data::Class classOf(const data::DataSpecification* spec) {
    if (spec == nullptr || spec->logicalType() != data::LogicalType::Object) return data::Class();
    const auto* facet = knownCast<const data::ObjectFacet>(spec->facet());
    return facet != nullptr ? facet->objectClass() : data::Class();
}

const char* requireName(const char* name) {
    // Callers turn the name into a string view straight afterwards, which a null pointer does not
    // allow, so they count on the report not returning.
    if (name == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "name");
    return name;
}

bool isBasic(const data::DataSpecification* spec) {
    const unsigned int type = spec->logicalType();
    // Logical types are bits and Basic is a mask of them. A type passes when it is not zero and
    // has no bit outside the mask: were Basic 6, types 2 and 4 would pass, 8 would not, and 0 is
    // ruled out by the first test.
    return type != 0 && (type & data::LogicalType::Basic) == type;
}

}  // namespace

// Looked up once per class shape rather than once per object: an object
// read from the file is made for every row a scan reads.
struct PersistentObject::Layout {
    // Both pointers may be null. The entry is kept all the same, so that positions stay in step
    // with the class, and makeSlots reports the gap when an object is made.
    struct Entry {
        data::Attribute attribute;  // empty when the class has none there
        data_adaptor::Attribute* adaptor;
        data::DataSpecification* valueSpecification;
    };

    // Keeps the key of the cache alive, so that no other specification
    // comes to have its address.
    boost::intrusive_ptr<data::DataSpecification> specification;
    // The shape number the class had when the entries were built; a different number now means
    // that they are out of date.
    unsigned shape = 0;
    // Indexed by attribute position, which is also the index into slots_ and into the table's
    // columns.
    std::vector<Entry> entries;
    // Of two attributes that share a name, the first keeps it.
    std::map<std::string, unsigned int, std::less<>> positions;

    // Returns the layout cached for this specification, or builds and stores a new one. The lock
    // is not held while building, so two threads may build the same layout at once; the later one
    // replaces the earlier in the map, and both callers get a usable result. A layout is const
    // once handed out, so objects can share it without locking.
    static std::shared_ptr<const Layout> of(data::DataSpecification* specification, const data::Class& objectClass) {
        static std::mutex lock;
        static std::map<const data::DataSpecification*, std::shared_ptr<const Layout>> known;
        const unsigned shape = objectClass.shapeNumber();
        const unsigned count = objectClass.numberOfAttributes();
        {
            std::lock_guard<std::mutex> guard(lock);
            auto found = known.find(specification);
            // The specification's address alone is not enough, since its class may have gained or
            // lost attributes since. Shape and attribute count must both match, or the layout is
            // built anew.
            if (found != known.end() && found->second->shape == shape && found->second->entries.size() == count)
                return found->second;
        }
        auto made = std::make_shared<Layout>();
        made->specification = specification;
        made->shape = shape;
        made->entries.reserve(count);
        for (unsigned int position = 0; position < count; ++position) {
            data::Attribute attribute = objectClass.attribute(position);
            // An empty attribute, or one without a value specification, is
            // reported by each object made, where makeSlots meets it.
            data_adaptor::Attribute* adaptor = attribute ? attribute.adaptor() : nullptr;
            data::DataSpecification* valueSpec = adaptor != nullptr ? adaptor->attributeValueSpecification() : nullptr;
            const char* name = adaptor != nullptr ? adaptor->name() : nullptr;
            // emplace leaves an existing key alone, which is how the first of two equal names
            // wins. Attributes a, b, a give a=0 and b=1; the third still has its entry at 2,
            // reached by index and not by name.
            if (adaptor != nullptr) made->positions.emplace(std::string(name ? name : ""), position);
            made->entries.push_back(Entry{std::move(attribute), adaptor, valueSpec});
        }
        std::lock_guard<std::mutex> guard(lock);
        // Replaces an outdated layout too. Whoever still holds the old one keeps it alive through
        // its shared pointer.
        known[specification] = made;
        return made;
    }
};

// Makes an object that stands on its own: it has no owner, and with a table its values belong to a
// row of that table. Without a table the saving methods leave it in memory.
PersistentObject::PersistentObject(data::DataSpecification* spec, const PersistentDataStore* store,
                                   const ObjectTable* table)
    : Object(spec, store),
      spec_(spec),
      objectClass_(classOf(spec)),
      store_(store),
      table_(table),
      deleted_(false),
      before_{},
      owner_(nullptr),
      embedded_(false) {
    if (!objectClass_) data::report(data::DataError::NullAdaptor, "Class");
    makeSlots();
}

// Makes an object that is the value of an attribute of its owner. It gets no table, so the methods
// that write a row stop early for it, and changes travel through owner_ instead.
PersistentObject::PersistentObject(data::DataSpecification* spec, const PersistentDataStore* store,
                                   PersistentObject* owner, data_adaptor::Attribute* attribute)
    : Object(spec, store),
      spec_(spec),
      objectClass_(classOf(spec)),
      store_(store),
      table_(nullptr),
      deleted_(false),
      before_{},
      owner_(owner),
      embeddingAttribute_(attribute),
      embedded_(true) {
    if (!objectClass_) data::report(data::DataError::NullAdaptor, "Class");
    // An embedded object is made with the objects that hold it: a class met
    // again on the way up would recurse until the stack runs out.
    const char* ownName = objectClass_.name();
    const std::string name = ownName ? ownName : "";
    // Checked before makeSlots, which is where the recursion would start. If A embeds B and B
    // embeds A, making the inner A walks up past B to the outer A, finds the same name and reports
    // it.
    for (const PersistentObject* above = owner; above != nullptr; above = above->owner_) {
        const char* aboveName = above->objectClass_.name();
        // A missing name counts as an empty one on both sides, so strcmp gets no null pointer.
        if (std::strcmp(name.c_str(), aboveName ? aboveName : "") == 0) {
            const std::string text = "An object of class \"" + name + "\" cannot embed an object of itself";
            data::report(data::DataError::InvalidArgument, text.c_str(), "class");
        }
    }
    makeSlots();
}

// Makes one slot per layout entry, in the same order. References, collections, strings and
// embedded objects get a value object that knows this one as its owner, so that it can tell of
// changes; the other types are held in the slot itself with no owned value. Embedded objects run
// this method again for their own class.
void PersistentObject::makeSlots() {
    layout_ = Layout::of(spec_.get(), objectClass_);
    const unsigned int count = static_cast<unsigned int>(layout_->entries.size());
    slots_.reserve(count);
    for (unsigned int position = 0; position < count; ++position) {
        const Layout::Entry& entry = layout_->entries[position];
        data_adaptor::Attribute* adaptor = entry.adaptor;
        if (adaptor == nullptr) entry.attribute.adaptor();  // empty: NullAdaptor "Attribute"
        data::DataSpecification* valueSpec = entry.valueSpecification;
        if (valueSpec == nullptr) data::report(data::DataError::NullDataSpecification);
        switch (valueSpec->logicalType()) {
            case data::LogicalType::Reference: {
                auto* reference = new PersistentReference(valueSpec, store_, this, adaptor);
                slots_.emplace_back(adaptor, data_store::transient::AttributeValue(valueSpec, reference), reference);
                break;
            }
            case data::LogicalType::List:
            case data::LogicalType::Set:
            case data::LogicalType::Map: {
                data_adaptor::Collection* collection = createCollectionValue(valueSpec, store_, this, adaptor);
                slots_.emplace_back(adaptor, data_store::transient::AttributeValue(valueSpec, collection),
                                    dynamic_cast<OwnedValue*>(collection));
                break;
            }
            case data::LogicalType::String: {
                data_adaptor::String* string = createStringValue(valueSpec, store_, this, adaptor);
                slots_.emplace_back(adaptor, data_store::transient::AttributeValue(valueSpec, string),
                                    dynamic_cast<OwnedValue*>(string));
                break;
            }
            case data::LogicalType::Object: {
                // The local pointer lets go at the end of this case, so from then on it is the
                // slot's value that has to keep the embedded object alive.
                boost::intrusive_ptr<PersistentObject> embedded(new PersistentObject(valueSpec, store_, this, adaptor));
                slots_.emplace_back(adaptor, data_store::transient::AttributeValue(valueSpec, embedded.get()),
                                    embedded.get());
                break;
            }
            default: slots_.emplace_back(adaptor, data_store::transient::AttributeValue(valueSpec), nullptr);
        }
    }
}

PersistentObject::~PersistentObject() {
    // A value handed out keeps living after its object; it then belongs to
    // no object.
    for (Slot& slot : slots_)
        if (slot.owned != nullptr) slot.owned->detachFromOwner();
}

// The owner's attribute that holds this object, or null for an object that is not embedded.
data_adaptor::Attribute* PersistentObject::attribute() const {
    return embeddingAttribute_ ? embeddingAttribute_.adaptor() : nullptr;
}

void PersistentObject::requireNotDeleted() const {
    if (deleted_) data::report(data::DataError::DeletedObject);
}

// Returns -1 for an unknown name. The map compares with std::less<>, so the view is looked up
// without making a string of it.
int PersistentObject::positionOf(std::string_view name) const {
    auto found = layout_->positions.find(name);
    return found == layout_->positions.end() ? -1 : static_cast<int>(found->second);
}

// Tells whether the class has changed shape since the caller's version and brings that version up
// to date. With version 3 and shape 5 it returns true and leaves 5; the next call returns false
// unless the shape changes again.
bool PersistentObject::openForSequencing(int& version) {
    const int shape = static_cast<int>(objectClass_.shapeNumber());
    const bool changed = version != shape;
    version = shape;
    return changed;
}

data_adaptor::Class* PersistentObject::getClass(bool) const { return objectClass_.adaptor(); }

unsigned int PersistentObject::classNumber() const { return objectClass_.classNumber(); }

void PersistentObject::identifier(data::Variable& out) const {
    data::details::ValueAccess::set<unsigned long long>(out, id_.value());
}

// A basic value is bound by its attribute and position together with this object, the same pair
// that openObject and closeObject take. Other values are bound directly from the slot. The
// position must be that of an existing slot.
void PersistentObject::bind(unsigned int position, data::Variable& out) {
    Slot& slot = slots_[position];
    data::DataSpecification* valueSpec = slot.value.specification();
    if (isBasic(valueSpec))
        data::details::ValueAccess::setVariable(out, slot.attribute, position, valueSpec, this);
    else
        slot.value.bind(out, this);
}

void PersistentObject::attributeValue(const data_adaptor::Attribute* attribute, data::Variable& out) {
    if (attribute == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "attribute");
    attributeValue(attribute->name(), out);
}

void PersistentObject::attributeValue(const char* name, data::Variable& out) {
    requireNotDeleted();
    const int position = positionOf(requireName(name));
    // An unknown name is not an error: the variable is emptied and the call returns. A deleted
    // object or a null name is reported before this.
    if (position < 0) {
        out.clear();
        return;
    }
    bind(static_cast<unsigned int>(position), out);
}

PersistentReference* PersistentObject::referenceAt(unsigned int position) const {
    return knownCast<PersistentReference>(slots_[position].owned);
}

// Takes the index as a hint: if that slot holds the very same attribute, the search by name is
// skipped. Otherwise the name decides, and a null name is looked up as the empty one, as
// Layout::of stored it.
int PersistentObject::positionFor(const data_adaptor::Attribute* attribute, unsigned int index) const {
    if (index < slots_.size() && slots_[index].attribute == attribute) return static_cast<int>(index);
    return positionOf(attribute->name() ? attribute->name() : "");
}

// Gives direct access to the bytes of a basic value, or null when the attribute is null, unknown
// or not basic. A caller that writes through the pointer opens for update and then calls
// closeObject, which is what saves the value.
void* PersistentObject::openObject(const data_adaptor::Attribute* attribute, unsigned int index, bool forUpdate) {
    if (attribute == nullptr) return nullptr;
    requireNotDeleted();
    const int position = positionFor(attribute, index);
    if (position < 0) return nullptr;
    data_store::transient::AttributeValue& value = slots_[static_cast<unsigned int>(position)].value;
    if (!value.isBasic()) return nullptr;
    // Keeps the value as it was, so that closeObject can put it back if the file refuses the new
    // one. Without a table there is no write that could fail.
    if (forUpdate && table_ != nullptr) std::memcpy(before_, value.bytes(), sizeof before_);
    // Written through the raw bytes: the owner's row may lack it, whether
    // or not closeObject follows.
    if (forUpdate && embedded_) markUnsure(nullptr);
    return value.bytes();
}

// Ends an access begun by openObject. Outside a change group the value is written at once; inside
// one it just marks the row as dirty. The restoring below relies on before_ having been filled by
// an openObject for update of the same attribute.
void PersistentObject::closeObject(const data_adaptor::Attribute* attribute, unsigned int index) {
    // A value of an embedded object is part of its owner's row.
    if (embedded_) {
        valueChanged();
        return;
    }
    if (attribute == nullptr || table_ == nullptr || deleted_) return;
    const int position = positionFor(attribute, index);
    if (position < 0) return;
    data_store::transient::AttributeValue& value = slots_[static_cast<unsigned int>(position)].value;
    if (!value.isBasic()) return;
    // Inside this thread's change group the row is written once, when the
    // object is let go of or the group commits.
    if (store_->database().groupOnThisThread()) {
        // Marks the basic values and references as a whole, not this position alone; saveUnsaved
        // then updates the full row in one statement, however many values changed.
        dirty_ = true;
        return;
    }
    try {
        // Throws when the update fails and also when the row no longer exists. In both cases
        // memory goes back to the old value and the caller sees the error.
        saveValue(static_cast<unsigned int>(position));
    } catch (...) {
        // Not written to the file: not written at all.
        std::memcpy(value.bytes(), before_, sizeof before_);
        throw;
    }
}

// Called when something inside a value has changed without saying which attribute it was, so
// everything is marked for comparison. An embedded object passes the call on, owner by owner,
// until it reaches one that is not embedded; that one compares its values and saves those that
// differ.
void PersistentObject::valueChanged() {
    allUnsure_ = true;
    if (embedded_) {
        if (owner_ != nullptr) owner_->valueChanged();
        return;
    }
    if (table_ == nullptr || deleted_ || store_->isTransient()) return;
    // The mark set above stays, so the comparison is put off and not lost.
    if (store_->database().groupOnThisThread()) return;  // at commit, or when let go of
    saveUnsaved();
}

// Writes the column of the changed reference at once, or marks the row as dirty inside a change
// group. An embedded object marks its owner and then stops at the table test.
void PersistentObject::referenceChanged(const PersistentReference* reference) {
    // Part of the owner's row, written with its other values.
    if (embedded_) markUnsure(nullptr);
    if (table_ == nullptr || deleted_) return;
    if (store_->database().groupOnThisThread()) {
        dirty_ = true;
        return;
    }
    for (unsigned int position = 0; position < slots_.size(); ++position)
        if (referenceAt(position) == reference) saveValue(position);
}

// Notes that one attribute may differ from the file. An embedded object names the attribute that
// holds it to its owner: for X inside Y inside Z, the mark ends at Z's attribute for Y. A null or
// unknown attribute marks them all.
void PersistentObject::markUnsure(const data_adaptor::Attribute* attribute) {
    if (embedded_) {
        if (owner_ != nullptr) owner_->markUnsure(embeddingAttribute_ ? embeddingAttribute_.adaptor() : nullptr);
        return;
    }
    // Marking one more adds nothing once all are marked.
    if (allUnsure_) return;
    for (unsigned int position = 0; position < slots_.size(); ++position)
        if (attribute != nullptr && slots_[position].attribute == attribute) {
            unsure_[position] = true;
            return;
        }
    allUnsure_ = true;
}

// Also gives unsure_ its size, one flag per slot, which markUnsure and mayDiffer need before they
// index it.
void PersistentObject::clearUnsure() {
    unsure_.assign(slots_.size(), false);
    allUnsure_ = false;
}

// Tells whether a value is worth comparing. The marks spare the encoded values, which must be
// turned into bytes before they can be compared.
bool PersistentObject::mayDiffer(unsigned int position) const {
    // A string tells its owner of every change through its handles; it is
    // compared all the same, as that costs no copy.
    if (table_->columns()[position].kind != ObjectTable::Kind::Encoded) return true;
    return allUnsure_ || unsure_[position];
}

// ---- The row in the store file ----------------------------------------------

namespace {

using Kind = ObjectTable::Kind;

// Copies through memcpy because the raw bytes carry no promise of alignment or of holding an
// object of type T.
template <class T>
T bytesAs(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T>
void storeAs(void* bytes, T value) {
    std::memcpy(bytes, &value, sizeof value);
}

// Widens a value to the signed 64-bit integer that SQLite stores. Unsigned 64-bit values keep
// their bits but may change sign: 18446744073709551615 goes out as -1, and storeInteger turns -1
// back into it. Both switches must agree on the kinds.
std::int64_t integerOf(const void* bytes, unsigned short kind) {
    switch (kind) {
        case 0: return bytesAs<std::int8_t>(bytes);
        case 1: return bytesAs<std::uint8_t>(bytes);
        case 2: return bytesAs<std::int16_t>(bytes);
        case 3: return bytesAs<std::uint16_t>(bytes);
        case 4: return bytesAs<std::int32_t>(bytes);
        case 5: return bytesAs<std::uint32_t>(bytes);
        case 7: return bytesAs<std::int64_t>(bytes);
        default: return static_cast<std::int64_t>(bytesAs<std::uint64_t>(bytes));
    }
}

void storeInteger(void* bytes, unsigned short kind, std::int64_t value) {
    switch (kind) {
        case 0: storeAs(bytes, static_cast<std::int8_t>(value)); break;
        case 1: storeAs(bytes, static_cast<std::uint8_t>(value)); break;
        case 2: storeAs(bytes, static_cast<std::int16_t>(value)); break;
        case 3: storeAs(bytes, static_cast<std::uint16_t>(value)); break;
        case 4: storeAs(bytes, static_cast<std::int32_t>(value)); break;
        case 5: storeAs(bytes, static_cast<std::uint32_t>(value)); break;
        case 7: storeAs(bytes, value); break;
        default: storeAs(bytes, static_cast<std::uint64_t>(value)); break;
    }
}

// Copies a column into a string of whole units, which also brings alignment and a closing zero.
// Bytes that do not fill a unit are dropped: 5 bytes read as char16_t give 2 units. An empty
// column skips the copy, since SQLite gives a null pointer for an empty blob.
template <class Unit>
std::basic_string<Unit> unitsOf(const store::Statement& statement, int column) {
    const auto size = static_cast<std::size_t>(statement.bytes(column)) / sizeof(Unit);
    std::basic_string<Unit> units(size, Unit());
    if (size != 0) std::memcpy(&units[0], statement.blob(column), size * sizeof(Unit));
    return units;
}

}  // namespace

// Puts the bytes that the file would hold for this value into out. False means null, and out is
// then left as it was; an empty string returns true with no bytes. The const_casts are there
// because reaching the adaptor and binding need a non-const value.
bool PersistentObject::detachedBytes(unsigned int position, std::string& out) const {
    const Slot& slot = slots_[position];
    auto& value = const_cast<data_store::transient::AttributeValue&>(slot.value);
    data_adaptor::Adaptor* adaptor = value.valueAdaptor();
    switch (table_->columns()[position].kind) {
        case Kind::Utf8: {
            auto* string = knownCast<data_adaptor::Utf8String>(adaptor);
            const data::Utf8String handle(string);
            if (string == nullptr || handle.isNull()) return false;
            out.assign(handle.get(), handle.size());
            return true;
        }
        case Kind::Bytes: {
            auto* string = knownCast<data_adaptor::ByteString>(adaptor);
            const data::ByteString handle(string);
            if (string == nullptr || handle.isNull()) return false;
            out.assign(handle.get(), handle.size());
            return true;
        }
        case Kind::Utf16: {
            auto* string = knownCast<data_adaptor::Utf16String>(adaptor);
            const data::Utf16String handle(string);
            if (string == nullptr || handle.isNull()) return false;
            // size() counts units, not bytes: 3 units of char16_t give 6 bytes, which unitsOf
            // divides back into 3. The units go out in the byte order of memory.
            out.assign(reinterpret_cast<const char*>(handle.get()), handle.size() * sizeof(char16_t));
            return true;
        }
        case Kind::Utf32: {
            auto* string = knownCast<data_adaptor::Utf32String>(adaptor);
            const data::Utf32String handle(string);
            if (string == nullptr || handle.isNull()) return false;
            out.assign(reinterpret_cast<const char*>(handle.get()), handle.size() * sizeof(char32_t));
            return true;
        }
        case Kind::Encoded: {
            data::Variable bound;
            // Encoding works on a variable, so the value is bound to one first.
            value.bind(bound, const_cast<PersistentObject*>(this));
            out = encodeValue(bound);
            return true;
        }
        default:
            return false;
    }
}

namespace {

// What the file holds of a detached value, to tell whether it changed.
std::size_t fingerprint(bool present, std::string_view bytes) {
    // Zero stands for null alone. Doubling and adding one makes the print of a present value odd,
    // so a hash of 5 gives 11 and a hash of 0 gives 1; an empty string therefore differs from
    // null. Equal prints are taken to mean an unchanged value. Prints stay in memory, so the hash
    // need not be the same in another run.
    return present ? std::hash<std::string_view>()(bytes) * 2 + 1 : 0;
}

// Hashes a string where it lies, without the copy detachedBytes would make. It must cover the same
// bytes as detachedBytes, or an unchanged string would look changed.
template <class Handle, class Adaptor>
std::size_t unitsPrint(data_adaptor::Adaptor* adaptor) {
    auto* string = knownCast<Adaptor>(adaptor);
    const Handle handle(string);
    if (string == nullptr || handle.isNull()) return fingerprint(false, {});
    return fingerprint(true, std::string_view(reinterpret_cast<const char*>(handle.get()),
                                              handle.size() * sizeof(*handle.get())));
}

}  // namespace

// The print of the value as it is now, to be compared with saved_. Encoded values have no bytes
// lying ready and go through detachedBytes.
std::size_t PersistentObject::currentPrint(unsigned int position) const {
    data_adaptor::Adaptor* adaptor = const_cast<data_store::transient::AttributeValue&>(slots_[position].value).valueAdaptor();
    switch (table_->columns()[position].kind) {
        case Kind::Utf8: return unitsPrint<data::Utf8String, data_adaptor::Utf8String>(adaptor);
        case Kind::Bytes: return unitsPrint<data::ByteString, data_adaptor::ByteString>(adaptor);
        case Kind::Utf16: return unitsPrint<data::Utf16String, data_adaptor::Utf16String>(adaptor);
        case Kind::Utf32: return unitsPrint<data::Utf32String, data_adaptor::Utf32String>(adaptor);
        default: {
            std::string bytes;
            const bool present = detachedBytes(position, bytes);
            return fingerprint(present, bytes);
        }
    }
}

// Binds one value in the form its column kind asks for, the counterpart of readValue: a change to
// the form here needs the matching change there.
void PersistentObject::bindValue(store::Statement& statement, int parameter, unsigned int position) const {
    const Slot& slot = slots_[position];
    const ObjectTable::Column& column = table_->columns()[position];
    auto& value = const_cast<data_store::transient::AttributeValue&>(slot.value);
    switch (column.kind) {
        case Kind::Integer:
            statement.bind(parameter, integerOf(value.bytes(), column.specification->numericKind()));
            return;
        case Kind::Real: {
            // Kind 6 is a float. Widening it to double is exact, so readValue gets the same float
            // back when it narrows the number again.
            const double number = column.specification->numericKind() == 6
                                      ? static_cast<double>(bytesAs<float>(value.bytes()))
                                      : bytesAs<double>(value.bytes());
            // SQLite keeps no NaN as a REAL, and gives a negative zero back
            // as a positive one: the bytes keep them exactly.
            if ((std::isnan(number) || (number == 0 && std::signbit(number))) && table_->specialsAsBytes())
                statement.bindBlob(parameter, value.bytes(), 16);
            else
                statement.bind(parameter, number);
            return;
        }
        case Kind::Raw:
            statement.bindBlob(parameter, value.bytes(), 16);
            return;
        case Kind::Utf8:
        case Kind::Bytes:
        case Kind::Utf16:
        case Kind::Utf32:
        case Kind::Encoded: {
            std::string bytes;
            if (!detachedBytes(position, bytes))
                statement.bindNull(parameter);
            else if (column.kind == Kind::Utf8)
                statement.bind(parameter, bytes);
            else
                statement.bindBlob(parameter, bytes.data(), bytes.size());
            return;
        }
        case Kind::Reference: {
            // A slot without a reference is treated like a null target, and both are stored as
            // NULL.
            const kaId target = referenceAt(position) != nullptr ? referenceAt(position)->storedTarget() : kaId();
            if (target.isNull())
                statement.bindNull(parameter);
            else
                statement.bind(parameter, static_cast<std::int64_t>(target.value()));
            return;
        }
    }
}

// Puts one column of a result row into its slot. A column of the wrong type is reported with
// table, column and object number. NULL leaves numbers, raw and encoded values as they are, but
// sets strings and references to null.
void PersistentObject::readValue(const store::Statement& statement, int column, unsigned int position) {
    Slot& slot = slots_[position];
    const ObjectTable::Column& layout = table_->columns()[position];
    // Relies on the order of the kinds: those before Utf8 are held as bytes in the slot.
    // isDetached relies on the same order.
    if (statement.isNull(column) && layout.kind != Kind::Reference && layout.kind < Kind::Utf8) return;
    if (statement.isNull(column) && layout.kind == Kind::Encoded) return;
    const int type = statement.columnType(column);
    auto wrongForm = [&] {
        const std::string message = "The store file holds a value of another form in column \"" + layout.name +
                                    "\" of table \"" + table_->name() + "\"";
        const std::string object = "kaid " + std::to_string(id_.value());
        data::report(data::DataError::InvalidArgument, message.c_str(), object.c_str());
    };
    data_adaptor::Adaptor* adaptor = slot.value.valueAdaptor();
    switch (layout.kind) {
        case Kind::Integer:
            if (type != store::IntegerValue) wrongForm();
            storeInteger(slot.value.bytes(), layout.specification->numericKind(), statement.integer(column));
            return;
        case Kind::Real:
            // The form bindValue uses for NaN and negative zero. A blob of another length falls
            // through to the type test below and is reported.
            if (type == store::BlobValue && statement.bytes(column) == 16) {
                std::memcpy(slot.value.bytes(), statement.blob(column), 16);
                return;
            }
            // An integer is accepted as well and read as a real number, so 3 becomes 3.0.
            if (type != store::RealValue && type != store::IntegerValue) wrongForm();
            if (layout.specification->numericKind() == 6)
                storeAs(slot.value.bytes(), static_cast<float>(statement.real(column)));
            else
                storeAs(slot.value.bytes(), statement.real(column));
            return;
        case Kind::Raw:
            // The copy below takes exactly 16 bytes, so the length is checked along with the type.
            if (type != store::BlobValue || statement.bytes(column) != 16) wrongForm();
            std::memcpy(slot.value.bytes(), statement.blob(column), 16);
            return;
        case Kind::Utf8: {
            data::Utf8String handle(knownCast<data_adaptor::Utf8String>(adaptor));
            if (!handle) return;
            if (type == store::NullValue) {
                handle.set(static_cast<const char*>(nullptr));
                return;
            }
            try {
                handle.set(statement.text(column).c_str());
            } catch (const std::invalid_argument&) {
                // Text that is not UTF-8 is a damaged value, as one of another form is.
                const std::string message = "The store file holds text that is not UTF-8 in column \"" +
                                            layout.name + "\" of table \"" + table_->name() + "\"";
                const std::string object = "kaid " + std::to_string(id_.value());
                data::report(data::DataError::InvalidArgument, message.c_str(), object.c_str());
            }
            return;
        }
        case Kind::Bytes: {
            data::ByteString handle(knownCast<data_adaptor::ByteString>(adaptor));
            if (!handle) return;
            if (type == store::NullValue)
                handle.set(static_cast<const char*>(nullptr));
            else
                handle.set(unitsOf<char>(statement, column).c_str());
            return;
        }
        case Kind::Utf16: {
            data::Utf16String handle(knownCast<data_adaptor::Utf16String>(adaptor));
            if (!handle) return;
            if (type == store::NullValue)
                handle.set(static_cast<const char16_t*>(nullptr));
            else
                handle.set(unitsOf<char16_t>(statement, column).c_str());
            return;
        }
        case Kind::Utf32: {
            data::Utf32String handle(knownCast<data_adaptor::Utf32String>(adaptor));
            if (!handle) return;
            if (type == store::NullValue)
                handle.set(static_cast<const char32_t*>(nullptr));
            else
                handle.set(unitsOf<char32_t>(statement, column).c_str());
            return;
        }
        case Kind::Reference:
            // No reference in this slot, so there is nothing to restore into.
            if (referenceAt(position) == nullptr) return;
            if (type == store::NullValue) {
                referenceAt(position)->restore(kaId());
                return;
            }
            if (type != store::IntegerValue) wrongForm();
            {
                // A number of an object in memory only (written before such
                // references were refused) names nothing of the file: it
                // must not find whatever memory object has it now.
                const auto target = static_cast<unsigned long long>(statement.integer(column));
                referenceAt(position)->restore(target >= PersistentDataStore::FirstMemoryNumber
                                                   ? kaId()
                                                   : kaId::fromValue(target));
            }
            return;
        case Kind::Encoded: {
            if (type != store::BlobValue) wrongForm();
            data::Variable bound;
            // Decoding writes through this variable, so it must be bound to the slot before
            // decodeValue runs.
            slot.value.bind(bound, this);
            // A copy: what the decoding sets may read other rows.
            decodeValue(std::string(static_cast<const char*>(statement.blob(column)),
                                    static_cast<std::size_t>(statement.bytes(column))),
                        bound, store_);
            return;
        }
    }
}

// True for values compared by fingerprint: strings and encoded values. References come after Utf8
// in the order of kinds or not, but are written like basic values and so are left out by name.
bool PersistentObject::isDetached(unsigned int position) const {
    const Kind kind = table_->columns()[position].kind;
    return kind >= Kind::Utf8 && kind != Kind::Reference;
}

// Binds the object number as parameter 1 and the slots from 2 on, so position 0 is parameter 2 and
// position 3 is parameter 5. The insert and the update of a full row both go through here and must
// number their parameters alike.
void PersistentObject::bindRow(store::Statement& statement) {
    statement.bind(1, static_cast<std::int64_t>(id_.value()));
    saved_.assign(slots_.size(), 0);
    for (unsigned int position = 0; position < slots_.size(); ++position) {
        if (!isDetached(position)) {
            bindValue(statement, static_cast<int>(position) + 2, position);
            continue;
        }
        // Fetched here and not through bindValue, so that the bytes bound are the very ones hashed
        // and an encoded value is encoded once.
        std::string bytes;
        const bool present = detachedBytes(position, bytes);
        if (!present)
            statement.bindNull(static_cast<int>(position) + 2);
        else if (table_->columns()[position].kind == Kind::Utf8)
            statement.bind(static_cast<int>(position) + 2, bytes);
        else
            statement.bindBlob(static_cast<int>(position) + 2, bytes.data(), bytes.size());
        saved_[position] = fingerprint(present, bytes);
    }
    // Happens before the caller runs the statement. If that fails in saveUnsaved, rowPending_ or
    // dirty_ is still set, and the next save writes the whole row again.
    clearUnsure();
}

// Fills the slots from consecutive columns, starting at firstColumn: with 1, position 0 comes from
// column 1 and position 4 from column 5.
void PersistentObject::readRow(const store::Statement& select, int firstColumn) {
    saved_.assign(slots_.size(), 0);
    for (unsigned int position = 0; position < slots_.size(); ++position) {
        const int column = firstColumn + static_cast<int>(position);
        readValue(select, column, position);
        if (isDetached(position) && !select.isNull(column)) {
            // The print is taken from the file's bytes, not from the value just set. If the value
            // encodes differently now, it counts as changed at the next comparison and is written
            // again.
            const auto* bytes = static_cast<const char*>(select.blob(column));
            // Hashed where the database holds it, without a copy.
            saved_[position] = fingerprint(
                true, std::string_view(bytes != nullptr ? bytes : "", static_cast<std::size_t>(select.bytes(column))));
        }
    }
    // Cleared after the loop, since filling the values may itself have marked them as changed.
    // What was just read is what the file holds.
    dirty_ = false;
    clearUnsure();
}

// Writes a single column through its own update statement, with the value as parameter 1 and the
// object number as 2. The lock is held to the end, so that changes() below speaks of this update
// and not of another thread's.
void PersistentObject::saveValue(unsigned int position) {
    auto held = store_->database().lock();
    store::Connection& connection = store_->database().connection();
    store::Use update(connection, table_->columns()[position].update.c_str());
    bindValue(*update, 1, position);
    update->bind(2, static_cast<std::int64_t>(id_.value()));
    update->run();
    // SQLite counts a matched row even when the new value equals the old one, so zero means that
    // no row has this number.
    if (connection.changes() == 0) {
        // The row went (another process deleted the object).
        deleted_ = true;
        data::report(data::DataError::DeletedObject);
    }
}

// Drops the marks without writing and without bringing old values back. The values held now become
// the baseline, so a later save writes the strings and encoded values that differ from them.
void PersistentObject::forgetUnsaved() {
    dirty_ = false;
    rowPending_ = false;
    if (table_ == nullptr) return;
    saved_.assign(slots_.size(), 0);
    for (unsigned int position = 0; position < slots_.size(); ++position) {
        if (!isDetached(position)) continue;
        std::string bytes;
        const bool present = detachedBytes(position, bytes);
        saved_[position] = fingerprint(present, bytes);
    }
    clearUnsure();
}

// A quick test that encodes and hashes nothing, so true means there may be something to write. An
// object with a string column gets true even when nothing changed, because mayDiffer holds for
// strings; the comparison in saveUnsaved then settles it.
bool PersistentObject::needsSaving() const {
    if (table_ == nullptr || deleted_) return false;
    if (dirty_ || rowPending_) return true;
    for (unsigned int position = 0; position < slots_.size(); ++position)
        if (isDetached(position) && mayDiffer(position)) return true;
    return false;
}

// Writes what the file lacks in one of three ways: an insert if the row does not exist yet, an
// update of the full row if basic values or references changed in a group, or else updates of just
// those strings and encoded values whose prints differ.
void PersistentObject::saveUnsaved() {
    if (!needsSaving()) return;
    auto held = store_->database().lock();
    store::Connection& connection = store_->database().connection();
    // Tested before dirty_, because an update would find no row to change. The insert carries the
    // present values, so it settles dirty_ as well.
    if (rowPending_) {
        store::Use insert(connection, table_->insertSql().c_str());
        bindRow(*insert);
        insert->run();
        rowPending_ = false;
        dirty_ = false;
        return;
    }
    if (dirty_) {
        store::Use update(connection, table_->updateSql().c_str());
        bindRow(*update);
        update->run();
        dirty_ = false;
        return;
    }
    std::vector<std::pair<unsigned int, std::string>> changed;
    std::vector<std::size_t> prints;
    for (unsigned int position = 0; position < slots_.size(); ++position) {
        if (!isDetached(position) || !mayDiffer(position)) continue;
        // The print is compared first, so a string is copied only if it changed. Where saved_ has
        // no entry for the position, the value counts as changed.
        if (position < saved_.size() && saved_[position] == currentPrint(position)) continue;
        std::string bytes;
        const bool present = detachedBytes(position, bytes);
        changed.emplace_back(position, present ? std::move(bytes) : std::string());
        // Taken from the bytes about to be written, so that saved_ ends up matching the file.
        prints.push_back(fingerprint(present, changed.back().second));
    }
    if (changed.empty()) {
        // The marked values proved equal, so the marks go and the next call need not encode them
        // again.
        clearUnsure();
        return;
    }
    // Groups the column updates, so that the file takes them together at the commit.
    store::Transaction transaction(connection);
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const unsigned int position = changed[i].first;
        store::Use update(connection, table_->columns()[position].update.c_str());
        // A print of 0 means null. An empty string has an odd print and is bound as an empty
        // value, although its bytes here look the same as those kept for null.
        if (prints[i] == 0)
            update->bindNull(1);
        else if (table_->columns()[position].kind == Kind::Utf8)
            update->bind(1, changed[i].second);
        else
            update->bindBlob(1, changed[i].second.data(), changed[i].second.size());
        update->bind(2, static_cast<std::int64_t>(id_.value())).run();
    }
    transaction.commit();
    // saved_ and the marks change after the commit. If an update throws, they still describe the
    // old state, and the next save finds the same values changed.
    saved_.resize(slots_.size(), 0);
    for (std::size_t i = 0; i < changed.size(); ++i) saved_[changed[i].first] = prints[i];
    clearUnsure();
}


// Checks the object and the name first, so those errors come before the general refusal, which
// follows for any name.
void PersistentObject::addPropertyValue(const char* name, const data::Variable&) {
    requireNotDeleted();
    requireName(name);
    data::report(data::DataError::InvalidArgument, "addPropertyValue", "the persistent store keeps no properties");
}

// With no properties kept there is no value to give: after the checks the caller's variable is
// left untouched, as it is in the overload by name.
void PersistentObject::propertyValue(const data_adaptor::Property* property, data::Variable&) {
    requireNotDeleted();
    if (property == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "property");
}

void PersistentObject::propertyValue(const char* name, data::Variable&) {
    requireNotDeleted();
    requireName(name);
}

void PersistentObject::deletePropertyValue(const char* name) {
    requireNotDeleted();
    // No property can exist here, so each name that is not null is reported as missing.
    data::report(data::DataError::PropertyDoesNotExist, requireName(name));
}

// Erases the row before setting deleted_, so if erasing throws, the object does not count as
// deleted. A second call is reported by requireNotDeleted. An embedded object has no row to erase
// and marks its owner's value instead.
void PersistentObject::deleteObject() {
    requireNotDeleted();
    if (embedded_) markUnsure(nullptr);
    if (table_ != nullptr) store_->eraseRow(*this);
    deleted_ = true;
    store_->objects().remove(this);
}

}  // namespace persistent_data_store
}  // namespace vela

#include "vela/data/DataSpecification.h"

#include <atomic>
#include <mutex>
#include <string>

#include "vela/data/DataSpecificationFacets.h"
#include "vela/data_adaptor/Class.h"

namespace vela {
namespace data {

namespace details {

// The text of toString(), computed once. The flag is read without the lock
// on every later call; the lock only serialises the first computation, so
// two threads asking a fresh specification at once build the text once.
struct DataSpecificationTextCache {
    std::mutex lock;
    std::atomic<bool> ready{false};
    std::string text;
};

}  // namespace details

namespace {

// No bit outside `mask`, and at least one inside it.
bool liesWithin(unsigned int logicalType, unsigned int mask) {
    return (logicalType & mask) != 0 && (logicalType & ~mask) == 0;
}

// The nested test of compatibility: where `required` names a nested
// specification, `candidate` must name a compatible one; where it names
// none, `candidate` must name none either.
bool nestedCompatible(const DataSpecification* candidate, const DataSpecification* required) {
    if (!required) return candidate == nullptr;
    return candidate && candidate->isCompatibleWith(*required, false);
}

const char* nestedText(const DataSpecification* nested) { return nested ? nested->toString() : "?"; }

const DataSpecification* keyOf(const MapFacet* facet) { return facet ? facet->keySpecification() : nullptr; }

const DataSpecification* elementOf(const SequenceableFacet* facet) {
    return facet ? facet->elementSpecification() : nullptr;
}

// The class a handle stands for: a lazy stand-in is looked up now, and one
// whose class cannot be found (yet) gives an empty handle, as a lookup that
// finds nothing leaves the class empty.
Class foundClass(const Class& handle) {
    data_adaptor::Class* adaptor = handle.adaptor();
    if (adaptor->isResolved()) return handle;
    // resolve() hands the class over without a reference: the new handle
    // takes the one it needs.
    return Class(adaptor->resolve());
}

// Two stand-ins that name the same class (by name or number) stand for one
// class even while it cannot be found.
bool nameTheSameClass(const Class& a, const Class& b) {
    data_adaptor::Class* mine = a.adaptor();
    data_adaptor::Class* theirs = b.adaptor();
    if (mine == theirs) return true;
    if (mine->isResolved() || theirs->isResolved()) return false;
    return mine->compare(*theirs) == 0;
}

std::string typeText(const DataSpecification& spec) {
    const unsigned short storage = spec.storage();
    const unsigned short encoding = spec.encoding();
    const std::string bits = std::to_string(storage * 8);
    switch (spec.logicalType()) {
        case LogicalType::Character:
            return "Char" + bits;
        case LogicalType::Integer:
            if (encoding == IntegerEncoding::Signed) return "Int" + bits;
            if (encoding == IntegerEncoding::Unsigned) return "UInt" + bits;
            return "Integer";
        case LogicalType::Real:
            if (encoding == RealEncoding::Float) return "Float" + bits;
            if (encoding == RealEncoding::DotNetDecimal) return "Decimal";
            return "Real";
        case LogicalType::String: {
            std::string text;
            switch (storage) {
                case StringStorage::Fixed: text = "Fixed "; break;
                case StringStorage::Variable: text = "Variable "; break;
                case StringStorage::Optimized: text = "Optimized "; break;
                default: break;
            }
            switch (encoding) {
                case StringEncoding::Byte: text += "Byte"; break;
                case StringEncoding::Utf8: text += "Utf8"; break;
                case StringEncoding::Utf16: text += "Utf16"; break;
                case StringEncoding::Utf32: text += "Utf32"; break;
                default: break;
            }
            return text + "String";
        }
        default:
            return LogicalType::toString(spec.logicalType());
    }
}

std::string fullText(const DataSpecification& spec, const SequenceableFacet* sequenceable, const MapFacet* map) {
    std::string text = typeText(spec);
    if (!spec.facet()) return text;
    if (liesWithin(spec.logicalType(), LogicalType::Map)) {
        text += '<';
        text += nestedText(keyOf(map));
        text += ", ";
        text += nestedText(elementOf(sequenceable));
        text += '>';
    } else if (liesWithin(spec.logicalType(), LogicalType::Collection)) {
        text += '<';
        text += nestedText(elementOf(sequenceable));
        text += '>';
    }
    return text;
}

}  // namespace

DataSpecification::DataSpecification(DataSpecificationLevel::type level, LogicalType::type logicalType,
                                     unsigned short encoding, unsigned short storage,
                                     DataSpecificationFacet* facet, bool immortal)
    : util::ReferenceCounted(immortal),
      logicalType_(logicalType),
      encoding_(encoding),
      storage_(storage),
      facet_(facet),
      text_(new details::DataSpecificationTextCache),
      level_(level),
      numericKind_(numericKindFor(level, logicalType, encoding, storage)),
      sequenceableFacet_(dynamic_cast<const SequenceableFacet*>(facet)),
      mapFacet_(dynamic_cast<const MapFacet*>(facet)),
      objectOrReferenceFacet_(dynamic_cast<const ObjectOrReferenceFacet*>(facet)) {}

DataSpecification::DataSpecification()
    : DataSpecification(DataSpecificationLevel::Compare, static_cast<LogicalType::type>(0), 0, 0, nullptr,
                        false) {}

DataSpecification::~DataSpecification() {
    delete facet_;
    delete text_;
}

const char* DataSpecification::typeName() const { return "vela::data::DataSpecification"; }

unsigned short DataSpecification::numericKindFor(DataSpecificationLevel::type level, LogicalType::type logicalType,
                                                  unsigned short encoding, unsigned short storage) {
    if (level != DataSpecificationLevel::Access) return NoNumericKind;
    const bool integer = (logicalType & LogicalType::Integer) != 0;
    const bool real = (logicalType & LogicalType::Real) != 0;
    if (!integer && !real) return NoNumericKind;
    // Numeric (both bits) counts as signed integer, whatever its encoding.
    if (integer) {
        const bool isSigned = real || encoding == IntegerEncoding::Signed;
        switch (storage) {
            case 1: return isSigned ? 0 : 1;
            case 2: return isSigned ? 2 : 3;
            case 4: return isSigned ? 4 : 5;
            case 8: return isSigned ? 7 : 8;
            default: return NoNumericKind;
        }
    }
    switch (storage) {
        case 4: return 6;
        case 8: return 9;
        default: return NoNumericKind;
    }
}

Primitive DataSpecification::primitive() const {
    switch (logicalType_) {
        case LogicalType::Sequenceable:
        case LogicalType::Numeric:
        case LogicalType::Basic:
        case LogicalType::ObjectOrReference:
        case LogicalType::Collection:
        case LogicalType::Schema:
        case LogicalType::Accessor:
        case LogicalType::All:
            return Primitive::None;
        default:
            return Primitive::create(logicalType_, storage_, encoding_);
    }
}

bool DataSpecification::isCompatibleWith(const DataSpecification& required, bool checkClass) const {
    // Without the class test every specification is compatible with itself
    // (its type bits and nested specifications match their own): collections
    // check each element against their element specification, most often the
    // very one the value has.
    if (this == &required && !checkClass) return true;
    const unsigned int mine = logicalType_;
    const unsigned int theirs = required.logicalType_;
    if ((mine & ~theirs) != 0) return false;

    if (liesWithin(theirs, LogicalType::Map) && required.facet_) {
        if (!liesWithin(mine, LogicalType::Map) || !facet_) return false;
        if (!nestedCompatible(keyOf(mapFacet_), keyOf(required.mapFacet_))) return false;
    }
    if (liesWithin(theirs, LogicalType::Sequenceable) && required.facet_) {
        if (!liesWithin(mine, LogicalType::Sequenceable) || !facet_) return false;
        if (!nestedCompatible(elementOf(sequenceableFacet_), elementOf(required.sequenceableFacet_))) return false;
    }
    if (!checkClass) return true;

    if (!liesWithin(theirs, LogicalType::ObjectOrReference) || !required.objectOrReferenceFacet_ ||
        !required.objectOrReferenceFacet_->hasClass_)
        return true;
    if (!liesWithin(mine, LogicalType::ObjectOrReference) || !objectOrReferenceFacet_ ||
        !objectOrReferenceFacet_->hasClass_)
        return false;
    const Class requiredNamed = required.objectOrReferenceFacet_->associatedClass();
    const Class myNamed = objectOrReferenceFacet_->associatedClass();
    const Class requiredClass = foundClass(requiredNamed);
    const Class myClass = foundClass(myNamed);
    // A class that cannot be found is no class: this side then cannot show
    // the class asked for, and nothing can be shown to be of a required class
    // that is not there, unless both name the very same class.
    if (!requiredClass || !myClass) return nameTheSameClass(myNamed, requiredNamed);
    // Hand what the lookups found back to the facets, so that they look once.
    objectOrReferenceFacet_->keepResolved(myClass);
    required.objectOrReferenceFacet_->keepResolved(requiredClass);
    return myClass.isKindOf(requiredClass);
}

const char* DataSpecification::toString() const {
    if (!text_->ready.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(text_->lock);
        if (!text_->ready.load(std::memory_order_relaxed)) {
            text_->text = fullText(*this, sequenceableFacet_, mapFacet_);
            text_->ready.store(true, std::memory_order_release);
        }
    }
    return text_->text.c_str();
}

bool operator==(const DataSpecification& a, const DataSpecification& b) {
    if (&a == &b) return true;
    if (a.logicalType() != b.logicalType() || a.encoding() != b.encoding() || a.storage() != b.storage())
        return false;
    if (!a.facet()) return true;
    if (!b.facet()) return false;
    return a.facet()->equals(b.facet());
}

bool operator!=(const DataSpecification& a, const DataSpecification& b) { return !(a == b); }

}  // namespace data
}  // namespace vela

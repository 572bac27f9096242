/*
 * Implements a value cell whose bytes lie either in its own inline buffer or in storage reached
 * through a counted adaptor, with a specification telling how to read them. The dataBound_ flag
 * decides what a write means: a free Variable takes over the source's whole state, while a bound
 * one keeps its specification and converts the value into it, or has its adaptor's content
 * replaced. Most operations branch on the logical type first: Basic values go through typed
 * access, other types through the adaptor. A Variable without specification is empty; comparing,
 * null testing and visiting accept it, while cloning and resetting to default report it.
 */
#include "vela/data/Variable.h"

#include <cstdio>
#include <cstring>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/DecimalFor.h"
#include "vela/data/NumericComparator.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/ValueAccessNativeType.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/accessors/Walk.h"
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data/serialization/NqSerializer.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Collection.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/String.h"
#include "vela/data_adaptor/Walk.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/Property.h"

namespace vela {
namespace data {

using details::ValueAccess;
using State = details::ValueAccess::Internals;

namespace {

// A null adaptor counts as transient as well, so the two change hooks return before they would
// pass a null adaptor to the broadcaster.
bool isTransientStore(const data_adaptor::Adaptor* adaptor) {
    const data_store::DataStoreAdaptor* store = adaptor ? adaptor->dataStoreAdaptor() : nullptr;
    // An adaptor that belongs to no store lives only in memory, as the
    // transient store's do.
    return store == nullptr || store->isTransient();
}

// The numeric kind of a specification; one that is not Access level gets the
// kind its encoding and storage would give, so that Compare-level numbers
// still compare by value.
unsigned short numericKindOf(const DataSpecification& spec) {
    // The specification's own kind wins when the comparator knows it; the encoding and storage
    // below are only the fallback.
    const unsigned short kind = spec.numericKind();
    if (NumericComparator::isKnownKind(kind)) return kind;
    const LogicalType::type type = spec.logicalType();
    if (type & LogicalType::Integer) {
        const bool isSigned = spec.encoding() == IntegerEncoding::Signed;
        // Storage is matched here as a byte count and any encoding but Signed counts as unsigned:
        // a signed 4-byte integer gives kind 4, an unsigned one 5. The results must stay in step
        // with NumericComparator, which reads raw memory according to them.
        switch (spec.storage()) {
            case 1: return isSigned ? 0 : 1;
            case 2: return isSigned ? 2 : 3;
            case 4: return isSigned ? 4 : 5;
            case 8: return isSigned ? 7 : 8;
            default: return DataSpecification::NoNumericKind;
        }
    }
    // A .NET decimal matches neither width and ends with no kind. compareNumbers therefore has to
    // take decimals out before it asks for kinds.
    if ((type & LogicalType::Real) && spec.encoding() == RealEncoding::Float) {
        if (spec.storage() == 4) return 6;
        if (spec.storage() == 8) return 9;
    }
    return DataSpecification::NoNumericKind;
}

// Tests for exactly Real, not for the Real bit, so a category that merely includes Real is not
// read as a decimal.
bool isDecimalValue(const DataSpecification& spec) {
    return spec.logicalType() == LogicalType::Real && spec.encoding() == RealEncoding::DotNetDecimal;
}

// Reduces a comparison result to -1, 0 or 1: for -7 it computes 0 - 1 = -1.
int sign(int value) { return (value > 0) - (value < 0); }

// Reads both sides as T, so the caller must already know that both have T's logical type. The
// result is whatever T's compareTo returns, not necessarily -1, 0 or 1.
template <class T>
int compareBasic(const Variable& left, const Variable& right) {
    return ValueAccess::get<T>(left, true).compareTo(ValueAccess::get<T>(right, true));
}

// The element specification of a sequenceable specification, or null.
const DataSpecification* elementSpecificationOf(const DataSpecification& spec) {
    // A specification with no facet, or with a facet of another kind, gives null, since
    // dynamic_cast of a null pointer is null as well.
    const auto* facet = dynamic_cast<const SequenceableFacet*>(spec.facet());
    return facet ? facet->elementSpecification() : nullptr;
}

// A Sequence may be assigned to a List when the elements are compatible.
bool isListFromSequence(const DataSpecification& source, const DataSpecification& target) {
    // Works in one direction only: a Sequence into a List, not the reverse. If either element
    // specification is missing, the answer is no, because compatibility cannot be established.
    if (target.logicalType() != LogicalType::List || source.logicalType() != LogicalType::Sequence) return false;
    const DataSpecification* targetElement = elementSpecificationOf(target);
    const DataSpecification* sourceElement = elementSpecificationOf(source);
    return targetElement != nullptr && sourceElement != nullptr &&
           sourceElement->isCompatibleWith(*targetElement, false);
}

// Sets dataBound_ for the span of one typed write, so that the write
// converts into the Variable's own layout instead of replacing its
// specification.
class InPlaceWrite {
public:
    // saved_ copies the flag before the body raises it, so a Variable that was already bound stays
    // bound afterwards.
    explicit InPlaceWrite(bool& dataBound) : dataBound_(dataBound), saved_(dataBound) { dataBound_ = true; }
    // Restoring in the destructor covers early returns and exceptions from the typed write;
    // otherwise a free Variable could stay marked as bound.
    ~InPlaceWrite() { dataBound_ = saved_; }
    // A copied guard would restore the flag a second time, possibly after someone else had changed
    // it.
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;

private:
    // A reference to the Variable's own flag, so the guard must not outlive the Variable.
    bool& dataBound_;
    bool saved_;
};

}  // namespace

// ---- Construction and state ------------------------------------------------

Variable::Variable()
    : inlineValue_{},
      index_(0),
      valueAddress_(inlineValue_),
      specification_(nullptr),
      adaptor_(nullptr),
      attribute_(nullptr),
      dataBound_(false) {}

// A null specification gives the empty Variable: a data-bound Variable always
// has a specification.
Variable::Variable(DataSpecification* specification)
    : inlineValue_{},
      index_(0),
      valueAddress_(inlineValue_),
      specification_(specification),
      adaptor_(nullptr),
      attribute_(nullptr),
      dataBound_(specification != nullptr) {}

// Copies the state, not just the value: a copy of a bound Variable is bound too, to the same
// adaptor, attribute and index. valueAddress_ starts at the copy's own bytes, because a pointer
// into the source's inline buffer would dangle once the source is gone.
Variable::Variable(const Variable& other)
    : index_(other.index_),
      valueAddress_(inlineValue_),
      specification_(other.specification_),
      adaptor_(other.adaptor_),
      attribute_(other.attribute_),
      dataBound_(other.dataBound_) {
    std::memcpy(inlineValue_, other.inlineValue_, sizeof inlineValue_);
    // A value in adaptor storage is shared; one in the source's own bytes is
    // copied with them.
    if (adaptor_ != nullptr && other.valueAddress_ != other.inlineValue_) valueAddress_ = other.valueAddress_;
    // Each Variable holds its own count on the adaptor and the attribute, which the destructor
    // gives back. The specification is a plain pointer without a count, so something else, such as
    // the adaptor, has to keep it alive.
    if (adaptor_ != nullptr) adaptor_->addRef();
    if (attribute_ != nullptr) attribute_->addRef();
}

Variable::~Variable() {
    if (attribute_ != nullptr) attribute_->removeRef(false);
    if (adaptor_ != nullptr) adaptor_->removeRef(false);
}

// Detaches the Variable instead of resetting its value: nothing is written to the adaptor's
// storage, unlike setToDefault, which writes through. Afterwards the members are as the default
// constructor leaves them, so the Variable is empty and free again.
void Variable::clear() {
    State::replaceAttribute(*this, nullptr);
    State::replaceAdaptor(*this, nullptr);
    valueAddress_ = inlineValue_;
    index_ = 0;
    State::zeroInlineValue(*this);
    specification_ = nullptr;
    dataBound_ = false;
}

const char* Variable::attributeName() const { return attribute_ != nullptr ? attribute_->name() : nullptr; }

// For a Basic attribute value the address is requested from the adaptor on each call, by attribute
// and index, and valueAddress_ is not consulted. In the other cases valueAddress_ is returned and
// forUpdate has no effect.
void* Variable::data(bool forUpdate) const {
    if (attribute_ != nullptr && specification_ != nullptr && details::isBasicType(specification_->logicalType())) {
        if (adaptor_ == nullptr) report(DataError::NullAdaptor, "this");
        return adaptor_->openObject(attribute_, index_, forUpdate);
    }
    return valueAddress_;
}

// Either specification may be null, in which case an empty text takes its place in the message.
// Callers dereference the pointer they have just tested right after this call, so it must not
// return.
void Variable::reportIncompatibleValue(const DataSpecification* expected) const {
    report(DataError::IncompatibleValue, specification_ != nullptr ? specification_->toString() : "",
           expected != nullptr ? expected->toString() : "");
}

// The broadcaster receives this Variable itself and so sees the value it holds at that moment.
// Callers have to invoke this hook before their write and onAttributeValueChanged after it.
void Variable::onAttributeValueChanging() {
    if (isTransientStore(adaptor_)) return;
    ObjectEventBroadcaster::onAttributeValueChanging(adaptor_, attribute_, *this);
}

void Variable::onAttributeValueChanged() {
    if (isTransientStore(adaptor_)) return;
    ObjectEventBroadcaster::onAttributeValueChanged(adaptor_, attribute_, *this);
}

// ---- Assignment ------------------------------------------------------------

Variable& Variable::operator=(const Variable& other) {
    if (this == &other) return *this;
    // A free target needs no compatibility check, since it gives up its old specification.
    // Assigning an empty Variable to it makes it empty.
    if (!dataBound_) {
        assignNonDataBound(other);
        return *this;
    }
    // Only a bound target gets this far. It cannot become empty, so an empty source is an error
    // here.
    if (specification_ == nullptr || other.specification_ == nullptr) report(DataError::NullDataSpecification);
    // Compatibility is asked from the source towards the target. A Sequence going into a List is
    // the one extra pairing accepted, and both tests must fail before the assignment is refused.
    if (!other.specification_->isCompatibleWith(*specification_, false) &&
        !isListFromSequence(*other.specification_, *specification_))
        report(DataError::IncompatibleValue, other.specification_->toString(), specification_->toString());
    assignDataBound(other);
    return *this;
}

void Variable::assignNonDataBound(const Variable& other) {
    State::replaceAdaptor(*this, other.adaptor_);
    State::replaceAttribute(*this, other.attribute_);
    specification_ = other.specification_;
    // The binding is taken over along with the value: after assignment from a bound Variable this
    // one is bound too, and its next assignment writes into the shared storage instead of
    // replacing the state.
    dataBound_ = other.dataBound_;
    index_ = other.index_;
    std::memcpy(inlineValue_, other.inlineValue_, sizeof inlineValue_);
    // Comes after replaceAdaptor because it tests the new adaptor_. A source that points at its
    // own inline bytes is translated to this Variable's inline bytes, which were filled just
    // above; any other address is shared only if there is an adaptor.
    valueAddress_ = (adaptor_ != nullptr && other.valueAddress_ != other.inlineValue_) ? other.valueAddress_
                                                                                       : inlineValue_;
}

void Variable::assignDataBound(const Variable& other) {
    // operator= has already checked that both specifications exist and are compatible, so neither
    // is tested again here.
    if (!details::isBasicType(specification_->logicalType())) {
        assignAdaptorContent(other);
        return;
    }
    // A target without a native type (a category such as Numeric, an odd
    // width, an unknown encoding) has nowhere to put the value: refused, as
    // the typed writes refuse it, rather than left unchanged as if done.
    const bool known = details::withNativeType(*specification_, [&](auto native) {
        using T = typename decltype(native)::type;
        // The target's specification picks T, so the source is converted while it is read. For a
        // bound 16-bit signed target given an int 2001, T is short: get<short> yields 2001 and
        // set<short> stores it. Since the read comes first, a conversion that reports an error
        // leaves the target unwritten.
        ValueAccess::set<T>(*this, ValueAccess::get<T>(other));
    });
    if (!known) details::reportUnknownLayout();
}

// A data-bound Variable of a non-Basic type keeps its adaptor: the content
// of that adaptor is replaced by the content of `other`'s.
void Variable::assignAdaptorContent(const Variable& other) {
    if (adaptor_ == nullptr) report(DataError::NullAdaptor, "this");
    if (other.adaptor_ == nullptr) report(DataError::NullAdaptor, "other");
    // Copies of a Variable share one adaptor, and then both sides already have the same content.
    if (adaptor_ == other.adaptor_) return;
    adaptor_->setEqualTo(*other.adaptor_);
}

// ---- Defaults and null values ----------------------------------------------

void Variable::setToDefault() {
    // An empty Variable has no type from which a default could be chosen.
    if (specification_ == nullptr) report(DataError::NullValue);
    const LogicalType::type type = specification_->logicalType();
    {
        // The Basic defaults are written in the Variable's own layout, even
        // when it is free: a free Int16 stays an Int16.
        InPlaceWrite inPlace(dataBound_);
        // Types handled here return from inside the block, and the guard restores the flag on the
        // way out. The others break out, so the second switch runs with the original flag.
        switch (type) {
            case LogicalType::Boolean: ValueAccess::set<bool>(*this, false); return;
            case LogicalType::Character:
            // Both are written as int 0 and converted to the width in the specification, so a
            // single call serves 8-bit characters and 64-bit integers alike.
            case LogicalType::Integer: ValueAccess::set<int>(*this, 0); return;
            case LogicalType::Real:
                // The two kinds of Real differ: a decimal defaults to null, so isNullValue answers
                // true afterwards, while a float or double defaults to 0.0, which is not null.
                if (specification_->encoding() == RealEncoding::DotNetDecimal)
                    ValueAccess::set<DotNetDecimal>(*this, DotNetDecimal());  // null
                else
                    ValueAccess::set<double>(*this, 0.0);
                return;
            case LogicalType::Date: ValueAccess::set<Date>(*this, Date()); return;
            case LogicalType::Time: ValueAccess::set<Time>(*this, Time()); return;
            case LogicalType::DateTime: ValueAccess::set<DateTime>(*this, DateTime()); return;
            case LogicalType::DateTimeOffset: ValueAccess::set<DateTimeOffset>(*this, DateTimeOffset()); return;
            // Interval asks for its null value by name, where the date and time types above pass a
            // default-constructed object.
            case LogicalType::Interval: ValueAccess::set<Interval>(*this, Interval::nullValue()); return;
            default: break;
        }
    }
    switch (type) {
        case LogicalType::String: {
            if (adaptor_ == nullptr) report(DataError::NullAdaptor, "String");
            auto* string = dynamic_cast<data_adaptor::String*>(adaptor_);
            if (string == nullptr) reportIncompatibleValue(SpecificationForBase<String>::get());
            // clear() raises the change events when the string belongs to
            // an object of a store that is not transient.
            string->clear();
            return;
        }
        case LogicalType::Reference: {
            if (adaptor_ == nullptr) report(DataError::NullAdaptor, "Reference");
            auto* reference = dynamic_cast<data_adaptor::Reference*>(adaptor_);
            if (reference == nullptr) reportIncompatibleValue(SpecificationForBase<Reference>::get());
            // clear() raises the change events when the reference belongs to
            // an object of a store that is not transient.
            reference->clear();
            return;
        }
        case LogicalType::Object: {
            if (adaptor_ == nullptr) report(DataError::NullAdaptor, "Object");
            auto* object = dynamic_cast<data_adaptor::Object*>(adaptor_);
            if (object == nullptr) reportIncompatibleValue(SpecificationForBase<Object>::get());
            data_adaptor::Class* objectClass = object->getClass(true);
            if (objectClass == nullptr) report(DataError::NullAdaptor, "Class");
            // The attribute values in attribute order, each bound to the
            // object's storage.
            const unsigned count = objectClass->numberOfAttributes();
            // Each attribute is reset by a recursive call, so strings, references and collections
            // inside the object follow the same rules as standalone ones. The attributes are
            // handled one at a time: if one reports an error, those before it already have their
            // defaults.
            for (unsigned position = 0; position < count; ++position) {
                data_adaptor::Attribute* attribute = objectClass->attribute(position);
                if (attribute == nullptr) report(DataError::NullAdaptor, "Attribute");
                // Declared inside the loop so that each attribute starts from an empty Variable
                // and its references are released before the next one.
                Variable value;
                object->attributeValue(attribute, value);
                value.setToDefault();
            }
            return;
        }
        // The three kinds share one adaptor interface. The collection is emptied in place, so
        // other Variables holding the same adaptor see it empty too.
        case LogicalType::List:
        case LogicalType::Set:
        case LogicalType::Map: {
            if (adaptor_ == nullptr) report(DataError::NullAdaptor, "Collection");
            auto* collection = dynamic_cast<data_adaptor::Collection*>(adaptor_);
            if (collection == nullptr) report(DataError::NullAdaptor, "Collection");
            collection->clear();
            return;
        }
        // Guid arrives here as well, since neither switch has a case for it, together with
        // categories and types such as Class or Sequence.
        default: report(DataError::NoDefault, LogicalType::toString(type));
    }
}

bool Variable::isNullValue() const {
    // Empty counts as null, so callers may ask without checking for a specification first.
    if (specification_ == nullptr) return true;
    switch (specification_->logicalType()) {
        case LogicalType::Date: return ValueAccess::get<Date>(*this, true).isNull();
        case LogicalType::Time: return ValueAccess::get<Time>(*this, true).isNull();
        case LogicalType::DateTime: return ValueAccess::get<DateTime>(*this, true).isNull();
        case LogicalType::DateTimeOffset: return ValueAccess::get<DateTimeOffset>(*this, true).isNull();
        case LogicalType::Interval: return ValueAccess::get<Interval>(*this, true).isNull();
        case LogicalType::Real:
            // Only a decimal can be null among the Real values; for a float or double the first
            // operand is false and the value is not read.
            return isDecimalValue(*specification_) && ValueAccess::get<DotNetDecimal>(*this, true).isNull();
        case LogicalType::String: {
            // A string Variable without adaptor has no contents at all.
            if (adaptor_ == nullptr) return true;
            auto* string = dynamic_cast<const data_adaptor::String*>(adaptor_);
            if (string == nullptr) reportIncompatibleValue(SpecificationForBase<String>::get());
            return string->isNull();
        }
        case LogicalType::Reference: {
            // As with strings, a missing adaptor means null here, although setToDefault reports an
            // error for it.
            if (adaptor_ == nullptr) return true;
            auto* reference = dynamic_cast<const data_adaptor::Reference*>(adaptor_);
            if (reference == nullptr) reportIncompatibleValue(SpecificationForBase<Reference>::get());
            return reference->isNull();
        }
        // Booleans, characters, integers and Guids have no null value here. Objects and
        // collections also answer false, even without an adaptor.
        default: return false;
    }
}

// ---- Ordering --------------------------------------------------------------

namespace {

// The adaptor of a non-Basic side, or DataError::NullAdaptor with the side's
// name: a specification without adaptor is never reached through.
const data_adaptor::Adaptor& requireAdaptorOf(const data_adaptor::Adaptor* adaptor, const char* side) {
    // The side's name goes into the error, so the message tells which operand of the comparison
    // had no adaptor.
    if (adaptor == nullptr) report(DataError::NullAdaptor, side);
    return *adaptor;
}

// The result is the string relative to the character, whichever side of the comparison the string
// was on. A caller with the character on the left has to negate it.
int compareStringWithCharacter(const data_adaptor::Adaptor* stringAdaptor, const char* side,
                               const Variable& character) {
    const auto* string = dynamic_cast<const data_adaptor::String*>(&requireAdaptorOf(stringAdaptor, side));
    if (string == nullptr) report(DataError::NullAdaptor, "String");
    // The character is read at its own width so that the matching overload of String::compare is
    // chosen. Its specification is not null, as compare has returned for empty operands by then.
    switch (character.specification()->storage()) {
        case CharacterStorage::Bits8: return string->compare(ValueAccess::get<char>(character, true));
        case CharacterStorage::Bits16: return string->compare(ValueAccess::get<char16_t>(character, true));
        case CharacterStorage::Bits32: return string->compare(ValueAccess::get<char32_t>(character, true));
        default: report(DataError::InvalidArgument, "Unsupported character storage", "storage");
    }
}

int compareNumbers(const Variable& left, const Variable& right) {
    const DataSpecification& leftSpec = *left.specification();
    const DataSpecification& rightSpec = *right.specification();
    // One decimal is enough to move the whole comparison into decimals: a decimal 2.5 against an
    // int 2 converts the 2 with decimalFor and compares 2.5 with 2, giving a positive result.
    if (isDecimalValue(leftSpec) || isDecimalValue(rightSpec)) {
        const DotNetDecimal leftValue =
            isDecimalValue(leftSpec) ? ValueAccess::get<DotNetDecimal>(left, true) : decimalFor(left);
        const DotNetDecimal rightValue =
            isDecimalValue(rightSpec) ? ValueAccess::get<DotNetDecimal>(right, true) : decimalFor(right);
        return leftValue.compareTo(rightValue);
    }
    const unsigned short leftKind = numericKindOf(leftSpec);
    const unsigned short rightKind = numericKindOf(rightSpec);
    if (!NumericComparator::isKnownKind(leftKind) || !NumericComparator::isKnownKind(rightKind))
        report(DataError::InvalidArgument, "Numbers without a known encoding and storage cannot be compared",
               "specification");
    // The comparator receives raw addresses, so each kind must describe exactly the bytes stored
    // at its address; this is why unknown kinds are refused above.
    return NumericComparator::compare(leftKind, ValueAccess::Internals::readAddress(left), rightKind,
                                      ValueAccess::Internals::readAddress(right));
}

int compareSameBasicType(const Variable& left, const Variable& right) {
    switch (left.specification()->logicalType()) {
        case LogicalType::Boolean:
            // The bools are widened to int before subtracting: true against false gives 1 - 0 = 1,
            // and false against true gives -1.
            return static_cast<int>(ValueAccess::get<bool>(left, true)) -
                   static_cast<int>(ValueAccess::get<bool>(right, true));
        case LogicalType::Character: {
            // Each side's code unit at its own width, widened with zeros.
            const char32_t a = ValueAccess::get<char32_t>(left, true);
            const char32_t b = ValueAccess::get<char32_t>(right, true);
            // Two comparisons replace a subtraction, which would wrap because char32_t is
            // unsigned. For 65 against 66 this gives 0 - 1 = -1.
            return (a > b) - (a < b);
        }
        case LogicalType::Date: return compareBasic<Date>(left, right);
        case LogicalType::Time: return compareBasic<Time>(left, right);
        case LogicalType::DateTime: return compareBasic<DateTime>(left, right);
        case LogicalType::DateTimeOffset: return compareBasic<DateTimeOffset>(left, right);
        case LogicalType::Interval: return compareBasic<Interval>(left, right);
        case LogicalType::Guid: return sign(compareBasic<Guid>(left, right));
        default: return 0;
    }
}

}  // namespace

// The order of the tests matters, as each special pairing has to be caught before a more general
// rule would settle it by type. Callers should rely on the sign alone, since some branches return
// type code differences or an adaptor's own result.
int Variable::compare(const Variable& other) const {
    // Two empty Variables are equal, and an empty one sorts before any that has a specification.
    if (specification_ == nullptr) return other.specification_ == nullptr ? 0 : -1;
    if (other.specification_ == nullptr) return 1;

    const LogicalType::type left = specification_->logicalType();
    const LogicalType::type right = other.specification_->logicalType();

    // This pairing mixes a non-Basic with a Basic type, so it has to come before the rule that
    // sorts Basic types first; otherwise the contents would not be compared at all.
    if (left == LogicalType::String && right == LogicalType::Character)
        return compareStringWithCharacter(adaptor_, "this", other);
    if (left == LogicalType::Character && right == LogicalType::String)
        return -compareStringWithCharacter(other.adaptor_, "other", *this);

    // An Object and a Reference have different type codes but are still compared through their
    // adaptors, so this precedes the type difference.
    if (details::isObjectOrReferenceType(left) && details::isObjectOrReferenceType(right))
        return requireAdaptorOf(adaptor_, "this").compare(requireAdaptorOf(other.adaptor_, "other"));

    const bool leftBasic = details::isBasicType(left);
    const bool rightBasic = details::isBasicType(right);
    // Basic values sort before the rest: an integer against a list gives -1, whatever they
    // contain.
    if (leftBasic != rightBasic) return leftBasic ? -1 : 1;

    // Different types order by their codes, and the difference itself is the
    // answer.
    const int typeDifference = static_cast<int>(left) - static_cast<int>(right);
    if (!leftBasic) {
        if (typeDifference != 0) return typeDifference;
        return requireAdaptorOf(adaptor_, "this").compare(requireAdaptorOf(other.adaptor_, "other"));
    }
    // Must precede the type difference, or an Integer and a Real would be ordered by their codes.
    // An int 3 against a double 2.5 is thus compared as numbers.
    if (details::isNumericType(left) && details::isNumericType(right)) return compareNumbers(*this, other);
    if (typeDifference != 0) return typeDifference;
    return compareSameBasicType(*this, other);
}

// ---- Cloning ---------------------------------------------------------------

Variable Variable::clone() const {
    if (specification_ == nullptr) report(DataError::NullValue);
    const LogicalType::type type = specification_->logicalType();
    Variable copy;
    if (!details::isBasicType(type)) {
        // Whether the kind can be cloned at all is the transient store's
        // answer, asked first; only then does a missing source matter.
        data_adaptor::Adaptor* fresh = details::dataStoreAdaptorComponent(specification_);
        if (fresh == nullptr) report(DataError::NotCloneable, LogicalType::toString(type));
        // The copy holds the new adaptor before it is filled, so that a
        // failing copy does not leak it.
        State::replaceAdaptor(copy, fresh);
        // The clone uses the same specification object but its own adaptor. dataBound_ stays
        // false, so the result is free even when this Variable is bound.
        copy.specification_ = specification_;
        if (adaptor_ == nullptr) report(DataError::NullAdaptor, "this");
        fresh->setEqualTo(*adaptor_);
        return copy;
    }
    // Copying the bytes together with the specification keeps the exact layout and needs no native
    // type, so a free value is cloned whatever its width.
    if (!dataBound_ && valueAddress_ == inlineValue_) {
        // A free Basic value lives in the own bytes.
        copy.specification_ = specification_;
        std::memcpy(copy.inlineValue_, inlineValue_, sizeof inlineValue_);
        return copy;
    }
    const bool known = details::withNativeType(*specification_, [&](auto native) {
        using T = typename decltype(native)::type;
        // A bound value is read out of its storage and set on a free Variable, which takes the
        // standard specification of T instead of this one's. Later writes to the clone do not
        // reach the original storage.
        ValueAccess::set<T>(copy, ValueAccess::get<T>(*this));
    });
    if (!known) report(DataError::NotCloneable, LogicalType::toString(type));
    return copy;
}

// ---- Visiting and text -----------------------------------------------------

void Variable::accept(DataVisitor& visitor) {
    if (specification_ == nullptr) {
        visitor.visitNull();
        return;
    }
    const LogicalType::type type = specification_->logicalType();
    if (details::isBasicType(type)) {
        // The answer of withNativeType is not used: a Basic specification without a native type
        // produces no call to the visitor and no error.
        details::withNativeType(*specification_, [&](auto native) {
            using T = typename decltype(native)::type;
            const T value = ValueAccess::get<T>(*this, true);
            // The two wide character types have visitor methods of their own; the other native
            // types are told apart by the overloads of visit.
            if constexpr (std::is_same_v<T, char16_t>) visitor.visitChar16(value);
            else if constexpr (std::is_same_v<T, char32_t>) visitor.visitChar32(value);
            else visitor.visit(value);
        });
        return;
    }
    // Each case checks the adaptor before making a typed handle, so a specification without
    // adaptor is reported as NullAdaptor. The handle's accept then does the actual visiting.
    switch (type) {
        case LogicalType::Sequence:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Sequence>(*this, true).accept(visitor);
            return;
        case LogicalType::Property:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Property>(*this, true).accept(visitor);
            return;
        case LogicalType::Attribute:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Attribute>(*this, true).accept(visitor);
            return;
        case LogicalType::Class:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Class>(*this, true).accept(visitor);
            return;
        case LogicalType::Reference:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Reference>(*this, true).accept(visitor);
            return;
        case LogicalType::Object:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Object>(*this, true).accept(visitor);
            return;
        case LogicalType::List:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<List>(*this, true).accept(visitor);
            return;
        case LogicalType::Set:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Set>(*this, true).accept(visitor);
            return;
        case LogicalType::Map:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Map>(*this, true).accept(visitor);
            return;
        case LogicalType::String:
            requireAdaptorOf(adaptor_, "this");
            // All strings share one logical type, so the encoding decides which handle class
            // visits the value.
            switch (specification_->encoding()) {
                case StringEncoding::Byte: ValueAccess::get<ByteString>(*this, true).accept(visitor); return;
                case StringEncoding::Utf8: ValueAccess::get<Utf8String>(*this, true).accept(visitor); return;
                case StringEncoding::Utf16: ValueAccess::get<Utf16String>(*this, true).accept(visitor); return;
                case StringEncoding::Utf32: ValueAccess::get<Utf32String>(*this, true).accept(visitor); return;
                default: return;  // no string kind: nothing to hand over
            }
        case LogicalType::Edge:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Edge>(*this, true).accept(visitor);
            return;
        case LogicalType::Walk:
            requireAdaptorOf(adaptor_, "this");
            ValueAccess::get<Walk>(*this, true).accept(visitor);
            return;
        default: return;  // a category: nothing to hand over
    }
}

void Variable::toJSON(std::ostream& os, bool flag1, bool flag2, unsigned char level,
                      serialization::SerializationController* controller) const {
    // The serializer is a temporary that exists for this one write, so no formatting state carries
    // over to the next call. The flags and the level are combined into its options first.
    serialization::JsonSerializer(os, serialization::FormattingOptions::fromFlags(flag1, flag2, level), controller)
        .write(*this);
}

void Variable::toNQ(std::ostream& os, bool flag1, bool flag2, unsigned char level,
                    serialization::SerializationController* controller) const {
    // Follows the same path as toJSON; only the serializer class differs, so both take the same
    // flags, level and controller.
    serialization::NqSerializer(os, serialization::FormattingOptions::fromFlags(flag1, flag2, level), controller)
        .write(*this);
}

}  // namespace data
}  // namespace vela

/*
 * Turns a data specification into one line of text and reads such a line back. Writing walks the
 * specification from the outside in and appends each item to one string; reading moves a cursor
 * over the text, fills a builder for the type it has just read, and calls itself for nested
 * specifications. The two directions share no table of the format, so the order of items in write
 * and in Reader::specification must be changed together. A changed order also makes texts kept
 * from before unreadable.
 */
#include "DataSpecificationText.h"

#include <cstdlib>
#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"

namespace vela {
namespace sqlite {

namespace {

using data::LogicalType;

// Bounds the recursion of both write and Reader::specification, so that a long chain or a damaged
// text ends in an error rather than an exhausted stack. The outermost specification has depth 0;
// depth 64 still passes and 65 is refused.
const int MaximumDepth = 64;

// The length counts bytes and comes first, so a name may itself hold spaces, colons or digits:
// "title" gives " 5:title". A null name gives " 0:", the same as an empty one, and the reader
// takes both as not set.
void writeName(std::string& out, const char* name) {
    const std::string text = name != nullptr ? name : "";
    out += ' ';
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Number and name are written even without a facet or class, as " 0 0:", because readClass expects
// both in every case. A class numbered 7 and named Item gives " 7 4:Item".
void writeClass(std::string& out, const data::ObjectOrReferenceFacet* facet) {
    unsigned number = 0;
    const char* name = nullptr;
    if (facet != nullptr && facet->associatedClass()) {
        data::Class theClass = facet->associatedClass();
        number = theClass.classNumber();
        name = theClass.name();
    }
    out += ' ';
    out += std::to_string(number);
    writeName(out, name);
}

void write(std::string& out, const data::DataSpecification* spec, int depth) {
    if (depth > MaximumDepth)
        data::report(data::DataError::InvalidArgument, "Specification nested too deeply", "specification");
    // Only the outermost specification goes without a space before it, which relies on the first
    // call being given an empty string.
    if (!out.empty()) out += ' ';
    // A missing nested specification still takes its place in the text, so that the items after it
    // stay aligned.
    if (spec == nullptr) {
        out += '-';
        return;
    }
    const LogicalType::type type = spec->logicalType();
    out += std::to_string(static_cast<unsigned>(type)) + ' ' + std::to_string(spec->encoding()) + ' ' +
           std::to_string(spec->storage()) + ' ' + std::to_string(static_cast<unsigned>(spec->specificationLevel()));
    // A facet that is null or of another class makes the casts below give null. Defaults are
    // written then, so the number of items depends on the type alone: a List without its facet
    // ends in " 0 0: -".
    const data::DataSpecificationFacet* facet = spec->facet();
    switch (type) {
        case LogicalType::String: {
            const auto* string = dynamic_cast<const data::StringFacet*>(facet);
            out += ' ' + std::to_string(string != nullptr ? string->fixedStorageSize() : 0);
            break;
        }
        case LogicalType::Reference: {
            const auto* reference = dynamic_cast<const data::ReferenceFacet*>(facet);
            writeClass(out, reference);
            // Nothing marks the end of the nested text before the inverse name; its own type tells
            // the reader how many items belong to it.
            write(out, reference != nullptr ? reference->identifierSpecification() : nullptr, depth + 1);
            writeName(out, reference != nullptr ? reference->inverseAttributeName() : nullptr);
            break;
        }
        case LogicalType::Object:
            writeClass(out, dynamic_cast<const data::ObjectFacet*>(facet));
            break;
        case LogicalType::List: {
            const auto* list = dynamic_cast<const data::ListFacet*>(facet);
            out += ' ' + std::to_string(list != nullptr ? list->fixedStorageSize() : 0);
            writeName(out, list != nullptr ? list->collectionName() : nullptr);
            write(out, list != nullptr ? list->elementSpecification() : nullptr, depth + 1);
            break;
        }
        case LogicalType::Set: {
            const auto* set = dynamic_cast<const data::SetFacet*>(facet);
            writeName(out, set != nullptr ? set->collectionName() : nullptr);
            write(out, set != nullptr ? set->elementSpecification() : nullptr, depth + 1);
            break;
        }
        case LogicalType::Map: {
            const auto* map = dynamic_cast<const data::MapFacet*>(facet);
            writeName(out, map != nullptr ? map->collectionName() : nullptr);
            // Key before element: both have the same form, so exchanging the calls on one side
            // only would raise no error and swap the two specifications.
            write(out, map != nullptr ? map->keySpecification() : nullptr, depth + 1);
            write(out, map != nullptr ? map->elementSpecification() : nullptr, depth + 1);
            break;
        }
        case LogicalType::Sequence:
        case LogicalType::Sequenceable:
        case LogicalType::Collection: {
            const auto* sequence = dynamic_cast<const data::SequenceableFacet*>(facet);
            write(out, sequence != nullptr ? sequence->elementSpecification() : nullptr, depth + 1);
            break;
        }
        case LogicalType::ObjectOrReference:
            // The report does not return (Reader::fail is declared noreturn on the same ground),
            // so control does not run on into the default case.
            data::report(data::DataError::SpecificationSerializationNotSupported, LogicalType::toString(type));
        default:
            break;
    }
}

// Builds a specification of any logical type from its settings, the way a
// builder of that type does.
class RecordBuilder : public data::DataSpecificationBuilderBase {
public:
    explicit RecordBuilder(LogicalType::type type) : DataSpecificationBuilderBase(type) {}
    using DataSpecificationBuilderBase::storeClassName;
    using DataSpecificationBuilderBase::storeClassNumber;
    using DataSpecificationBuilderBase::storeCollectionName;
    using DataSpecificationBuilderBase::storeElementSpecification;
    using DataSpecificationBuilderBase::storeEncoding;
    using DataSpecificationBuilderBase::storeFixedStorageSize;
    using DataSpecificationBuilderBase::storeIdentifierSpecification;
    using DataSpecificationBuilderBase::storeInverseAttributeName;
    using DataSpecificationBuilderBase::storeKeySpecification;
    using DataSpecificationBuilderBase::storeStorage;
};

// Reads by recursive descent: each method takes its item at at_ and leaves at_ just behind it, so
// the order of the calls is the order of the text.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text), at_(0) {}

    boost::intrusive_ptr<data::DataSpecification> specification(int depth) {
        if (depth > MaximumDepth) fail("nested too deeply");
        skipSpace();
        // No number starts with "-", so one character is enough to tell a missing specification
        // from a present one.
        if (at_ < text_.size() && text_[at_] == '-') {
            ++at_;
            return nullptr;
        }
        const auto type = static_cast<LogicalType::type>(number(0xFFFFFFFFu));
        RecordBuilder builder(type);
        // The limits passed to number make these narrowing casts lossless: 65535 is accepted and
        // 65536 is refused rather than wrapped to 0.
        builder.storeEncoding(static_cast<unsigned short>(number(0xFFFF)));
        builder.storeStorage(static_cast<unsigned short>(number(0xFFFF)));
        // The level stands before the facet in the text but is needed only by build, so it is held
        // until the facet has been read.
        const auto level = static_cast<data::DataSpecificationLevel::type>(number(2));
        switch (type) {
            case LogicalType::String:
                builder.storeFixedStorageSize(static_cast<unsigned short>(number(0xFFFF)));
                break;
            case LogicalType::Reference: {
                readClass(builder);
                builder.storeIdentifierSpecification(specification(depth + 1));
                const std::string inverse = name();
                // Length 0 stands for a name that was not set, so the setter is left out rather
                // than called with an empty string.
                if (!inverse.empty()) builder.storeInverseAttributeName(inverse.c_str());
                break;
            }
            case LogicalType::Object:
                readClass(builder);
                break;
            case LogicalType::List: {
                builder.storeFixedStorageSize(static_cast<unsigned short>(number(0xFFFF)));
                collectionName(builder);
                builder.storeElementSpecification(specification(depth + 1));
                break;
            }
            case LogicalType::Set:
                collectionName(builder);
                builder.storeElementSpecification(specification(depth + 1));
                break;
            case LogicalType::Map:
                collectionName(builder);
                builder.storeKeySpecification(specification(depth + 1));
                builder.storeElementSpecification(specification(depth + 1));
                break;
            case LogicalType::Sequence:
            case LogicalType::Sequenceable:
            case LogicalType::Collection:
                builder.storeElementSpecification(specification(depth + 1));
                break;
            case LogicalType::ObjectOrReference:
                data::report(data::DataError::SpecificationSerializationNotSupported, LogicalType::toString(type));
            default:
                break;
        }
        return builder.build(level);
    }

    // Call this after the outermost specification: specification stops at the end of its own items
    // and would let trailing text pass unnoticed. One space at the end is tolerated.
    void end() {
        skipSpace();
        if (at_ != text_.size()) fail("text after its end");
    }

private:
    [[noreturn]] void fail(const char* what) const {
        const std::string message = "Stored specification \"" + text_ + "\" is unreadable (" + what + ")";
        data::report(data::DataError::InvalidArgument, message.c_str(), "specification");
    }

    // Skips one space at most, so two in a row make the following number or name fail.
    void skipSpace() {
        if (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }

    unsigned long number(unsigned long maximum) {
        skipSpace();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        // Ten digits are enough for 4294967295, the greatest maximum asked for; longer runs are
        // refused before the conversion could overflow.
        if (at_ == start || at_ - start > 10) fail("a number expected");
        const unsigned long value = std::strtoul(text_.substr(start, at_ - start).c_str(), nullptr, 10);
        if (value > maximum) fail("a number out of range");
        return value;
    }

    std::string name() {
        const unsigned long length = number(0xFFFFFF);
        if (at_ >= text_.size() || text_[at_] != ':') fail("a name expected");
        ++at_;
        // at_ is at most the text's size here, so the subtraction cannot wrap; comparing at_ +
        // length instead could overflow where size_t is narrow.
        if (text_.size() - at_ < length) fail("a name cut short");
        std::string result = text_.substr(at_, length);
        at_ += length;
        return result;
    }

    // Both items are read in either case to keep the cursor in step, but the name counts only when
    // the number is 0. With " 0 0:" neither setter is called and the builder keeps no class from
    // here.
    void readClass(RecordBuilder& builder) {
        const unsigned number = static_cast<unsigned>(this->number(0xFFFFFFFFu));
        const std::string className = name();
        if (number != 0)
            builder.storeClassNumber(number);
        else if (!className.empty())
            builder.storeClassName(className.c_str());
    }

    void collectionName(RecordBuilder& builder) {
        const std::string collection = name();
        if (!collection.empty()) builder.storeCollectionName(collection.c_str());
    }

    // Held by reference, not copied: the string has to outlive the Reader, as the parameter of
    // specificationFromText does.
    const std::string& text_;
    std::size_t at_;
};

}  // namespace

std::string specificationToText(const data::DataSpecification* specification) {
    std::string out;
    write(out, specification, 0);
    return out;
}

// Gives null for the text "-", which is what specificationToText writes for a null specification,
// so a null result is no error.
boost::intrusive_ptr<data::DataSpecification> specificationFromText(const std::string& text) {
    Reader reader(text);
    boost::intrusive_ptr<data::DataSpecification> result = reader.specification(0);
    reader.end();
    return result;
}

}  // namespace sqlite
}  // namespace vela

#include "vela/data/serialization/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/ValueAccessNativeType.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/serialization/ArchiveUtf.h"
#include "vela/data/serialization/JsonReaderTexts.h"
#include "vela/data/serialization/JsonSyntax.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Collection.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/FactoryAdaptors.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"

namespace vela {
namespace data {
namespace serialization {

namespace {

namespace od = simdjson::ondemand;
using Access = details::ValueAccess;

constexpr int DeepestNesting = 100;

// What a key of a map read from its member name raises: the reader of the
// map reports it at the member.
struct KeyRefused {
    std::string what;
};

const char* foundText(od::json_type type) {
    switch (type) {
        case od::json_type::array: return "array";
        case od::json_type::object: return "object";
        case od::json_type::number: return "number";
        case od::json_type::string: return "string";
        case od::json_type::boolean: return "boolean";
        case od::json_type::null: return "null";
    }
    return "nothing";
}

// The short name of a type in messages: "Int32", "UInt8", "Double", "Decimal",
// else the logical type's name.
std::string typeName(const DataSpecification* spec) {
    const unsigned storage = spec->storage();
    switch (spec->logicalType()) {
        case LogicalType::Integer: {
            const char* sign = spec->encoding() == IntegerEncoding::Unsigned ? "UInt" : "Int";
            if (storage == 1 || storage == 2 || storage == 4 || storage == 8) return sign + std::to_string(storage * 8);
            return "Integer";
        }
        case LogicalType::Real:
            if (spec->encoding() == RealEncoding::DotNetDecimal) return "Decimal";
            if (storage == 4) return "Float";
            if (storage == 8) return "Double";
            return "Real";
        case LogicalType::Object: {
            const auto* facet = dynamic_cast<const ObjectFacet*>(spec->facet());
            const char* name = facet ? facet->objectClassName() : nullptr;
            return name ? std::string("Object of ") + name : std::string("Object");
        }
        default: return LogicalType::toString(spec->logicalType());
    }
}

std::string_view trimmed(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                              token.back() == '\t'))
        token.remove_suffix(1);
    return token;
}

// An attribute a member named, with its value specification, as the reader
// keeps it for the members of the next objects of the class.
struct FoundAttribute {
    Class owner;
    std::string name;
    Attribute attribute;
    DataSpecification* spec;
};

// A member that was read; its name lives in the parser's buffers as long as
// the document. Its attribute is the one kept by the reader, or, when the
// reader keeps no more, its own.
struct PresentMember {
    const FoundAttribute* found;
    Attribute own;
    std::string_view key;
    const char* at;

    const Attribute& attribute() const { return found != nullptr ? found->attribute : own; }
};

class Reader {
public:
    // `text` is one JSON value; `firstLine` the line it starts on in the
    // caller's input (JSON Lines), `keyMode` a map key's own text.
    Reader(std::string_view text, const JsonReadOptions& options, int firstLine = 1, bool keyMode = false)
        : options_(options), firstLine_(firstLine), keyMode_(keyMode) {
        // Wrapped in an array, so that a scalar reads like any other value;
        // written straight into the parser's padded buffer.
        buffer_ = simdjson::padded_string(text.size() + 2);
        char* wrapped = buffer_.data();
        if (wrapped == nullptr) throw std::bad_alloc();
        wrapped[0] = '[';
        if (!text.empty()) std::memcpy(wrapped + 1, text.data(), text.size());
        wrapped[text.size() + 1] = ']';
        original_ = std::string_view(buffer_.data() + 1, text.size());
    }

    // Calls `read` with the one value of the text.
    template <class Read>
    void readDocument(Read&& read) {
        od::document document;
        check(parser_.iterate(buffer_).get(document), original_.data());
        od::array outer;
        check(document.get_array().get(outer), original_.data());
        bool seen = false;
        for (auto item : outer) {
            od::value v;
            check(item.get(v), original_.data());
            if (seen) malformed(v.raw_json_token().data(), "expected the end of the text after the value");
            seen = true;
            read(v);
        }
        if (!seen) malformed(original_.data() + original_.size(), "expected a value");
        // The wrapping array closed early: text follows the value.
        if (!document.current_location().error())
            malformed(original_.data() + original_.size(), "expected the end of the text");
    }

    Variable value(od::value v, DataSpecification* spec) {
        const char* at = v.raw_json_token().data();
        od::json_type type{};
        check(v.type().get(type), at);
        switch (spec->logicalType()) {
            case LogicalType::Boolean: {
                if (type != od::json_type::boolean) expected(at, spec, type);
                bool b = false;
                check(v.get_bool().get(b), at);
                return basic<bool>(at, spec, b);
            }
            case LogicalType::Character: return character(v, at, type, spec);
            case LogicalType::Integer: return integer(v, at, type, spec);
            case LogicalType::Real: return real(v, at, type, spec);
            case LogicalType::String: return string(v, at, type, spec);
            case LogicalType::Date: return dateOrTime<Date>(v, at, type, spec, detail::parseDate);
            case LogicalType::Time: return dateOrTime<Time>(v, at, type, spec, detail::parseTime);
            case LogicalType::DateTime: return dateOrTime<DateTime>(v, at, type, spec, detail::parseDateTime);
            case LogicalType::DateTimeOffset:
                return dateOrTime<DateTimeOffset>(v, at, type, spec, detail::parseDateTimeOffset);
            case LogicalType::Interval: return dateOrTime<Interval>(v, at, type, spec, detail::parseInterval);
            case LogicalType::Guid: {
                if (type != od::json_type::string) expected(at, spec, type);
                const std::string_view text = stringOf(v, at);
                Guid guid;
                if (!detail::parseGuid(text, guid)) refused(at, "expected a GUID, found \"" + std::string(text) + "\"");
                return basic<Guid>(at, spec, guid);
            }
            case LogicalType::Reference: return reference(v, at, type, spec);
            case LogicalType::Object: {
                if (type != od::json_type::object) expected(at, spec, type);
                const auto* facet = dynamic_cast<const ObjectFacet*>(spec->facet());
                Class objectClass = facet ? facet->objectClass() : Class();
                if (!objectClass) refused(at, "the class of the embedded object is not found");
                Object object = newObject(v, at, objectClass);
                return held(object.adaptor());
            }
            case LogicalType::List:
            case LogicalType::Set: return listOrSet(v, at, type, spec);
            case LogicalType::Map: return map(v, at, type, spec);
            default: refused(at, std::string("values of ") + LogicalType::toString(spec->logicalType()) + " cannot be read");
        }
    }

    // Reads the members of a JSON object into `object`, a new object of
    // `objectClass` that nobody else sees until the read is complete: each
    // value goes straight into its attribute (a string's text into the
    // attribute's string, list and set elements into its collection, an
    // embedded object's members into it). Puts the members read into
    // `kept` when there is one.
    void membersInto(od::value v, const char* at, const Class& objectClass, Object& object,
                     std::vector<PresentMember>* kept = nullptr) {
        od::object json;
        check(v.get_object().get(json), at);
        // The members of the objects being read, outermost first, in one
        // vector of the reader's: an object adds its own on top and takes
        // them off again when it is done.
        const MembersOnTop present(members_);
        const std::size_t depth = enter(at);
        // One Variable bound to each attribute in turn: binding it again to
        // the same object takes no new reference.
        Variable target;
        for (auto field : json) {
            od::field member;
            check(std::move(field).get(member), at);
            std::string_view key;
            check(member.unescaped_key().get(key), at);
            od::value memberValue = member.value();
            const char* memberAt = memberValue.raw_json_token().data();
            if (key == "__identifier__") {
                skipping(memberAt);
                continue;
            }
            steps_.push_back({key, 0, true});
            for (std::size_t earlier = present.first(); earlier < members_.size(); ++earlier)
                if (members_[earlier].key == key) refused(memberAt, "the member is given twice");
            PresentMember read{nullptr, Attribute(), key, memberAt};
            DataSpecification* spec = nullptr;
            if (const FoundAttribute* found = lookupAttribute(objectClass, key)) {
                read.found = found;
                spec = found->spec;
            } else {
                read.own = objectClass.lookupAttribute(std::string(key).c_str());
                if (read.own) spec = read.own.attributeValueSpecification();
            }
            const Attribute& attribute = read.attribute();
            if (!attribute) {
                if (!options_.allowUnknownMembers)
                    refused(memberAt, std::string("the class ") + objectClass.name() + " has no attribute " +
                                          std::string(key));
                skipping(memberAt);
                steps_.pop_back();
                continue;
            }
            if (spec == nullptr) refused(memberAt, "the attribute has no specification");
            guarded(memberAt, [&] { object.attributeValue(attribute, target); });
            into(memberValue, memberAt, spec, target);
            members_.push_back(std::move(read));
            steps_.pop_back();
        }
        leave(depth);
        if (kept != nullptr)
            kept->assign(members_.begin() + static_cast<std::ptrdiff_t>(present.first()), members_.end());
    }

    // Takes the members that an object puts on top of the reader's vector
    // off again.
    class MembersOnTop {
    public:
        explicit MembersOnTop(std::vector<PresentMember>& members) : members_(members), first_(members.size()) {}
        ~MembersOnTop() { members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(first_), members_.end()); }
        MembersOnTop(const MembersOnTop&) = delete;
        MembersOnTop& operator=(const MembersOnTop&) = delete;
        std::size_t first() const { return first_; }

    private:
        std::vector<PresentMember>& members_;
        std::size_t first_;
    };

    // The attribute a member names, when the reader keeps it; null when the
    // class has no such attribute or the reader keeps no more. The objects
    // of one read are mostly of a few classes with a few attributes: the
    // ones found are kept, with the class that holds them and their value
    // specification, for the members of the next object. They stay where
    // they are for the whole read (PresentMember points at them). The
    // objects mostly give their members in the same order: the search
    // starts after the attribute found last.
    const FoundAttribute* lookupAttribute(const Class& objectClass, std::string_view key) {
        const data_adaptor::Class* owner = objectClass.adaptor();
        const std::size_t kept = attributes_.size();
        std::size_t i = nextGuess_ < kept ? nextGuess_ : 0;
        for (std::size_t n = 0; n < kept; ++n) {
            const FoundAttribute& found = attributes_[i];
            i = i + 1 == kept ? 0 : i + 1;
            if (found.owner.adaptor() == owner && found.name == key) {
                nextGuess_ = i;
                return &found;
            }
        }
        if (kept >= KeptAttributes) return nullptr;
        std::string name(key);
        Attribute attribute = objectClass.lookupAttribute(name.c_str());
        if (!attribute) return nullptr;
        DataSpecification* spec = attribute.attributeValueSpecification();
        if (attributes_.empty()) attributes_.reserve(KeptAttributes);
        attributes_.push_back({objectClass, std::move(name), std::move(attribute), spec});
        nextGuess_ = attributes_.size();
        return &attributes_.back();
    }

    // Copies the members read into `from` over to `to`, an object of the
    // same class; a refusal is reported at the member.
    void copyMembers(const std::vector<PresentMember>& present, Object& from, Object& to) {
        for (const PresentMember& member : present) {
            steps_.push_back({member.key, 0, true});
            guarded(member.at, [&] {
                Variable source;
                from.attributeValue(member.attribute(), source);
                Variable target;
                to.attributeValue(member.attribute(), target);
                target = source;
            });
            steps_.pop_back();
        }
    }

    Object newObject(od::value v, const char* at, const Class& objectClass) {
        Object object = createTransientObject(objectClass);
        membersInto(v, at, objectClass, object);
        return object;
    }

    [[noreturn]] void refused(const char* at, const std::string& what) { refusedAt(at, path(), what); }

    [[noreturn]] void refusedAt(const char* at, const std::string& path, const std::string& what) {
        if (keyMode_) throw KeyRefused{what};
        // A text that is not JSON at all is malformed, wherever a value of
        // it failed to fit first.
        if (detail::findJsonSyntaxError(original_).found) malformed(at, what.c_str());
        int line = 0, column = 0;
        location(at, line, column);
        // The message ends with its own full stop.
        std::string text = what;
        while (!text.empty() && text.back() == '.') text.pop_back();
        report(DataError::JsonValueDoesNotFit, line, column, path.c_str(), text.c_str());
    }

    // A text the parser refuses. The scanner says where it breaks the
    // grammar; JSON that it finds sound (a number too large for any type)
    // does not fit instead.
    [[noreturn]] void malformed(const char* at, const char* what) {
        const detail::JsonSyntaxError syntax = detail::findJsonSyntaxError(original_);
        if (!syntax.found) {
            if (keyMode_) throw KeyRefused{what};
            int line = 0, column = 0;
            location(at, line, column);
            report(DataError::JsonValueDoesNotFit, line, column, path().c_str(), what);
        }
        if (keyMode_) throw KeyRefused{"malformed key: " + syntax.what};
        int line = 0, column = 0;
        location(original_.data() + syntax.offset, line, column);
        report(DataError::MalformedJson, line, column, syntax.path.c_str(), syntax.what.c_str());
    }

    void check(simdjson::error_code error, const char* at) {
        if (error) malformed(at, simdjson::error_message(error));
    }

    void pushIndex(std::size_t index) { steps_.push_back({{}, index, false}); }
    void pop() { steps_.pop_back(); }

    std::string path() const {
        std::string text = "$";
        for (const Step& step : steps_) {
            if (step.isKey) {
                text += '.';
                text.append(step.key.data(), step.key.size());
            } else {
                text += '[' + std::to_string(step.index) + ']';
            }
        }
        return text;
    }

private:
    // How many attributes a reader keeps (lookupAttribute).
    static constexpr std::size_t KeptAttributes = 64;

    struct Step {
        std::string_view key;
        std::size_t index;
        bool isKey;
    };

    void location(const char* at, int& line, int& column) const {
        std::size_t offset = 0;
        if (at >= original_.data() && at <= original_.data() + original_.size())
            offset = static_cast<std::size_t>(at - original_.data());
        detail::lineAndColumn(original_, offset, line, column);
        line += firstLine_ - 1;
    }

    std::size_t enter(const char* at) {
        if (++depth_ > DeepestNesting) refused(at, "values nest deeper than 100 levels");
        return steps_.size();
    }
    void leave(std::size_t) { --depth_; }

    // The parser passes over a skipped value without checking its grammar:
    // before the first value is skipped, the whole text is checked once.
    void skipping(const char* at) {
        if (checkedWhole_) return;
        checkedWhole_ = true;
        if (detail::findJsonSyntaxError(original_).found) malformed(at, "malformed JSON");
    }

    [[noreturn]] void expected(const char* at, const DataSpecification* spec, od::json_type found) {
        refused(at, "expected " + typeName(spec) + ", found " + foundText(found));
    }

    // Runs `operation`; an error it raises (a range error, a string too long,
    // a reference to an object of another class) does not fit the value.
    template <class Operation>
    void guarded(const char* at, Operation&& operation) {
        try {
            operation();
        } catch (const vela::error::Exception& e) {
            refused(at, e.what());
        }
    }

    // A Basic value in the specification's own layout; one without a layout
    // of its own (an Integer of unspecified width) as a value of T.
    template <class T>
    Variable basic(const char* at, DataSpecification* spec, const T& native) {
        if (direct_ != nullptr) {
            // Into the attribute (into()). Where T is the native type of its
            // layout, the value goes straight in: the write that assigning
            // the value made below would make. Any other is made and
            // assigned.
            Variable& target = *direct_;
            direct_ = nullptr;
            bool inPlace = false;
            details::withNativeType(*spec, [&](auto type) {
                inPlace = std::is_same_v<typename decltype(type)::type, T>;
            });
            if (inPlace) {
                guarded(at, [&] { Access::set<T>(target, native); });
            } else {
                const Variable read = basic<T>(at, spec, native);
                guarded(at, [&] { target = read; });
            }
            return Variable();
        }
        Variable result;
        guarded(at, [&] {
            if (spec->numericKind() == DataSpecification::NoNumericKind &&
                (spec->logicalType() == LogicalType::Integer || spec->logicalType() == LogicalType::Real)) {
                Access::set<T>(result, native);
            } else {
                Variable slot(spec);
                Access::set<T>(slot, native);
                result = slot;
            }
        });
        return result;
    }

    // The value into `target`, an attribute of a new object.
    void into(od::value& v, const char* at, DataSpecification* spec, Variable& target) {
        od::json_type type{};
        check(v.type().get(type), at);
        const LogicalType::type logical = spec->logicalType();
        if (logical == LogicalType::String && type == od::json_type::string &&
            (spec->encoding() == StringEncoding::Utf8 || spec->encoding() == StringEncoding::Byte ||
             spec->encoding() == StringEncoding::Unspecified)) {
            const std::string_view view = stringOf(v, at);
            text_.assign(view.data(), view.size());
            if (text_.find('\0') != std::string::npos) refused(at, "a string holds a zero character");
            guarded(at, [&] {
                if (spec->encoding() == StringEncoding::Byte)
                    Access::get<ByteString>(target).set(text_.c_str());
                else
                    Access::get<Utf8String>(target).set(text_.c_str());
            });
            return;
        }
        if ((logical == LogicalType::List || logical == LogicalType::Set) && type == od::json_type::array) {
            data_adaptor::Collection* collection = nullptr;
            guarded(at, [&] {
                collection = logical == LogicalType::List
                                 ? static_cast<data_adaptor::Collection*>(Access::get<List>(target).adaptor())
                                 : static_cast<data_adaptor::Collection*>(Access::get<Set>(target).adaptor());
            });
            if (collection != nullptr) {
                fill(v, at, collection, logical == LogicalType::List);
                return;
            }
        }
        if (logical == LogicalType::Object && type == od::json_type::object) {
            Object embedded;
            guarded(at, [&] { embedded = Access::get<Object>(target); });
            Class embeddedClass = embedded ? embedded.getClass(true) : Class();
            if (embeddedClass) {
                membersInto(v, at, embeddedClass, embedded);
                return;
            }
        }
        // A Basic value of the attribute's own specification is handed by
        // value() to basic(), which writes it into the attribute as the
        // assignment below would.
        if (details::isBasicType(logical) && target.specification() == spec) {
            const DirectWrite direct(direct_, target);
            value(v, spec);
            return;
        }
        Variable read = value(v, spec);
        guarded(at, [&] { target = read; });
    }

    // Points basic() at the attribute for one value.
    class DirectWrite {
    public:
        DirectWrite(Variable*& direct, Variable& target) : direct_(direct) { direct_ = &target; }
        ~DirectWrite() { direct_ = nullptr; }
        DirectWrite(const DirectWrite&) = delete;
        DirectWrite& operator=(const DirectWrite&) = delete;

    private:
        Variable*& direct_;
    };

    static Variable held(data_adaptor::Adaptor* adaptor) {
        Variable result;
        Access::Internals::holdFree(result, adaptor);
        return result;
    }

    std::string_view stringOf(od::value& v, const char* at) {
        std::string_view text;
        check(v.get_string().get(text), at);
        return text;
    }

    Variable character(od::value& v, const char* at, od::json_type type, DataSpecification* spec) {
        if (type != od::json_type::string) expected(at, spec, type);
        const std::string_view text = stringOf(v, at);
        const std::u32string units = detail::utf32FromUtf8(std::string(text));
        if (units.size() != 1) refused(at, "expected one character, found " + std::to_string(units.size()));
        const char32_t c = units[0];
        switch (spec->storage()) {
            case CharacterStorage::Bits8:
                if (c > 0xFF) refused(at, "the character does not fit 8 bits");
                return basic<char>(at, spec, static_cast<char>(static_cast<unsigned char>(c)));
            case CharacterStorage::Bits16:
                if (c > 0xFFFF) refused(at, "the character does not fit 16 bits");
                return basic<char16_t>(at, spec, static_cast<char16_t>(c));
            default: return basic<char32_t>(at, spec, c);
        }
    }

    // Integers are checked against the width of the specification here,
    // and stored as the native type of that width.
    Variable integer(od::value& v, const char* at, od::json_type type, DataSpecification* spec) {
        if (type != od::json_type::number) expected(at, spec, type);
        // The number's text, in the parser's buffer: copied only for a message.
        const std::string_view token = trimmed(v.raw_json_token());
        if (token.find_first_of(".eE") != std::string_view::npos)
            refused(at, "expected " + typeName(spec) + ", found " + std::string(token));
        const bool isUnsigned = spec->encoding() == IntegerEncoding::Unsigned;
        const unsigned storage = spec->storage();
        const bool sized = storage == 1 || storage == 2 || storage == 4 || storage == 8;
        const auto outOfRange = [&](const std::string& range) {
            refused(at, std::string(token) + " is out of the range " + range + " of " + typeName(spec));
        };
        if (!token.empty() && token[0] == '-') {
            std::int64_t n = 0;
            const simdjson::error_code error = v.get_int64().get(n);
            if (error == simdjson::NUMBER_OUT_OF_RANGE || error == simdjson::INCORRECT_TYPE || (isUnsigned && sized))
                outOfRange(isUnsigned ? signedRange(0, unsignedLimit(storage)) : signedRange(signedLow(8), signedHigh(8)));
            check(error, at);
            if (sized && (n < signedLow(storage) || n > signedHigh(storage)))
                outOfRange(signedRange(signedLow(storage), signedHigh(storage)));
            switch (sized ? storage : 8) {
                case 1: return basic<signed char>(at, spec, static_cast<signed char>(n));
                case 2: return basic<short>(at, spec, static_cast<short>(n));
                case 4: return basic<int>(at, spec, static_cast<int>(n));
                default: return basic<long long>(at, spec, static_cast<long long>(n));
            }
        }
        std::uint64_t n = 0;
        const simdjson::error_code error = v.get_uint64().get(n);
        const unsigned long long high =
            isUnsigned || !sized ? unsignedLimit(sized ? storage : 8) : static_cast<unsigned long long>(signedHigh(storage));
        if (error == simdjson::NUMBER_OUT_OF_RANGE || error == simdjson::INCORRECT_TYPE || (!error && n > high))
            outOfRange(isUnsigned ? signedRange(0, high) : signedRange(signedLow(storage), signedHigh(storage)));
        check(error, at);
        if (!isUnsigned && sized) {
            switch (storage) {
                case 1: return basic<signed char>(at, spec, static_cast<signed char>(n));
                case 2: return basic<short>(at, spec, static_cast<short>(n));
                case 4: return basic<int>(at, spec, static_cast<int>(n));
                default: return basic<long long>(at, spec, static_cast<long long>(n));
            }
        }
        switch (sized ? storage : 8) {
            case 1: return basic<unsigned char>(at, spec, static_cast<unsigned char>(n));
            case 2: return basic<unsigned short>(at, spec, static_cast<unsigned short>(n));
            case 4: return basic<unsigned int>(at, spec, static_cast<unsigned int>(n));
            default: return basic<unsigned long long>(at, spec, static_cast<unsigned long long>(n));
        }
    }

    static long long signedLow(unsigned bytes) { return bytes >= 8 ? INT64_MIN : -(1LL << (bytes * 8 - 1)); }
    static long long signedHigh(unsigned bytes) { return bytes >= 8 ? INT64_MAX : (1LL << (bytes * 8 - 1)) - 1; }
    static unsigned long long unsignedLimit(unsigned bytes) {
        return bytes >= 8 ? UINT64_MAX : (1ULL << (bytes * 8)) - 1;
    }
    template <class Low, class High>
    static std::string signedRange(Low low, High high) {
        return std::to_string(low) + " to " + std::to_string(high);
    }

    Variable real(od::value& v, const char* at, od::json_type type, DataSpecification* spec) {
        if (spec->encoding() == RealEncoding::DotNetDecimal) {
            if (type == od::json_type::null) {
                check(v.is_null().error(), at);
                return basic<DotNetDecimal>(at, spec, DotNetDecimal::Null);
            }
            if (type != od::json_type::number) expected(at, spec, type);
            // From the number's own digits: a double would lose them.
            const std::string_view token = trimmed(v.raw_json_token());
            double ignored = 0;
            checkNumber(v.get_double().get(ignored), at, token, spec);
            // Zero-terminated in the reader's own text, which keeps its room.
            text_.assign(token.data(), token.size());
            if (text_.find_first_of("eE") != std::string::npos) text_ = decimalDigits(text_);
            DotNetDecimal decimal;
            guarded(at, [&] { decimal = DotNetDecimal::parse(text_.c_str()); });
            return basic<DotNetDecimal>(at, spec, decimal);
        }
        if (type != od::json_type::number) expected(at, spec, type);
        double d = 0;
        checkNumber(v.get_double().get(d), at, trimmed(v.raw_json_token()), spec);
        if (spec->encoding() == RealEncoding::Float && spec->storage() == RealStorage::Bits32) {
            // The writer writes the shortest text of the float, which as a
            // double may lie just past the largest float: rounded as a float.
            // std::from_chars reads the text as JSON writes it, whatever the
            // process's locale (std::strtof would take the locale's decimal
            // separator).
            const std::string_view token = trimmed(v.raw_json_token());
            float f = 0;
            const std::from_chars_result read = std::from_chars(token.data(), token.data() + token.size(), f);
            // Too small for a float is zero or a subnormal, as before; too
            // large is out of range.
            if (read.ec == std::errc::result_out_of_range && std::fabs(d) < 1) f = static_cast<float>(d);
            else if (read.ec != std::errc() || std::isinf(f))
                refused(at, std::string(token) + " is out of the range of Float");
            return basic<float>(at, spec, f);
        }
        return basic<double>(at, spec, d);
    }

    // A JSON number that is sound but too large for a double is out of the
    // range of the type, not a problem of the parser.
    void checkNumber(simdjson::error_code error, const char* at, std::string_view token, DataSpecification* spec) {
        if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE)
            refused(at, std::string(token) + " is out of the range of " + typeName(spec));
        check(error, at);
    }

    // The number's text without an exponent ("1.5e2" is "150"), digit for
    // digit, since decimals are parsed from plain digits. A double has
    // already accepted the number, so its value is below 1e309 and the text
    // made here is at most 309 digits longer than its own; an exponent
    // far below any decimal's scale rounds the value to zero.
    static std::string decimalDigits(const std::string& token) {
        const std::size_t e = token.find_first_of("eE");
        if (e == std::string::npos) return token;
        std::string sign, digits;
        long long point = 0;
        bool seenPoint = false;
        for (std::size_t i = 0; i < e; ++i) {
            const char c = token[i];
            if (c == '-') sign = "-";
            else if (c == '.') seenPoint = true;
            else {
                digits += c;
                if (!seenPoint) ++point;
            }
        }
        long long exponent = 0;
        std::size_t i = e + 1;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
        for (; i < token.size(); ++i) exponent = std::min(exponent * 10 + (token[i] - '0'), 1000000000000000LL);
        if (digits.find_first_not_of('0') == std::string::npos) return sign + "0";
        point += negative ? -exponent : exponent;
        if (point < -400) return sign + "0";
        if (point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        if (point >= static_cast<long long>(digits.size()))
            return sign + digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
        return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }

    template <class Handle, class Adaptor>
    static Variable newString(Adaptor* adaptor, const char* text) {
        Handle string(adaptor);
        if (text != nullptr) string.set(text);
        return held(string.adaptor());
    }

    Variable string(od::value& v, const char* at, od::json_type type, DataSpecification* spec) {
        const bool isNull = type == od::json_type::null;
        if (!isNull && type != od::json_type::string) expected(at, spec, type);
        std::string text;
        if (isNull) {
            check(v.is_null().error(), at);
        } else {
            text = std::string(stringOf(v, at));
            // Strings end at their first zero: one inside would cut the text.
            if (text.find('\0') != std::string::npos) refused(at, "a string holds a zero character");
        }
        switch (spec->encoding()) {
            case StringEncoding::Byte:
                return newString<ByteString>(data_store::details::createByteString(), isNull ? nullptr : text.c_str());
            case StringEncoding::Utf16: {
                Utf16String string(data_store::details::createUtf16String());
                if (!isNull) string.set(detail::utf16FromUtf8(text).c_str());
                return held(string.adaptor());
            }
            case StringEncoding::Utf32: {
                Utf32String string(data_store::details::createUtf32String());
                if (!isNull) string.set(detail::utf32FromUtf8(text).c_str());
                return held(string.adaptor());
            }
            default:
                return newString<Utf8String>(data_store::details::createUtf8String(), isNull ? nullptr : text.c_str());
        }
    }

    template <class T>
    Variable dateOrTime(od::value& v, const char* at, od::json_type type, DataSpecification* spec,
                        bool (*parse)(std::string_view, T&)) {
        if (type == od::json_type::null) {
            check(v.is_null().error(), at);
            return basic<T>(at, spec, T::nullValue());
        }
        if (type != od::json_type::string) expected(at, spec, type);
        return dateOrTimeText<T>(stringOf(v, at), at, spec, parse);
    }

    template <class T>
    Variable dateOrTimeText(std::string_view text, const char* at, DataSpecification* spec,
                            bool (*parse)(std::string_view, T&)) {
        T value;
        if (!parse(text, value))
            refused(at, "expected " + typeName(spec) + ", found \"" + std::string(text) + "\"");
        return basic<T>(at, spec, value);
    }

    static Variable nullReference(DataSpecification* spec) {
        Variable result;
        data_adaptor::Adaptor* adaptor = details::dataStoreAdaptorComponent(spec);
        if (adaptor != nullptr) Access::setVariable(result, nullptr, spec, adaptor);
        return result;
    }

    Variable referenceText(std::string_view text, const char* at) {
        kaId id;
        if (!detail::parseIdentifier(text, id))
            refused(at, "expected the identifier of a persistent object, found \"" + std::string(text) + "\"");
        Reference reference;
        guarded(at, [&] { reference = referenceFor(id); });
        if (!reference) refused(at, "no persistent object has the identifier " + std::string(text));
        return held(reference.adaptor());
    }

    Variable reference(od::value& v, const char* at, od::json_type type, DataSpecification* spec) {
        if (type == od::json_type::null) {
            check(v.is_null().error(), at);
            return nullReference(spec);
        }
        if (type != od::json_type::string) expected(at, spec, type);
        return referenceText(stringOf(v, at), at);
    }

    Variable listOrSet(od::value& v, const char* at, od::json_type type, DataSpecification* spec) {
        if (type != od::json_type::array) expected(at, spec, type);
        const bool isList = spec->logicalType() == LogicalType::List;
        data_adaptor::Collection* collection;
        if (isList)
            collection = data_store::details::createList(spec);
        else
            collection = data_store::details::createSet(spec);
        // Held at once, so that a failure below releases it.
        Variable result = held(collection);
        fill(v, at, collection, isList);
        return result;
    }

    // The elements of a JSON array appended to the list or added to the set.
    void fill(od::value& v, const char* at, data_adaptor::Collection* collection, bool isList) {
        od::array array;
        check(v.get_array().get(array), at);
        DataSpecification* elementSpec = collection->elementSpecification();
        if (elementSpec == nullptr) refused(at, "the collection has no element specification");
        List list;
        Set set;
        if (isList)
            list = List(static_cast<data_adaptor::List*>(collection));
        else
            set = Set(static_cast<data_adaptor::Set*>(collection));
        // A list copies what it is given: the UTF-8 strings of a list go
        // through one string of the reader's, as value() would make each.
        const bool utf8Elements = isList && elementSpec->logicalType() == LogicalType::String &&
                                  (elementSpec->encoding() == StringEncoding::Utf8 ||
                                   elementSpec->encoding() == StringEncoding::Unspecified);
        const std::size_t depth = enter(at);
        std::size_t index = 0;
        for (auto item : array) {
            od::value element;
            check(item.get(element), at);
            steps_.push_back({{}, index++, false});
            const char* elementAt = element.raw_json_token().data();
            if (utf8Elements) {
                od::json_type type{};
                check(element.type().get(type), elementAt);
                if (type == od::json_type::string) {
                    const Variable& text = scratchText(element, elementAt);
                    guarded(elementAt, [&] {
                        collection->validateValue(text);
                        list.append(text);
                    });
                    steps_.pop_back();
                    continue;
                }
            }
            Variable read = value(element, elementSpec);
            guarded(elementAt, [&] {
                collection->validateValue(read);
                if (isList)
                    list.append(read);
                else
                    set.add(read);
            });
            steps_.pop_back();
        }
        leave(depth);
    }

    // The JSON string `v` as the reader's own UTF-8 string, checked as
    // string() checks it.
    const Variable& scratchText(od::value& v, const char* at) {
        const std::string_view view = stringOf(v, at);
        text_.assign(view.data(), view.size());
        if (text_.find('\0') != std::string::npos) refused(at, "a string holds a zero character");
        if (!scratchString_) {
            scratchString_ = Utf8String(data_store::details::createUtf8String());
            scratchValue_ = held(scratchString_.adaptor());
        }
        scratchString_.set(text_.c_str());
        return scratchValue_;
    }

    // A key from its member name: strings and characters are the name
    // itself, dates, times, GUIDs and references its text or null, anything
    // else the JSON that the name holds.
    Variable key(std::string_view name, const char* at, DataSpecification* keySpec) {
        const LogicalType::type type = keySpec->logicalType();
        const bool nullText = name == "null";
        try {
            switch (type) {
                case LogicalType::String:
                case LogicalType::Character:
                case LogicalType::Guid:
                case LogicalType::Date:
                case LogicalType::Time:
                case LogicalType::DateTime:
                case LogicalType::DateTimeOffset:
                case LogicalType::Interval:
                case LogicalType::Reference: {
                    if (type == LogicalType::Reference && nullText) return nullReference(keySpec);
                    if (type == LogicalType::Reference) return referenceText(name, at);
                    // The same value as the JSON string of the name.
                    std::string quoted = "\"";
                    for (char c : name) {
                        if (c == '"' || c == '\\') quoted += '\\';
                        if (static_cast<unsigned char>(c) < 0x20) {
                            static const char hex[] = "0123456789abcdef";
                            quoted += "\\u00";
                            quoted += hex[(c >> 4) & 0xF];
                            quoted += hex[c & 0xF];
                            continue;
                        }
                        quoted += c;
                    }
                    quoted += '"';
                    if (nullText && type != LogicalType::String && type != LogicalType::Character) quoted = "null";
                    return keyFromJson(quoted, keySpec);
                }
                default: return keyFromJson(name, keySpec);
            }
        } catch (const KeyRefused& refusal) {
            refused(at, "key \"" + std::string(name) + "\": " + refusal.what);
        }
    }

    Variable keyFromJson(std::string_view text, DataSpecification* keySpec) {
        Reader keyReader(text, options_, 1, true);
        Variable result;
        keyReader.readDocument([&](od::value v) { result = keyReader.value(v, keySpec); });
        return result;
    }

    Variable map(od::value& v, const char* at, od::json_type type, DataSpecification* spec) {
        if (type != od::json_type::object) expected(at, spec, type);
        od::object object;
        check(v.get_object().get(object), at);
        Map map(data_store::details::createMap(spec));
        DataSpecification* keySpec = map.adaptor()->keySpecification();
        DataSpecification* valueSpec = map.adaptor()->elementSpecification();
        if (keySpec == nullptr || valueSpec == nullptr) refused(at, "the map has no key or value specification");
        const std::size_t depth = enter(at);
        for (auto field : object) {
            od::field member;
            check(std::move(field).get(member), at);
            std::string_view name;
            check(member.unescaped_key().get(name), at);
            // The key's view lives in the parser's buffers; the key reader
            // below has buffers of its own.
            od::value memberValue = member.value();
            const char* memberAt = memberValue.raw_json_token().data();
            steps_.push_back({name, 0, true});
            Variable k = key(name, memberAt, keySpec);
            Variable read = value(memberValue, valueSpec);
            guarded(memberAt, [&] {
                map.adaptor()->validateKey(k);
                map.adaptor()->validateValue(read);
            });
            // A second value for a key would be dropped without a word.
            if (map.containsKey(k)) refused(memberAt, "the key is given twice");
            guarded(memberAt, [&] { map.add(k, read); });
            steps_.pop_back();
        }
        leave(depth);
        return held(map.adaptor());
    }

    const JsonReadOptions& options_;
    int firstLine_;
    bool keyMode_;
    simdjson::padded_string buffer_;
    std::string_view original_;
    od::parser parser_;
    std::vector<Step> steps_;
    int depth_ = 0;
    bool checkedWhole_ = false;
    std::string text_;
    // The members read of the objects being read (membersInto).
    std::vector<PresentMember> members_;
    // Where basic() writes the value it is given instead of making one
    // (into()); null otherwise.
    Variable* direct_ = nullptr;
    // The string list elements go through (scratchText), made with the first.
    Utf8String scratchString_;
    Variable scratchValue_;
    // Room for all it keeps is reserved with the first, so that nothing it
    // keeps moves.
    std::vector<FoundAttribute> attributes_;
    // Where lookupAttribute looks first.
    std::size_t nextGuess_ = 0;
};

// Deletes the persistent objects made so far unless the read completes.
class PersistentRollback {
public:
    ~PersistentRollback() {
        if (done_) return;
        for (Object& object : objects_) {
            try {
                object.deleteObject();
            } catch (...) {
                // The first error is the one the caller hears of.
            }
        }
    }
    void add(const Object& object) { objects_.push_back(object); }
    void done() { done_ = true; }

private:
    std::vector<Object> objects_;
    bool done_ = false;
};

// Reads one object's members, checks them against a transient object of the
// class, and makes the object the caller asked for.
Object readOneObject(Reader& reader, od::value v, const Class& objectClass, bool persistent,
                     PersistentRollback* rollback) {
    const char* at = v.raw_json_token().data();
    od::json_type type{};
    reader.check(v.type().get(type), at);
    if (type != od::json_type::object)
        reader.refused(at, std::string("expected an object of ") + objectClass.name() + ", found " + foundText(type));
    Object scratch = createTransientObject(objectClass);
    if (!persistent) {
        reader.membersInto(v, at, objectClass, scratch);
        return scratch;
    }
    std::vector<PresentMember> present;
    reader.membersInto(v, at, objectClass, scratch, &present);
    Object object = createPersistentObject(objectClass);
    rollback->add(object);
    reader.copyMembers(present, scratch, object);
    return object;
}

void requireClass(const Class& objectClass) {
    if (!objectClass) report(DataError::NullClass);
}

// ---- Classes and specifications ------------------------------------------

// The members of a specification, read before it is built: the logical type
// decides which of them count.
struct SpecificationText {
    std::string logicalType, encoding, storage, referencedClass, inverseAttributeName, className, collectionName;
    unsigned long long fixedLength = 0, fixedSize = 0;
    std::unique_ptr<SpecificationText> identifier, element, key, value;
    const char* at = nullptr;
};

unsigned numberOf(Reader& reader, const char* at, const std::string& text,
                  std::initializer_list<std::pair<const char*, unsigned>> names, const char* member) {
    if (text.empty()) return 0;
    for (const auto& entry : names)
        if (text == entry.first) return entry.second;
    reader.refused(at, std::string("no ") + member + " is called \"" + text + "\"");
}

class SchemaReader {
public:
    explicit SchemaReader(Reader& reader) : reader_(reader) {}

    std::string text(od::value v, const char* at) {
        od::json_type type{};
        reader_.check(v.type().get(type), at);
        if (type == od::json_type::null) return std::string();
        if (type != od::json_type::string) reader_.refused(at, std::string("expected a text, found ") + foundText(type));
        std::string_view view;
        reader_.check(v.get_string().get(view), at);
        return std::string(view);
    }

    unsigned long long number(od::value v, const char* at) {
        std::uint64_t n = 0;
        od::json_type type{};
        reader_.check(v.type().get(type), at);
        if (type != od::json_type::number || v.get_uint64().get(n))
            reader_.refused(at, std::string("expected an unsigned number, found ") + foundText(type));
        return n;
    }

    std::unique_ptr<SpecificationText> specification(od::object object, const char* at) {
        auto spec = std::make_unique<SpecificationText>();
        spec->at = at;
        for (auto field : object) {
            od::field member;
            reader_.check(std::move(field).get(member), at);
            std::string_view key;
            reader_.check(member.unescaped_key().get(key), at);
            od::value v = member.value();
            if (!specificationMember(*spec, key, v)) continue;
        }
        return spec;
    }

    // Reads the member into `spec` when it is one of a specification's; the
    // others (an attribute's "id" and "name") are left to the caller.
    bool specificationMember(SpecificationText& spec, std::string_view key, od::value& v) {
        const char* at = v.raw_json_token().data();
        if (key == "logicalType") spec.logicalType = text(v, at);
        else if (key == "encoding") spec.encoding = text(v, at);
        else if (key == "storage") spec.storage = text(v, at);
        else if (key == "fixedLength") spec.fixedLength = number(v, at);
        else if (key == "fixedSize") spec.fixedSize = number(v, at);
        else if (key == "referencedClass") spec.referencedClass = text(v, at);
        else if (key == "inverseAttributeName") spec.inverseAttributeName = text(v, at);
        else if (key == "className") spec.className = text(v, at);
        else if (key == "collectionName") spec.collectionName = text(v, at);
        else if (key == "identifierSpecification") spec.identifier = nested(v, at);
        else if (key == "elementSpecification") spec.element = nested(v, at);
        else if (key == "keySpecification") spec.key = nested(v, at);
        else if (key == "valueSpecification") spec.value = nested(v, at);
        else return false;
        return true;
    }

    std::unique_ptr<SpecificationText> nested(od::value& v, const char* at) {
        od::json_type type{};
        reader_.check(v.type().get(type), at);
        if (type == od::json_type::null) return nullptr;
        if (type != od::json_type::object) reader_.refused(at, std::string("expected a specification, found ") + foundText(type));
        od::object object;
        reader_.check(v.get_object().get(object), at);
        // The parser does not bound the nesting: hostile text must not
        // exhaust the stack.
        if (++depth_ > DeepestNesting) reader_.refused(at, "specifications nest deeper than 100 levels");
        std::unique_ptr<SpecificationText> result = specification(object, at);
        --depth_;
        return result;
    }

    boost::intrusive_ptr<DataSpecification> build(const SpecificationText& s) {
        boost::intrusive_ptr<DataSpecification> result;
        guarded(s.at, [&] { result = buildUnguarded(s); });
        return result;
    }

    Class readClass(od::value v) {
        const char* at = v.raw_json_token().data();
        od::json_type type{};
        reader_.check(v.type().get(type), at);
        if (type != od::json_type::object) reader_.refused(at, std::string("expected a class, found ") + foundText(type));
        od::object object;
        reader_.check(v.get_object().get(object), at);
        std::string name, superclass;
        bool referenceable = true;
        std::vector<std::pair<std::string, std::unique_ptr<SpecificationText>>> attributes;
        for (auto field : object) {
            od::field member;
            reader_.check(std::move(field).get(member), at);
            std::string_view key;
            reader_.check(member.unescaped_key().get(key), at);
            od::value mv = member.value();
            const char* memberAt = mv.raw_json_token().data();
            if (key == "className") {
                name = text(mv, memberAt);
            } else if (key == "superClassName") {
                superclass = text(mv, memberAt);
            } else if (key == "isReferenceable") {
                od::json_type t{};
                reader_.check(mv.type().get(t), memberAt);
                if (t != od::json_type::boolean) reader_.refused(memberAt, std::string("expected true or false, found ") + foundText(t));
                reader_.check(mv.get_bool().get(referenceable), memberAt);
            } else if (key == "attributes") {
                od::array array;
                od::json_type t{};
                reader_.check(mv.type().get(t), memberAt);
                if (t != od::json_type::array) reader_.refused(memberAt, std::string("expected an array of attributes, found ") + foundText(t));
                reader_.check(mv.get_array().get(array), memberAt);
                for (auto item : array) {
                    od::value av;
                    reader_.check(item.get(av), memberAt);
                    const char* attributeAt = av.raw_json_token().data();
                    od::object attribute;
                    reader_.check(av.type().get(t), attributeAt);
                    if (t != od::json_type::object) reader_.refused(attributeAt, std::string("expected an attribute, found ") + foundText(t));
                    reader_.check(av.get_object().get(attribute), attributeAt);
                    auto spec = std::make_unique<SpecificationText>();
                    spec->at = attributeAt;
                    std::string attributeName;
                    for (auto af : attribute) {
                        od::field am;
                        reader_.check(std::move(af).get(am), attributeAt);
                        std::string_view ak;
                        reader_.check(am.unescaped_key().get(ak), attributeAt);
                        od::value amv = am.value();
                        if (ak == "name") attributeName = text(amv, amv.raw_json_token().data());
                        else specificationMember(*spec, ak, amv);
                    }
                    attributes.emplace_back(attributeName, std::move(spec));
                }
            }
            // "status" and anything else describe the class as it was, not
            // what a new class is made of.
        }
        Class result;
        guarded(at, [&] {
            ClassBuilder builder(name.c_str());
            if (!referenceable) builder.setEmbeddable();
            if (!superclass.empty()) builder.setSuperclass(superclass.c_str());
            for (const auto& attribute : attributes) {
                boost::intrusive_ptr<DataSpecification> spec = build(*attribute.second);
                builder.addAttribute(attribute.first.c_str(), spec);
            }
            result = builder.build();
        });
        return result;
    }

private:
    template <class Operation>
    void guarded(const char* at, Operation&& operation) {
        try {
            operation();
        } catch (const KeyRefused&) {
            throw;
        } catch (const vela::error::Exception& e) {
            // A nested refusal is reported as it stands.
            if (e.error() != nullptr && (e.error()->number() == DataError::JsonValueDoesNotFit.number() ||
                                         e.error()->number() == DataError::MalformedJson.number()))
                throw;
            reader_.refused(at, e.what());
        }
    }

    boost::intrusive_ptr<DataSpecification> nestedSpec(const std::unique_ptr<SpecificationText>& nested,
                                                       const char* at, const char* what) {
        if (!nested) reader_.refused(at, std::string("the specification has no ") + what);
        return buildUnguarded(*nested);
    }

    boost::intrusive_ptr<DataSpecification> buildUnguarded(const SpecificationText& s) {
        const auto level = DataSpecificationLevel::Access;
        const char* at = s.at;
        Reader& r = reader_;
        const std::string& t = s.logicalType;
        if (t == "Boolean") {
            DataSpecificationBuilder<1> b;
            b.setStorage(static_cast<BooleanStorage::type>(
                s.storage.empty() ? 1u : numberOf(r, at, s.storage, {{"Unspecified", 0}, {"Bit", 2}}, "storage")));
            return b.build(level);
        }
        if (t == "Character") {
            DataSpecificationBuilder<2> b;
            b.setStorage(static_cast<CharacterStorage::type>(
                numberOf(r, at, s.storage, {{"Unspecified", 0}, {"8bit", 1}, {"16bit", 2}, {"32bit", 4}}, "storage")));
            return b.build(level);
        }
        if (t == "Integer") {
            DataSpecificationBuilder<4> b;
            b.setEncoding(static_cast<IntegerEncoding::type>(
                numberOf(r, at, s.encoding, {{"Unspecified", 0}, {"Signed", 1}, {"Unsigned", 2}}, "encoding")));
            b.setStorage(static_cast<IntegerStorage::type>(numberOf(
                r, at, s.storage, {{"Unspecified", 0}, {"8bit", 1}, {"16bit", 2}, {"32bit", 4}, {"64bit", 8}}, "storage")));
            return b.build(level);
        }
        if (t == "Real") {
            DataSpecificationBuilder<8> b;
            const unsigned encoding =
                numberOf(r, at, s.encoding, {{"Unspecified", 0}, {"Float", 1}, {".NET Decimal", 2}}, "encoding");
            b.setEncoding(static_cast<RealEncoding::type>(encoding));
            // A decimal's storage is not written: it is always 128 bits.
            if (encoding == 2) b.setStorage(static_cast<RealStorage::type>(16));
            else
                b.setStorage(static_cast<RealStorage::type>(numberOf(
                    r, at, s.storage, {{"Unspecified", 0}, {"32bit", 4}, {"64bit", 8}, {"128bit", 16}}, "storage")));
            return b.build(level);
        }
        if (t == "String") {
            DataSpecificationBuilder<16> b;
            b.setEncoding(static_cast<StringEncoding::type>(numberOf(
                r, at, s.encoding, {{"Unspecified", 0}, {"Byte", 1}, {"UTF-8", 2}, {"UTF-16", 4}, {"UTF-32", 8}}, "encoding")));
            // No storage member: the storage is Variable.
            b.setStorage(static_cast<StringStorage::type>(
                s.storage.empty() ? 2u
                                  : numberOf(r, at, s.storage, {{"Unspecified", 0}, {"Fixed", 1}, {"Optimized", 4}}, "storage")));
            if (s.fixedLength != 0) {
                if (s.fixedLength > 65534) r.refused(at, "the fixed length is too large");
                b.setFixedLength(static_cast<unsigned short>(s.fixedLength));
            }
            return b.build(level);
        }
        if (t == "Date" || t == "Time") {
            const unsigned e = numberOf(r, at, s.encoding,
                                        {{"Unspecified", 0}, {"VELA", 1}, {"ODMG", 2}, {"SQL", 4}, {"NullableSQL", 8}}, "encoding");
            if (t == "Date") return DataSpecificationBuilder<64>().setEncoding(static_cast<DateEncoding::type>(e)).build(level);
            return DataSpecificationBuilder<128>().setEncoding(static_cast<TimeEncoding::type>(e)).build(level);
        }
        if (t == "DateTime") {
            const unsigned e = numberOf(r, at, s.encoding, {{"Unspecified", 0}, {"VELA", 1}, {"SQL", 2}, {"NullableSQL", 4}}, "encoding");
            return DataSpecificationBuilder<256>().setEncoding(static_cast<DateTimeEncoding::type>(e)).build(level);
        }
        if (t == "DateTimeOffset" || t == "Interval") {
            const unsigned e = numberOf(r, at, s.encoding, {{"Unspecified", 0}, {"VELA", 1}, {"ODMG", 2}}, "encoding");
            if (t == "Interval")
                return DataSpecificationBuilder<1024>().setEncoding(static_cast<IntervalEncoding::type>(e)).build(level);
            return DataSpecificationBuilder<512>().setEncoding(static_cast<DateTimeOffsetEncoding::type>(e)).build(level);
        }
        if (t == "Guid") {
            const unsigned e = numberOf(r, at, s.encoding, {{"Unspecified", 0}, {"Binary", 1}}, "encoding");
            // Its storage is not written: a GUID is always 128 bits.
            return DataSpecificationBuilder<2048>()
                .setEncoding(static_cast<GuidEncoding::type>(e))
                .setStorage(GuidStorage::Bits128)
                .build(level);
        }
        if (t == "Reference") {
            DataSpecificationBuilder<4096> b;
            if (!s.referencedClass.empty()) b.setReferencedClass(s.referencedClass.c_str());
            if (!s.inverseAttributeName.empty()) b.setInverseAttribute(s.inverseAttributeName.c_str());
            if (s.identifier) b.setIdentifierSpecification(buildUnguarded(*s.identifier));
            return b.build(level);
        }
        if (t == "Object") {
            if (s.className.empty()) r.refused(at, "an object specification names no class");
            return DataSpecificationBuilder<8192>().setClass(s.className.c_str()).build(level);
        }
        if (t == "List") {
            DataSpecificationBuilder<16384> b;
            if (!s.storage.empty())
                b.setStorage(static_cast<ListStorage::type>(numberOf(
                    r, at, s.storage, {{"Unspecified", 0}, {"Fixed", 1}, {"FixedSize", 2}, {"Variable", 4}}, "storage")));
            if (s.fixedSize != 0) {
                if (s.fixedSize > 65535) r.refused(at, "the fixed size is too large");
                b.setFixedStorageSize(static_cast<unsigned short>(s.fixedSize));
            }
            if (!s.collectionName.empty()) b.setCollectionName(s.collectionName.c_str());
            b.setElementSpecification(nestedSpec(s.element, at, "element specification"));
            return b.build(level);
        }
        if (t == "Set") {
            DataSpecificationBuilder<32768> b;
            if (!s.collectionName.empty()) b.setCollectionName(s.collectionName.c_str());
            b.setElementSpecification(nestedSpec(s.element, at, "element specification"));
            return b.build(level);
        }
        if (t == "Map") {
            DataSpecificationBuilder<65536> b;
            if (!s.collectionName.empty()) b.setCollectionName(s.collectionName.c_str());
            b.setKeySpecification(nestedSpec(s.key, at, "key specification"));
            b.setElementSpecification(nestedSpec(s.value, at, "value specification"));
            return b.build(level);
        }
        r.refused(at, "specifications of logical type \"" + t + "\" cannot be read");
    }

    Reader& reader_;
    int depth_ = 0;
};

}  // namespace

std::vector<Class> readJsonClasses(const std::string& text) {
    JsonReadOptions options;
    Reader reader(text, options);
    SchemaReader schema(reader);
    std::vector<Class> classes;
    reader.readDocument([&](od::value v) {
        od::json_type type{};
        const char* at = v.raw_json_token().data();
        reader.check(v.type().get(type), at);
        if (type != od::json_type::array) {
            classes.push_back(schema.readClass(v));
            return;
        }
        od::array array;
        reader.check(v.get_array().get(array), at);
        std::size_t index = 0;
        for (auto item : array) {
            od::value element;
            reader.check(item.get(element), at);
            reader.pushIndex(index++);
            classes.push_back(schema.readClass(element));
            reader.pop();
        }
    });
    return classes;
}

boost::intrusive_ptr<DataSpecification> readJsonSpecification(const std::string& text) {
    JsonReadOptions options;
    Reader reader(text, options);
    SchemaReader schema(reader);
    boost::intrusive_ptr<DataSpecification> result;
    reader.readDocument([&](od::value v) {
        const char* at = v.raw_json_token().data();
        result = schema.build(*schema.nested(v, at));
    });
    return result;
}

Variable readJsonValue(const std::string& text, DataSpecification* specification, const JsonReadOptions& options) {
    if (specification == nullptr) report(DataError::NullDataSpecification);
    Reader reader(text, options);
    Variable result;
    reader.readDocument([&](od::value v) { result = reader.value(v, specification); });
    return result;
}

Object readJsonObject(const std::string& text, const Class& objectClass, bool persistent,
                      const JsonReadOptions& options) {
    requireClass(objectClass);
    Reader reader(text, options);
    PersistentRollback rollback;
    Object result;
    reader.readDocument([&](od::value v) { result = readOneObject(reader, v, objectClass, persistent, &rollback); });
    rollback.done();
    return result;
}

void readJsonInto(const std::string& text, Object& object, const JsonReadOptions& options) {
    if (!object) report(DataError::NullAdaptor, "Object");
    Class objectClass = object.getClass(true);
    if (!objectClass) report(DataError::NullAdaptor, "Class");
    Reader reader(text, options);
    // Read into a scratch object first, so that a refused value leaves the
    // object as it was; the values are copied only once the whole text has
    // been read, what follows the object included (the member names stay in
    // the reader's buffers until then).
    Object scratch;
    std::vector<PresentMember> present;
    reader.readDocument([&](od::value v) {
        const char* at = v.raw_json_token().data();
        od::json_type type{};
        reader.check(v.type().get(type), at);
        if (type != od::json_type::object)
            reader.refused(at, std::string("expected an object of ") + objectClass.name() + ", found " + foundText(type));
        scratch = createTransientObject(objectClass);
        present.clear();
        reader.membersInto(v, at, objectClass, scratch, &present);
    });
    // The old values are kept to be put back should the store refuse a
    // write all the same.
    std::vector<std::pair<Attribute, Variable>> previous;
    for (const PresentMember& member : present) {
        Variable current;
        object.attributeValue(member.attribute(), current);
        previous.emplace_back(member.attribute(), current.clone());
    }
    try {
        reader.copyMembers(present, scratch, object);
    } catch (...) {
        for (auto& old : previous) {
            try {
                Variable target;
                object.attributeValue(old.first, target);
                target = old.second;
            } catch (...) {
                // The first error is the one the caller hears of.
            }
        }
        throw;
    }
}

std::vector<Object> readJsonObjects(const std::string& text, const Class& objectClass, bool persistent,
                                    const JsonReadOptions& options) {
    requireClass(objectClass);
    std::vector<Object> objects;
    PersistentRollback rollback;
    const auto told = [&] {
        if (options.progress && (objects.size() % 1000 == 0)) options.progress(objects.size());
    };
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '[') {
        Reader reader(text, options);
        reader.readDocument([&](od::value v) {
            const char* at = v.raw_json_token().data();
            od::array array;
            od::json_type type{};
            reader.check(v.type().get(type), at);
            if (type != od::json_type::array) reader.refused(at, std::string("expected an array of objects, found ") + foundText(type));
            reader.check(v.get_array().get(array), at);
            std::size_t index = 0;
            const char* first = nullptr;
            for (auto item : array) {
                od::value element;
                reader.check(item.get(element), at);
                // Room for as many objects as the text holds if they are all
                // as long as the first, so that the objects are not copied
                // again and again as the vector grows; a short first object
                // reserves no more than a few handles per byte of text.
                const char* elementAt = element.raw_json_token().data();
                if (index == 0) first = elementAt;
                if (index == 1 && elementAt > first)
                    objects.reserve(std::min(text.size() / static_cast<std::size_t>(elementAt - first),
                                             text.size() / 8) + 1);
                // The path names the element: "$[3].age".
                reader.pushIndex(index++);
                objects.push_back(readOneObject(reader, element, objectClass, persistent, &rollback));
                reader.pop();
                told();
            }
        });
    } else {
        // JSON Lines: each line that holds more than whitespace is one object.
        std::size_t start = 0;
        int line = 1;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string_view content(text.data() + start, end - start);
            if (content.find_first_not_of(" \t\r") != std::string_view::npos) {
                Reader reader(content, options, line);
                reader.readDocument([&](od::value v) {
                    objects.push_back(readOneObject(reader, v, objectClass, persistent, &rollback));
                });
                told();
            }
            start = end + 1;
            ++line;
        }
    }
    if (options.progress) options.progress(objects.size());
    rollback.done();
    return objects;
}

}  // namespace serialization
}  // namespace data
}  // namespace vela

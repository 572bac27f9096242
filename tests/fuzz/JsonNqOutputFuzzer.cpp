// Builds a value from arbitrary bytes (its type, its nesting of lists and
// maps, its numbers and its strings of all four kinds) and writes it as JSON
// and as NQ, in the compact layout and with line breaks and indentation.
//
// Beside the value the fuzzer builds what an independent JSON parser
// (nlohmann's json) must read from its text. Every JSON text the writer
// finishes must be read by that parser; where no byte string of the value
// holds a byte above 0x7F (such bytes are written as they stand and need not
// be UTF-8), what it reads must equal the expected value, in every layout.
// A UTF-16 string with a lone surrogate or a UTF-32 one with a unit that is
// not a Unicode scalar value has no text: the writer must refuse it with the
// library's error, in JSON and in NQ alike, and must refuse nothing else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>
#include <nlohmann/json.hpp>

#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/platform/Error.h"

using namespace vela::data;
using Access = vela::data::details::ValueAccess;
using Spec = boost::intrusive_ptr<DataSpecification>;

namespace {

// Aborting, rather than throwing, ends the process at once, so the catch block in written cannot
// mistake a mismatch for a refusal by the writer.
[[noreturn]] void fail() { std::abort(); }

// The fuzzer's bytes, taken from the front; zeros once they run out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    // Running out is not an error: further reads give 0 and at_ stays put. A short input thus
    // still yields a full value, since kind 0 is Boolean and a count of 0 ends a string or a
    // container.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Assembles little-endian, the first byte lowest: 0x34 then 0x12 gives 0x1234. The byte is
    // widened before the shift, because with eight bytes the shift reaches 56. More than eight
    // would shift past the width of the result.
    std::uint64_t word(int bytes) {
        std::uint64_t w = 0;
        for (int i = 0; i < bytes; ++i) w |= std::uint64_t(byte()) << (8 * i);
        return w;
    }

private:
    // Borrowed from the caller, so the buffer must outlive this object.
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The order matters: type() casts a number to Kind and takes everything from ListOf on as a
// container. A new scalar or string kind belongs before ListOf, and kKinds must grow with it.
enum Kind { Boolean, Int32, Int64, UInt64, Real, Character, Utf8, Utf16, Utf32, Bytes8, ListOf, MapByInt, MapByText };
// Must equal the number of enumerators. If larger, type() could produce a Kind that no case
// handles and leave its spec null; if smaller, the last kinds would never be chosen.
constexpr int kKinds = 13;

// The type of a value: its kind and, for lists and maps, the element's.
struct Type {
    Kind kind;
    Spec spec;
    // Not owned: it points to a Type held in Builder's owned_, and stays null for kinds that are
    // not containers.
    const Type* element = nullptr;
};

// The value and its expected JSON grow side by side. The default expected is JSON null, which is
// what a string left null must read as, so the string cases assign it only when they set a text.
struct Built {
    Variable value;
    nlohmann::json expected;
    bool comparable = true;  // no byte above 0x7F in a byte string
    bool writable = true;    // every string has a text
};

// Encodes by hand, so that the expected text does not depend on the library under test. U+00E9
// gives C3 A9 and U+1F600 gives F0 9F 98 80. Nothing is checked here: callers must keep out
// surrogates and anything above 0x10FFFF.
std::string utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool isScalarValue(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// type() settles the whole type tree before value() reads any content, so the elements of one
// container share one type. Both draw from the same Bytes, which makes the order of calls part of
// the input's layout.
class Builder {
public:
    explicit Builder(Bytes& in) : in_(in) {}

    const Type* type(int depth) {
        int k = in_.byte() % kKinds;
        // Containers can stand at depths 0 to 3 only, which bounds the recursion. The byte is
        // already consumed, so the input stays in step whichever kind results.
        if (depth >= 4 && k >= ListOf) k = Int32;
        auto* t = new Type{static_cast<Kind>(k), nullptr, nullptr};
        // The vector owns the Type through a pointer, so t stays valid when the recursive calls
        // below make the vector grow.
        owned_.emplace_back(t);
        switch (t->kind) {
            case Boolean: t->spec = SpecificationForBase<bool>::get(); break;
            case Int32: t->spec = SpecificationForBase<int>::get(); break;
            case Int64: t->spec = SpecificationForBase<long long>::get(); break;
            case UInt64: t->spec = SpecificationForBase<unsigned long long>::get(); break;
            case Real: t->spec = SpecificationForBase<double>::get(); break;
            case Character: t->spec = SpecificationForBase<char>::get(); break;
            case Utf8: t->spec = SpecificationForBase<Utf8String>::get(); break;
            case Utf16: t->spec = SpecificationForBase<Utf16String>::get(); break;
            case Utf32: t->spec = SpecificationForBase<Utf32String>::get(); break;
            case Bytes8: t->spec = SpecificationForBase<ByteString>::get(); break;
            case ListOf:
                // The element comes first because the list's specification is built from the
                // element's.
                t->element = type(depth + 1);
                t->spec = DataSpecificationBuilder<16384>().setElementSpecification(t->element->spec).build(
                    DataSpecificationLevel::Access);
                break;
            case MapByInt:
            case MapByText:
                t->element = type(depth + 1);
                t->spec = DataSpecificationBuilder<65536>()
                              .setKeySpecification(t->kind == MapByInt ? SpecificationForBase<int>::get()
                                                                       : SpecificationForBase<Utf8String>::get())
                              .setElementSpecification(t->element->spec)
                              .build(DataSpecificationLevel::Access);
                break;
        }
        return t;
    }

    // Reads content in the shape the Type gives and returns the value with its expectation.
    // Containers recurse and fold the flags of their elements into their own through merge.
    Built value(const Type& t) {
        Built b;
        switch (t.kind) {
            case Boolean: {
                const bool v = (in_.byte() & 1) != 0;
                set(b, v, nlohmann::json(v));
                break;
            }
            case Int32: {
                // The low 32 bits are taken as they stand, so four bytes of 0xFF give -1.
                const int v = static_cast<int>(in_.word(4));
                set(b, v, nlohmann::json(v));
                break;
            }
            case Int64: {
                const long long v = static_cast<long long>(in_.word(8));
                set(b, v, nlohmann::json(v));
                break;
            }
            case UInt64: {
                const unsigned long long v = in_.word(8);
                set(b, v, nlohmann::json(v));
                break;
            }
            case Real: {
                // Taking raw bits makes NaN, the infinities, negative zero and subnormal numbers
                // reachable. The non-finite ones are expected as JSON null.
                const std::uint64_t bits = in_.word(8);
                double v;
                std::memcpy(&v, &bits, sizeof v);
                set(b, v, std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr));
                break;
            }
            case Character: {
                // Seven bits keep the character valid UTF-8 by itself. Zero is allowed here, and
                // the expected string then holds one zero character.
                const char c = static_cast<char>(in_.byte() & 0x7F);
                set(b, c, nlohmann::json(std::string(1, c)));
                break;
            }
            case Utf8: {
                Utf8String s = createUtf8String();
                // The text is drawn before the null choice, so the same bytes are consumed whether
                // or not the string ends up null.
                const std::string text = codePointText();
                if (!nullString()) {
                    s.set(text.c_str());
                    b.expected = text;
                }
                hold(b, s);
                break;
            }
            case Utf16: {
                Utf16String s = createUtf16String();
                std::u16string units;
                std::string text;
                for (int n = in_.byte() % 8; n > 0; --n) {
                    const auto unit = static_cast<char16_t>(in_.word(2));
                    // set takes a zero-terminated pointer, so a zero unit would cut the string
                    // short of the expected text. Dropping zeros before the decoding below also
                    // means that pairs are judged on the units the string really holds.
                    if (unit != 0) units += unit;
                }
                for (std::size_t i = 0; i < units.size(); ++i) {
                    const char32_t unit = units[i];
                    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                        units[i + 1] <= 0xDFFF) {
                        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                        // 0x1F600.
                        text += utf8Of(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                        // Steps over the low half, which the next round would otherwise count as a
                        // lone surrogate.
                        ++i;
                    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
                        // The expected text is incomplete from here on, which does no harm because
                        // an unwritable value is never compared.
                        b.writable = false;
                    } else {
                        text += utf8Of(unit);
                    }
                }
                if (!nullString()) {
                    s.set(units.c_str());
                    b.expected = text;
                } else {
                    // The units were never set, so a lone surrogate among them gives the writer
                    // nothing to refuse.
                    b.writable = true;
                }
                hold(b, s);
                break;
            }
            case Utf32: {
                Utf32String s = createUtf32String();
                std::u32string units;
                std::string text;
                for (int n = in_.byte() % 8; n > 0; --n) {
                    // Mostly code points, now and then any unit at all.
                    std::uint32_t unit = static_cast<std::uint32_t>(in_.word(4));
                    // With the top bit clear the unit is folded into 0 to 0x10FFFF, as 0x110041
                    // becomes 0x41, and may still land on a surrogate. With it set the unit stays
                    // far above the range and makes the string unwritable.
                    if ((unit & 0x80000000u) == 0) unit %= 0x110000;
                    if (unit == 0) continue;
                    units += static_cast<char32_t>(unit);
                    if (isScalarValue(unit)) text += utf8Of(unit);
                    else b.writable = false;
                }
                if (!nullString()) {
                    s.set(units.c_str());
                    b.expected = text;
                } else {
                    b.writable = true;
                }
                hold(b, s);
                break;
            }
            case Bytes8: {
                ByteString s = createByteString();
                std::string text;
                for (int n = in_.byte() % 8; n > 0; --n) {
                    const char c = static_cast<char>(in_.byte());
                    if (c == 0) continue;
                    text += c;
                    // The cast is needed where char is signed: 0xE9 would be negative there and
                    // never exceed 0x7F.
                    if (static_cast<unsigned char>(c) > 0x7F) b.comparable = false;
                }
                if (!nullString()) {
                    s.set(text.c_str());
                    b.expected = text;
                } else {
                    // A null string holds none of the bytes drawn, so it can be compared after
                    // all.
                    b.comparable = true;
                }
                hold(b, s);
                break;
            }
            case ListOf: {
                List list = createList(t.spec);
                // Set before the loop, so that a list without elements expects [] and not null.
                b.expected = nlohmann::json::array();
                // At most four elements, and none once the input is used up, so exhausted input
                // does not pad containers with zero values.
                for (int n = in_.byte() % 5; n > 0 && !in_.done(); --n) {
                    Built e = value(*t.element);
                    list.append(e.value);
                    b.expected.push_back(e.expected);
                    merge(b, e);
                }
                hold(b, list);
                break;
            }
            case MapByInt:
            case MapByText: {
                Map map = createMap(t.spec);
                b.expected = nlohmann::json::object();
                for (int n = in_.byte() % 5; n > 0 && !in_.done(); --n) {
                    Variable key;
                    std::string name;
                    if (t.kind == MapByInt) {
                        // Two bytes give keys from -32768 to 32767. JSON member names are strings,
                        // so the key is expected as its decimal text.
                        const int k = static_cast<int>(in_.word(2)) - 32768;
                        Access::set<int>(key, k);
                        name = std::to_string(k);
                    } else {
                        Utf8String s = createUtf8String();
                        name = codePointText();
                        s.set(name.c_str());
                        Access::setVariable(key, nullptr, nullptr, static_cast<const Accessor&>(s).adaptor());
                    }
                    Built e = value(*t.element);
                    // When add answers false the entry is left out of the expected object and its
                    // flags are not merged. Its bytes are consumed all the same.
                    if (!map.add(key, e.value)) continue;
                    if (b.expected.contains(name)) fail();  // two keys with one text
                    b.expected[name] = e.expected;
                    merge(b, e);
                }
                hold(b, map);
                break;
            }
        }
        return b;
    }

private:
    template <class T>
    static void set(Built& b, const T& v, nlohmann::json expected) {
        // b.value starts empty, so it takes on the type T of what is set.
        Access::set<T>(b.value, v);
        b.expected = std::move(expected);
    }

    // Callers pass a local handle that is gone when value() returns, so the Variable is given the
    // adaptor behind it.
    static void hold(Built& b, const Accessor& handle) {
        Access::setVariable(b.value, nullptr, nullptr, handle.adaptor());
    }

    // A flag can only go from true to false here: one string without a text, however deep, makes
    // the whole value unwritable.
    static void merge(Built& into, const Built& part) {
        into.comparable = into.comparable && part.comparable;
        into.writable = into.writable && part.writable;
    }

    // A string is left null now and then.
    bool nullString() { return (in_.byte() & 7) == 7; }

    // A short UTF-8 text of Unicode scalar values (no zero).
    std::string codePointText() {
        std::string text;
        for (int n = in_.byte() % 8; n > 0; --n) {
            char32_t cp = static_cast<char32_t>(in_.word(3)) % 0x110000;
            // Zero and surrogates are replaced by a 7-bit character, which may itself be zero and
            // is then skipped by the next line.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = static_cast<char32_t>(in_.byte() & 0x7F);
            if (cp == 0) continue;
            // Mostly ASCII, where the escapes are.
            if ((in_.byte() & 3) != 0) cp &= 0x7F;
            // Tested again because the mask can produce a zero: 0x100 & 0x7F is 0.
            if (cp != 0) text += utf8Of(cp);
        }
        return text;
    }

    Bytes& in_;
    // Keeps each Type alive as long as the Builder, since type() hands out plain pointers into it.
    std::vector<std::unique_ptr<Type>> owned_;
};

// The text written with the layout flags, or false when the writer raised
// the library's error.
bool written(const Variable& v, bool json, unsigned flags, std::string& text) {
    // Bits 0 and 1 of flags become the two switches and the bits above them the number passed
    // after those. On a refusal text is left as it was. Exceptions of other kinds are not caught
    // and end the run.
    std::ostringstream out;
    try {
        if (json)
            v.toJSON(out, (flags & 1) != 0, (flags & 2) != 0, static_cast<unsigned char>(flags >> 2), nullptr);
        else
            v.toNQ(out, (flags & 1) != 0, (flags & 2) != 0, static_cast<unsigned char>(flags >> 2), nullptr);
    } catch (const vela::error::Exception&) {
        return false;
    }
    text = out.str();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    Builder builder(in);
    // The first input byte picks the layout, ahead of the bytes for type and value.
    const unsigned flagsByte = in.byte();
    const Type* type = builder.type(0);
    const Built b = builder.value(*type);

    // Three fixed layouts and one drawn from the input, whose number is kept to 0 to 4. A
    // flagsByte of 29 gives 1 | (7 % 5) << 2 = 9: first switch on, second off, number 2.
    for (unsigned flags : {0u, 1u, 3u, (flagsByte & 3) | ((flagsByte >> 2) % 5) << 2}) {
        std::string text;
        // Fails both ways: when a writable value is refused and when an unwritable one is written.
        if (written(b.value, true, flags, text) != b.writable) fail();
        if (b.writable) {
            // The false turns off the parser's exceptions, so malformed text comes back as a
            // discarded value.
            const nlohmann::json read = nlohmann::json::parse(text, nullptr, false);
            if (b.comparable) {
                // The parser's json compares numbers by value across its integer and floating
                // types, so a positive int matches although it is read back as unsigned.
                if (read.is_discarded() || read != b.expected) fail();
            }
        }
        std::string nqText;
        // For NQ only acceptance or refusal is checked; nqText itself is not examined.
        if (written(b.value, false, flags, nqText) != b.writable) fail();
    }
    return 0;
}

// Integer, character and Boolean reads and writes through every storage
// width, with the range errors of narrowing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <type_traits>

#include "tests/data/ValueAccessTestSupport.h"

using namespace vela::data;
using namespace value_test;

namespace {

// A Variable bound to raw bytes that the test plants and inspects.
class RawInteger {
public:
    RawInteger(IntegerEncoding::type encoding, IntegerStorage::type storage)
        : spec_(integerSpec(encoding, storage)), owner_(new RawStorageAdaptor(spec_.get())) {
        Access::setVariable(variable, owner_->bytes, spec_.get(), owner_.get());
    }
    void plant(long long value) { std::memcpy(owner_->bytes, &value, sizeof value); }
    void fill(unsigned char pattern) { std::memset(owner_->bytes, pattern, sizeof owner_->bytes); }
    long long stored() const { return storedSigned(owner_->bytes, spec_->storage()); }
    const unsigned char* bytes() const { return owner_->bytes; }

    Variable variable;

private:
    SpecPtr spec_;
    boost::intrusive_ptr<RawStorageAdaptor> owner_;
};

template <class T>
std::string asText(T value) {
    if constexpr (std::is_signed_v<T> || std::is_same_v<T, char>)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(static_cast<unsigned long long>(value));
}

using Reader = std::function<std::string(const Variable&)>;
using Writer = std::function<void(Variable&)>;

template <class T>
Reader reader() {
    return [](const Variable& v) {
        std::string text;
        const std::string error = raised([&] { text = asText(Access::get<T>(v)); });
        return error == "no error" ? text : error;
    };
}

template <class T>
Writer writer(T value) {
    return [value](Variable& v) { Access::set<T>(v, value); };
}

const IntegerStorage::type B8 = IntegerStorage::Bits8;
const IntegerStorage::type B16 = IntegerStorage::Bits16;
const IntegerStorage::type B32 = IntegerStorage::Bits32;
const IntegerStorage::type B64 = IntegerStorage::Bits64;

TEST(IntegerReads, ConvertFromTheStorageWidthWithRangeChecks) {
    struct Case {
        const char* type;
        Reader read;
        IntegerStorage::type storage;
        long long stored;
        const char* expected;
    };
    const Case cases[] = {
        {"unsigned char", reader<unsigned char>(), B16, 300, "1: Value 300 of value is out of the range 0 to 255."},
        // The stored bytes of -1 read as unsigned are 65535.
        {"unsigned char", reader<unsigned char>(), B16, -1, "1: Value 65535 of value is out of the range 0 to 255."},
        {"unsigned char", reader<unsigned char>(), B8, -1, "255"},
        {"int", reader<int>(), B64, 2147483648LL,
         "1: Value 2147483648 of value is out of the range -2147483648 to 2147483647."},
        {"int", reader<int>(), B16, -32768, "-32768"},
        {"int", reader<int>(), B32, -1, "-1"},
        {"long long", reader<long long>(), B8, -1, "-1"},
        {"long long", reader<long long>(), B64, LLONG_MIN, "-9223372036854775808"},
        {"unsigned long long", reader<unsigned long long>(), B8, -1, "255"},
        {"unsigned long long", reader<unsigned long long>(), B32, -1, "4294967295"},
        {"unsigned long long", reader<unsigned long long>(), B64, -1, "18446744073709551615"},
        {"unsigned int", reader<unsigned int>(), B64, 4294967295LL, "4294967295"},
        {"unsigned int", reader<unsigned int>(), B64, 4294967296LL,
         "1: Value 4294967296 of value is out of the range 0 to 4294967295."},
        {"unsigned int", reader<unsigned int>(), B16, -1, "65535"},
        {"char", reader<char>(), B32, 127, "127"},
        {"char", reader<char>(), B32, 128, "1: Value 128 of value is out of the range -128 to 127."},
        {"signed char", reader<signed char>(), B16, -128, "-128"},
        {"signed char", reader<signed char>(), B64, -129, "1: Value -129 of value is out of the range -128 to 127."},
        {"short", reader<short>(), B8, -5, "-5"},
        {"short", reader<short>(), B32, 32768, "1: Value 32768 of value is out of the range -32768 to 32767."},
        {"unsigned short", reader<unsigned short>(), B8, -5, "251"},
        {"unsigned short", reader<unsigned short>(), B16, -1, "65535"},
        {"unsigned short", reader<unsigned short>(), B32, 65536,
         "1: Value 65536 of value is out of the range 0 to 65535."},
    };
    // The encoding is not consulted: both give the same answers.
    for (IntegerEncoding::type encoding : {IntegerEncoding::Signed, IntegerEncoding::Unsigned}) {
        for (const Case& c : cases) {
            RawInteger raw(encoding, c.storage);
            raw.plant(c.stored);
            EXPECT_EQ(c.read(raw.variable), c.expected)
                << c.type << " from " << int(c.storage) << " bytes holding " << c.stored << ", encoding " << encoding;
        }
    }
}

TEST(IntegerWrites, ConvertIntoTheStorageWidthAndStoreNothingOutOfRange) {
    struct Case {
        const char* type;
        Writer write;
        IntegerStorage::type storage;
        const char* expected;  // the stored value, or the error
    };
    const Case cases[] = {
        {"int 200", writer<int>(200), B8, "1: Value 200 of value is out of the range -128 to 127."},
        {"int -200", writer<int>(-200), B16, "-200"},
        {"int -1", writer<int>(-1), B64, "-1"},
        {"short -129", writer<short>(-129), B8, "1: Value -129 of value is out of the range -128 to 127."},
        {"short -1", writer<short>(-1), B64, "-1"},
        {"unsigned short 65535", writer<unsigned short>(65535), B8,
         "1: Value 65535 of value is out of the range 0 to 255."},
        {"unsigned short 65535", writer<unsigned short>(65535), B32, "65535"},
        {"unsigned int 65536", writer<unsigned int>(65536), B16,
         "1: Value 65536 of value is out of the range 0 to 65535."},
        {"unsigned int 4294967295", writer<unsigned int>(4294967295u), B32, "-1"},
        {"unsigned int 4294967295", writer<unsigned int>(4294967295u), B64, "4294967295"},
        {"long long -2147483649", writer<long long>(-2147483649LL), B32,
         "1: Value -2147483649 of value is out of the range -2147483648 to 2147483647."},
        {"long long -32769", writer<long long>(-32769), B16,
         "1: Value -32769 of value is out of the range -32768 to 32767."},
        {"long long max", writer<long long>(LLONG_MAX), B64, "9223372036854775807"},
        {"unsigned long long 2^32", writer<unsigned long long>(4294967296ULL), B32,
         "1: Value 4294967296 of value is out of the range 0 to 4294967295."},
        {"unsigned long long max", writer<unsigned long long>(ULLONG_MAX), B64, "-1"},
        {"unsigned long long 256", writer<unsigned long long>(256), B8,
         "1: Value 256 of value is out of the range 0 to 255."},
        {"signed char -1", writer<signed char>(-1), B64, "-1"},
        {"char -1", writer<char>(-1), B16, "-1"},
        {"unsigned char 255", writer<unsigned char>(255), B64, "255"},
        {"unsigned char 255", writer<unsigned char>(255), B8, "-1"},
    };
    for (IntegerEncoding::type encoding : {IntegerEncoding::Signed, IntegerEncoding::Unsigned}) {
        for (const Case& c : cases) {
            RawInteger raw(encoding, c.storage);
            raw.fill(0x5A);
            const std::string error = raised([&] { c.write(raw.variable); });
            if (error == "no error") {
                EXPECT_EQ(std::to_string(raw.stored()), c.expected) << c.type << " into " << int(c.storage);
                // Nothing beyond the storage width is touched.
                EXPECT_EQ(raw.bytes()[c.storage], 0x5A) << c.type;
            } else {
                EXPECT_EQ(error, c.expected) << c.type << " into " << int(c.storage);
                for (int i = 0; i < 8; ++i) EXPECT_EQ(raw.bytes()[i], 0x5A) << c.type << " byte " << i;
            }
        }
    }
}

template <class T>
void expectRoundTrip(IntegerEncoding::type encoding, IntegerStorage::type storage, T value) {
    const SpecPtr spec = integerSpec(encoding, storage);
    Variable slot(spec.get());
    Access::set<T>(slot, value);
    EXPECT_EQ(Access::get<T>(slot), value) << "storage " << int(storage);
    EXPECT_TRUE(slot.isDataBound());
    EXPECT_EQ(slot.specification(), spec.get());
}

template <class... Ts>
void roundTripAll(IntegerEncoding::type encoding, IntegerStorage::type storage) {
    (expectRoundTrip<Ts>(encoding, storage, static_cast<Ts>(100)), ...);
    (expectRoundTrip<Ts>(encoding, storage, static_cast<Ts>(0)), ...);
}

TEST(IntegerAccess, EveryNativeIntegerRoundTripsThroughEveryWidthAndEncoding) {
    for (IntegerEncoding::type encoding : {IntegerEncoding::Signed, IntegerEncoding::Unsigned})
        for (IntegerStorage::type storage : {B8, B16, B32, B64})
            roundTripAll<char, signed char, unsigned char, short, unsigned short, int, unsigned int, long long,
                         unsigned long long>(encoding, storage);
    // Extremes at their own width.
    expectRoundTrip<signed char>(IntegerEncoding::Signed, B8, -128);
    expectRoundTrip<unsigned short>(IntegerEncoding::Unsigned, B16, 65535);
    expectRoundTrip<int>(IntegerEncoding::Signed, B32, INT_MIN);
    expectRoundTrip<unsigned long long>(IntegerEncoding::Unsigned, B64, ULLONG_MAX);
}

TEST(IntegerAccess, WritingAFreeVariableMakesItAValueOfTheNativeType) {
    Variable value;
    Access::set<short>(value, -7);
    EXPECT_EQ(value.specification(), SpecificationForBase<short>::get());
    EXPECT_FALSE(value.isDataBound());
    EXPECT_EQ(Access::get<short>(value), -7);

    // A later write of another type replaces the specification: no range
    // check against the old one.
    Access::set<unsigned long long>(value, ULLONG_MAX);
    EXPECT_EQ(value.specification(), SpecificationForBase<unsigned long long>::get());
    EXPECT_EQ(Access::get<unsigned long long>(value), ULLONG_MAX);
    Access::set<signed char>(value, 3);
    EXPECT_STREQ(value.specification()->toString(), "Int8");
    EXPECT_EQ(Access::get<long long>(value), 3);
}

TEST(IntegerAccess, TypeTestsOfReadsAndWrites) {
    Variable flag(SpecificationForBase<bool>::get());
    EXPECT_EQ(raised([&] { Access::get<int>(flag); }), "27: Provided value is a Boolean, but must be a Int32.");
    EXPECT_EQ(raised([&] { Access::set<unsigned char>(flag, 1); }),
              "27: Provided value is a Boolean, but must be a UInt8.");
    Variable number(SpecificationForBase<int>::get());
    EXPECT_EQ(raised([&] { Access::get<bool>(number); }), "27: Provided value is a Int32, but must be a Boolean.");
    Variable real(SpecificationForBase<double>::get());
    EXPECT_EQ(raised([&] { Access::get<long long>(real); }),
              "27: Provided value is a Float64, but must be a Int64.");
    // The test is skipped on request: the bytes are read at the storage width.
    EXPECT_EQ(Access::get<long long>(real, true), 0);
    // Integer reads accept exactly Character; code-unit reads exactly Integer.
    const SpecPtr char16 = characterSpec(CharacterStorage::Bits16);
    Variable letter(char16.get());
    Access::set<char16_t>(letter, u'A');
    EXPECT_EQ(Access::get<int>(letter), 65);
    Access::set<int>(number, 0x263A);
    EXPECT_EQ(Access::get<char16_t>(number), u'\u263A');
}

TEST(IntegerAccess, EmptyVariablesReadAsZeroWithoutError) {
    const Variable empty;
    EXPECT_EQ(Access::get<int>(empty), 0);
    EXPECT_EQ(Access::get<unsigned long long>(empty), 0u);
    EXPECT_EQ(Access::get<char32_t>(empty), U'\0');
    EXPECT_FALSE(Access::get<bool>(empty));
}

TEST(CodeUnits, ReadAtTheStorageWidthAndRefuseWritesThatDoNotFit) {
    const SpecPtr char8 = characterSpec(CharacterStorage::Bits8);
    const SpecPtr char16 = characterSpec(CharacterStorage::Bits16);
    const SpecPtr char32 = characterSpec(CharacterStorage::Bits32);
    Variable narrow(char8.get());
    Variable middle(char16.get());
    Variable wide(char32.get());

    Access::set<char32_t>(wide, U'\U0001F600');
    // A wider storage gives its low bits to a narrower code unit.
    EXPECT_EQ(Access::get<char16_t>(wide), char16_t(0xF600));
    EXPECT_EQ(Access::get<char32_t>(wide), U'\U0001F600');

    Access::set<char>(narrow, char(0xE9));
    // A narrower one is widened with zeros.
    EXPECT_EQ(Access::get<char32_t>(narrow), char32_t(0xE9));
    EXPECT_EQ(Access::get<char>(narrow), char(0xE9));

    Access::set<char16_t>(narrow, u'A');
    EXPECT_EQ(Access::get<char>(narrow), 'A');
    EXPECT_EQ(raised([&] { Access::set<char16_t>(narrow, u'\u0141'); }),
              "1: Value 321 of value is out of the range 0 to 255.");
    EXPECT_EQ(Access::get<char>(narrow), 'A');
    EXPECT_EQ(raised([&] { Access::set<char32_t>(middle, U'\U00010000'); }),
              "1: Value 65536 of value is out of the range 0 to 65535.");
    Access::set<char32_t>(middle, U'\uFFFF');
    EXPECT_EQ(Access::get<char16_t>(middle), u'\uFFFF');
    Access::set<char16_t>(wide, u'\u20AC');
    EXPECT_EQ(Access::get<char32_t>(wide), U'\u20AC');

    Variable flag(SpecificationForBase<bool>::get());
    EXPECT_EQ(raised([&] { Access::get<char32_t>(flag); }), "27: Provided value is a Boolean, but must be a Char32.");
}

TEST(BooleanAccess, OneByteWhateverTheStorage) {
    SpecPtr spec = SpecificationForBase<bool>::get();
    boost::intrusive_ptr<RawStorageAdaptor> owner(new RawStorageAdaptor(spec.get()));
    Variable bound;
    Access::setVariable(bound, owner->bytes, spec.get(), owner.get());
    Access::set<bool>(bound, true);
    EXPECT_EQ(owner->bytes[0], 1);
    EXPECT_EQ(owner->bytes[1], 0);
    owner->bytes[0] = 2;  // any non-zero byte is true
    EXPECT_TRUE(Access::get<bool>(bound));
    Access::set<bool>(bound, false);
    EXPECT_EQ(owner->bytes[0], 0);

    Variable free;
    Access::set<bool>(free, true);
    EXPECT_EQ(free.specification(), SpecificationForBase<bool>::get());
    EXPECT_TRUE(Access::get<bool>(free));
}

}  // namespace

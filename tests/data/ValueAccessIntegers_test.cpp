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
    // Members are initialised in the order of their declaration, so spec_ is ready when owner_ is
    // built from it. Keep spec_ declared above owner_. The Variable starts out empty and is bound
    // in the body, once both exist.
    RawInteger(IntegerEncoding::type encoding, IntegerStorage::type storage)
        : spec_(integerSpec(encoding, storage)), owner_(new RawStorageAdaptor(spec_.get())) {
        Access::setVariable(variable, owner_->bytes, spec_.get(), owner_.get());
    }
    // Copies all eight bytes whatever the storage width, so a narrower read sees the first bytes
    // of the number. On a little-endian host these are its low part: 300 is planted as 2C 01 00
    // and so on, and 16-bit storage reads 300 again. A value of -1 sets all eight bytes to FF.
    void plant(long long value) { std::memcpy(owner_->bytes, &value, sizeof value); }
    // Sets the whole buffer, not only the bytes of the storage width, so that a write running past
    // its width can be seen.
    void fill(unsigned char pattern) { std::memset(owner_->bytes, pattern, sizeof owner_->bytes); }
    // Takes the stored bytes as a signed number of the storage width, whatever the encoding. This
    // is why the write table expects -1 for an unsigned maximum stored at its own width.
    long long stored() const { return storedSigned(owner_->bytes, spec_->storage()); }
    const unsigned char* bytes() const { return owner_->bytes; }

    Variable variable;

private:
    SpecPtr spec_;
    boost::intrusive_ptr<RawStorageAdaptor> owner_;
};

// A char is an 8-bit code unit: shown as the unsigned number it stands for.
template <class T>
std::string asText(T value) {
    // This branch has to come first: where plain char is signed, the next one would take it and
    // show 0xE9 as -23 instead of 233.
    if constexpr (std::is_same_v<T, char>)
        return std::to_string(static_cast<unsigned char>(value));
    else if constexpr (std::is_signed_v<T>)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(static_cast<unsigned long long>(value));
}

using Reader = std::function<std::string(const Variable&)>;
using Writer = std::function<void(Variable&)>;

// Wraps a typed read in a function that returns text, so one table can hold reads of different
// types. The result is either the number or the error message, which lets a single expected string
// serve both outcomes. The comparison with "no error" relies on the exact text that raised() gives
// when nothing is thrown.
template <class T>
Reader reader() {
    return [](const Variable& v) {
        std::string text;
        const std::string error = raised([&] { text = asText(Access::get<T>(v)); });
        return error == "no error" ? text : error;
    };
}

// Wraps a typed write in the same way. The value is captured by copy, since the function runs long
// after this call has returned. Errors are not caught here: the test that runs the write passes it
// to raised().
template <class T>
Writer writer(T value) {
    return [value](Variable& v) { Access::set<T>(v, value); };
}

// The numeric value of each constant is its width in bytes, and the tests below use it as such: as
// a byte count in messages and as the index of the first byte after the value.
const IntegerStorage::type B8 = IntegerStorage::Bits8;
const IntegerStorage::type B16 = IntegerStorage::Bits16;
const IntegerStorage::type B32 = IntegerStorage::Bits32;
const IntegerStorage::type B64 = IntegerStorage::Bits64;

// The type asked for decides how the stored bytes are taken: a signed type reads them as signed,
// an unsigned type or char as unsigned, and only then is the range checked. One FF byte is
// therefore -1 as long long but 255 as unsigned long long, and never 2^64 - 1. Two FF bytes fail
// as unsigned char, because they read as 65535.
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
        // char reads the 8-bit code unit 0..255, as unsigned char does.
        {"char", reader<char>(), B32, 233, "233"},
        {"char", reader<char>(), B32, 256, "1: Value 256 of value is out of the range 0 to 255."},
        {"char", reader<char>(), B8, -23, "233"},
        {"char", reader<char>(), B16, -1, "1: Value 65535 of value is out of the range 0 to 255."},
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
            // The bytes are planted directly and not written through Access, so a fault in the
            // write path cannot hide one in the read path.
            raw.plant(c.stored);
            EXPECT_EQ(c.read(raw.variable), c.expected)
                << c.type << " from " << int(c.storage) << " bytes holding " << c.stored << ", encoding " << encoding;
        }
    }
}

// The source type decides which range applies: a signed source is checked against the signed range
// of the storage width, an unsigned source or char against the unsigned one. For 8 bits, int 200
// is refused by -128 to 127, while unsigned char 255 is accepted and leaves the byte FF. The
// encoding plays no part, so the outer loop expects the same table for both.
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
        // char writes the code unit 0..255, zero-extended.
        {"char 0xE9", writer<char>(char(0xE9)), B16, "233"},
        {"char 0xFF", writer<char>(char(0xFF)), B64, "255"},
        {"char 0xE9", writer<char>(char(0xE9)), B8, "-23"},
        {"unsigned char 255", writer<unsigned char>(255), B64, "255"},
        {"unsigned char 255", writer<unsigned char>(255), B8, "-1"},
    };
    for (IntegerEncoding::type encoding : {IntegerEncoding::Signed, IntegerEncoding::Unsigned}) {
        for (const Case& c : cases) {
            RawInteger raw(encoding, c.storage);
            // The pattern makes untouched bytes recognisable. With 64-bit storage the byte checked
            // after the value is number 8, so the buffer has to be longer than eight bytes.
            raw.fill(0x5A);
            const std::string error = raised([&] { c.write(raw.variable); });
            if (error == "no error") {
                // The stored value is shown as signed, so unsigned int 4294967295 in 32 bits is
                // expected as -1, whereas in 64 bits the same number is positive and appears as it
                // is.
                EXPECT_EQ(std::to_string(raw.stored()), c.expected) << c.type << " into " << int(c.storage);
                // Nothing beyond the storage width is touched.
                EXPECT_EQ(raw.bytes()[c.storage], 0x5A) << c.type;
            } else {
                EXPECT_EQ(error, c.expected) << c.type << " into " << int(c.storage);
                // Eight bytes cover the widest storage, so a refused write may not have changed
                // even a part of the value before it raised the error.
                for (int i = 0; i < 8; ++i) EXPECT_EQ(raw.bytes()[i], 0x5A) << c.type << " byte " << i;
            }
        }
    }
}

// Writes and reads back through a Variable that already has a specification. It must stay
// data-bound and keep that same specification, which shows that the write converted into the given
// width and did not replace it with the native width of T.
template <class T>
void expectRoundTrip(IntegerEncoding::type encoding, IntegerStorage::type storage, T value) {
    const SpecPtr spec = integerSpec(encoding, storage);
    Variable slot(spec.get());
    Access::set<T>(slot, value);
    EXPECT_EQ(Access::get<T>(slot), value) << "storage " << int(storage);
    EXPECT_TRUE(slot.isDataBound());
    EXPECT_EQ(slot.specification(), spec.get());
}

// Runs the round trip once for each type in the pack. The value 100 fits each of the types and
// each storage width, signed or unsigned, since the tightest limit is 127, so no range error can
// arise. Zero is tried as well, but an unwritten value may also read as zero, so it is 100 that
// shows a write took place.
template <class... Ts>
void roundTripAll(IntegerEncoding::type encoding, IntegerStorage::type storage) {
    (expectRoundTrip<Ts>(encoding, storage, static_cast<Ts>(100)), ...);
    (expectRoundTrip<Ts>(encoding, storage, static_cast<Ts>(0)), ...);
}

// Nine types, four widths, two encodings and two values make 144 round trips, each with a slot of
// its own.
TEST(IntegerAccess, EveryNativeIntegerRoundTripsThroughEveryWidthAndEncoding) {
    for (IntegerEncoding::type encoding : {IntegerEncoding::Signed, IntegerEncoding::Unsigned})
        for (IntegerStorage::type storage : {B8, B16, B32, B64})
            roundTripAll<char, signed char, unsigned char, short, unsigned short, int, unsigned int, long long,
                         unsigned long long>(encoding, storage);
    // Extremes at their own width.
    expectRoundTrip<signed char>(IntegerEncoding::Signed, B8, -128);
    expectRoundTrip<unsigned short>(IntegerEncoding::Unsigned, B16, 65535);
    expectRoundTrip<int>(IntegerEncoding::Signed, B32, INT_MIN);
    // This value does not fit a signed 64-bit number. A conversion or range check that went
    // through long long would see -1 and could refuse it.
    expectRoundTrip<unsigned long long>(IntegerEncoding::Unsigned, B64, ULLONG_MAX);
}

TEST(IntegerAccess, WritingAFreeVariableMakesItAValueOfTheNativeType) {
    // A Variable without a specification has no storage width to convert into, so a write gives it
    // the standard specification of the written type. It does not become data-bound by this, and
    // that is what leaves it open to the changes of type below.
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
    // A signed char is a number here and not a character: its standard specification is Int8, and
    // the read below widens it to long long.
    EXPECT_STREQ(value.specification()->toString(), "Int8");
    EXPECT_EQ(Access::get<long long>(value), 3);
}

TEST(IntegerAccess, TypeTestsOfReadsAndWrites) {
    Variable flag(SpecificationForBase<bool>::get());
    EXPECT_EQ(raised([&] { Access::get<int>(flag); }), "27: Provided value is a Boolean, but must be a Int32.");
    // The value 1 would fit the byte of a Boolean, but the logical type is tested before the value
    // matters.
    EXPECT_EQ(raised([&] { Access::set<unsigned char>(flag, 1); }),
              "27: Provided value is a Boolean, but must be a UInt8.");
    Variable number(SpecificationForBase<int>::get());
    EXPECT_EQ(raised([&] { Access::get<bool>(number); }), "27: Provided value is a Int32, but must be a Boolean.");
    // Nothing is written to this Variable before it is read, so the read that skips the type test
    // finds zero bytes in the Float64 storage and returns 0.
    Variable real(SpecificationForBase<double>::get());
    EXPECT_EQ(raised([&] { Access::get<long long>(real); }),
              "27: Provided value is a Float64, but must be a Int64.");
    // The test is skipped on request: the bytes are read at the storage width.
    EXPECT_EQ(Access::get<long long>(real, true), 0);
    // Integer reads accept exactly Character; code-unit reads exactly Integer.
    const SpecPtr char16 = characterSpec(CharacterStorage::Bits16);
    Variable letter(char16.get());
    Access::set<char16_t>(letter, u'A');
    // Character storage gives its code unit as a number, so the letter A reads as 65.
    EXPECT_EQ(Access::get<int>(letter), 65);
    // The Int32 Variable from above is used again: the refused Boolean read has left it usable.
    // The number 0x263A lies within 16 bits, so it can be read as a char16_t although the storage
    // is 32 bits wide.
    Access::set<int>(number, 0x263A);
    EXPECT_EQ(Access::get<char16_t>(number), u'\u263A');
}

TEST(IntegerAccess, EmptyVariablesReadAsZeroWithoutError) {
    // An empty Variable has no specification to test against, so this one object answers as a
    // number, a code unit and a Boolean, where a Variable of a fixed type would raise error 27 for
    // some of them.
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
    // The three slots are used throughout the test and keep their values from one step to the
    // next, so the order of the writes and reads below matters.
    Variable narrow(char8.get());
    Variable middle(char16.get());
    Variable wide(char32.get());

    // U+1F600 is 128512. Its low 16 bits alone would be 0xF600, or 62976, which is why the
    // char16_t read below has to fail.
    Access::set<char32_t>(wide, U'\U0001F600');
    // A narrower code unit than the stored one is out of range, not the
    // stored unit's low bits (which would be another character).
    EXPECT_EQ(raised([&] { Access::get<char16_t>(wide); }), "1: Value 128512 of value is out of the range 0 to 65535.");
    // The refused read has changed nothing: the full unit is still there.
    EXPECT_EQ(Access::get<char32_t>(wide), U'\U0001F600');
    // U+263A fits 16 bits, so the same narrower read now succeeds. The check looks at the value
    // held and not at the width of the storage.
    Access::set<char32_t>(wide, U'\u263A');
    EXPECT_EQ(Access::get<char16_t>(wide), u'\u263A');

    Access::set<char>(narrow, char(0xE9));
    // A narrower one is widened with zeros.
    EXPECT_EQ(Access::get<char32_t>(narrow), char32_t(0xE9));
    EXPECT_EQ(Access::get<char>(narrow), char(0xE9));

    // A 16-bit unit may be written into 8-bit storage when its value fits. The width of the source
    // type alone is no ground for refusal.
    Access::set<char16_t>(narrow, u'A');
    EXPECT_EQ(Access::get<char>(narrow), 'A');
    // U+0141 is 321, above the 255 that eight bits can hold.
    EXPECT_EQ(raised([&] { Access::set<char16_t>(narrow, u'\u0141'); }),
              "1: Value 321 of value is out of the range 0 to 255.");
    EXPECT_EQ(Access::get<char>(narrow), 'A');
    // U+10000 is the first value that needs more than 16 bits, and U+FFFF, written next, is the
    // last that does not, so the two writes pin the limit from both sides.
    EXPECT_EQ(raised([&] { Access::set<char32_t>(middle, U'\U00010000'); }),
              "1: Value 65536 of value is out of the range 0 to 65535.");
    Access::set<char32_t>(middle, U'\uFFFF');
    EXPECT_EQ(Access::get<char16_t>(middle), u'\uFFFF');
    Access::set<char16_t>(wide, u'\u20AC');
    EXPECT_EQ(Access::get<char32_t>(wide), U'\u20AC');

    Variable flag(SpecificationForBase<bool>::get());
    // The message names the type asked for and not everything that would be accepted: an Integer
    // can also be read as a code unit, as the type tests above show.
    EXPECT_EQ(raised([&] { Access::get<char32_t>(flag); }), "27: Provided value is a Boolean, but must be a Char32.");
}

// For character storage the range is the unsigned one of its width, whatever the sign of the
// source type. This differs from integer storage: int 255 is accepted into 8 bits here, where
// integer storage allows an int only up to 127, and int -1 is refused here, where integer storage
// takes it.
TEST(CodeUnits, CharacterStorageTakesOnlyTheUnsignedUnitsOfItsWidth) {
    const SpecPtr char8 = characterSpec(CharacterStorage::Bits8);
    const SpecPtr char16 = characterSpec(CharacterStorage::Bits16);
    const SpecPtr char32 = characterSpec(CharacterStorage::Bits32);
    struct Case {
        const char* what;
        SpecPtr spec;
        Writer write;
        const char* expected;  // the stored unit, or the error
    };
    const Case cases[] = {
        // An 8-bit character is the Latin-1 unit, never sign-extended.
        {"char 0xE9 into 16 bits", char16, writer<char>(char(0xE9)), "233"},
        {"char 0xFF into 32 bits", char32, writer<char>(char(0xFF)), "255"},
        {"char 0xE9 into 8 bits", char8, writer<char>(char(0xE9)), "233"},
        {"char32_t U+00E9 into 8 bits", char8, writer<char32_t>(U'\u00E9'), "233"},
        {"int 255 into 8 bits", char8, writer<int>(255), "255"},
        {"int 256 into 8 bits", char8, writer<int>(256), "1: Value 256 of value is out of the range 0 to 255."},
        {"int -1 into 8 bits", char8, writer<int>(-1), "1: Value -1 of value is out of the range 0 to 255."},
        {"signed char -23 into 16 bits", char16, writer<signed char>(-23),
         "1: Value -23 of value is out of the range 0 to 65535."},
        {"unsigned int 65535 into 16 bits", char16, writer<unsigned int>(65535), "65535"},
        {"unsigned int 65536 into 16 bits", char16, writer<unsigned int>(65536),
         "1: Value 65536 of value is out of the range 0 to 65535."},
        {"long long -1 into 32 bits", char32, writer<long long>(-1),
         "1: Value -1 of value is out of the range 0 to 4294967295."},
        {"unsigned long long 2^32 into 32 bits", char32, writer<unsigned long long>(4294967296ULL),
         "1: Value 4294967296 of value is out of the range 0 to 4294967295."},
    };
    for (const Case& c : cases) {
        Variable slot(c.spec.get());
        const std::string error = raised([&] { c.write(slot); });
        // A char32_t read is wide enough for all three storage widths, so it cannot fail on range.
        // It is made after refused writes too.
        const std::string stored = std::to_string(static_cast<unsigned long>(Access::get<char32_t>(slot)));
        if (error == "no error") {
            EXPECT_EQ(stored, c.expected) << c.what;
        } else {
            EXPECT_EQ(error, c.expected) << c.what;
            // The slot is new for each case and starts at zero, so a zero after the error shows
            // that nothing was stored. None of the accepted writes in the table expects zero, so
            // the two outcomes cannot be mixed up.
            EXPECT_EQ(stored, "0") << c.what;
        }
    }
}

// Character storage is read as unsigned even when the type asked for is signed. The unit 0xFFE9
// gives 65513 as an int and is out of range for a short, while 16-bit integer storage with the
// same bytes would read as -23 for both.
TEST(CodeUnits, NumbersReadFromCharacterStorageAreItsUnsignedUnit) {
    const SpecPtr char8 = characterSpec(CharacterStorage::Bits8);
    const SpecPtr char16 = characterSpec(CharacterStorage::Bits16);
    const SpecPtr char32 = characterSpec(CharacterStorage::Bits32);
    struct Case {
        SpecPtr spec;
        char32_t unit;
        Reader read;
        const char* expected;
    };
    const Case cases[] = {
        {char8, 0xE9, reader<int>(), "233"},
        {char8, 0xE9, reader<char>(), "233"},
        {char8, 0xE9, reader<unsigned char>(), "233"},
        {char8, 0xE9, reader<signed char>(), "1: Value 233 of value is out of the range -128 to 127."},
        {char16, 0xFFE9, reader<int>(), "65513"},
        {char16, 0xFFE9, reader<short>(), "1: Value 65513 of value is out of the range -32768 to 32767."},
        {char16, 0x00E9, reader<char>(), "233"},
        {char16, 0x0141, reader<char>(), "1: Value 321 of value is out of the range 0 to 255."},
        {char32, 0xFFFFFFFF, reader<int>(), "1: Value 4294967295 of value is out of the range -2147483648 to 2147483647."},
        {char32, 0xFFFFFFFF, reader<long long>(), "4294967295"},
    };
    for (const Case& c : cases) {
        Variable slot(c.spec.get());
        // Each unit in the table fits its storage width, so this write succeeds and an error in
        // the result can only come from the read.
        Access::set<char32_t>(slot, c.unit);
        EXPECT_EQ(c.read(slot), c.expected) << c.spec->toString() << " holding " << static_cast<unsigned long>(c.unit);
    }
}

// The targets are built from a specification, so assigning to them converts the source value into
// their width. The sources carry the standard specification of their own type, which the target
// must not take over. The range is that of the target: U+00FF from 32 bits fits into 8, U+0100
// does not.
TEST(CodeUnits, DataBoundAssignmentMovesEightBitCharactersAsLatin1) {
    const SpecPtr char8 = characterSpec(CharacterStorage::Bits8);
    const SpecPtr char16 = characterSpec(CharacterStorage::Bits16);
    struct Case {
        const char* what;
        SpecPtr target;
        Variable source;
        const char* expected;  // the target's unit afterwards, or the error
    };
    const Case cases[] = {
        {"U+00E9 from 16 bits into 8", char8, freeValue<char16_t>(u'\u00E9'), "233"},
        {"U+00FF from 32 bits into 8", char8, freeValue<char32_t>(U'\u00FF'), "255"},
        {"U+0100 from 32 bits into 8", char8, freeValue<char32_t>(U'\u0100'),
         "1: Value 256 of value is out of the range 0 to 255."},
        {"0xE9 from 8 bits into 16", char16, freeValue<char>(char(0xE9)), "233"},
        {"U+10000 from 32 bits into 16", char16, freeValue<char32_t>(U'\U00010000'),
         "1: Value 65536 of value is out of the range 0 to 65535."},
    };
    for (const Case& c : cases) {
        Variable target(c.target.get());
        const std::string error = raised([&] { target = c.source; });
        const std::string unit = std::to_string(static_cast<unsigned long>(Access::get<char32_t>(target)));
        // The expected string is either the unit or the error, so one comparison covers both. The
        // unit is read before the outcome is known, and is left out of the comparison when the
        // assignment was refused.
        EXPECT_EQ(error == "no error" ? unit : error, c.expected) << c.what;
        // Checked after refused assignments as well: a failure must not leave the target with
        // another specification.
        EXPECT_EQ(target.specification(), c.target.get()) << c.what;
    }
}

TEST(BooleanAccess, OneByteWhateverTheStorage) {
    const SpecPtr byte = SpecificationForBase<bool>::get();
    // Storage of kind Bit is run through the same checks as the standard specification, because
    // both are expected to use one whole byte.
    const SpecPtr bit = DataSpecificationBuilder<1>()
                            .setEncoding(BooleanEncoding::Binary)
                            .setStorage(BooleanStorage::Bit)
                            .build(DataSpecificationLevel::Access);
    for (const SpecPtr& spec : {byte, bit}) {
        const char* storage = BooleanStorage::toString(static_cast<BooleanStorage::type>(spec->storage()));
        boost::intrusive_ptr<RawStorageAdaptor> owner(new RawStorageAdaptor(spec.get()));
        // A marker in the second byte shows whether a write of the Boolean spills over into its
        // neighbour.
        owner->bytes[1] = 0xA5;
        Variable bound;
        Access::setVariable(bound, owner->bytes, spec.get(), owner.get());
        Access::set<bool>(bound, true);
        // A write stores exactly 1, although a read accepts other non-zero bytes as true, as the
        // planted 2 shows.
        EXPECT_EQ(owner->bytes[0], 1) << storage;
        EXPECT_EQ(owner->bytes[1], 0xA5) << storage;
        owner->bytes[0] = 2;  // any non-zero byte is true
        EXPECT_TRUE(Access::get<bool>(bound)) << storage;
        owner->bytes[0] = 0;
        owner->bytes[1] = 1;  // the byte after it is not part of the value
        EXPECT_FALSE(Access::get<bool>(bound)) << storage;
        // The first byte is already 0 from the lines above. Writing true first makes sure that it
        // is the write of false that clears it.
        Access::set<bool>(bound, true);
        Access::set<bool>(bound, false);
        EXPECT_EQ(owner->bytes[0], 0) << storage;
    }

    Variable free;
    Access::set<bool>(free, true);
    EXPECT_EQ(free.specification(), SpecificationForBase<bool>::get());
    EXPECT_TRUE(Access::get<bool>(free));
}

TEST(BooleanAccess, OnlyTheBooleanTypeItselfIsAccepted) {
    // Compare level has no layout to speak of, but a Boolean is one byte.
    const SpecPtr compareLevel = DataSpecificationBuilder<1>().build(DataSpecificationLevel::Compare);
    // Without an encoding or storage, other types refuse a write at this level. Boolean is the
    // exception, since its one byte does not depend on either.
    Variable flag(compareLevel.get());
    Access::set<bool>(flag, true);
    EXPECT_TRUE(Access::get<bool>(flag));

    // Categories that include Boolean have no flag byte.
    for (DataSpecification* category : {SpecificationForLogicalType<4047>::get(), SpecificationForLogicalType<4063>::get(),
                                        SpecificationForLogicalType<15728607>::get()}) {
        // The three category numbers are odd, so each contains bit 1, the number of Boolean
        // itself. The type test nevertheless asks for exactly that number, so sharing the bit is
        // not enough.
        Variable value(category);
        // The name comes from the category, so the one expected text serves all three, and the
        // write and the read must both produce it.
        const std::string expected =
            std::string("27: Provided value is a ") + category->toString() + ", but must be a Boolean.";
        EXPECT_EQ(raised([&] { Access::set<bool>(value, true); }), expected);
        EXPECT_EQ(raised([&] { Access::get<bool>(value); }), expected);
    }
}

}  // namespace

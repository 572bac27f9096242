/*
 * Hands out one shared specification for each supported native type and logical type. Each get()
 * gives keep a tag type and a small factory; keep runs the factory on the first call and returns
 * the same pointer from then on. The factories drive a DataSpecificationBuilder whose template
 * argument is the logical type, and differ in the level and in whether they set an encoding and a
 * storage. The only state is the pair of statics inside keep, which exists once per combination of
 * tag and factory type.
 */
#include "vela/data/StandardSpecifications.h"

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecificationBuilder.h"

namespace vela {
namespace data {

namespace {

constexpr DataSpecificationLevel::type Access = DataSpecificationLevel::Access;
constexpr DataSpecificationLevel::type Compare = DataSpecificationLevel::Compare;

// The one specification kept for `Tag`, made by `make` on the first call.
//
// Function-local statics, not namespace-scope ones: the order in which the
// units of a shared library run their static constructors is undefined, and
// other units (the transient store, the schema provider, their registries)
// ask for standard specifications from their own start-up code. A local
// static is built on its first use, whatever the order, and C++ makes that
// first build thread-safe. The specifications are immortal (built with the
// flag true): when the owning pointer is destroyed at unload nothing is
// freed, so the plain pointer stays good for code that still runs during
// shut-down.
template <typename Tag, typename Make>
DataSpecification* keep(Make make) {
    // The factory object is created on each call but run only for the first successful one, so
    // values captured by later calls have no effect. If it throws, the static stays unset and the
    // next call tries again.
    static const boost::intrusive_ptr<DataSpecification> owner = make();
    // A separate plain pointer is kept because it has no destructor: it can still be read after
    // owner has been destroyed, which owner.get() could not promise.
    static DataSpecification* const instance = owner.get();
    return instance;
}

// An empty type used only as a key. SpecificationForBase<String> and
// SpecificationForLogicalType<16> both pass plainAt<16>, and without different tags they would
// share one static.
template <unsigned int N>
struct LogicalTypeTag {};

// N comes first so that callers name only the logical type and the other two types are deduced.
template <unsigned int N, typename Encoding, typename Storage>
boost::intrusive_ptr<DataSpecification> withEncodingAndStorage(Encoding encoding, Storage storage) {
    DataSpecificationBuilder<N> builder;
    builder.setEncoding(encoding).setStorage(storage);
    return builder.build(Access, true);
}

// Storage is left as the builder sets it by default.
template <unsigned int N, typename Encoding>
boost::intrusive_ptr<DataSpecification> withEncoding(Encoding encoding) {
    DataSpecificationBuilder<N> builder;
    builder.setEncoding(encoding);
    return builder.build(Access, true);
}

// The level is a parameter here, unlike in the two helpers above, because callers need both Access
// and Compare.
template <unsigned int N>
boost::intrusive_ptr<DataSpecification> plain(DataSpecificationLevel::type level) {
    return DataSpecificationBuilder<N>().build(level, true);
}

// The capture is by value because the lambda runs after this function has returned. Each call
// yields the same closure type whatever the storage, so only the tag keeps char and char32_t from
// sharing one specification inside keep.
auto character(CharacterStorage::type storage) {
    return [storage] { return withEncodingAndStorage<2>(CharacterEncoding::Binary, storage); };
}

// The eight integer types share this one closure type too, so each needs its own tag.
auto integer(IntegerEncoding::type encoding, IntegerStorage::type storage) {
    return [encoding, storage] { return withEncodingAndStorage<4>(encoding, storage); };
}

auto real(RealEncoding::type encoding, RealStorage::type storage) {
    return [encoding, storage] { return withEncodingAndStorage<8>(encoding, storage); };
}

// The storage is fixed, so string types differ in encoding alone.
auto string(StringEncoding::type encoding) {
    return [encoding] { return withEncodingAndStorage<16>(encoding, StringStorage::Variable); };
}

// N must be a template argument because the builder takes it as one, while the level is an
// ordinary captured value. The closure type therefore changes with N but not with the level.
template <unsigned int N>
auto plainAt(DataSpecificationLevel::type level) {
    return [level] { return plain<N>(level); };
}

}  // namespace

// clang-format off
DataSpecification* SpecificationForBase<bool>::get() {
    return keep<bool>([] { return withEncodingAndStorage<1>(BooleanEncoding::Binary, BooleanStorage::Byte); });
}
// char is a type of its own in C++: it is described as a character, while signed char and unsigned
// char are described as 8-bit integers.
DataSpecification* SpecificationForBase<char>::get() { return keep<char>(character(CharacterStorage::Bits8)); }
// wchar_t is 32 bits here; its specification stays Char16 (see the header).
DataSpecification* SpecificationForBase<wchar_t>::get() { return keep<wchar_t>(character(CharacterStorage::Bits16)); }
// Same contents as for wchar_t, but kept under a separate tag.
DataSpecification* SpecificationForBase<char16_t>::get() { return keep<char16_t>(character(CharacterStorage::Bits16)); }
DataSpecification* SpecificationForBase<char32_t>::get() { return keep<char32_t>(character(CharacterStorage::Bits32)); }

DataSpecification* SpecificationForBase<signed char>::get() {
    return keep<signed char>(integer(IntegerEncoding::Signed, IntegerStorage::Bits8));
}
DataSpecification* SpecificationForBase<short>::get() {
    return keep<short>(integer(IntegerEncoding::Signed, IntegerStorage::Bits16));
}
DataSpecification* SpecificationForBase<int>::get() {
    return keep<int>(integer(IntegerEncoding::Signed, IntegerStorage::Bits32));
}
// There is no counterpart for long, so asking for it does not compile, even where long is 64 bits
// wide.
DataSpecification* SpecificationForBase<long long>::get() {
    return keep<long long>(integer(IntegerEncoding::Signed, IntegerStorage::Bits64));
}
DataSpecification* SpecificationForBase<unsigned char>::get() {
    return keep<unsigned char>(integer(IntegerEncoding::Unsigned, IntegerStorage::Bits8));
}
DataSpecification* SpecificationForBase<unsigned short>::get() {
    return keep<unsigned short>(integer(IntegerEncoding::Unsigned, IntegerStorage::Bits16));
}
DataSpecification* SpecificationForBase<unsigned int>::get() {
    return keep<unsigned int>(integer(IntegerEncoding::Unsigned, IntegerStorage::Bits32));
}
DataSpecification* SpecificationForBase<unsigned long long>::get() {
    return keep<unsigned long long>(integer(IntegerEncoding::Unsigned, IntegerStorage::Bits64));
}

// float and double share the encoding and differ only in storage.
DataSpecification* SpecificationForBase<float>::get() {
    return keep<float>(real(RealEncoding::Float, RealStorage::Bits32));
}
DataSpecification* SpecificationForBase<double>::get() {
    return keep<double>(real(RealEncoding::Float, RealStorage::Bits64));
}
// Shares logical type 8 with float and double; the encoding and the 128-bit storage set it apart.
DataSpecification* SpecificationForBase<DotNetDecimal>::get() {
    return keep<DotNetDecimal>(real(RealEncoding::DotNetDecimal, RealStorage::Bits128));
}

// The general string: no encoding or storage is set and the level is Compare, whereas the concrete
// string types below fix an encoding at Access level.
DataSpecification* SpecificationForBase<String>::get() { return keep<String>(plainAt<16>(Compare)); }
DataSpecification* SpecificationForBase<ByteString>::get() { return keep<ByteString>(string(StringEncoding::Byte)); }
DataSpecification* SpecificationForBase<Utf8String>::get() { return keep<Utf8String>(string(StringEncoding::Utf8)); }
DataSpecification* SpecificationForBase<Utf16String>::get() { return keep<Utf16String>(string(StringEncoding::Utf16)); }
DataSpecification* SpecificationForBase<Utf32String>::get() { return keep<Utf32String>(string(StringEncoding::Utf32)); }
// The const matters: const char* is a byte string of logical type 16, while char* is a single
// character of logical type 2. The wide pointers make no such difference, as both describe a
// character.
DataSpecification* SpecificationForBase<const char*>::get() { return keep<const char*>(string(StringEncoding::Byte)); }
DataSpecification* SpecificationForBase<char*>::get() { return keep<char*>(character(CharacterStorage::Bits8)); }
DataSpecification* SpecificationForBase<wchar_t*>::get() { return keep<wchar_t*>(character(CharacterStorage::Bits16)); }
DataSpecification* SpecificationForBase<const wchar_t*>::get() {
    return keep<const wchar_t*>(character(CharacterStorage::Bits16));
}

// This and the four types that follow set an encoding but no storage; Guid sets both.
DataSpecification* SpecificationForBase<Date>::get() {
    return keep<Date>([] { return withEncoding<64>(DateEncoding::Vela); });
}
DataSpecification* SpecificationForBase<Time>::get() {
    return keep<Time>([] { return withEncoding<128>(TimeEncoding::Vela); });
}
DataSpecification* SpecificationForBase<DateTime>::get() {
    return keep<DateTime>([] { return withEncoding<256>(DateTimeEncoding::Vela); });
}
DataSpecification* SpecificationForBase<DateTimeOffset>::get() {
    return keep<DateTimeOffset>([] { return withEncoding<512>(DateTimeOffsetEncoding::Vela); });
}
DataSpecification* SpecificationForBase<Interval>::get() {
    return keep<Interval>([] { return withEncoding<1024>(IntervalEncoding::Vela); });
}
DataSpecification* SpecificationForBase<Guid>::get() {
    return keep<Guid>([] { return withEncodingAndStorage<2048>(GuidEncoding::Binary, GuidStorage::Bits128); });
}

// A union of logical types: 15724560 is 16 for String plus the values of the single types listed
// below, from Reference (4096) to Class (8388608).
DataSpecification* SpecificationForBase<Accessor>::get() { return keep<Accessor>(plainAt<15724560>(Compare)); }
DataSpecification* SpecificationForBase<Reference>::get() { return keep<Reference>(plainAt<4096>(Compare)); }
DataSpecification* SpecificationForBase<Object>::get() { return keep<Object>(plainAt<8192>(Compare)); }
// 114688 is 16384 + 32768 + 65536, so it covers List, Set and Map but not Sequence.
DataSpecification* SpecificationForBase<Collection>::get() { return keep<Collection>(plainAt<114688>(Compare)); }
DataSpecification* SpecificationForBase<List>::get() { return keep<List>(plainAt<16384>(Compare)); }
DataSpecification* SpecificationForBase<Set>::get() { return keep<Set>(plainAt<32768>(Compare)); }
DataSpecification* SpecificationForBase<Map>::get() { return keep<Map>(plainAt<65536>(Compare)); }
DataSpecification* SpecificationForBase<Sequence>::get() { return keep<Sequence>(plainAt<131072>(Compare)); }
// From here on the level is Access. SpecificationForLogicalType<262144> has the same logical type
// as Edge but is built at Compare level, so the two are not interchangeable.
DataSpecification* SpecificationForBase<Edge>::get() { return keep<Edge>(plainAt<262144>(Access)); }
DataSpecification* SpecificationForBase<Walk>::get() { return keep<Walk>(plainAt<524288>(Access)); }
DataSpecification* SpecificationForBase<Class>::get() { return keep<Class>(plainAt<8388608>(Access)); }
DataSpecification* SpecificationForBase<Attribute>::get() { return keep<Attribute>(plainAt<4194304>(Access)); }
DataSpecification* SpecificationForBase<Property>::get() { return keep<Property>(plainAt<2097152>(Access)); }
// clang-format on

template <unsigned int N>
DataSpecification* SpecificationForLogicalType<N>::get() {
    // The level is Compare for each N, including those whose native type above uses Access.
    return keep<LogicalTypeTag<N>>(plainAt<N>(Compare));
}

// The header declares these instances extern, so the code of get() is emitted only here. The two
// lists must match: a number declared there but absent here would fail to link once used.
template struct SpecificationForLogicalType<1>;
template struct SpecificationForLogicalType<2>;
template struct SpecificationForLogicalType<4>;
template struct SpecificationForLogicalType<8>;
// A union: 4 + 8, integers and reals.
template struct SpecificationForLogicalType<12>;
template struct SpecificationForLogicalType<16>;
template struct SpecificationForLogicalType<64>;
template struct SpecificationForLogicalType<128>;
template struct SpecificationForLogicalType<256>;
template struct SpecificationForLogicalType<512>;
template struct SpecificationForLogicalType<1024>;
template struct SpecificationForLogicalType<2048>;
// 4047 is the sum of the single values from 1 to 2048 without 16 and 32; 4063 adds the 16 of
// strings.
template struct SpecificationForLogicalType<4047>;
template struct SpecificationForLogicalType<4063>;
template struct SpecificationForLogicalType<4096>;
template struct SpecificationForLogicalType<8192>;
template struct SpecificationForLogicalType<12288>;
template struct SpecificationForLogicalType<16384>;
template struct SpecificationForLogicalType<32768>;
template struct SpecificationForLogicalType<65536>;
template struct SpecificationForLogicalType<114688>;
template struct SpecificationForLogicalType<131072>;
// Collection plus Sequence: 114688 + 131072.
template struct SpecificationForLogicalType<245760>;
template struct SpecificationForLogicalType<262144>;
template struct SpecificationForLogicalType<524288>;
template struct SpecificationForLogicalType<2097152>;
template struct SpecificationForLogicalType<4194304>;
template struct SpecificationForLogicalType<8388608>;
// Property, Attribute and Class together: 2097152 + 4194304 + 8388608.
template struct SpecificationForLogicalType<14680064>;
template struct SpecificationForLogicalType<15724560>;
// The union of 4063 and 15724560, which overlap only in the bit 16: 4063 + 15724560 - 16.
template struct SpecificationForLogicalType<15728607>;

}  // namespace data
}  // namespace vela

// Handle reads of Variables: the logical-type test of each handle kind and
// the adaptor interface its handle wraps.
#include "vela/data/ValueAccess.h"

#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/Variable.h"
#include "vela/data/detail/AdaptorCast.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_adaptor/Walk.h"

namespace vela {
namespace data {
namespace details {

namespace {

// Each handle kind: the logical-type test and the bit that names it.
template <class Handle>
struct HandleTest;

template <LogicalType::type Bit>
struct OwnBitTest {
    static bool accepts(const DataSpecification& spec) { return (spec.logicalType() & Bit) != 0; }
};

template <StringEncoding::type Encoding>
struct StringEncodingTest {
    static bool accepts(const DataSpecification& spec) {
        return (spec.logicalType() & LogicalType::String) != 0 && spec.encoding() == Encoding;
    }
};

// A byte string handle reads any string whose logical type is exactly
// String, whatever its encoding, besides the Byte-encoded ones.
template <>
struct HandleTest<ByteString> {
    static bool accepts(const DataSpecification& spec) {
        return spec.logicalType() == LogicalType::String || StringEncodingTest<StringEncoding::Byte>::accepts(spec);
    }
};
template <> struct HandleTest<Utf8String> : StringEncodingTest<StringEncoding::Utf8> {};
template <> struct HandleTest<Utf16String> : StringEncodingTest<StringEncoding::Utf16> {};
template <> struct HandleTest<Utf32String> : StringEncodingTest<StringEncoding::Utf32> {};
template <> struct HandleTest<Reference> : OwnBitTest<LogicalType::Reference> {};
template <> struct HandleTest<Object> : OwnBitTest<LogicalType::Object> {};
template <> struct HandleTest<List> : OwnBitTest<LogicalType::List> {};
template <> struct HandleTest<Set> : OwnBitTest<LogicalType::Set> {};
template <> struct HandleTest<Map> : OwnBitTest<LogicalType::Map> {};
template <> struct HandleTest<Sequence> : OwnBitTest<LogicalType::Sequence> {};
template <> struct HandleTest<Edge> : OwnBitTest<LogicalType::Edge> {};
template <> struct HandleTest<Walk> : OwnBitTest<LogicalType::Walk> {};
template <> struct HandleTest<Property> : OwnBitTest<LogicalType::Property> {};
template <> struct HandleTest<Attribute> : OwnBitTest<LogicalType::Attribute> {};
template <> struct HandleTest<Class> : OwnBitTest<LogicalType::Class> {};

template <class Handle>
typename HandleTraits<Handle>::AdaptorType* checkedAdaptor(const Variable& variable, bool noCheck) {
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return nullptr;
    if (!noCheck && !HandleTest<Handle>::accepts(*spec))
        ValueAccess::Internals::reportIncompatible(variable, SpecificationForBase<Handle>::get());
    data_adaptor::Adaptor* adaptor = ValueAccess::Internals::adaptor(variable);
    if (adaptor == nullptr) return nullptr;
    // The data specification tells what the adaptor should be; the cast makes sure
    // that a store which handed out something else is caught here rather
    // than called through the wrong interface.
    auto* typed = adaptorCast<typename HandleTraits<Handle>::AdaptorType>(adaptor);
    if (typed == nullptr) ValueAccess::Internals::reportIncompatible(variable, SpecificationForBase<Handle>::get());
    return typed;
}

}  // namespace

#define VELA_DATA_HANDLE_ACCESS(Name)                                                                    \
    template <>                                                                                          \
    data_adaptor::Name* ValueAccess::handleAdaptor<data::Name>(const Variable& variable, bool noCheck) { \
        return checkedAdaptor<data::Name>(variable, noCheck);                                            \
    }
VELA_DATA_FOR_EACH_HANDLE_TYPE(VELA_DATA_HANDLE_ACCESS)
#undef VELA_DATA_HANDLE_ACCESS

}  // namespace details
}  // namespace data
}  // namespace vela

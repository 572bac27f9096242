// Fresh transient adaptors for the value code: a string of a given encoding,
// or an empty value of a given specification (what clone() copies into).
#include "vela/data/DataError.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_store/transient/TransientDataStore.h"

namespace vela {
namespace data {
namespace details {

namespace {

data_adaptor::Adaptor* newStringAdaptor(DataSpecification* spec, const char* kindName) {
    data_adaptor::Adaptor* adaptor = data_store::transient::TransientDataStore::instance().createAdaptor(spec);
    if (adaptor == nullptr) report(DataError::NullAdaptor, kindName);
    // The caller owns the new adaptor's first reference.
    adaptor->addRef();
    return adaptor;
}

}  // namespace

data_adaptor::Adaptor* chooseStringComponent(StringEncoding::type encoding) {
    switch (encoding) {
        case StringEncoding::Byte: return newStringAdaptor(SpecificationForBase<ByteString>::get(), "ByteString");
        case StringEncoding::Utf8: return newStringAdaptor(SpecificationForBase<Utf8String>::get(), "Utf8String");
        case StringEncoding::Utf16: return newStringAdaptor(SpecificationForBase<Utf16String>::get(), "Utf16String");
        case StringEncoding::Utf32: return newStringAdaptor(SpecificationForBase<Utf32String>::get(), "Utf32String");
        default: return nullptr;
    }
}

data_adaptor::Adaptor* dataStoreAdaptorComponent(DataSpecification* spec) {
    return data_store::transient::TransientDataStore::instance().createAdaptor(spec);
}

}  // namespace details
}  // namespace data
}  // namespace vela

/*
 * Chooses a concrete string class for a String specification in two steps: createPersistentString
 * switches on the encoding and ofStorage on the storage, because both are template arguments and
 * must be fixed at compile time. The class built joins a transient string, which is given the
 * persistent store as its own, with StringOfObject's pointer to the owner. The new string comes
 * back as a bare pointer that nothing here counts.
 */
#include "PersistentString.h"

#include "PersistentDataStore.h"
#include "vela/data/DataError.h"
#include "vela/data/LogicalType.h"
#include "vela/data_store/transient/TransientString.h"

namespace vela {
namespace persistent_data_store {

namespace {

template <class T, int N, int A, int B>
class PersistentString : public data_store::transient::TransientString<T, N, A, B>, public StringOfObject {
public:
    PersistentString(data::DataSpecification* spec, const PersistentDataStore* store, PersistentObject* owner,
                     const data::Attribute& attribute)
        : data_store::transient::TransientString<T, N, A, B>(spec, store), StringOfObject(owner), attribute_(attribute) {}

    data_adaptor::Attribute* attribute() const override { return attribute_.adaptor(); }

private:
    // Held by value, so the attribute can still be named after detachFromOwner has cleared the
    // owner.
    data::Attribute attribute_;
};

// The storage picks the second template argument: Fixed gives 1, Variable 2 and Optimized 4. A and
// B pass through as the encoding's case set them.
template <class T, int A, int B>
data_adaptor::String* ofStorage(data::DataSpecification* spec, const PersistentDataStore* store,
                                PersistentObject* owner, const data::Attribute& attribute) {
    switch (spec->storage()) {
        case data::StringStorage::Fixed: return new PersistentString<T, 1, A, B>(spec, store, owner, attribute);
        case data::StringStorage::Variable: return new PersistentString<T, 2, A, B>(spec, store, owner, attribute);
        case data::StringStorage::Optimized: return new PersistentString<T, 4, A, B>(spec, store, owner, attribute);
        default: return nullptr;
    }
}

}  // namespace

data_adaptor::String* createPersistentString(data::DataSpecification* spec, const PersistentDataStore* store,
                                             PersistentObject* owner, const data::Attribute& attribute) {
    // Must come first: spec is followed on the next line, and report does not return.
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    switch (spec->encoding()) {
        case data::StringEncoding::Byte: return ofStorage<data_adaptor::ByteString, 1, 0>(spec, store, owner, attribute);
        case data::StringEncoding::Utf8: return ofStorage<data_adaptor::Utf8String, 1, 0>(spec, store, owner, attribute);
        case data::StringEncoding::Utf16: return ofStorage<data_adaptor::Utf16String, 0, 1>(spec, store, owner, attribute);
        case data::StringEncoding::Utf32: return ofStorage<data_adaptor::Utf32String, 0, 0>(spec, store, owner, attribute);
        default: return nullptr;
    }
}

}  // namespace persistent_data_store
}  // namespace vela

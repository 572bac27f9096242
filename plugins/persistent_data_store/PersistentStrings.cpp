/*
 * Builds the string that is an attribute's value and ties its changes to the object that owns it.
 * createStringValue picks the character kind from the encoding, ofStorage the storage, and the
 * result is a transient string class wrapped in PersistentString. When the contents change,
 * closeObject passes the change to the owner through valueChanged. That link is a plain pointer,
 * so the owner has to call detachFromOwner before it goes.
 */
#include "PersistentStrings.h"
#include "KnownCast.h"

#include <boost/intrusive_ptr.hpp>

#include "OwnedValue.h"
#include "PersistentDataStore.h"
#include "PersistentObject.h"
#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data_store/transient/TransientString.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace persistent_data_store {

namespace {

using data_store::transient::TransientString;

// A string of the transient kind `Base` that is the value of an attribute.
template <class Base>
class PersistentString final : public Base, public OwnedValue {
public:
    PersistentString(data::DataSpecification* spec, const PersistentDataStore* store, data_adaptor::Object* owner,
                     data_adaptor::Attribute* attribute)
        : Base(spec, store), ownSpec_(spec), owner_(owner), attribute_(attribute) {}

    // The attribute may be null at construction; the handle then tests false and null is returned
    // without asking it for its adaptor.
    data_adaptor::Attribute* attribute() const override { return attribute_ ? attribute_.adaptor() : nullptr; }
    data_adaptor::Object* owner() const override { return owner_; }
    void detachFromOwner() override { owner_ = nullptr; }

protected:
    // A change of the contents: the owner writes it to the store file.
    void closeObject(const data_adaptor::Attribute*, unsigned int) override {
        // After detachFromOwner there is no owner to tell, so a handle that outlives the object
        // can go on changing the text and nothing is written.
        if (auto* object = knownCast<PersistentObject>(owner_)) object->valueChanged();
    }

private:
    // Counted, because the pointer passed in gives the string no hold on the specification by
    // itself.
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    // Not counted: the string does not keep its object alive. closeObject follows this pointer, so
    // it must be null once the object is gone.
    data_adaptor::Object* owner_;
    data::Attribute attribute_;
};

// Kind, A and B come from the encoding; only the number differs here, 1 for Fixed, 2 for Variable
// and 4 for Optimized.
template <class Kind, int A, int B>
data_adaptor::String* ofStorage(data::DataSpecification* spec, const PersistentDataStore* store,
                                data_adaptor::Object* owner, data_adaptor::Attribute* attribute) {
    switch (spec->storage()) {
        case data::StringStorage::Fixed:
            return new PersistentString<TransientString<Kind, 1, A, B>>(spec, store, owner, attribute);
        case data::StringStorage::Variable:
            return new PersistentString<TransientString<Kind, 2, A, B>>(spec, store, owner, attribute);
        case data::StringStorage::Optimized:
            return new PersistentString<TransientString<Kind, 4, A, B>>(spec, store, owner, attribute);
        default: return nullptr;
    }
}

}  // namespace

data_adaptor::String* createStringValue(data::DataSpecification* spec, const PersistentDataStore* store,
                                        data_adaptor::Object* owner, data_adaptor::Attribute* attribute) {
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    // Collected in one variable instead of returned from each case, so that the reserve step below
    // reaches the strings of every encoding. It stays null when no case matches.
    data_adaptor::String* string = nullptr;
    switch (spec->encoding()) {
        case data::StringEncoding::Byte:
            string = ofStorage<data_adaptor::ByteString, 1, 0>(spec, store, owner, attribute);
            break;
        case data::StringEncoding::Utf8:
            string = ofStorage<data_adaptor::Utf8String, 1, 0>(spec, store, owner, attribute);
            break;
        case data::StringEncoding::Utf16:
            string = ofStorage<data_adaptor::Utf16String, 0, 1>(spec, store, owner, attribute);
            break;
        case data::StringEncoding::Utf32:
            string = ofStorage<data_adaptor::Utf32String, 0, 0>(spec, store, owner, attribute);
            break;
        default: break;
    }
    // An attribute's string starts empty, not null.
    if (string != nullptr) string->reserve(0);
    return string;
}

}  // namespace persistent_data_store
}  // namespace vela

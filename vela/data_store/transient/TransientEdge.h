// An edge held in memory by the transient store.
//
// A transient edge links objects of any store: it holds its `from`, edge
// data and `to` objects and its attribute, and keeps them alive. Its label
// is a transient UTF-8 string of its own, which starts empty and takes the
// attribute's name whenever an attribute is set.
// The references it hands out for its ends are made by each object's own
// store on first demand and kept, so asking twice gives the same reference;
// when an end is replaced by another object, the reference made for the old
// one is dropped, and the next demand makes one for the new object.
#pragma once

#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data_store {
namespace transient {

class VELA_API TransientEdge : public data_adaptor::Edge {
public:
    // An edge without parts and with an empty label.
    explicit TransientEdge(const data_store::DataStoreAdaptor* store);

    // An edge over the four parts (any may be empty); the label is the
    // attribute's name, or empty without attribute.
    TransientEdge(const data_store::DataStoreAdaptor* store, data::Object from, data::Attribute attribute,
                  data::Object edgeData, data::Object to);
    ~TransientEdge() override;

    TransientEdge(const TransientEdge&) = delete;
    TransientEdge& operator=(const TransientEdge&) = delete;

    data_adaptor::Attribute* attribute() const override;

    // Replace one part (null empties it). A replaced end forgets the
    // reference made for the object it held.
    void setFrom(data_adaptor::Object* object) override;
    void setAttribute(data_adaptor::Attribute* attribute) override;
    void setEdgeData(data_adaptor::Object* object) override;
    void setTo(data_adaptor::Object* object) override;

    data_adaptor::Object* from() override;
    data_adaptor::Object* edgeData() override;
    data_adaptor::Object* to() override;
    data_adaptor::Utf8String* label() override;

    // A reference to the end, made by the object's own store the first time
    // and the same one afterwards; null when the end is empty. A store that
    // makes none reports DataError::NullAdaptor with "Reference".
    data_adaptor::Reference* fromReference() override;
    data_adaptor::Reference* edgeDataReference() override;
    data_adaptor::Reference* toReference() override;

private:
    // Shared by the three ends.
    struct End {
        data::Object object;
        data::Reference reference;

        void set(data_adaptor::Object* replacement);
        data_adaptor::Object* get() const;
        data_adaptor::Reference* referenceToObject();
    };

    void labelWith(const data::Attribute& attribute);

    End from_;
    data::Attribute attribute_;
    data::Utf8String label_;
    End edgeData_;
    End to_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela

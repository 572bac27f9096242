/*
 * Keeps three ends and an attribute handle, with the virtual accessors forwarding to a shared End
 * helper. Each End pairs an object handle with a reference made on demand, and End::set keeps the
 * two in step, so a later replacement has to go through it. Attributes pass through labelWith,
 * which copies their name into the label.
 */
#include "vela/data_store/transient/TransientEdge.h"

#include "vela/data/DataError.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/FactoryAdaptors.h"

namespace vela {
namespace data_store {
namespace transient {

void TransientEdge::End::set(data_adaptor::Object* replacement) {
    // A reference made for the object held so far designates that object,
    // not the new one.
    if (replacement != object.Accessor::adaptor()) reference = data::Reference();
    // Assigned last, because the test above compares with the object held until now. Setting the
    // same object again therefore keeps its reference.
    object = data::Object(replacement);
}

data_adaptor::Object* TransientEdge::End::get() const {
    return static_cast<data_adaptor::Object*>(object.Accessor::adaptor());
}

data_adaptor::Reference* TransientEdge::End::referenceToObject() {
    if (reference) return reference.adaptor();
    if (!object) return nullptr;
    data_adaptor::Reference* made = data_store::details::createReference(object, true);
    if (made == nullptr) data::report(data::DataError::NullAdaptor, "Reference");
    // data::report does not return, so a null reference is never kept here.
    reference = data::Reference(made);
    return made;
}

TransientEdge::TransientEdge(const data_store::DataStoreAdaptor* store)
    : Edge(store), label_(data_store::details::createUtf8String()) {}

TransientEdge::TransientEdge(const data_store::DataStoreAdaptor* store, data::Object from, data::Attribute attribute,
                             data::Object edgeData, data::Object to)
    : TransientEdge(store) {
    // The ends are filled directly, without End::set: in a new edge they hold no reference that
    // could go stale.
    from_.object = from;
    attribute_ = attribute;
    edgeData_.object = edgeData;
    to_.object = to;
    labelWith(attribute_);
}

TransientEdge::~TransientEdge() = default;

// The guard keeps an empty handle from being asked for a name; the label then stays as it was.
void TransientEdge::labelWith(const data::Attribute& attribute) {
    if (attribute) label_.set(attribute.name());
}

data_adaptor::Attribute* TransientEdge::attribute() const {
    return static_cast<data_adaptor::Attribute*>(attribute_.Accessor::adaptor());
}

void TransientEdge::setFrom(data_adaptor::Object* object) { from_.set(object); }

void TransientEdge::setAttribute(data_adaptor::Attribute* attribute) {
    // The handle is stored first, since labelWith reads the name through it.
    attribute_ = data::Attribute(attribute);
    labelWith(attribute_);
}

void TransientEdge::setEdgeData(data_adaptor::Object* object) { edgeData_.set(object); }

void TransientEdge::setTo(data_adaptor::Object* object) { to_.set(object); }

data_adaptor::Object* TransientEdge::from() { return from_.get(); }

data_adaptor::Object* TransientEdge::edgeData() { return edgeData_.get(); }

data_adaptor::Object* TransientEdge::to() { return to_.get(); }

data_adaptor::Utf8String* TransientEdge::label() { return label_.adaptor(); }

data_adaptor::Reference* TransientEdge::fromReference() { return from_.referenceToObject(); }

data_adaptor::Reference* TransientEdge::edgeDataReference() { return edgeData_.referenceToObject(); }

data_adaptor::Reference* TransientEdge::toReference() { return to_.referenceToObject(); }

}  // namespace transient
}  // namespace data_store
}  // namespace vela

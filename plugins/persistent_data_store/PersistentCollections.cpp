/*
 * Puts a front around a transient list, set or map, so that the object owning the value learns of
 * its use and listeners hear of its changes. Reads that give out contents first call exposed(),
 * which marks the attribute at the owner; plain questions such as contains() go straight to the
 * inner collection. Writes pass through changing(), which marks the attribute too and encloses the
 * inner change in a pair of events. Values to be added are validated before that, so a value
 * refused there raises no events.
 */
#include "PersistentCollections.h"
#include "KnownCast.h"

#include <type_traits>

#include "PersistentDataStore.h"
#include "PersistentObject.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data_store/FactoryAdaptors.h"

namespace vela {
namespace persistent_data_store {

namespace {

// The adaptor held for the caller until a reference is taken, as every
// adaptor a store makes is handed out.
template <class T>
T* handedOut(boost::intrusive_ptr<T> made) {
    // detach() comes first so that the smart pointer does not release the adaptor a second time;
    // removeRef(true) then gives back the reference it held. The pointer returned is uncounted,
    // and the caller has to take a reference to keep it.
    T* adaptor = made.detach();
    adaptor->removeRef(true);
    return adaptor;
}

}  // namespace

// Makes the transient collection for the specification and wraps it in the front of the same kind.
// A logical type other than List, Set or Map gives null.
data_adaptor::Collection* createCollectionValue(data::DataSpecification* spec, const PersistentDataStore* store,
                                                data_adaptor::Object* owner, data_adaptor::Attribute* attribute) {
    // The transient collection is held by its front from the start, so that
    // a failure on the way leaks nothing.
    switch (spec->logicalType()) {
        case data::LogicalType::List: {
            boost::intrusive_ptr<data_adaptor::List> inner(data_store::details::createList(spec));
            return handedOut(boost::intrusive_ptr<PersistentList>(
                new PersistentList(spec, store, owner, attribute, inner.get())));
        }
        case data::LogicalType::Set: {
            boost::intrusive_ptr<data_adaptor::Set> inner(data_store::details::createSet(spec));
            return handedOut(
                boost::intrusive_ptr<PersistentSet>(new PersistentSet(spec, store, owner, attribute, inner.get())));
        }
        case data::LogicalType::Map: {
            boost::intrusive_ptr<data_adaptor::Map> inner(data_store::details::createMap(spec));
            return handedOut(
                boost::intrusive_ptr<PersistentMap>(new PersistentMap(spec, store, owner, attribute, inner.get())));
        }
        default: return nullptr;
    }
}

// ---- What the three kinds share ---------------------------------------------

template <class Interface>
PersistentCollection<Interface>::PersistentCollection(data::DataSpecification* spec, const PersistentDataStore* store,
                                                      data_adaptor::Object* owner,
                                                      data_adaptor::Attribute* attribute, Interface* inner)
    : Interface(spec, store), ownSpec_(spec), inner_(inner), owner_(owner), attribute_(attribute) {}

// Runs one change between its two events and passes on its result. A void result cannot be stored
// in a variable until the second event is sent, so the two forms are separated at compile time.
// While the data store adaptor is transient the change runs without events; a null adaptor counts
// as not transient.
template <class Interface>
template <class Change>
auto PersistentCollection<Interface>::changing(Change&& change) -> decltype(change()) {
    // Comes before the transient check and the change itself, so the owner's mark is set even if
    // no event follows or the change fails.
    exposed();
    // Values read in from the store file are no changes.
    if (this->dataStoreAdaptor() != nullptr && this->dataStoreAdaptor()->isTransient()) return change();
    // Stands outside the try block: if this call throws, the change is not run and no second event
    // is sent.
    data::ObjectEventBroadcaster::onAttributeValueChanging(this);
    try {
        if constexpr (std::is_void_v<decltype(change())>) {
            change();
            data::ObjectEventBroadcaster::onAttributeValueChanged(this);
        } else {
            auto result = change();
            data::ObjectEventBroadcaster::onAttributeValueChanged(this);
            return result;
        }
    } catch (...) {
        // Refused: the contents are as they were, which listeners hear too.
        data::ObjectEventBroadcaster::onAttributeValueChanged(this);
        throw;
    }
}

// Const because reading functions call it as well. knownCast gives null for a null owner or one of
// another class, so a value that belongs to no object is simply not marked.
template <class Interface>
void PersistentCollection<Interface>::exposed() const {
    if (auto* object = knownCast<PersistentObject>(owner_)) object->markUnsure(attribute());
}

// The sequence comes from the inner collection, so what is done through it does not pass
// changing(). Marking the attribute beforehand is the owner's only notice.
template <class Interface>
data_adaptor::Sequence* PersistentCollection<Interface>::elements() {
    exposed();
    return inner_->elements();
}

// Both arguments are ignored: whatever was closed, the owner is told that its value changed.
// Without an owner nothing happens.
template <class Interface>
void PersistentCollection<Interface>::closeObject(const data_adaptor::Attribute*, unsigned int) {
    if (auto* object = knownCast<PersistentObject>(owner_)) object->valueChanged();
}

// Gives the inner collection something of its own kind to copy from. When front A is set equal to
// front B, A's transient list reads B's transient list; an adaptor that is no such front is passed
// on as it is.
template <class Interface>
const data_adaptor::Adaptor& PersistentCollection<Interface>::unwrapped(const data_adaptor::Adaptor& other) {
    const auto* front = dynamic_cast<const PersistentCollection<Interface>*>(&other);
    return front != nullptr ? static_cast<const data_adaptor::Adaptor&>(*front->inner_) : other;
}

template <class Interface>
void PersistentCollection<Interface>::setEqualTo(const data_adaptor::Adaptor& other) {
    // Setting a collection equal to itself ends here, without a mark or events.
    if (&other == this) return;
    const data_adaptor::Adaptor& source = unwrapped(other);
    changing([&] { inner_->setEqualTo(source); });
}

template <class Interface>
bool PersistentCollection<Interface>::createCollection() {
    return changing([&] { return inner_->createCollection(); });
}

template <class Interface>
bool PersistentCollection<Interface>::deleteCollection() {
    return changing([&] { return inner_->deleteCollection(); });
}

template <class Interface>
void PersistentCollection<Interface>::clear() {
    // Clearing an empty collection is no change: the owner is not marked and listeners hear
    // nothing.
    if (inner_->empty()) return;
    changing([&] { inner_->clear(); });
}

// The template's member functions are defined in this source file, so other sources can only link
// to the kinds instantiated here. A further kind needs its own line.
template class PersistentCollection<data_adaptor::List>;
template class PersistentCollection<data_adaptor::Set>;
template class PersistentCollection<data_adaptor::Map>;

// ---- Lists -------------------------------------------------------------------

PersistentList::PersistentList(data::DataSpecification* spec, const PersistentDataStore* store,
                               data_adaptor::Object* owner, data_adaptor::Attribute* attribute,
                               data_adaptor::List* inner)
    : PersistentCollection(spec, store, owner, attribute, inner) {}

// Giving out an element marks the attribute, unlike the capacity and size questions below, which
// answer with a number only.
void PersistentList::elementAt(unsigned long long index, data::Variable& out) const {
    exposed();
    inner_->elementAt(index, out);
}

unsigned long long PersistentList::capacity() const { return inner_->capacity(); }

unsigned long long PersistentList::fixedCapacity() const { return inner_->fixedCapacity(); }

unsigned long long PersistentList::fixedSize() const { return inner_->fixedSize(); }

// Room for elements is no change of the value.
void PersistentList::reserve(unsigned long long count) { inner_->reserve(count); }

// The value is checked before the events, but the index is left to the inner list. An index it
// refuses is therefore reported between the two events.
void PersistentList::insert(unsigned long long index, const data::Variable& value) {
    validateValue(value);
    changing([&] { inner_->insert(index, value); });
}

// There is no search beforehand, unlike in the set, so the events are raised whether or not the
// list holds the value.
void PersistentList::remove(const data::Variable& value) {
    changing([&] { inner_->remove(value); });
}

// A plain integer selects this overload: remove(3) takes out the element at index 3. To remove the
// value 3, pass a Variable that holds it.
void PersistentList::remove(unsigned long long index) {
    changing([&] { inner_->remove(index); });
}

void PersistentList::append(const data::Variable& value) {
    validateValue(value);
    changing([&] { inner_->append(value); });
}

// ---- Sets --------------------------------------------------------------------

PersistentSet::PersistentSet(data::DataSpecification* spec, const PersistentDataStore* store,
                             data_adaptor::Object* owner, data_adaptor::Attribute* attribute, data_adaptor::Set* inner)
    : PersistentCollection(spec, store, owner, attribute, inner) {}

// With {1, 2} in the set, add(2) answers false without events, while add(3) runs as a change and
// raises both.
bool PersistentSet::add(const data::Variable& value) {
    validateValue(value);
    if (inner_->contains(value)) return false;
    return changing([&] { return inner_->add(value); });
}

// The value is not validated; one that the set does not hold gives false, with no mark and no
// events.
bool PersistentSet::remove(const data::Variable& value) {
    if (!inner_->contains(value)) return false;
    return changing([&] { return inner_->remove(value); });
}

bool PersistentSet::contains(const data::Variable& value) const { return inner_->contains(value); }

// ---- Maps --------------------------------------------------------------------

PersistentMap::PersistentMap(data::DataSpecification* spec, const PersistentDataStore* store,
                             data_adaptor::Object* owner, data_adaptor::Attribute* attribute, data_adaptor::Map* inner)
    : PersistentCollection(spec, store, owner, attribute, inner) {}

// An entry that exists is not overwritten: with a = 1 in the map, adding a = 2 answers false and
// leaves 1. Key and value are validated even then, so an unsuitable value is reported rather than
// answered with false.
bool PersistentMap::add(const data::Variable& key, const data::Variable& value) {
    validateKey(key);
    validateValue(value);
    if (inner_->containsKey(key)) return false;
    return changing([&] { return inner_->add(key, value); });
}

bool PersistentMap::remove(const data::Variable& key) {
    if (!inner_->containsKey(key)) return false;
    return changing([&] { return inner_->remove(key); });
}

bool PersistentMap::containsKey(const data::Variable& key) const { return inner_->containsKey(key); }

void PersistentMap::getValue(const data::Variable& key, data::Variable& out) const {
    exposed();
    inner_->getValue(key, out);
}

// Has three cases. A null value with a known key only binds and raises no events; a null value
// with an unknown key runs as a change, without validation of the value; any other value is
// validated and runs as a change, whether or not the key is known.
void PersistentMap::valueFor(const data::Variable& key, data::Variable& value) {
    // Marks before the key is checked, since every path that follows can tie the caller's variable
    // to an entry.
    exposed();
    validateKey(key);
    // Binding to a value that is there already changes nothing.
    if (value.isNull() && inner_->containsKey(key)) {
        inner_->valueFor(key, value);
        return;
    }
    if (!value.isNull()) validateValue(value);
    changing([&] { inner_->valueFor(key, value); });
}

// Marks for the same reason as elements(): the sequence belongs to the inner map.
data_adaptor::Sequence* PersistentMap::keys() {
    exposed();
    return inner_->keys();
}

}  // namespace persistent_data_store
}  // namespace vela

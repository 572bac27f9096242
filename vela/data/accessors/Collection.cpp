/*
 * Forwards the operations common to all collections to the data_adaptor::Collection that the
 * handle holds. Each one goes through adaptor(), which checks for an empty handle and narrows the
 * pointer kept by the base. The class adds no state of its own, so copies of a handle act on the
 * same collection.
 */
#include "vela/data/accessors/Collection.h"

#include "vela/data_adaptor/Collection.h"
#include "vela/data_adaptor/Sequence.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Collection";
}

Collection::Collection() = default;
Collection::Collection(data_adaptor::Collection* adaptor) : Accessor(adaptor) {}
Collection::Collection(const Collection& other) = default;
Collection::Collection(Collection&& other) : Accessor(other) {}
Collection& Collection::operator=(const Collection& other) = default;
Collection& Collection::operator=(Collection&& other) { return *this = static_cast<const Collection&>(other); }
Collection::~Collection() = default;

data_adaptor::Collection* Collection::adaptor() const {
    // The cast is not checked at run time; it holds because the constructor accepts nothing but a
    // data_adaptor::Collection.
    return static_cast<data_adaptor::Collection*>(requireAdaptor(kHandleName));
}

bool Collection::createCollection() { return adaptor()->createCollection(); }

bool Collection::deleteCollection() { return adaptor()->deleteCollection(); }

bool Collection::exists() const { return adaptor()->exists(); }

bool Collection::empty() const { return adaptor()->empty(); }

unsigned long long Collection::size() const { return adaptor()->size(); }

void Collection::clear() { adaptor()->clear(); }

Sequence Collection::elements() { return Sequence(adaptor()->elements()); }

}  // namespace data
}  // namespace vela

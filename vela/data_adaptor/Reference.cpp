#include "vela/data_adaptor/Reference.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Object.h"

namespace vela {
namespace data_adaptor {

Reference::Reference(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore), originatingDataStore_(nullptr) {}

Reference::~Reference() = default;

const char* Reference::typeName() const { return "vela::data_adaptor::Reference"; }

int Reference::compare(const Adaptor& other) const {
    const data::DataSpecification* theirs = other.specification(true);
    const data::LogicalType::type type = theirs ? theirs->logicalType() : data::toLogicalType(0);
    data::Variable otherIdentifier;
    const Object* object = type == data::LogicalType::Object ? dynamic_cast<const Object*>(&other) : nullptr;
    const Reference* reference =
        type == data::LogicalType::Reference ? dynamic_cast<const Reference*>(&other) : nullptr;
    if (object != nullptr) {
        object->identifier(otherIdentifier);
    } else if (reference != nullptr) {
        const unsigned int mine = dataStoreId();
        const unsigned int others = reference->dataStoreId();
        if (mine != others) return mine < others ? -1 : 1;
        reference->identifier(otherIdentifier);
    } else {
        const std::string text =
            std::string("Cannot compare a ") + data::LogicalType::toString(type) + " to a reference";
        data::report(data::DataError::InvalidArgument, text.c_str(), "other");
    }
    data::Variable ownIdentifier;
    identifier(ownIdentifier);
    return ownIdentifier.compare(otherIdentifier);
}

}  // namespace data_adaptor
}  // namespace vela

#include "vela/edge_provider/EdgeProvider.h"

namespace vela {
namespace edge_provider {

EdgeProvider::EdgeProvider(data::Class sourceClass, data::Attribute sourceAttribute)
    : sourceClass_(sourceClass), sourceAttribute_(sourceAttribute) {}

EdgeProvider::EdgeProvider(const EdgeProvider& other) = default;

// The handles share their adaptors and see to self-assignment.
EdgeProvider& EdgeProvider::operator=(const EdgeProvider& other) = default;

EdgeProvider::~EdgeProvider() = default;

data::Class EdgeProvider::sourceClass() const { return sourceClass_; }

data::Attribute EdgeProvider::sourceAttribute() const { return sourceAttribute_; }

}  // namespace edge_provider
}  // namespace vela

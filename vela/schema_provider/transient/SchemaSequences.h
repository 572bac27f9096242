// The sequences over the classes and the properties of an in-memory schema.
//
// A provider's classes() and properties() hand them out. Each walks one of
// the provider's maps in name order and yields each entry as a data-bound
// Variable of its element specification (a Sequence of Class, or of
// Property) bound to the class or property adaptor. The class sequence skips
// classes that are not Activated.
//
// They read the provider's maps without its lock: the caller must not change
// the provider's classes or properties while a sequence over them is in use.
// Neither sequence keeps the provider alive; providers live for the process.
#pragma once

#include <map>
#include <string>

#include "vela/data_adaptor/Sequence.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/Property.h"

namespace vela {
namespace schema_provider {
namespace transient {

class VELA_API ClassSequence : public data_adaptor::Sequence {
public:
    using Map = std::map<std::string, data::Class>;

    // Walks `classes`, which must outlive the sequence.
    explicit ClassSequence(const Map* classes);
    ~ClassSequence() override;

    // The current class, or a null Variable before the first and after the
    // last. An empty class handle reports DataError::NullAdaptor "Class".
    void current(data::Variable& out) const override;
    // Moves to the next Activated class; an empty class handle in the map
    // reports DataError::NullAdaptor "Class".
    bool next() override;
    void reset() override;

private:
    const Map* classes_;
    Map::const_iterator position_;
    bool started_;
    bool ended_;
};

class VELA_API PropertySequence : public data_adaptor::Sequence {
public:
    using Map = std::multimap<std::string, data::Property>;

    // Walks `properties`, which must outlive the sequence.
    explicit PropertySequence(const Map* properties);
    ~PropertySequence() override;

    // The current property, or a null Variable before the first and after
    // the last. An empty property handle reports DataError::NullAdaptor
    // "Property".
    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    const Map* properties_;
    Map::const_iterator position_;
    bool started_;
};

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela

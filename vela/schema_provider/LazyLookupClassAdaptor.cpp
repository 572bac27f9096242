#include "vela/schema_provider/LazyLookupClassAdaptor.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data_adaptor/SchemaOrdering.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace vela {
namespace schema_provider {

LazyLookupClassAdaptor::LazyLookupClassAdaptor(const char* name, bool lookupFlag, SchemaProvider* provider)
    : data_adaptor::Class(provider ? provider->dataStore() : nullptr),
      name_(name ? name : ""),
      classNumber_(0),
      provider_(provider),
      lookupFlag_(lookupFlag) {}

LazyLookupClassAdaptor::LazyLookupClassAdaptor(unsigned classNumber)
    : data_adaptor::Class(nullptr), classNumber_(classNumber), provider_(nullptr), lookupFlag_(false) {}

LazyLookupClassAdaptor::~LazyLookupClassAdaptor() = default;

// Does not return, which is why the non-void methods below can consist of this call alone.
void LazyLookupClassAdaptor::reportNotFound() { data::report(data::DataError::NullClass); }

int LazyLookupClassAdaptor::compare(const data_adaptor::Adaptor& other) const {
    // Adaptors of other kinds order by their logical type, as against any
    // class adaptor, so that the order is the same seen from either side.
    if (int byType = data_adaptor::detail::compareLogicalTypeOf(other, data::LogicalType::Class)) return byType;
    const auto* otherClass = dynamic_cast<const data_adaptor::Class*>(&other);
    // The logical types were equal but the other adaptor is no class adaptor, so there is no
    // number or name to compare with.
    if (otherClass == nullptr) return -1;
    if (classNumber_ != 0) return static_cast<int>(classNumber_ - otherClass->classNumber());
    // Reached only while the number is still 0; a null name on the other side counts as "".
    if (!name_.empty()) {
        const char* otherName = otherClass->name();
        return name_.compare(otherName ? otherName : "");
    }
    reportNotFound();
}

void LazyLookupClassAdaptor::setEqualTo(const data_adaptor::Adaptor&) { reportNotFound(); }

// The pointer refers to this adaptor's own string, so it must not be used after the adaptor is
// gone. A failed lookup leaves the string empty, and the next call searches again.
const char* LazyLookupClassAdaptor::name() const {
    if (name_.empty()) {
        if (classNumber_ == 0) reportNotFound();
        data::Class found = data::lookupClass(classNumber_, false);
        if (found) name_ = found.name();
    }
    return name_.c_str();
}

unsigned LazyLookupClassAdaptor::classNumber() const {
    if (classNumber_ != 0) return classNumber_;
    if (name_.empty()) reportNotFound();
    data::Class found = data::lookupClass(name_.c_str());
    // A class that has no number yet leaves 0 here, so a later call looks it up again.
    if (found) classNumber_ = found.classNumber();
    return classNumber_;
}

// The number takes precedence over the name, so once classNumber() has found one, later calls
// search by it and no longer use the name, flag or provider.
data_adaptor::Class* LazyLookupClassAdaptor::resolve() {
    data::Class found = classNumber_ != 0 ? data::lookupClass(classNumber_, false)
                                          : data::lookupClass(name_.c_str(), lookupFlag_, provider_, false);
    // A class that is found but still Unactivated, or already Deleted, counts as not found.
    if (!found || found.status() != data::ClassStatus::Activated) return nullptr;
    // A provider may make its class adaptors on demand, so `found` can hold
    // the only reference: take one before it goes, and give it up again
    // without disposing of the class, which the caller then takes in.
    data_adaptor::Class* real = found.adaptor();
    real->addRef();
    found = data::Class();
    real->removeRef(true);
    return real;
}

data::ClassStatus::type LazyLookupClassAdaptor::status() const { reportNotFound(); }
const char* LazyLookupClassAdaptor::superclassName() const { reportNotFound(); }
unsigned LazyLookupClassAdaptor::superclassNumber() const { reportNotFound(); }
data_adaptor::Sequence* LazyLookupClassAdaptor::subclasses() { reportNotFound(); }
data_adaptor::Attribute* LazyLookupClassAdaptor::lookupAttribute(unsigned, unsigned) { reportNotFound(); }
data_adaptor::Attribute* LazyLookupClassAdaptor::lookupAttribute(const char*) { reportNotFound(); }
unsigned LazyLookupClassAdaptor::numberOfAttributes() const { reportNotFound(); }
data_adaptor::Attribute* LazyLookupClassAdaptor::attribute(unsigned) { reportNotFound(); }
bool LazyLookupClassAdaptor::isKindOf(const data_adaptor::Class*) const { reportNotFound(); }
unsigned LazyLookupClassAdaptor::shapeNumber() const { reportNotFound(); }
bool LazyLookupClassAdaptor::isReferenceable() const { reportNotFound(); }
void LazyLookupClassAdaptor::verifyProperty(const char*, data::DataSpecification*) { reportNotFound(); }

}  // namespace schema_provider
}  // namespace vela

// Helpers shared by the specification tests: a class adaptor that has a
// name, a number and a superclass and nothing else (real providers are not
// needed to test how facets compare and check classes), and a check of the
// error an operation reports.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "vela/platform/Error.h"

#include "vela/data_adaptor/Class.h"
#include "vela/schema_provider/Class.h"

namespace specification_test {

class TestClass : public vela::data_adaptor::Class {
public:
    TestClass(const char* name, unsigned number, const TestClass* superclass = nullptr)
        : vela::data_adaptor::Class(nullptr), name_(name), number_(number), superclass_(superclass) {}

    const char* name() const override { return name_.c_str(); }
    vela::data::ClassStatus::type status() const override { return vela::data::ClassStatus::Activated; }
    const char* superclassName() const override { return superclass_ ? superclass_->name() : nullptr; }
    unsigned superclassNumber() const override { return superclass_ ? superclass_->classNumber() : 0; }
    vela::data_adaptor::Sequence* subclasses() override { return nullptr; }
    vela::data_adaptor::Attribute* lookupAttribute(unsigned, unsigned) override { return nullptr; }
    vela::data_adaptor::Attribute* lookupAttribute(const char*) override { return nullptr; }
    unsigned numberOfAttributes() const override { return 0; }
    vela::data_adaptor::Attribute* attribute(unsigned) override { return nullptr; }
    bool isKindOf(const vela::data_adaptor::Class* other) const override {
        for (const TestClass* c = this; c; c = c->superclass_)
            if (c == other) return true;
        return false;
    }
    unsigned classNumber() const override { return number_; }
    unsigned shapeNumber() const override { return 0; }
    bool isReferenceable() const override { return true; }
    void verifyProperty(const char*, vela::data::DataSpecification*) override {}
    vela::schema_provider::SchemaProvider* provider() const override { return nullptr; }
    bool isResolved() const override { return true; }
    vela::data_adaptor::Class* resolve() override { return nullptr; }
    void setEqualTo(const vela::data_adaptor::Adaptor&) override {}

private:
    std::string name_;
    unsigned number_;
    const TestClass* superclass_;
};

// A handle on a new TestClass; the handle's reference keeps it alive.
inline vela::data::Class makeClass(const char* name, unsigned number, const vela::data::Class* superclass = nullptr) {
    const TestClass* parent = superclass ? static_cast<const TestClass*>(superclass->adaptor()) : nullptr;
    return vela::data::Class(new TestClass(name, number, parent));
}

// Runs `operation` and checks that it reports error `number` with `text`.
template <typename Operation>
void expectError(Operation&& operation, int number, const std::string& text) {
    try {
        operation();
        ADD_FAILURE() << "no error; expected " << number << " \"" << text << "\"";
    } catch (const vela::error::Exception& e) {
        EXPECT_EQ(e.error()->number(), number) << e.what();
        EXPECT_EQ(std::string(e.what()), text);
    }
}

}  // namespace specification_test

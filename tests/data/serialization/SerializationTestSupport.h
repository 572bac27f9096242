// Writing values as JSON and NQ in the tests, and reading the JSON back with
// an independent parser (nlohmann's json) to compare it with the value that
// was written.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/accessors/CollectionTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/Variable.h"
#include "vela/data/serialization/SerializationController.h"
#include "vela/data_adaptor/Property.h"

namespace serialization_test {

using vela::data::Variable;
using vela::data::serialization::SerializationController;

inline std::string json(const Variable& value, unsigned flagWord = 0, unsigned char level = 0,
                        SerializationController* controller = nullptr) {
    std::ostringstream out;
    value.toJSON(out, (flagWord & 1) != 0, (flagWord & 2) != 0, level, controller);
    return out.str();
}

inline std::string nq(const Variable& value, unsigned flagWord = 0, unsigned char level = 0,
                      SerializationController* controller = nullptr) {
    std::ostringstream out;
    value.toNQ(out, (flagWord & 1) != 0, (flagWord & 2) != 0, level, controller);
    return out.str();
}

// The text read by the independent parser; a text it refuses fails the
// test and reads as a discarded value.
inline nlohmann::json parsed(const std::string& text) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << "not JSON: " << text;
    return value;
}

// A property of the given name, number and specification.
class NamedProperty : public vela::data_adaptor::Property {
public:
    NamedProperty(const char* name, unsigned id, vela::data::DataSpecification* spec)
        : Property(spec), name_(name), id_(id) {}
    const char* name() const override { return name_.c_str(); }
    unsigned id() const override { return id_; }
    void setEqualTo(const Adaptor&) override {}

private:
    std::string name_;
    unsigned id_;
};

}  // namespace serialization_test

// Reading back in the tests: the JSON of a value read into the value's own
// specification, and what reading raises.
#pragma once

#include <string>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/Variable.h"
#include "vela/data/serialization/JsonReader.h"
#include "vela/data_store/Factory.h"

namespace reader_test {

using vela::data::Variable;

// The value written as JSON and read back into its specification.
inline Variable readBack(const Variable& value, unsigned flagWord = 0) {
    return vela::data::serialization::readJsonValue(serialization_test::json(value, flagWord), value.specification());
}

// The number of objects of the class in the persistent store.
inline int persistentCount(const char* className) {
    vela::data::Sequence scan = vela::data::createScanSequence(0, className);
    int count = 0;
    while (scan.next()) ++count;
    return count;
}

}  // namespace reader_test

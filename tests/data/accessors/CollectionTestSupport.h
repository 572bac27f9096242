// Helpers shared by the tests of lists, sets, maps and their sequences:
// specifications built on the spot, values, the elements of a collection or
// sequence as plain numbers, the text of what an operation raises, and a
// visitor that writes down what it is shown.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/platform/Error.h"

namespace collection_test {

using vela::data::DataSpecification;
using vela::data::Variable;
using SpecPtr = boost::intrusive_ptr<DataSpecification>;
using Access = vela::data::details::ValueAccess;

inline SpecPtr standard(DataSpecification* spec) { return SpecPtr(spec); }
inline SpecPtr int32Spec() { return standard(vela::data::SpecificationForBase<int>::get()); }
inline SpecPtr int16Spec() { return standard(vela::data::SpecificationForBase<short>::get()); }
inline SpecPtr doubleSpec() { return standard(vela::data::SpecificationForBase<double>::get()); }
inline SpecPtr floatSpec() { return standard(vela::data::SpecificationForBase<float>::get()); }

inline SpecPtr listOf(const SpecPtr& element) {
    return vela::data::DataSpecificationBuilder<16384>().setElementSpecification(element).build(
        vela::data::DataSpecificationLevel::Access);
}

inline SpecPtr fixedListOf(const SpecPtr& element, unsigned short limit) {
    return vela::data::DataSpecificationBuilder<16384>()
        .setStorage(vela::data::ListStorage::Fixed)
        .setFixedStorageSize(limit)
        .setElementSpecification(element)
        .build(vela::data::DataSpecificationLevel::Access);
}

inline SpecPtr setOf(const SpecPtr& element) {
    return vela::data::DataSpecificationBuilder<32768>().setElementSpecification(element).build(
        vela::data::DataSpecificationLevel::Access);
}

inline SpecPtr mapOf(const SpecPtr& key, const SpecPtr& value) {
    return vela::data::DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(vela::data::DataSpecificationLevel::Access);
}

// A free Variable holding `value` under its type's standard specification.
template <class T>
Variable value(const T& native) {
    Variable v;
    Access::set<T>(v, native);
    return v;
}

inline Variable integer(int native) { return value<int>(native); }
inline Variable real(double native) { return value<double>(native); }
inline Variable notANumber() { return real(std::numeric_limits<double>::quiet_NaN()); }

// A number as the tests write it: "NaN", else the shortest text that reads
// back ("1", "0.1").
inline std::string textOf(double number) {
    if (std::isnan(number)) return "NaN";
    std::ostringstream text;
    text << std::setprecision(17) << number;
    return text.str();
}

// The remaining elements of `sequence`, as numbers in text.
inline std::vector<std::string> numbersOf(vela::data::Sequence sequence) {
    std::vector<std::string> values;
    while (sequence.next()) values.push_back(textOf(Access::get<double>(sequence.current())));
    return values;
}

inline std::vector<std::string> numbersOf(vela::data::List list) {
    std::vector<std::string> values;
    for (unsigned long long index = 0; index < list.size(); ++index)
        values.push_back(textOf(Access::get<double>(list[index])));
    return values;
}

inline vela::data::List listOfReals(const std::vector<double>& values, const SpecPtr& spec = listOf(doubleSpec())) {
    vela::data::List list = vela::data::createList(spec);
    for (double v : values) list.append(real(v));
    return list;
}

// A Variable designating the collection or sequence behind `handle`.
inline Variable holding(const vela::data::Accessor& handle) {
    Variable v;
    Access::setVariable(v, nullptr, nullptr, handle.adaptor());
    return v;
}

inline std::vector<int> integersOf(vela::data::List list) {
    std::vector<int> values;
    for (unsigned long long index = 0; index < list.size(); ++index)
        values.push_back(Access::get<int>(list[index]));
    return values;
}

// The remaining elements of `sequence`, as integers.
inline std::vector<int> integersOf(vela::data::Sequence sequence) {
    std::vector<int> values;
    while (sequence.next()) values.push_back(Access::get<int>(sequence.current()));
    return values;
}

inline vela::data::List listOfIntegers(const std::vector<int>& values, const SpecPtr& spec = listOf(int32Spec())) {
    vela::data::List list = vela::data::createList(spec);
    for (int v : values) list.append(integer(v));
    return list;
}

inline vela::data::Set setOfIntegers(const std::vector<int>& values, const SpecPtr& spec = setOf(int32Spec())) {
    vela::data::Set set = vela::data::createSet(spec);
    for (int v : values) set.add(integer(v));
    return set;
}

// "<number>: <message>" of what `operation` raises, or "no error".
inline std::string raised(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const vela::error::Exception& e) {
        return std::to_string(e.error()->number()) + ": " + e.what();
    }
    return "no error";
}

// What storing 70000 into a 16-bit integer raises.
inline std::string noFitInInt16() {
    return raised([] { vela::error::Error::outOfRange(70000LL, -32768LL, 32767LL, "value"); });
}

// Writes down the calls of a walk, the elements as integers: "start",
// "1", "2", ..., "end"; a map's pairs as "key=value". Answers false from
// visitMiddle once it has seen `stopAfter` elements.
class RecordingVisitor : public vela::data::DataVisitor {
public:
    explicit RecordingVisitor(int stopAfter = -1, bool enter = true) : stopAfter_(stopAfter), enter_(enter) {}

    std::vector<std::string> calls;

    bool visitStart(const vela::data::List&) override { return start(); }
    bool visitStart(const vela::data::Set&) override { return start(); }
    bool visitStart(const vela::data::Map&) override { return start(); }
    bool visitMiddle(const vela::data::List&, const Variable& element) override { return middle(text(element)); }
    bool visitMiddle(const vela::data::Set&, const Variable& element) override { return middle(text(element)); }
    bool visitMiddle(const vela::data::Map&, const Variable& key, const Variable& v) override {
        return middle(text(key) + "=" + text(v));
    }
    void visitEnd(const vela::data::List&) override { calls.push_back("end"); }
    void visitEnd(const vela::data::Set&) override { calls.push_back("end"); }
    void visitEnd(const vela::data::Map&) override { calls.push_back("end"); }

private:
    static std::string text(const Variable& v) { return std::to_string(Access::get<int>(v)); }
    bool start() {
        calls.push_back("start");
        return enter_;
    }
    bool middle(const std::string& element) {
        calls.push_back(element);
        return stopAfter_ < 0 || static_cast<int>(calls.size()) - 1 < stopAfter_;
    }

    int stopAfter_;
    bool enter_;
};

}  // namespace collection_test

// Sets of integers and floats of every width and signedness order their
// elements as the general comparison of Variables does (a NaN after every
// number, equal only to a NaN; -0 and 0 one element), and find them by
// probes of other numeric types that convert into theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/LogicalType.h"
#include "vela/data/accessors/Set.h"

using namespace collection_test;
using vela::data::Set;

namespace {

// The order of the general comparison of two numbers, with a NaN after
// every number and equal only to a NaN.
bool isNaN(const Variable& v) {
    const DataSpecification& spec = *v.specification();
    if (spec.logicalType() != vela::data::LogicalType::Real || spec.encoding() != vela::data::RealEncoding::Float)
        return false;
    return spec.storage() == 4 ? std::isnan(Access::get<float>(v)) : std::isnan(Access::get<double>(v));
}

int generalOrder(const Variable& a, const Variable& b) {
    const bool leftNaN = isNaN(a);
    const bool rightNaN = isNaN(b);
    if (leftNaN || rightNaN) return leftNaN == rightNaN ? 0 : (leftNaN ? 1 : -1);
    return a.compare(b);
}

// The elements of `set` in its order.
std::vector<Variable> elementsOf(Set& set) {
    std::vector<Variable> values;
    vela::data::Sequence walk = set.elements();
    while (walk.next()) values.push_back(walk.current().clone());
    return values;
}

// Checks that `set` holds exactly `values` (as far as they differ), in the
// order of the general comparison, and finds each of them and each of
// `probes` (values of other types, converted on the way in) as that
// comparison does.
void expectGeneralOrder(Set& set, const std::vector<Variable>& values, const std::vector<Variable>& probes) {
    for (auto it = values.rbegin(); it != values.rend(); ++it) set.add(*it);
    const std::vector<Variable> walked = elementsOf(set);
    ASSERT_FALSE(walked.empty());
    for (std::size_t i = 1; i < walked.size(); ++i)
        EXPECT_LT(generalOrder(walked[i - 1], walked[i]), 0) << "at " << i;
    for (const Variable& v : values) EXPECT_TRUE(set.contains(v));
    for (const Variable& probe : probes) {
        bool equalToOne = false;
        for (const Variable& element : walked)
            equalToOne = equalToOne || generalOrder(element, probe) == 0;
        EXPECT_EQ(set.contains(probe), equalToOne);
    }
}

template <class T>
void expectIntegersInGeneralOrder() {
    SCOPED_TRACE(vela::data::SpecificationForBase<T>::get()->toString());
    using Limits = std::numeric_limits<T>;
    std::vector<Variable> values = {value<T>(Limits::max()), value<T>(Limits::min()), value<T>(T(0)),
                                    value<T>(T(1)), value<T>(T(Limits::max() - 1)), value<T>(T(Limits::max() / 2 + 1))};
    if (Limits::is_signed) values.push_back(value<T>(T(-1)));
    Set set = vela::data::createSet(setOf(standard(vela::data::SpecificationForBase<T>::get())));
    expectGeneralOrder(set, values,
                       {value<long long>(1), value<unsigned char>(0), value<short>(2), value<int>(3),
                        value<unsigned long long>(static_cast<unsigned long long>(Limits::max()))});
}

TEST(SetOrder, IntegersOfEveryWidthOrderAsVariablesCompare) {
    expectIntegersInGeneralOrder<signed char>();
    expectIntegersInGeneralOrder<unsigned char>();
    expectIntegersInGeneralOrder<short>();
    expectIntegersInGeneralOrder<unsigned short>();
    expectIntegersInGeneralOrder<int>();
    expectIntegersInGeneralOrder<unsigned int>();
    expectIntegersInGeneralOrder<long long>();
    expectIntegersInGeneralOrder<unsigned long long>();
}

template <class T>
void expectFloatsInGeneralOrder() {
    SCOPED_TRACE(vela::data::SpecificationForBase<T>::get()->toString());
    using Limits = std::numeric_limits<T>;
    const std::vector<Variable> values = {value<T>(Limits::quiet_NaN()), value<T>(Limits::infinity()),
                                          value<T>(-Limits::infinity()), value<T>(Limits::denorm_min()),
                                          value<T>(T(0)), value<T>(Limits::lowest()), value<T>(T(1.5))};
    Set set = vela::data::createSet(setOf(standard(vela::data::SpecificationForBase<T>::get())));
    // Minus zero is the element zero.
    set.add(value<T>(-T(0)));
    expectGeneralOrder(set, values, {value<double>(-0.0), value<double>(1.5), value<float>(2.0f), value<double>(1.0)});
    EXPECT_EQ(set.size(), values.size());
    EXPECT_TRUE(set.contains(value<T>(Limits::quiet_NaN())));
    EXPECT_TRUE(set.remove(value<T>(-T(0))));
    EXPECT_FALSE(set.contains(value<T>(T(0))));
    EXPECT_EQ(set.size(), values.size() - 1);
}

TEST(SetOrder, FloatsOrderAsVariablesCompareWithANotANumberLast) {
    expectFloatsInGeneralOrder<float>();
    expectFloatsInGeneralOrder<double>();
}

// Many scattered elements, so that lookups walk a deep tree: add, contains
// and remove answer as a std::set of the same numbers does, the set walks
// in its order, and probes of another width find what converts into the
// element type (`Probe`, of another width).
template <class T, class Probe>
void expectLikeStandardSet() {
    SCOPED_TRACE(vela::data::SpecificationForBase<T>::get()->toString());
    Set set = vela::data::createSet(setOf(standard(vela::data::SpecificationForBase<T>::get())));
    std::set<T> model;
    for (int i = 0; i < 600; ++i) {
        const T number = static_cast<T>((i * 7919) % 401 - 200);
        ASSERT_EQ(set.add(value<T>(number)), model.insert(number).second) << i;
    }
    ASSERT_EQ(set.size(), model.size());
    for (int n = -260; n <= 260; n += 3) {
        EXPECT_EQ(set.contains(value<T>(static_cast<T>(n))), model.count(static_cast<T>(n)) == 1) << n;
        EXPECT_EQ(set.contains(value<Probe>(static_cast<Probe>(n))), model.count(static_cast<T>(n)) == 1) << n;
    }
    for (int n = -210; n <= 210; n += 7) {
        EXPECT_EQ(set.remove(value<T>(static_cast<T>(n))), model.erase(static_cast<T>(n)) == 1) << n;
        EXPECT_FALSE(set.contains(value<T>(static_cast<T>(n)))) << n;
    }
    std::vector<T> walked;
    for (const Variable& element : elementsOf(set)) walked.push_back(Access::get<T>(element));
    EXPECT_EQ(walked, std::vector<T>(model.begin(), model.end()));
}

TEST(SetOrder, ManyElementsAnswerAsAStandardSet) {
    expectLikeStandardSet<int, short>();
    expectLikeStandardSet<long long, int>();
    expectLikeStandardSet<double, float>();
    expectLikeStandardSet<short, long long>();
    expectLikeStandardSet<float, double>();
}

TEST(SetOrder, DecimalsKeepTheGeneralOrder) {
    using vela::data::DotNetDecimal;
    Set set = vela::data::createSet(setOf(standard(vela::data::SpecificationForBase<DotNetDecimal>::get())));
    expectGeneralOrder(set,
                       {value<DotNetDecimal>(DotNetDecimal(-2.5)), value<DotNetDecimal>(DotNetDecimal(0.0)),
                        value<DotNetDecimal>(DotNetDecimal(1.25)), value<DotNetDecimal>(DotNetDecimal(100.0))},
                       {value<DotNetDecimal>(DotNetDecimal(100)), value<DotNetDecimal>(DotNetDecimal(-3))});
}

}  // namespace

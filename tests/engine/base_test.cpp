/*
 * Checks the two foundations of the engine: reference-counted objects with their release pool, and
 * Value, which holds a scalar, a string or a nested container. The object tests count live
 * instances to see when memory is given back. The value tests look at conversion with fallbacks,
 * at the limits of int, and at copying and comparing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/Value.h"

namespace engine {
namespace {

struct Probe : Object {
    // Counts live instances across tests, so a test has to bring it back to 0 before the next one
    // relies on it.
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Probe::alive = 0;

TEST(ObjectTest, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    Probe* kept = createInitialized<Probe>(true);
    Probe* dropped = createInitialized<Probe>(true);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    // Creation leaves one reference, which belongs to the pool. This makes two; the drain takes
    // one away, and the release below removes the last and destroys the object.
    kept->retain();
    EXPECT_EQ(Probe::alive, 2);
    ReleasePool::shared().drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

// A failed init destroys the object at once instead of leaving it to the pool, so no drain is
// needed before counting.
TEST(ObjectTest, FailedInitReturnsNullAndLeaksNothing) {
    EXPECT_EQ(createInitialized<Probe>(false), nullptr);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(ReleasePool::shared().size(), 0u);
}

TEST(ValueTest, TypedAccessConvertsScalarsAndFallsBack) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        std::string asString;
        bool asBool;
    };
    // The fallbacks are 7, 7.5, "fallback" and true. Null and lists use them throughout, while
    // "abc" uses them for numbers but still returns its own text. Fractions are cut, so 2.5 and
    // "12.75" give 2 and 12.
    const Case cases[] = {
        {Value(), 7, 7.5, "fallback", true}, {Value(true), 1, 1.0, "true", true},
        {Value(42), 42, 42.0, "42", true},   {Value(2.5f), 2, 2.5, "2.5", true},
        {Value(0.1), 0, 0.1, "0.1", true},   {Value("12.75"), 12, 12.75, "12.75", true},
        {Value("abc"), 7, 7.5, "abc", true}, {Value(ValueList{Value(1)}), 7, 7.5, "fallback", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(7), c.asInt) << c.asString;
        EXPECT_DOUBLE_EQ(c.value.asDouble(7.5), c.asDouble) << c.asString;
        EXPECT_EQ(c.value.asString("fallback"), c.asString);
        EXPECT_EQ(c.value.asBool(true), c.asBool) << c.asString;
    }
}

TEST(ValueTest, WholeNumbersOutsideTheIntRangeSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Numbers beyond the int range stop at the nearest limit, whether they come from text, double
    // or float. "nan" has no nearest limit and uses the fallback 7, and "-12.9" is cut towards
    // zero.
    const std::pair<Value, int> cases[] = {
        {Value("22410150012345678"), kMax},
        {Value("-1e300"), kMin},
        {Value(1e20), kMax},
        {Value(-3e9f), kMin},
        {Value("2147483647"), kMax},
        {Value("-2147483648"), kMin},
        {Value("nan"), 7},
        {Value("-12.9"), -12},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(value.asInt(7), expected) << value.asString();
}

TEST(ValueTest, CopiesAreDeepAndEqualityComparesContent) {
    IntValueMap product{{100, Value("30")}, {101, Value("6.5")}};
    Value original(ValueMap{{"list", Value(ValueList{Value(product), Value("x")})}, {"n", Value(1)}});
    Value copy = original;
    EXPECT_EQ(copy, original);
    // Changes a value four containers deep in the copy. If any level were shared, the original's
    // "30" would change too.
    copy.asMap()["list"].asList()[0].asIntKeyMap()[100] = Value("90");
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.asMap().at("list").asList()[0].asIntKeyMap().at(100).asString(), "30");
    // The stored type is part of equality, so int 1 and double 1.0 differ. Asking a number for its
    // map gives an empty map.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_EQ(Value(), Value::null());
    EXPECT_TRUE(Value(3).asMap().empty());
}

}  // namespace
}  // namespace engine

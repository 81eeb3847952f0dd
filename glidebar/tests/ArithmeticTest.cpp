/*
 * Checks rounding, checked integer arithmetic and the conversion of property bag values against
 * tables of inputs and expected results. The helpers hand back a result object that holds either a
 * value or an error number, so the loops assert ok() before they read value() or error(). The
 * conversion tests build on the rounding rule: a fraction taken from a bag must land on the same
 * whole number that roundToInt32 gives.
 */
#include "Checked.h"
#include "PropertyConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace glidebar::detail {
namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

struct RoundCase {
    double value;
    std::int32_t expected;
};

// The range is judged on the rounded value, not the input: 2147483647.4 becomes the maximum, and
// -2147483648.5 ties to the even minimum, so both still fit.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const RoundCase cases[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.6, -3},
        {7.0, 7},
        {212.5, 212},
        {213.5, 214},
        {2147483647.4, kMax32},
        {-2147483648.4, kMin32},
        {-2147483648.5, kMin32},
    };
    for (const auto& c : cases) {
        auto result = roundToInt32(c.value);
        ASSERT_TRUE(result.ok()) << c.value;
        EXPECT_EQ(result.value(), c.expected) << c.value;
    }
}

// 2147483647.5 ties to the even 2147483648, one past the maximum, so it fails although
// 2147483647.4 passes. NaN and the infinities take the same error.
TEST(Rounding, OutOfRangeOrNotANumberIsOverflow) {
    for (double value :
         {2147483647.5, 3e10, -2147483649.0, std::nan(""), double(INFINITY), double(-INFINITY)}) {
        auto result = roundToInt32(value);
        ASSERT_FALSE(result.ok()) << value;
        EXPECT_EQ(result.error().number, kErrOverflow);
        EXPECT_EQ(result.error().description, "Overflow");
    }
}

// Each failing case misses the range by exactly one: 65536 x 32768, 0 - kMin32 and kMin32 / -1 all
// come to 2147483648. The last two lines land on the limits themselves and must succeed.
TEST(CheckedArithmetic, OverflowIsErrorSixNeverAWrap) {
    EXPECT_EQ(checkedAdd(kMax32, 1).error().number, kErrOverflow);
    EXPECT_EQ(checkedSub(kMin32, 1).error().number, kErrOverflow);
    EXPECT_EQ(checkedSub(0, kMin32).error().number, kErrOverflow);
    EXPECT_EQ(checkedMul(65536, 32768).error().number, kErrOverflow);
    EXPECT_EQ(checkedDiv(kMin32, -1).error().number, kErrOverflow);
    EXPECT_EQ(checkedAdd(kMax32 - 1, 1).value(), kMax32);
    EXPECT_EQ(checkedMul(65536, -32768).value(), kMin32);
}

TEST(CheckedArithmetic, DivisionTruncatesAndZeroIsErrorEleven) {
    EXPECT_EQ(checkedDiv(10, 3).value(), 3);
    EXPECT_EQ(checkedDiv(-10, 3).value(), -3);
    auto zero = checkedDiv(5, 0);
    ASSERT_FALSE(zero.ok());
    EXPECT_EQ(zero.error().number, kErrDivisionByZero);
    EXPECT_EQ(zero.error().description, "Division by zero");
    // Plain floating point would give NaN here; the checked form must report the zero divisor
    // instead.
    EXPECT_EQ(checkedDivide(0.0, 0.0).error().number, kErrDivisionByZero);
    EXPECT_DOUBLE_EQ(checkedDivide(7.0, 2.0).value(), 3.5);
}

// True converts to -1, not 1, and an absent value (monostate) to 0. Text may hold a number with
// spaces around it, a fraction that rounds like a double, or a boolean word in capitals.
TEST(BagConversion, ToInt32) {
    struct Case {
        PropertyValue value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {std::int32_t{-7}, -7},
        {std::int16_t{300}, 300},
        {true, -1},
        {false, 0},
        {2.5, 2},
        {3.5, 4},
        {std::monostate{}, 0},
        {std::string(" 42 "), 42},
        {std::string("1.5"), 2},
        {std::string("TRUE"), -1},
    };
    for (const auto& c : cases) {
        auto result = toInt32(c.value);
        ASSERT_TRUE(result.ok()) << c.value.index();
        EXPECT_EQ(result.value(), c.expected) << c.value.index();
    }
}

// Text that parses but does not fit, such as "3e10", is an overflow. "12x" is a mismatch, because
// characters after the number are not ignored.
TEST(BagConversion, FailuresAreTypeMismatchOrOverflow) {
    struct Case {
        PropertyValue value;
        std::int32_t error;
    };
    const Case cases[] = {
        {std::string("abc"), kErrTypeMismatch},
        {std::string(""), kErrTypeMismatch},
        {std::string("12x"), kErrTypeMismatch},
        {PictureRef{std::make_shared<Picture>()}, kErrTypeMismatch},
        {3e10, kErrOverflow},
        {std::string("3e10"), kErrOverflow},
    };
    for (const auto& c : cases) {
        auto result = toInt32(c.value);
        ASSERT_FALSE(result.ok()) << c.value.index();
        EXPECT_EQ(result.error().number, c.error);
    }
    EXPECT_EQ(toInt16(std::int32_t{40000}).error().number, kErrOverflow);
    EXPECT_EQ(toInt16(std::int32_t{-32769}).error().number, kErrOverflow);
    EXPECT_EQ(toInt16(std::int32_t{-32768}).value(), -32768);
}

TEST(BagConversion, ToBooleanAndPicture) {
    EXPECT_TRUE(toBoolean(std::int32_t{5}).value());
    EXPECT_FALSE(toBoolean(std::int32_t{0}).value());
    EXPECT_TRUE(toBoolean(std::string("true")).value());
    EXPECT_FALSE(toBoolean(std::string("False")).value());
    EXPECT_EQ(toBoolean(std::string("maybe")).error().number, kErrTypeMismatch);

    auto picture = std::make_shared<const Picture>();
    // The very same shared pointer comes back, not a copy of the picture. An absent value succeeds
    // with a null picture, so a caller must allow for null even when ok() holds.
    EXPECT_EQ(toPicture(picture).value(), picture);
    EXPECT_EQ(toPicture(std::monostate{}).value(), nullptr);
    EXPECT_EQ(toPicture(std::int32_t{1}).error().number, kErrTypeMismatch);
    EXPECT_EQ(toPicture(std::string("pic")).error().number, kErrTypeMismatch);
}

} // namespace
} // namespace glidebar::detail

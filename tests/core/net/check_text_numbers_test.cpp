/*
 * Checks how writeCheckText writes numbers and strings, since a signature matches only if both
 * sides hash the same bytes. Fractions are compared with printf, integers and escapes with fixed
 * texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/net/CheckText.h"

namespace tolvar {
namespace {

// "%g" keeps six significant digits, so 1234567.5 becomes 1.23457e+06. Even the longest such text
// fits easily into 64 characters.
std::string printfG(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The service signs fractions as printf's "%g" writes them; the check text must agree byte for byte.
TEST(CheckTextNumbersTest, FractionsAreWrittenAsPrintfWritesThem) {
    std::vector<double> values = {0.5,      2.5,        -2.5,     0.1,   1e-5,    1.5e-5,
                                  123456.5, 1234567.5,  999999.5, 1e100, -1e-100, 0.000123,
                                  10.25,    3.14159265, 1e21,     -0.0,  5e-324,  1.7976931348623157e308};
    // The fixed seed repeats the same engine sequence on each run.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (const double value : values) {
        rapidjson::Value number(value);
        EXPECT_EQ(writeCheckText(number), printfG(value)) << value;
    }
}

TEST(CheckTextNumbersTest, IntegersKeepAllTheirDigits) {
    rapidjson::Document parsed;
    // Covers both ends of the 64-bit range. Written like a fraction, 2147483648 would shrink to
    // 2.14748e+09.
    parsed.Parse(R"([0,-1,2147483648,-9223372036854775808,18446744073709551615])");
    EXPECT_EQ(writeCheckText(parsed), "[0,-1,2147483648,-9223372036854775808,18446744073709551615]");
}

TEST(CheckTextNumbersTest, EscapesBetweenPlainRunsKeepTheirPlaces) {
    rapidjson::Document parsed;
    // An escaped slash comes out plain, while quotes, backslashes and control characters are
    // escaped again.
    parsed.Parse(R"(["ab\"cd\\ef\u0001gh\n","\t","","中\/文"])");
    EXPECT_EQ(writeCheckText(parsed), "[\"ab\\\"cd\\\\ef\\u0001gh\\n\",\"\\t\",\"\",\"中/文\"]");
}

}  // namespace
}  // namespace tolvar

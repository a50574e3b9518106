/*
 * Pins down the check text, the canonical form in which a parsed JSON value is written before it
 * is digested. Cases go from JSON text through a rapidjson document to the writer and are compared
 * byte for byte. The last test compares the digest taken during writing with the MD5 of the
 * finished text, so the two routes cannot drift apart.
 */
#include "net/CheckText.h"

#include <gtest/gtest.h>

#include "net/Md5.h"

namespace {

// Malformed input yields a marker instead of reaching the writer, so a typing error in a case
// shows up as a plain mismatch.
std::string checkTextOf(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError()) return "<parse error>";
    return tolvar::writeCheckText(document);
}

// Fractions keep six significant digits, so 1234567.5 becomes 1.23457e+06, while 64-bit integers
// keep every digit. Escapes are decoded on parsing and written again only for quotes, backslashes
// and control bytes, the latter with uppercase hex.
TEST(CheckText, WritesEveryKindOfValueCanonically) {
    const struct {
        const char* name;
        std::string received;
        std::string expected;
    } cases[] = {
        {"whitespace removed", "{ \"a\" : 1 ,\n \"b\" : [ 1 , 2 ] }", R"({"a":1,"b":[1,2]})"},
        {"member order kept", R"({"z":1,"a":2})", R"({"z":1,"a":2})"},
        {"fraction as %g", R"([2.50,0.1,1.0,-3.25])", "[2.5,0.1,1,-3.25]"},
        {"six significant digits", R"([1234567.5,0.000012345678])", "[1.23457e+06,1.23457e-05]"},
        {"exponent", R"([1e3,2E-2])", "[1000,0.02]"},
        {"big integers", R"([-9223372036854775808,18446744073709551615])",
         "[-9223372036854775808,18446744073709551615]"},
        {"literals", R"([true,false,null])", "[true,false,null]"},
        {"quote and backslash", R"(["a\"b\\c"])", R"(["a\"b\\c"])"},
        {"short escapes", R"(["\b\t\n\f\r"])", R"(["\b\t\n\f\r"])"},
        {"other control bytes", R"(["\u0001\u001f\u000b"])", R"(["\u0001\u001F\u000B"])"},
        {"slash copied", R"(["a\/b","c/d"])", R"(["a/b","c/d"])"},
        {"chinese copied", "[\"\xE4\xB8\xAD\xE6\x96\x87\"]", "[\"\xE4\xB8\xAD\xE6\x96\x87\"]"},
        {"unicode escape decoded", R"(["\u4e2d\u00e9"])", "[\"\xE4\xB8\xAD\xC3\xA9\"]"},
        {"surrogate pair decoded", R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
        {"nested", R"({"list":[{"a":[[],{}]},"x"],"o":{"p":{"q":null}}})",
         R"({"list":[{"a":[[],{}]},"x"],"o":{"p":{"q":null}}})"},
        {"escaped member name", R"({"a\"\u4e2d":1})", "{\"a\\\"\xE4\xB8\xAD\":1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkTextOf(c.received), c.expected) << c.name;
}

// A NUL inside a string must not end it early; the "b" after it shows that the length is used.
TEST(CheckText, KeepsEmbeddedNulBytes) {
    EXPECT_EQ(checkTextOf(R"(["a\u0000b"])"), R"(["a\u0000b"])");
}

TEST(CheckText, RewritingItsOwnOutputIsStable) {
    // The first pass shortens 3.14159265 to 3.14159; the second has nothing left to round or
    // decode.
    const std::string once = checkTextOf(R"({"r":[3.14159265,"\u00e9\n",{"k":-0.5}]})");
    EXPECT_EQ(checkTextOf(once), once);
}

// The digest is taken while the text is written, in blocks; it must equal the digest of the
// whole text, also across block edges and for strings longer than a block.
TEST(CheckText, DigestWhileWritingMatchesTheDigestOfTheText) {
    const std::string longRun(20000, 'x');
    std::string manyRows = "[";
    for (int row = 0; row < 900; ++row)
        manyRows += std::string(row ? "," : "") + R"({"n":)" + std::to_string(row) + R"(,"s":"\u4e2d\"x"})";
    manyRows += "]";
    // In the last document the bracket, the quote and 8190 letters fill exactly 8192 bytes, so the
    // closing quote begins just after that boundary.
    const std::string documents[] = {"null", R"({"a":[1,2.5,"\u0001"]})", "[\"" + longRun + "\"]", manyRows,
                                     "[\"" + std::string(8190, 'y') + "\",\"tail\"]"};
    for (const std::string& json : documents) {
        rapidjson::Document document;
        document.Parse(json.c_str(), json.size());
        // Stops before a document that failed to parse could give two equal but meaningless
        // digests.
        ASSERT_FALSE(document.HasParseError()) << json.substr(0, 40);
        EXPECT_EQ(tolvar::checkTextMd5Hex(document), tolvar::md5hex(tolvar::writeCheckText(document)))
            << json.substr(0, 40);
    }
}

}  // namespace

/*
 * Checks how text is decoded, broken into lines, measured and drawn by labels. Expected widths
 * come from SDL_ttf through measured, so they follow whatever fonts are installed instead of being
 * fixed numbers. Line breaks are read from the layout with lineTexts, and placement is read from
 * the label's pixels with inkOf. A TempAssets object comes first wherever a font is used, because
 * the font names resolve inside its folder.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/scene/Label.h"
#include "scene_fixtures.h"
#include "tests/support/CapturedLog.h"

namespace engine {
namespace {

using testing::TempAssets;

constexpr const char* kYaHei = "font/Microsoft YaHei.ttf";

// Width of the text in one font on one line, with no wrapping or fallback. Call it only while a
// TempAssets is alive and for a font that exists there, since the result of the font lookup is not
// checked.
int measured(const std::string& font, int size, const std::string& text) {
    int width = 0, height = 0;
    TTF_SizeUTF8(FontCache::shared().get(font, size), text.c_str(), &width, &height);
    return width;
}

// Joins the runs of each line, so a line that changes font halfway still compares as one string.
std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLayout::Line& line : layout.lines()) {
        std::string text;
        for (const TextLayout::Run& run : line.runs)
            text += run.utf8;
        out.push_back(text);
    }
    return out;
}

// Rows and columns of the label's picture that hold any ink.
struct InkBounds {
    // -1 means that no ink was found, which is different from ink in row or column 0.
    int top = -1, bottom = -1, left = -1, right = -1;
};

// Scans from the top row down, so the first inked row stays as top and the last one ends up as
// bottom. Left and right need comparisons because each row starts at the left again. A label
// without a texture gives all -1.
InkBounds inkOf(Label& label) {
    InkBounds ink;
    Texture* texture = label.getTexture();
    if (texture == nullptr) return ink;
    const SDL_Surface* s = texture->surface();
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // The fourth byte of a pixel is its alpha. Values under 128 are skipped so that the
            // faint edges of smoothed glyphs do not count as ink. Rows are pitch bytes apart,
            // which may be more than the width times 4.
            if (static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] < 128) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
        }
    }
    return ink;
}

TEST(SceneLabelTest, MeasuredWidthGrowsWithTheTextOnOneLine) {
    TempAssets assets;
    const std::vector<std::string> growing[] = {{"a", "ab", "abc", "abc def"},
                                                {"中", "中文", "中文字", "中文字 体"}};
    for (const auto& texts : growing) {
        float previous = 0;
        float height = 0;
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            Label* label = Label::create(text, kYaHei, 30);
            ASSERT_NE(label, nullptr);
            EXPECT_GT(label->getContentSize().width, previous);
            EXPECT_GT(label->getContentSize().height, 20);
            // The first text of each row has nothing to compare with; the later ones must keep its
            // height.
            if (height > 0) {
                EXPECT_EQ(label->getContentSize().height, height) << "one line, one height";
            }
            previous = label->getContentSize().width;
            height = label->getContentSize().height;
            EXPECT_EQ(label->getLineCount(), 1u);
        }
    }
    // Twice the font size need not give exactly twice the width, as glyph widths are rounded; 1.8
    // leaves room for that.
    Label* bigger = Label::create("中文", kYaHei, 60);
    EXPECT_GT(bigger->getContentSize().width,
              Label::create("中文", kYaHei, 30)->getContentSize().width * 1.8f);
}

TEST(SceneLabelTest, TextBreaksCjkAnywhereLatinAtSpacesAndLongWordsByCharacter) {
    TempAssets assets;
    TTF_Font* font = FontCache::shared().get(kYaHei, 24);
    ASSERT_NE(font, nullptr);
    // The cases add 1 to these widths, so the measured text just fits and the next word or
    // character does not.
    auto width = [](const std::string& text) { return static_cast<float>(measured(kYaHei, 24, text)); };
    struct Case {
        const char* name;
        std::string text;
        float wrapWidth;
        std::vector<std::string> lines;
    };
    // A wrap width of 0 turns wrapping off, yet line feeds still break. The space at a break
    // belongs to neither line: "one two three" becomes "one two" and "three". In the last case the
    // carriage return vanishes and the empty line between the two feeds is kept, which makes four
    // lines.
    const Case cases[] = {
        {"no wrapping", "one two three", 0, {"one two three"}},
        {"at the space that fits", "one two three", width("one two") + 1, {"one two", "three"}},
        {"one word a line", "one two three", width("three") + 1, {"one", "two", "three"}},
        {"between any two CJK characters", "中文中文中文", width("中文") + 1, {"中文", "中文", "中文"}},
        {"CJK and Latin mixed", "价格abc中文", width("价格abc") + 1, {"价格abc", "中文"}},
        {"a word longer than the width", "abcdefgh", width("abcd") + 1, {"abcd", "efgh"}},
        {"a width narrower than one character", "中文", 1, {"中", "文"}},
        {"line feeds always break", "one\ntwo\r\n\nthree", 0, {"one", "two", "", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout({font}, c.text, c.wrapWidth);
        EXPECT_EQ(lineTexts(layout), c.lines);
        // Empty lines take up height too: the last case has to be four line heights tall.
        EXPECT_EQ(layout.textHeight(), layout.lineHeight() * static_cast<int>(c.lines.size()));
    }
}

TEST(SceneLabelTest, MalformedUtf8IsShownAsReplacementCharacters) {
    // The byte ff can never start a character, and e4 b8 is a three-byte character cut short
    // before "b". Each of the three bad bytes becomes one replacement character, and decoding
    // picks up again at "b".
    const std::string text = std::string("a") + "\xff" + "\xe4\xb8" + "b";
    const std::vector<char32_t> decoded = decodeUtf8(text);
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', 0xFFFD, 0xFFFD, 0xFFFD, U'b'}));
    EXPECT_EQ(decodeUtf8("中文"), (std::vector<char32_t>{U'中', U'文'}));
    EXPECT_EQ(decodeUtf8("\xc0\x80"), (std::vector<char32_t>{0xFFFD, 0xFFFD}))
        << "overlong forms are refused";
    TempAssets assets;
    EXPECT_NE(Label::create(text, kYaHei, 20), nullptr);
}

TEST(SceneLabelTest, ATabAdvancesAsFourSpacesAndDrawsNothing) {
    TempAssets assets;
    // Two tabs at four spaces each match the eight spaces of the second label, both in width and
    // in where the ink begins.
    Retained<Label> tabbed = Label::create("\t\t说明", kYaHei, 30);
    Retained<Label> spaced = Label::create("        说明", kYaHei, 30);
    Retained<Label> tabsOnly = Label::create("\t\t", kYaHei, 30);
    ASSERT_TRUE(tabbed && spaced && tabsOnly);
    EXPECT_EQ(tabbed->getContentSize().width, spaced->getContentSize().width);
    EXPECT_EQ(tabbed->getContentSize().width, static_cast<float>(measured(kYaHei, 30, "        说明")));
    EXPECT_EQ(inkOf(*tabbed).left, inkOf(*spaced).left);
    EXPECT_EQ(inkOf(*tabsOnly).top, -1) << "no missing-glyph boxes";
}

TEST(SceneLabelTest, WrappedLabelsStayInsideTheirWidthAndGrowDown) {
    TempAssets assets;
    Retained<Label> label = Label::create("这是一段需要折行显示的中文说明文字，用来检查宽度。", kYaHei, 30);
    ASSERT_TRUE(label);
    const Size oneLine = label->getContentSize();
    // The limit only caps the width, so the label may end up narrower than 200. Its height is the
    // one-line height times the number of lines.
    label->setMaxLineWidth(200);
    EXPECT_LE(label->getContentSize().width, 200);
    EXPECT_GT(label->getLineCount(), 3u);
    EXPECT_EQ(label->getContentSize().height, oneLine.height * static_cast<float>(label->getLineCount()));

    label->setDimensions(300, 0);
    EXPECT_EQ(label->getContentSize().width, 300) << "dimensions fix the width";
    // An empty string drops the texture and leaves zero lines, not one empty line.
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getLineCount(), 0u);
}

TEST(SceneLabelTest, AlignmentPlacesTheTextInsideItsBox) {
    TempAssets assets;
    struct Case {
        const char* name;
        TextHAlignment horizontal;
        TextVAlignment vertical;
        bool inkLeft, inkRight, inkTop, inkBottom;  // ink within 20 px of that side
    };
    const Case cases[] = {
        {"top left", TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {"bottom right", TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {"centre", TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is 400 by 200, far larger than two characters at size 30, so the ink can touch
        // only the sides the alignment asks for. The limits 380 and 180 below are 20 pixels in
        // from the right and the bottom.
        Retained<Label> label = Label::create("中文", kYaHei, 30, {400, 200}, c.horizontal, c.vertical);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getContentSize(), Size(400, 200));
        const InkBounds ink = inkOf(*label);
        // Without this check a label with no ink would pass for top left, since -1 is below 20.
        ASSERT_GE(ink.top, 0);
        EXPECT_EQ(ink.left < 20, c.inkLeft);
        EXPECT_EQ(ink.right > 380, c.inkRight);
        EXPECT_EQ(ink.top < 20, c.inkTop);
        EXPECT_EQ(ink.bottom > 180, c.inkBottom);
    }
}

TEST(SceneLabelTest, SystemFontTakesCjkFromTheFallbackFont) {
    TempAssets assets;
    struct Case {
        const char* name;
        std::string text;
        int expectedWidth;
    };
    // The mixed case shows which font draws the spaces: each goes with the run before it. "Total "
    // is measured in Arial, "中文 " in the CJK font and "ok" in Arial again.
    const Case cases[] = {
        {"Latin in the system font", "Total", measured("font/Arial.ttf", 30, "Total")},
        {"Chinese from the CJK font", "中文", measured(kYaHei, 30, "中文")},
        {"mixed, run by run", "Total 中文 ok",
         measured("font/Arial.ttf", 30, "Total ") + measured(kYaHei, 30, "中文 ") +
             measured("font/Arial.ttf", 30, "ok")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createSystemFont(c.text, "Arial", 30);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize().width, static_cast<float>(c.expectedWidth));
    }
    EXPECT_NE(measured("font/Arial.ttf", 30, "中文"), measured(kYaHei, 30, "中文"))
        << "the fonts differ, so the check above tells them apart";
}

TEST(SceneLabelTest, MissingSystemFontFallsBackAndMissingTtfGivesALabelWithoutText) {
    // Leaves Arial out of the folder, so the system font label has to take its Latin letters from
    // the CJK font as well.
    TempAssets assets(/*withLatinFont=*/false);
    Label* label = Label::createSystemFont("Total", "Arial", 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, static_cast<float>(measured(kYaHei, 30, "Total")));
    // Capturing starts after the Arial fallback, so that only messages about the missing file
    // below are counted.
    testing_support::CapturedLog log;
    // The second round asks for the same missing file, and setString lays out text again in each
    // round; together they may log only once.
    for (int twice = 0; twice < 2; ++twice) {
        Label* fontless = Label::create("x", "font/none.ttf", 30);
        ASSERT_NE(fontless, nullptr);
        EXPECT_EQ(fontless->getString(), "x");
        EXPECT_EQ(fontless->getContentSize(), Size(0, 0));
        EXPECT_EQ(fontless->getTexture(), nullptr) << "nothing to draw";
        fontless->setString("longer text");
        EXPECT_EQ(fontless->getContentSize(), Size(0, 0));
    }
    ASSERT_EQ(log.lines().size(), 1u) << "one line per missing file";
    EXPECT_NE(log.lines()[0].find(resolveAssetPath("font/none.ttf")), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("tools/setup.d/fonts"), std::string::npos) << log.lines()[0];
    // A size of 0 gives no label at all, unlike a missing font file, which still gives a label
    // that keeps its string.
    EXPECT_EQ(Label::create("x", kYaHei, 0), nullptr);
}

}  // namespace
}  // namespace engine

/*
 * Checks the three-step progress bar of the registration screens by looking at its child nodes. A
 * helper sorts the children into names, dots and connecting lines, and the tests compare colours,
 * pictures and positions with what each step should show. Pictures are compared by texture
 * pointer, which works because both sides load them through the shared texture cache. The account
 * fixture is used for its booted app and real assets, not for any screen.
 */
#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/widgets/SignProgress.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::account_testing {
namespace {

constexpr engine::Rgb kGrey{193, 193, 193};

// Each list keeps the order of the bar's children, so index 0 is the leftmost part only as long as
// the bar adds its parts from left to right.
struct Parts {
    std::vector<engine::Label*> names;
    std::vector<engine::Sprite*> dots;
    std::vector<engine::Sprite*> lines;
};

// Tells lines from dots by texture: a sprite with the white picture is a line, and any other
// sprite counts as a dot. A picture newly added to the bar would therefore turn up as a fourth dot
// and fail the size check.
Parts partsOf(SignProgress& bar) {
    engine::Texture* white = engine::TextureCache::shared().load("img/img_white.png");
    Parts parts;
    for (engine::Node* child : bar.getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) parts.names.push_back(label);
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite == nullptr) continue;
        (sprite->getTexture() == white ? parts.lines : parts.dots).push_back(sprite);
    }
    return parts;
}

engine::Texture* picture(const char* file) {
    return engine::TextureCache::shared().load(file);
}

using SignProgressTest = AccountTest;

TEST_F(SignProgressTest, ColoursAndDotsFollowTheStep) {
    struct Case {
        SPSTEP step;
        std::vector<bool> orangeNames;
        std::vector<const char*> dots;
        std::vector<bool> orangeLines;
    };
    // Names are orange up to and including the current step, lines only before it. At the password
    // step that means two orange names, one orange line, and dots in the order previous, current,
    // next.
    const Case cases[] = {
        {SPSTEP_PHONE,
         {true, false, false},
         {"img/sp_point_cur.png", "img/sp_point_next.png", "img/sp_point_next.png"},
         {false, false}},
        {SPSTEP_PASSWORD,
         {true, true, false},
         {"img/sp_point_prev.png", "img/sp_point_cur.png", "img/sp_point_next.png"},
         {true, false}},
        {SPSTEP_IDENTITY,
         {true, true, true},
         {"img/sp_point_prev.png", "img/sp_point_prev.png", "img/sp_point_cur.png"},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        SignProgress* bar = SignProgress::create(c.step);
        ASSERT_NE(bar, nullptr);
        const Parts parts = partsOf(*bar);
        // Asserted, not expected, because the loops below index these lists without checking their
        // bounds.
        ASSERT_EQ(parts.names.size(), 3u);
        ASSERT_EQ(parts.dots.size(), 3u);
        ASSERT_EQ(parts.lines.size(), 2u);
        const char* names[] = {"验证手机号", "设置登录密码", "身份认证"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(parts.names[i]->getString(), names[i]);
            EXPECT_EQ(parts.names[i]->getColor(), c.orangeNames[i] ? COLOR_ORANGE : kGrey) << names[i];
            EXPECT_EQ(parts.dots[i]->getTexture(), picture(c.dots[i])) << i;
            // A higher order draws the dot over the lines, hiding where they end.
            EXPECT_GT(parts.dots[i]->getLocalZOrder(), parts.lines[0]->getLocalZOrder());
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(parts.lines[i]->getColor(), c.orangeLines[i] ? COLOR_ORANGE : kGrey) << "line " << i;
        }
    }
}

TEST_F(SignProgressTest, DotsAndLinesSpanTheScreen) {
    SignProgress* bar = SignProgress::create(SPSTEP_PASSWORD);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize().width, 1080.0f);
    EXPECT_EQ(bar->getContentSize().height, 120.0f);
    const Parts parts = partsOf(*bar);
    // The middle dot sits at half of 1080 and the outer ones 150 from each edge, which leaves 390
    // between neighbours.
    const float dotX[] = {150, 540, 930};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(parts.dots[i]->getPositionX(), dotX[i]);
        EXPECT_FLOAT_EQ(parts.dots[i]->getPositionY(), 90);
        EXPECT_FLOAT_EQ(parts.names[i]->getPositionX(), dotX[i]);
    }
    // Each line runs from its dot back to the one before.
    for (int i = 0; i < 2; ++i) {
        const engine::Rect box = parts.lines[i]->getBoundingBox();
        EXPECT_NEAR(box.minX(), dotX[i], 0.01f);
        EXPECT_NEAR(box.maxX(), dotX[i + 1], 0.01f);
    }
}

}  // namespace
}  // namespace tolvar::account_testing

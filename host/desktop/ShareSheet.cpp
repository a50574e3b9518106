/*
 * Shows a panel over the running scene where a person picks a platform to share to or cancels, and
 * reports the outcome through the callbacks given to open. open stores the request and build lays
 * out the nodes; touches and the back key then lead to choose or cancel. Both take the callbacks
 * out, close the sheet and call back last, so an answer finds the sheet closed and can open the
 * next one. The plain pointers to the cells and the cancel row point into the overlay's nodes, so
 * close drops them together with it.
 */
#include "host/desktop/ShareSheet.h"

#include "host/desktop/Overlay.h"

#include <algorithm>

#include "engine/app/Runner.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace host {
namespace {

// Above the app; the text-entry dialog stays above the sheet.
constexpr int kOverlayZOrder = 100000;
constexpr engine::Rgba kShade{0, 0, 0, 110};
constexpr engine::Rgba kPanelColour{247, 247, 247, 255};
constexpr engine::Rgba kPreviewColour{255, 255, 255, 255};
constexpr engine::Rgba kRuleColour{221, 221, 221, 255};
constexpr engine::Rgb kTextColour{50, 50, 50};
constexpr engine::Rgb kSubtleColour{136, 136, 136};

// The platform's icon, drawn by the picture generator.
const char* iconPicture(int platform) {
    // A platform without a picture of its own still gets a badge, the about icon, so its cell can
    // be seen and touched.
    switch (platform) {
        case tolvar::kSharePlatformWeChatFriends:
            return "img/share_wechat.png";
        case tolvar::kSharePlatformWeChatMoments:
            return "img/share_moments.png";
        case tolvar::kSharePlatformSms:
            return "img/share_sms.png";
        default:
            return "img/about_icon.png";
    }
}

// A missing key reads as an empty string, so the preview shows a bare "链接：" when the content has
// no url.
std::string valueOf(const tolvar::ShareDict& content, const std::string& key) {
    const auto found = content.find(key);
    return found == content.end() ? std::string() : found->second;
}

}  // namespace

ShareSheet& ShareSheet::shared() {
    static ShareSheet sheet;
    return sheet;
}

std::string ShareSheet::platformName(int platform) {
    switch (platform) {
        case tolvar::kSharePlatformWeChatFriends:
            return "微信好友";
        case tolvar::kSharePlatformWeChatMoments:
            return "微信朋友圈";
        case tolvar::kSharePlatformSms:
            return "短信";
        default:
            // An unknown platform is shown by its number: 99 becomes "平台99".
            return "平台" + std::to_string(platform);
    }
}

void ShareSheet::open(const std::vector<int>& platforms, const tolvar::ShareDict& content, Answers answers) {
    // Comes first because it clears the callbacks of a sheet still open, without calling them, and
    // retires its overlay before build makes a new one.
    close();
    platforms_ = platforms;
    content_ = content;
    answers_ = std::move(answers);
    // Set before build, so the sheet counts as open even when there is no scene to draw on; choose
    // and cancel work without the panel.
    open_ = true;
    build();
}

void ShareSheet::choose(int platform) {
    // A platform that was not offered leaves the sheet open and unanswered.
    if (!open_ || std::find(platforms_.begin(), platforms_.end(), platform) == platforms_.end()) return;
    // Moved out because close resets answers_. Calling back before close would let close tear down
    // a sheet that the callback has just opened.
    const Answers answers = std::move(answers_);
    close();
    if (answers.chosen) answers.chosen(platform);
}

void ShareSheet::cancel() {
    // A second cancel, or one after a choice, stops here, which keeps the sheet to one answer.
    if (!open_) return;
    const Answers answers = std::move(answers_);
    close();
    if (answers.cancelled) answers.cancelled();
}

// Calls no one back. platforms_ and content_ keep their values, so the accessors still give the
// last request after the sheet has ended.
void ShareSheet::close() {
    open_ = false;
    answers_ = {};
    overlay::retire(overlay_);
    panel_ = {};
    cells_.clear();
    cancelRow_ = nullptr;
}

// Built from the bottom up: the cancel row, the platforms, the preview of the content, the heading.
void ShareSheet::build() {
    engine::Scene* scene = engine::Runner::shared().getRunningScene();
    if (scene == nullptr) return;
    const engine::Size window = engine::Runner::shared().getWindowSize();
    // The layout is measured in this font size: a window 1080 wide gives a font of 45 and a gap of
    // 36.
    const float font = window.width / 24;
    const float gap = font * 0.8f;
    overlay_ = engine::ColorLayer::create(kShade, window.width, window.height);
    // The height of 1 is provisional; the real one is set once all rows have been stacked and y is
    // known.
    panel_ = engine::ColorLayer::create(kPanelColour, window.width, 1);
    if (!overlay_ || !panel_) return;

    float y = 0;
    const float cancelHeight = font * 3;
    engine::ColorLayer* cancelRow = engine::ColorLayer::create(kPreviewColour, window.width, cancelHeight);
    engine::Label* cancelLabel = overlay::label("取消", font, kTextColour);
    if (cancelRow == nullptr || cancelLabel == nullptr) return;
    cancelLabel->setPosition(window.width / 2, cancelHeight / 2);
    cancelRow->addChild(cancelLabel);
    panel_->addChild(cancelRow);
    cancelRow_ = cancelRow;
    y += cancelHeight + gap / 2;

    const float icon = font * 2.6f;
    // The platforms share the width evenly, three of them getting 360 each of 1080. The minimum of
    // 1 avoids a division by zero for an empty list.
    const float cellWidth = window.width / static_cast<float>(std::max<std::size_t>(platforms_.size(), 1));
    const float cellHeight = icon + font * 2.4f;
    for (std::size_t i = 0; i < platforms_.size(); ++i) {
        const int platform = platforms_[i];
        const std::string name = platformName(platform);
        engine::Layer* cell = engine::Layer::create();
        engine::Sprite* badge = engine::Sprite::create(iconPicture(platform));
        engine::Label* label = overlay::label(name, font * 0.8f, kTextColour);
        if (cell == nullptr || badge == nullptr || label == nullptr) return;
        cell->setContentSize({cellWidth, cellHeight});
        cell->setPosition(cellWidth * static_cast<float>(i), y);
        badge->setAnchorPoint({0.5f, 0.0f});
        // Scales by width so that pictures of any size come out `icon` wide: at an icon size of
        // 117, a picture 78 wide is scaled by 1.5.
        badge->setScale(icon / std::max(badge->getContentSize().width, 1.0f));
        badge->setPosition(cellWidth / 2, cellHeight - icon);
        cell->addChild(badge);
        label->setPosition(cellWidth / 2, (cellHeight - icon) / 2);
        cell->addChild(label);
        panel_->addChild(cell);
        cells_.emplace_back(platform, cell);
    }
    y += cellHeight + gap;

    // What the share kit would send, as the target app would show it.
    const float textWidth = window.width - 4 * gap;
    // Listed from the lowest line to the highest, since y grows upwards: the title ends up on top.
    // The width leaves one gap free on both sides inside the preview, which is itself two gaps
    // narrower than the window.
    engine::Label* lines[] = {
        overlay::label("链接：" + valueOf(content_, "url"), font * 0.7f, kSubtleColour, textWidth),
        overlay::label("图片：" + valueOf(content_, "image"), font * 0.7f, kSubtleColour, textWidth),
        overlay::label(valueOf(content_, "content"), font * 0.8f, kTextColour, textWidth),
        overlay::label(valueOf(content_, "title"), font, kTextColour, textWidth),
    };
    // A first pass adds up the heights, because the preview layer needs its size when it is
    // created; the second pass places the lines with the same steps. The extra half gap at the end
    // makes the upper margin a full gap, like the lower one.
    float previewHeight = gap;
    for (engine::Label* line : lines) {
        if (line == nullptr) return;
        previewHeight += line->getContentSize().height + gap / 2;
    }
    previewHeight += gap / 2;
    engine::ColorLayer* preview =
        engine::ColorLayer::create(kPreviewColour, window.width - 2 * gap, previewHeight);
    engine::ColorLayer* rule = engine::ColorLayer::create(kRuleColour, window.width, 1);
    if (preview == nullptr || rule == nullptr) return;
    float lineY = gap;
    for (engine::Label* line : lines) {
        line->setAnchorPoint({0.0f, 0.0f});
        line->setPosition(gap, lineY);
        preview->addChild(line);
        lineY += line->getContentSize().height + gap / 2;
    }
    preview->setPosition(gap, y);
    panel_->addChild(preview);
    // y is one full gap above the platform cells here, so the rule runs through the middle of that
    // gap.
    rule->setPosition(0, y - gap / 2);
    panel_->addChild(rule);
    y += previewHeight + gap;

    engine::Label* heading = overlay::label("分享到", font, kTextColour);
    if (heading == nullptr) return;
    heading->setAnchorPoint({0.5f, 0.0f});
    heading->setPosition(window.width / 2, y);
    panel_->addChild(heading);
    y += heading->getContentSize().height + gap;

    panel_->setContentSize({window.width, y});
    overlay_->addChild(panel_.get());

    // Every touch ends here: a platform shares, the cancel row or the shade cancels.
    overlay::takeEveryTouch(overlay_.get(), [this](engine::Vec2 at) {
        // Zero means that no cell was hit. Touches on the rest of the panel, such as the preview
        // or the heading, match neither branch and do nothing.
        if (const int platform = platformAt(at); platform != 0) {
            choose(platform);
        } else if (overlay::contains(cancelRow_, at) || !overlay::contains(panel_.get(), at)) {
            cancel();
        }
    });
    // The back key closes the sheet, not the screen under it.
    overlay::takeTheBackKey(overlay_.get(), [this] { cancel(); });
    // Attached last, so a build that returned early has put nothing on the scene.
    scene->addChild(overlay_.get(), kOverlayZOrder);
}

int ShareSheet::platformAt(engine::Vec2 location) const {
    for (const auto& [platform, cell] : cells_) {
        if (overlay::contains(cell, location)) return platform;
    }
    return 0;
}

}  // namespace host

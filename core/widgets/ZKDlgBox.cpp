#include "core/widgets/ZKDlgBox.h"

#include <new>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr float kRowWidth = 770;
constexpr float kRowHeight = 120;
constexpr float kFirstRowBelowTopBar = 280;
constexpr float kInset = 35;
constexpr std::uint8_t kDimming = 20;

struct RowPictures {
    const char* normal;
    const char* pressed;
};

RowPictures picturesOf(std::size_t index, std::size_t count) {
    if (index == 0) return {"img/msg_top_w.png", "img/msg_top_w_s.png"};
    if (index + 1 == count) return {"img/msg_bot_w.png", "img/msg_bot_w_s.png"};
    return {"img/img_white.png", "img/img_gray.png"};
}

}  // namespace

ZKDlgBox* ZKDlgBox::create(const std::vector<std::string>& options, const int& selected) {
    auto* box = new (std::nothrow) ZKDlgBox();
    if (box == nullptr) return nullptr;
    if (!box->initDlgBox(options, selected)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool ZKDlgBox::initDlgBox(const std::vector<std::string>& options, const int& selected) {
    if (!engine::ColorLayer::init(engine::Rgba(0, 0, 0, kDimming), {SCREEN_W, SCREEN_H})) return false;
    selected_ = selected;
    const auto touched = [this](engine::Widget* sender, engine::TouchPhase type) {
        btnTouched(sender, type);
    };

    engine::Button* outside = ZKUtils::createEmptyBtn({SCREEN_W, SCREEN_H});
    if (outside == nullptr) return false;
    outside->setPosition(CENTER_X, CENTER_Y);
    outside->setTag(kDismissed);
    outside->onTouch(touched);
    addChild(outside, 0);

    const float s = SCALE;
    const engine::Size rowSize{kRowWidth * s, kRowHeight * s};
    for (std::size_t i = 0; i < options.size(); ++i) {
        const RowPictures pictures = picturesOf(i, options.size());
        engine::Button* row = engine::Button::create(pictures.normal, pictures.pressed);
        engine::Label* text = ZKUtils::createLabel(options[i], FS_MIDDLE);
        if (row == nullptr || text == nullptr) return false;
        row->setNineSlice(true);
        row->setContentSize(rowSize);
        row->setPosition(
            CENTER_X, SCREEN_H - TOP_H - kFirstRowBelowTopBar * s - static_cast<float>(i) * rowSize.height);
        row->setTag(static_cast<int>(i));
        row->onTouch(touched);
        text->setColor(COLOR_DARK);
        text->setAnchorPoint({0, 0.5f});
        text->setPosition(kInset * s, rowSize.height / 2);
        row->addChild(text, 1);
        if (static_cast<int>(i) == selected) {
            engine::Sprite* tick = engine::Sprite::create("img/sign_complete.png");
            if (tick == nullptr) return false;
            tick->setScale(0.5f * s);
            tick->setAnchorPoint({1, 0.5f});
            tick->setPosition(rowSize.width - kInset * s, rowSize.height / 2);
            row->addChild(tick, 1, "tick");
        }
        if (i + 1 < options.size()) {
            engine::Sprite* separator = engine::Sprite::create("img/img_hline.png");
            if (separator == nullptr) return false;
            // A 12-pixel-wide line spans 95 % of the row.
            separator->setScaleX(rowSize.width * 0.95f / 12);
            separator->setScaleY(s);
            separator->setAnchorPoint({0.5f, 0});
            separator->setPosition(rowSize.width / 2, 0);
            row->addChild(separator, 1);
        }
        addChild(row, 1);
        rows_.push_back(row);
    }

    auto* blocker = engine::TouchListener::create();
    if (blocker == nullptr) return false;
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    engine::EventDispatcher::shared().addListenerForNode(blocker, this);
    return true;
}

engine::Button* ZKDlgBox::getRow(int index) const {
    if (index < 0 || index >= getRowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(index)];
}

void ZKDlgBox::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    // The callback may open another dialog in this slot; this one lives until the tap is handled.
    const engine::Retained<engine::Node> keep(this);
    const int index = sender->getTag();
    if (callback) callback(index);
    ZKMain* main = ZKManager::getInstance()->getZKMain();
    if (main != nullptr && main->getDlgBox() == this) main->removeDlgBox();
}

}  // namespace tolvar

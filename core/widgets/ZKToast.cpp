/*
 * Builds a boxed message that ends by timer or by touch. init sizes the box from the label,
 * registers the touch listener and starts a delay followed by close; a touch goes through dismiss,
 * which stops that timer and then calls the same close.
 */
#include "core/widgets/ZKToast.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/action/Call.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"

namespace tolvar {

ZKToast* ZKToast::create(const std::string& text) {
    return engine::createInitialized<ZKToast>(text);
}

bool ZKToast::init(const std::string& text) {
    if (!Layer::init()) return false;
    label_ = ZKUtils::createLabel(text, FS_MIDDLE);
    background_ = engine::NineSliceSprite::create("img/imgr_white.png");
    if (label_ == nullptr || background_ == nullptr) return false;

    const float widthLimit = 800 * SCALE;
    // Only wider text gets a line limit, so short text keeps its natural width; the size is read
    // again below because wrapping changes it.
    if (label_->getContentSize().width > widthLimit) label_->setMaxLineWidth(widthLimit);
    const engine::Size textSize = label_->getContentSize();

    background_->setColor(COLOR_DARK);
    background_->setContentSize({textSize.width + 180 * SCALE, textSize.height + 140 * SCALE});
    background_->setPosition(CENTER_X, CENTER_Y);
    addChild(background_);
    const engine::Size& box = background_->getContentSize();
    // The label becomes a child of the box, so its centre is given in the box's own coordinates.
    label_->setPosition(box.width / 2, box.height / 2);
    background_->addChild(label_);

    auto* listener = engine::TouchListener::create();
    if (listener == nullptr) return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::TouchEvent*) {
        dismiss();
        return true;
    };
    engine::EventDispatcher::shared().addListenerForNode(listener, this);

    engine::Sequence* life = engine::Sequence::create(engine::Delay::create(kLifeSeconds),
                                                      engine::Call::create([this] { close(); }));
    if (life == nullptr) return false;
    life->setTag(kRemovalActionTag);
    runAction(life);
    return true;
}

void ZKToast::dismiss() {
    // Stopped first so that the timer cannot call close a second time.
    stopActionByTag(kRemovalActionTag);
    close();
}

void ZKToast::close() {
    // Comes before removeFromParent, which may release the last reference to this toast.
    ZKUtils::showAllEditBoxes();
    removeFromParent();
}

}  // namespace tolvar

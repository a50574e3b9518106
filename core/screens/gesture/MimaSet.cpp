/*
 * Takes a new gesture pattern through two drawings and stores its digest. The pad reports each
 * drawing to patternDrawEnded, where stage_ tells the first from the confirming one. A matching
 * second drawing passes through confirmed, digestMade and, after a short delay, storePattern,
 * which leaves the screen once the disk has taken the digest. A failure on that way goes through
 * restart, back to the first drawing. The pad locks after every report and draws again only after
 * clearPath, which comes from restart, from the end of the shake or from an accepted first
 * drawing.
 */
#include "core/screens/gesture/MimaSet.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/GestureDigest.h"
#include "core/data/ZKDATA.h"
#include "core/screens/gesture/GestureLook.h"
#include "core/screens/gesture/PatternLayer.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr const char* kCircleImage = "img/mima_circle.png";
constexpr const char* kCircleSelectedImage = "img/mima_circle_s.png";
constexpr const char* kFirstTitle = "请绘制手势密码";
constexpr const char* kTooShortTitle = "至少连接4个点，请重试…";
constexpr const char* kAgainTitle = "请再绘制一次";
constexpr const char* kDoneTitle = "手势密码设置成功";
constexpr const char* kMismatchTitle = "两次绘制不一致，请重新绘制";

}  // namespace

MimaSet::~MimaSet() {
    // A screen closed between the two drawings still holds the first one in plain digits.
    forgetFirstPattern();
}

bool MimaSet::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg) || !gesture::addBackground(this)) return false;
    const bool compact = gesture::isCompact();
    const float y0 = SCREEN_H * 0.8f;
    if (!addPreview(y0)) return false;

    const float y1 = y0 - (compact ? 180 : 260) * SCALE;
    title_ = ZKUtils::createLabel(kFirstTitle, gesture::textSize());
    if (title_ == nullptr) return false;
    title_->setPosition(CENTER_X, y1);
    addChild(title_);

    successIcon_ = engine::Sprite::create("img/mima_success.png");
    if (successIcon_ == nullptr) return false;
    successIcon_->setScale(SCALE);
    successIcon_->setPosition(title_->getBoundingBox().minX() - 50 * SCALE, y1);
    successIcon_->setVisible(false);
    addChild(successIcon_);

    const float side = std::min(y1 - (compact ? 100 : 200) * SCALE, SCREEN_W);
    pad_ = PatternLayer::create(
        {side, side}, [this](const char* pattern) { patternDrawEnded(pattern); }, nullptr);
    if (pad_ == nullptr) return false;
    pad_->setPosition((SCREEN_W - side) * 0.5f, (y1 - side) * 0.5f);
    addChild(pad_);
    return true;
}

bool MimaSet::addPreview(float y0) {
    const bool compact = gesture::isCompact();
    const float c = (compact ? 38 : 43) * SCALE;
    const float g = (compact ? 14 : 20) * SCALE;
    // Columns lie at CENTER_X - d, CENTER_X and CENTER_X + d, because c + g equals d; on compact
    // screens that is 52 design pixels to either side. Rows run downward from y0.
    const float d = c + g;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            engine::Sprite* circle = engine::Sprite::create(kCircleImage);
            if (circle == nullptr) return false;
            circle->setScale(SCALE);
            circle->setAnchorPoint({0.5f, 0.5f});
            circle->setPosition(CENTER_X - c - g + d * column, y0 - d * row);
            addChild(circle);
            // Same numbering as the pad's points, so a pattern digit can be used directly as an
            // index here.
            circles_[3 * row + column] = circle;
        }
    }
    return true;
}

void MimaSet::setTitle(const std::string& text, engine::Rgb color) {
    title_->setString(text);
    title_->setColor(color);
}

void MimaSet::patternDrawEnded(const char* pattern) {
    const std::string drawn = pattern == nullptr ? std::string() : std::string(pattern);
    if (drawn.empty()) return;
    if (!stage_) {
        // The pattern has one digit per selected point, so its length is the number of points:
        // "012" has three and is refused, "0125" passes.
        if (drawn.size() < kMinPoints) {
            setTitle(kTooShortTitle, COLOR_RED);
            vibrateTitle();
            return;
        }
        setTitle(kAgainTitle, COLOR_WHITE);
        for (const char digit : drawn)
            circles_[digit - '0']->setTexture(kCircleSelectedImage);
        pad_->clearPath();
        firstPattern_ = drawn;
        stage_ = true;
        return;
    }
    // A mismatch keeps stage_ and the first pattern, so the next drawing is again compared with
    // the first one and the preview goes on showing it.
    if (drawn != firstPattern_) {
        setTitle(kMismatchTitle, COLOR_RED);
        vibrateTitle();
        return;
    }
    confirmed(drawn);
}

void MimaSet::layerUnloadStarted() {
    ZKLayer::layerUnloadStarted();
    if (!digest_.isPending()) return;
    digest_.cancel();
    // The first pattern was wiped when the digest was started, so there is nothing left to confirm
    // against; the user begins with the first drawing, and the pad is unlocked.
    restart();
}

// The argument must not refer to firstPattern_, which is wiped before the argument is used.
void MimaSet::confirmed(const std::string& pattern) {
    forgetFirstPattern();
    digest_ =
        makeGestureDigestOffMainThread(pattern, [this](const std::string& digest) { digestMade(digest); });
}

void MimaSet::digestMade(const std::string& digest) {
    if (digest.empty()) {
        // No digest means no lock; the user is asked to start again rather than told it worked.
        engine::logLine("the gesture digest could not be made; the pattern is not stored");
        restart();
        return;
    }
    setTitle(kDoneTitle, COLOR_WHITE);
    // The title is now a different text with a different width, so the icon is placed again 50
    // design pixels left of its edge.
    successIcon_->setPositionX(title_->getBoundingBox().minX() - 50 * SCALE);
    successIcon_->setVisible(true);
    // The delay lets the success message be seen before the screen closes. The digest is captured
    // by value because the reference need not outlive this call.
    runAction(engine::Sequence::create(engine::Delay::create(kStoreDelay),
                                       engine::Call::create([this, digest] { storePattern(digest); })));
}

void MimaSet::storePattern(const std::string& digest) {
    // The gesture file and the record together, so the lock holds even if the app ends before it next
    // goes to the background; a pattern the disk refused is no lock, and the user may draw again.
    if (!ZKDATA::storeMimaSettings(ZKDATA::isMimaOn(), digest)) {
        // restart doesn't touch the icon, so the success mark set by digestMade is taken back
        // here.
        successIcon_->setVisible(false);
        restart();
        screen::saveFailedToast();
        return;
    }
    screen::navigator()->popLayer(engine::Value::null(), true);
}

// Leaves firstPattern_ alone: its callers come after confirmed has wiped it, and the next accepted
// first drawing overwrites it.
void MimaSet::restart() {
    stage_ = false;
    setTitle(kFirstTitle, COLOR_WHITE);
    for (engine::Sprite* circle : circles_)
        circle->setTexture(kCircleImage);
    pad_->clearPath();
}

void MimaSet::forgetFirstPattern() {
    // Clearing alone changes the length and can leave the digits in the buffer, so they are
    // overwritten first.
    std::fill(firstPattern_.begin(), firstPattern_.end(), '\0');
    firstPattern_.clear();
}

void MimaSet::vibrateTitle() {
    gesture::showWrong(pad_, title_);
}

void MimaSet::topLeftTouched() {
    // An empty digest means no pattern was ever stored, and the lock settings are cleared before
    // they are saved. A digest from an earlier setting is kept, so leaving halfway through a
    // change doesn't lose it.
    if (ZKDATA::getMimaStr().empty()) ZKDATA::clearMimaInfo();
    ZKDATA::saveMimaInfo();
    ZKLayer::topLeftTouched();
}

void MimaSet::layerBackPressed() {
    ZKMain* main = screen::navigator();
    // While one of these popups is open, the key is left to the base class. Otherwise it takes the
    // arrow's path, so it can't skip the clean-up there.
    if (main->getListDlgBox() || main->getDlgBox() || main->getMsgBox() || main->getTPPopup()) {
        ZKLayer::layerBackPressed();
        return;
    }
    topLeftTouched();
}

}  // namespace tolvar

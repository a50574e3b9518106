/*
 * Lays out two paragraphs and five rows from the top down, then asks the service for the latest
 * version. The answer arrives in httpReceived, which compares the two versions as integers and
 * either marks the version row as up to date or dresses it and opens a confirm box. The address
 * from the answer waits in downLink_ until the user agrees, and is compared with the service's own
 * bases before the upgrade starts. Touching the dressed row repeats the request and does not start
 * the upgrade directly.
 */
#include "core/screens/info/AboutUs.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr const char* kIntroduction =
    "\t\tTolvar是Tolvar金融信息服务有限公司倾力打造的互联网金融产品，为用户提供灵活安全、"
    "收益稳健的定期理财服务。";
constexpr const char* kCompany =
    "\t\tTolvar金融信息服务有限公司成立于2014年，总部位于上海，由Tolvar控股集团全资设立，"
    "注册资本人民币1亿元。";

// Parts of a version name beyond any real version are held here, so that a code cannot overflow.
constexpr long kLargestPart = 99999;

// The host installs what it downloads, so only the service's own sites may name the package.
bool isServiceAddress(const std::string& url) {
    for (const std::string& base : {webBase(), apiBase()}) {
        // An empty base is skipped, since it would be a prefix of any address. The slash must
        // follow the base at once, so a longer host name that merely begins with the same text
        // does not match. Something must also follow the slash: a base of 20 characters needs an
        // address of at least 22.
        if (!base.empty() && url.size() > base.size() + 1 && url.compare(0, base.size(), base) == 0 &&
            url[base.size()] == '/')
            return true;
    }
    return false;
}

float rowHeight() {
    return 170 * SCALE;
}

// The leading decimal digits of `part`; 0 when there are none.
long partValue(const std::string& part) {
    long value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') break;
        // Capped after each digit and not at the end, so a long run of digits cannot overflow on
        // the way: 123456 reaches 12345, then becomes 99999 and stays there. Reading stops at the
        // first other character, so "3b2" gives 3.
        value = std::min(value * 10 + (c - '0'), kLargestPart);
    }
    return value;
}

engine::Label* addParagraph(engine::Node* screen, const char* text, float top) {
    engine::Label* label = ZKUtils::createLabel(text, FS_SMALL);
    if (label == nullptr) return nullptr;
    label->setColor(COLOR_DARK);
    // Leaves 80 scaled units free on each side, as the label is centred on the screen.
    label->setMaxLineWidth(SCREEN_W - 160 * SCALE);
    // Anchored at its top edge, so the text grows downwards from `top` and the next item can be
    // placed from the bottom of its box.
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(CENTER_X, top);
    screen->addChild(label);
    return label;
}

bool addArrow(engine::Node* row, const std::string& name = "") {
    engine::Sprite* arrow = engine::Sprite::create("img/icon_right.png");
    if (arrow == nullptr) return false;
    arrow->setScale(SCALE);
    arrow->setPosition(SCREEN_W - 65 * SCALE, rowHeight() / 2);
    row->addChild(arrow, 0, name);
    return true;
}

}  // namespace

bool AboutUs::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float b = SCREEN_H - TOP_H - 110 * SCALE;
    engine::Sprite* icon = engine::Sprite::create("img/about_icon.png");
    if (icon == nullptr) return false;
    icon->setScale(SCALE);
    icon->setPosition(CENTER_X, b);
    addChild(icon);

    engine::Label* introduction = addParagraph(this, kIntroduction, b - 110 * SCALE);
    if (introduction == nullptr) return false;
    // Placed from the measured bottom of the first paragraph, because the number of wrapped lines
    // depends on the screen width.
    engine::Label* company = addParagraph(this, kCompany, introduction->getBoundingBox().minY() - 50 * SCALE);
    if (company == nullptr) return false;

    struct Row {
        int tag;
        const char* icon;
        const char* text;
        float textX;
    };
    // The texts are centred at textX. The last one has five characters where the others have four,
    // so its centre lies further right to keep its left edge from starting before theirs.
    const Row rows[] = {
        {TAG_SERVICE, "img/about_icon3.png", "联系客服", 250 * SCALE},
        {TAG_FEEDBACK, "img/about_icon2.png", "用户反馈", 250 * SCALE},
        {TAG_VERSION, "img/about_icon1.png", "检查更新", 250 * SCALE},
        {TAG_QUESTIONS, "img/about_icon4.png", "常见问题", 250 * SCALE},
        {TAG_SHARE, "img/about_icon5.png", "推荐给好友", 273 * SCALE},
    };
    float y = company->getBoundingBox().minY() - 130 * SCALE;
    for (const Row& r : rows) {
        engine::Button* row = addRow(r.tag, r.icon, r.text, r.textX, y);
        if (row == nullptr) return false;
        // Ends 100 scaled units from the right edge, which leaves room for the arrow centred at
        // 65.
        if (r.tag == TAG_SERVICE) addRowNote(row, serviceHotline(), SCREEN_W - 100 * SCALE);
        if (r.tag == TAG_VERSION) versionRow_ = row;
        // Rows are 170 units high and 175 apart, which leaves a gap of 5 before scaling.
        y -= 175 * SCALE;
    }
    // Comes last because the answer handler uses versionRow_, which is set in the loop above.
    requestVersion();
    return true;
}

engine::Button* AboutUs::addRow(int tag, const char* icon, const char* text, float textX, float y) {
    engine::Button* row = engine::Button::create("img/img_white.png", "img/img_gray.png");
    engine::Sprite* picture = engine::Sprite::create(icon);
    engine::Label* label = ZKUtils::createLabel(text, FS_MIDDLE);
    if (row == nullptr || picture == nullptr || label == nullptr) return nullptr;
    const float h = rowHeight();
    row->setNineSlice(true);
    row->setContentSize({SCREEN_W, h});
    row->setAnchorPoint({0.5f, 0.5f});
    row->setPosition(CENTER_X, y);
    row->setTag(tag);
    picture->setScale(SCALE);
    picture->setPosition(80 * SCALE, h / 2);
    row->addChild(picture);
    label->setColor(COLOR_DARK);
    label->setPosition(textX, h / 2);
    row->addChild(label);
    addChild(row);
    if (tag == TAG_VERSION) {
        // Kept for offerNewVersion, which may add the badge much later. The label is a child of
        // the row, so its box is already in the row's coordinates, the ones the badge needs.
        badgeX_ = static_cast<int>(label->getBoundingBox().maxX() + 30 * SCALE);
        badgeY_ = static_cast<int>(h / 2);
        // Nothing to do on a touch until a newer version is known, so it does not look pressable.
        row->setTouchEnabled(false);
        return row;
    }
    if (!addArrow(row)) return nullptr;
    row->setTouchEnabled(true);
    row->onTouch([this](engine::Widget* widget, engine::TouchPhase type) { btnTouched(widget, type); });
    return row;
}

void AboutUs::addRowNote(engine::Node* row, const std::string& text, float rightX, const std::string& name) {
    engine::Label* note = ZKUtils::createLabel(text, FS_MIDDLE);
    if (note == nullptr) return;
    note->setColor(COLOR_GRAY);
    note->setAnchorPoint({1.0f, 0.5f});
    note->setPosition(rightX, rowHeight() / 2);
    row->addChild(note, 0, name);
}

void AboutUs::requestVersion() {
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_VERSION}, {"platform", "2"}});
}

void AboutUs::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    // Cleared before the body is read, so an answer without one cannot leave an older address
    // behind for the upgrade.
    downLink_.clear();
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    downLink_ = answer::text(body, "downLink");
    const std::string latest = answer::text(body, "latestVersion");
    const std::string current = ZKUtils::getCurAppVersion();
    // Equal versions do not count as newer. An empty latest version has the code 0, which is never
    // above the installed one, so it leads to no offer.
    if (getVersionCode(current) < getVersionCode(latest)) {
        offerNewVersion();
        showUpgradeMsg();
    } else if (versionRow_->getChildByName("latest") == nullptr) {
        // The child's name serves as the mark that the note is there, so repeated answers do not
        // stack notes. It may sit at the arrow's place because this row has no arrow yet.
        addRowNote(versionRow_, "已是最新版", SCREEN_W - 65 * SCALE, "latest");
    }
}

// The row is dressed once; later checks only offer the upgrade again.
void AboutUs::offerNewVersion() {
    // The named arrow doubles as the mark that the row has been dressed; without this test each
    // check would add another note and badge.
    if (versionRow_->getChildByName("arrow") != nullptr) return;
    versionRow_->setTouchEnabled(true);
    versionRow_->onTouch(
        [this](engine::Widget* widget, engine::TouchPhase type) { btnTouched(widget, type); });
    addArrow(versionRow_, "arrow");
    addRowNote(versionRow_, ZKUtils::getCurAppVersion(), SCREEN_W - 100 * SCALE);
    if (engine::Sprite* badge = engine::Sprite::create("img/about_circle.png")) {
        badge->setScale(SCALE);
        badge->setPosition(static_cast<float>(badgeX_), static_cast<float>(badgeY_));
        versionRow_->addChild(badge, 0, "icon");
    }
}

void AboutUs::showUpgradeMsg() {
    ZKMsgBox* box = screen::navigator()->showMsgBox(MSG_CONFIRM, "发现新版本", "应用有新版本，建议您立刻升级",
                                                    "立刻升级", "暂不", "");
    if (box == nullptr) return;
    // The box may outlive a glance away from the screen; it keeps the screen until it closes.
    box->callback = [screen = engine::Retained<AboutUs>(this)](int code, const std::string&,
                                                               const std::string&) {
        screen->verMsgBoxCallback(code);
    };
}

void AboutUs::verMsgBoxCallback(int button) {
    // downLink_ is read when the button is pressed, not when the box opened, so an answer that
    // came in between may have replaced or emptied it.
    if (button != ZKMsgBox::kOkCode || downLink_.empty()) return;
    if (!isServiceAddress(downLink_)) {
        engine::logLine("upgrade refused: the download address is not the service's");
        return;
    }
    ZKUtils::doUpgradeApp(downLink_);
}

void AboutUs::btnTouched(engine::Widget* widget, engine::TouchPhase type) {
    // A press reports several phases; acting on the end alone gives one action per press and none
    // for a cancelled one.
    if (type != engine::TouchPhase::Ended) return;
    switch (widget->getTag()) {
        case TAG_VERSION:
            // Asks again so that the offer rests on a fresh answer; httpReceived then opens the
            // box.
            requestVersion();
            break;
        case TAG_FEEDBACK:
            ZKUtils::sendUmengEvent("c_1_0_0_info_current");
            ZKUtils::showUmengFeedback();
            break;
        case TAG_SERVICE:
            ZKUtils::callServiceNumber();
            break;
        case TAG_QUESTIONS:
            screen::navigator()->pushLayer(
                ZKID_WEB,
                engine::Value(engine::IntValueMap{{11, engine::Value("常见问题")},
                                                  {1, engine::Value(webPageUrl(PAGE_QUESTIONS))}}),
                false);
            break;
        case TAG_SHARE:
            ZKUtils::shareTolvar();
            break;
        default:
            break;
    }
}

// Packs three parts into one number that can be compared: "2.10.3" gives 20000 + 1000 + 3 = 21003
// and "1.2" gives 10200. The second and third parts have two decimal places each, so the order
// holds for values up to 99 there.
int AboutUs::getVersionCode(const std::string& version) {
    long parts[3] = {0, 0, 0};
    std::size_t start = 0;
    for (long& part : parts) {
        // After the last part, start is one past the end of the string, where substr would throw.
        // A trailing dot leaves start exactly at the end, which is allowed and reads as 0.
        if (start > version.size()) break;
        const std::size_t dot = std::min(version.find('.', start), version.size());
        part = partValue(version.substr(start, dot - start));
        start = dot + 1;
    }
    // Fits an int even with all parts at their cap: 999990000 + 9999900 + 99999 = 1010089899.
    return static_cast<int>(parts[0] * 10000 + parts[1] * 100 + parts[2]);
}

}  // namespace tolvar

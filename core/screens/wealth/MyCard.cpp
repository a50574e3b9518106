/*
 * Asks the service for the user's bound bank cards and draws what comes back. initZKLayer and
 * refreshFigures both send the list request; its answer enters at httpReceived, which refills
 * records_ through parsePageData and has buildCells redraw the panels, the note and the hotline
 * button. Each panel with a web address for its logo starts a download, whose answer finds the
 * panel again by index. That link holds because records_ and panels_ are filled in the same order.
 * The destructor cancels the downloads because their callbacks point back to this screen.
 */
#include "core/screens/wealth/MyCard.h"

#include <string_view>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace tolvar {
namespace {

// The fields kept from a card in the answer. readCard stores an entry for each of them, with an
// empty text as the default, so the lookups in buildCells find their key.
const char* const kCardKeys[] = {"bankPic", "bankCode", "bankNm", "bankCardNo"};
constexpr const char* kLogoName = "logo";
// Design pixels, multiplied by SCALE where used. A panel's lower edge lies 310 below the top bar
// and the panel is 260 high, which leaves a gap of 50 above it.
constexpr float kPanelBelowTopBar = 310;
constexpr float kPanelHeight = 260;
constexpr float kNumberY = 50;
constexpr float kLogoY = 170;
constexpr float kNoteGap = 75;
constexpr float kHotlineGap = 65;
constexpr float kHotlineHeight = 60;

MyCard::CardRecord readCard(const rapidjson::Value& card) {
    MyCard::CardRecord record;
    for (const char* key : kCardKeys)
        record[key] = answer::text(card, key, "");
    return record;
}

// Only web addresses are fetched: a logo never comes from the device's own files.
bool isWebAddress(std::string_view url) {
    // The comparison is case-sensitive, and an empty address matches neither prefix, so a card
    // without a bankPic starts no download.
    return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

MyCard::~MyCard() {
    // Logos that arrive after the screen is gone are dropped unseen.
    engine::HttpClient::shared().cancelAll(this);
}

bool MyCard::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    initWithServerData();
    return true;
}

void MyCard::initWithServerData() {
    sendFastHttp({{kBaseUrlKey, PATH_BANK_CARD_LIST},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

void MyCard::refreshFigures() {
    initWithServerData();
}

void MyCard::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    if (ev->getEventName() != PATH_BANK_CARD_LIST) return;
    const rapidjson::Value* body = answer::body(ev);
    // parsePageData only appends, so the old records go first; otherwise a refresh would list the
    // earlier cards again beside the new ones.
    records_.clear();
    if (body != nullptr && body->IsArray()) parsePageData(*body);
    buildCells();
}

void MyCard::parsePageData(const rapidjson::Value& array) {
    // Walks the array from its end: an answer listing A, B, C is stored as C, B, A. The iterator
    // steps back before it is read because End() points past the last element; an empty array ends
    // the loop at once.
    for (auto it = array.End(); it != array.Begin();) {
        --it;
        records_.push_back(readCard(*it));
    }
}

void MyCard::buildCells() {
    // Takes down the previous drawing. Panels are children of the screen itself and tracked in
    // panels_, while the note, the hotline and the no-card text hang under one node named
    // cardNotes, so removing that node clears whichever was shown.
    for (engine::Node* panel : panels_)
        panel->removeFromParent();
    panels_.clear();
    removeChildByName("cardNotes");
    engine::Node* notes = engine::Node::create();
    if (notes == nullptr) return;
    addChild(notes, 1, "cardNotes");

    const float s = SCALE;
    if (records_.empty()) {
        engine::Label* none = ZKUtils::createLabel(kNoCardText, FS_MIDDLE);
        if (none == nullptr) return;
        none->setColor(COLOR_GRAY);
        none->setPosition(CENTER_X, CENTER_Y);
        notes->addChild(none);
        return;
    }

    float y = SCREEN_H - TOP_H - kPanelBelowTopBar * s;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        engine::NineSliceSprite* panel = engine::NineSliceSprite::create("img/img_white.png");
        engine::Label* number = ZKUtils::createLabel(records_[i]["bankCardNo"], FS_MIDDLE);
        if (panel == nullptr || number == nullptr) return;
        panel->setContentSize({SCREEN_W, kPanelHeight * s});
        panel->setAnchorPoint({0, 0});
        panel->setPosition(0, y);
        number->setColor(COLOR_GRAY);
        number->setPosition(CENTER_X, kNumberY * s);
        panel->addChild(number, 1);
        addChild(panel, 1);
        // The panel enters panels_ before its logo is asked for, so index i names the same card in
        // both vectors when the download is answered.
        panels_.push_back(panel);
        downLoadImage(&records_[i]["bankPic"], static_cast<int>(i));
    }

    // Here y is still the panels' lower edge: the note goes 75 design pixels under it and the
    // hotline button another 65 under the note.
    y -= kNoteGap * s;
    engine::Label* note = ZKUtils::createLabel(kUnbindNote, FS_MIDDLE);
    engine::Button* hotlineButton = ZKUtils::createEmptyBtn({SCREEN_W, kHotlineHeight * s});
    engine::Label* hotline = ZKUtils::createLabel("客服 " + serviceHotline(), FS_MIDDLE);
    if (note == nullptr || hotlineButton == nullptr || hotline == nullptr) return;
    note->setColor(COLOR_GRAY);
    note->setPosition(CENTER_X, y);
    notes->addChild(note);
    y -= kHotlineGap * s;
    hotlineButton->setPosition(CENTER_X, y);
    hotlineButton->setTag(kTagHotline);
    hotlineButton->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    notes->addChild(hotlineButton);
    hotline->setColor(COLOR_ORANGE);
    hotline->setPosition(SCREEN_W / 2, kHotlineHeight * s / 2);
    hotlineButton->addChild(hotline, 1);
}

void MyCard::downLoadImage(const std::string* url, int index) {
    if (url == nullptr || !isWebAddress(*url)) return;
    // The panel's index travels as the request's tag, in text form: panel 2 goes out as "2" and is
    // turned back into a number in onImageDownLoaded.
    engine::HttpRequest* request = engine::HttpRequest::create(
        *url, std::to_string(index), [this](engine::HttpClient& client, engine::HttpResponse& response) {
            onImageDownLoaded(client, &response);
        });
    if (request == nullptr) return;
    // The destructor cancels by this owner. Without it the callback, which captures this, could
    // run on a destroyed screen.
    request->setOwner(this);
    engine::HttpClient::shared().sendImmediate(request);
}

void MyCard::onImageDownLoaded(engine::HttpClient&, engine::HttpResponse* response) {
    if (response == nullptr) {
        engine::logLine("No Response");
        return;
    }
    if (!response->succeeded()) {
        engine::logLine("response failed");
        engine::logLine("error buffer: %s", response->errorText().c_str());
        return;
    }
    const std::string& bytes = response->body();
    // The limit is 2 << 20, or 2,097,152 bytes, and a body of exactly that size still passes. The
    // check has to come before loadFromMemory to spare the decoding.
    if (bytes.size() > kMaxLogoBytes) {
        engine::logLine("bank logo too large: %zu bytes", bytes.size());
        return;
    }
    int index = -1;
    // stoi throws when the tag is no number or does not fit an int; either way the logo is
    // dropped.
    try {
        index = std::stoi(response->request()->tag());
    } catch (const std::exception&) {
        return;
    }
    // The list may have been rebuilt with fewer cards since the request went out; the index then
    // has no panel and the logo is dropped.
    engine::Node* panel = getPanel(index);
    if (panel == nullptr) return;
    const std::string key = "bank-logo:" + response->request()->url();
    engine::Texture* texture = engine::TextureCache::shared().loadFromMemory(key, bytes.data(), bytes.size());
    if (texture == nullptr) {
        engine::logLine("bank logo is not a picture");
        return;
    }
    engine::Sprite* logo = engine::Sprite::createFromTexture(texture);
    if (logo == nullptr) return;
    logo->setScale(SCALE);
    logo->setPosition(CENTER_X, kLogoY * SCALE);
    // A panel holds one logo under this name, the one getLogo looks up, so an earlier logo makes
    // way before the new one is added.
    panel->removeChildByName(kLogoName);
    panel->addChild(logo, 1, kLogoName);
}

void MyCard::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    // Acting only on the end of a touch keeps one tap from dialling again at each phase.
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    if (sender->getTag() == kTagHotline) ZKUtils::callServiceNumber();
}

engine::Node* MyCard::getPanel(int index) const {
    if (index < 0 || index >= static_cast<int>(panels_.size())) return nullptr;
    return panels_[static_cast<std::size_t>(index)];
}

engine::Node* MyCard::getLogo(int index) const {
    engine::Node* panel = getPanel(index);
    return panel == nullptr ? nullptr : panel->getChildByName(kLogoName);
}

}  // namespace tolvar

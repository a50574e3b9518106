/*
 * Keeps one line of text being typed, draws it over the app's field and reports it through
 * callbacks. SDL events and scripted typing both end in insert, which filters and limits the
 * characters; text still being composed by an input method is held apart in composition_ until it
 * is committed. Each change of text goes through refresh, which redraws the labels and the caret.
 * Editing depends only on open_, so it also works when nothing could be drawn or SDL video is not
 * running. Callbacks are copied before they are called, because they may open the dialog again.
 */
#include "host/desktop/TextEntryDialog.h"

#include "host/desktop/Overlay.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/app/Runner.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLayout.h"

namespace host {
namespace {

// Above everything the app and the host's notices draw.
constexpr int kOverlayZOrder = 100001;
constexpr engine::Rgba kShade{0, 0, 0, 60};
constexpr engine::Rgba kBoxColour{255, 255, 255, 255};
constexpr engine::Rgba kBorderColour{12, 94, 196, 255};
constexpr engine::Rgba kCompositionColour{12, 94, 196, 255};
constexpr float kBorder = 2;
constexpr float kInset = 10;
constexpr const char* kFont = "Arial";

// SDL's text-input calls are made only when its video part has been started; without it, text can
// still arrive through insert or typeAndConfirm.
bool videoRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The anchor is the middle of the left edge, so text grows to the right from its position. Sizes
// below 1 are raised to 1.
engine::Label* makeLabel(float size) {
    engine::Label* label = engine::Label::createSystemFont("", kFont, std::max(size, 1.0f));
    if (label != nullptr) label->setAnchorPoint({0.0f, 0.5f});
    return label;
}

}  // namespace

TextEntryDialog& TextEntryDialog::shared() {
    static TextEntryDialog dialog;
    return dialog;
}

void TextEntryDialog::open(const Request& request) {
    // A dialog that is still open is replaced without any callback; only its drawing is removed.
    removeOverlay();
    request_ = request;
    text_ = request.text;
    composition_.clear();
    open_ = true;
    // Lets confirmAndClose tell whether a callback has opened another dialog in the meantime.
    ++generation_;
    build();
    if (videoRunning()) {
        // Tells the input method where the field is, so that it can put its candidate list nearby.
        // Fractions are cut off, since SDL takes whole numbers.
        SDL_Rect area{static_cast<int>(request.rect.minX()), static_cast<int>(request.rect.minY()),
                      static_cast<int>(request.rect.size.width), static_cast<int>(request.rect.size.height)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    }
}

// Leaves text_ and the callbacks in place and calls nobody; confirmAndClose and dismiss do the
// answering afterwards.
void TextEntryDialog::close() {
    if (!open_) return;
    open_ = false;
    removeOverlay();
    if (videoRunning()) SDL_StopTextInput();
}

// Does not report the change, unlike insert and backspace, which call answerKey.
void TextEntryDialog::clear() {
    if (!open_) return;
    text_.clear();
    composition_.clear();
    refresh();
}

bool TextEntryDialog::accepts(char32_t c, bool hasPoint) const {
    switch (request_.inputMode) {
        case kModeNumeric:
        case kModePhone:
            return c >= U'0' && c <= U'9';
        case kModeDecimal:
            return (c >= U'0' && c <= U'9') || (c == U'.' && !hasPoint);
        default:
            // One line: no line breaks or other control characters.
            return c >= 0x20 && c != 0x7F;
    }
}

// Returns true when at least one character was taken. Refused characters are skipped, while a full
// field ends the loop, so "1a2" in a numeric field adds 12.
bool TextEntryDialog::insert(const std::string& utf8) {
    if (!open_) return false;
    std::vector<char32_t> chars = engine::decodeUtf8(text_);
    bool added = false;
    for (const char32_t c : engine::decodeUtf8(utf8)) {
        // Counts characters, not bytes, so a Chinese character uses up one place. A limit of zero
        // or less means no limit.
        if (request_.maxLength > 0 && chars.size() >= static_cast<std::size_t>(request_.maxLength)) break;
        // Looked up again for each character, because the text being inserted may bring the point
        // itself: "3.1.4" in an empty decimal field becomes 3.14.
        const bool hasPoint = std::find(chars.begin(), chars.end(), U'.') != chars.end();
        if (!accepts(c, hasPoint)) continue;
        chars.push_back(c);
        added = true;
    }
    text_ = engine::encodeUtf8(chars, 0, chars.size());
    // Needed even when nothing was added: handleEvent has just cleared the composition, which must
    // vanish from the screen.
    refresh();
    if (added) answerKey();
    return added;
}

void TextEntryDialog::answerKey() {
    if (!request_.answerEveryKey) return;
    // A copy, so that the callbacks stay alive while one of them runs, even if it replaces
    // answers_.
    const Answers answers = answers_;
    if (answers.confirmed) answers.confirmed(text_);
}

void TextEntryDialog::backspace() {
    if (!open_) return;
    std::vector<char32_t> chars = engine::decodeUtf8(text_);
    if (chars.empty()) return;
    // Removes a whole decoded character; cutting a byte off text_ could leave broken UTF-8.
    chars.pop_back();
    text_ = engine::encodeUtf8(chars, 0, chars.size());
    refresh();
    answerKey();
}

void TextEntryDialog::setComposition(const std::string& utf8) {
    if (!open_) return;
    composition_ = utf8;
    refresh();
}

void TextEntryDialog::confirm() {
    if (!open_) return;
    if (request_.keepOpen) {
        // A box that answers every key has told the text already.
        const Answers answers = answers_;
        // In a box that stays open, confirming reports the text and leaves it there for further
        // typing.
        if (!request_.answerEveryKey && answers.confirmed) answers.confirmed(text_);
        return;
    }
    confirmAndClose();
}

void TextEntryDialog::confirmAndClose() {
    if (!open_) return;
    // Copied because the callback may open the next dialog, which overwrites text_ while the old
    // text is still in use.
    const std::string text = text_;
    const std::uint64_t opened = generation_;
    // Closed before the callbacks run, so that a dialog opened by one of them is not shut here. If
    // this one is number 3 and `confirmed` opens number 4, the numbers differ and `closed` is not
    // called.
    close();
    const Answers answers = answers_;
    if (answers.confirmed) answers.confirmed(text);
    // The answer may have opened the next dialog, which is not the one closing.
    if (generation_ == opened && answers.closed) answers.closed();
}

// Ends the dialog without reporting the text: only `closed` is called.
void TextEntryDialog::dismiss() {
    if (!open_) return;
    close();
    const Answers answers = answers_;
    if (answers.closed) answers.closed();
}

std::string TextEntryDialog::typeAndConfirm(const std::string& utf8) {
    if (!open_) return "no text-entry dialog is open";
    // Fails only if no character at all was taken; a text accepted in part is still confirmed. An
    // empty text skips this and confirms what is already there.
    if (!utf8.empty() && !insert(utf8)) return "the open dialog takes none of \"" + utf8 + "\"";
    confirm();
    return "";
}

// Returns true when the dialog has used the event. While it is open that covers all key presses
// and releases, even keys it does nothing with.
bool TextEntryDialog::handleEvent(const SDL_Event& event) {
    if (!open_) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            // The incoming text is the committed form of the composition, so keeping both would
            // show it twice.
            composition_.clear();
            insert(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            setComposition(event.edit.text);
            return true;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    // During composition Enter belongs to the input method, which uses it to
                    // settle the text. Backspace is held back below for the same reason.
                    if (composition_.empty()) confirm();
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    dismiss();
                    break;
                case SDLK_BACKSPACE:
                    if (composition_.empty()) backspace();
                    break;
                case SDLK_v:
                    if ((event.key.keysym.mod & KMOD_CTRL) != 0 && SDL_HasClipboardText()) {
                        char* pasted = SDL_GetClipboardText();
                        insert(pasted);
                        // SDL hands over a copy of the clipboard text that the caller has to free.
                        SDL_free(pasted);
                    }
                    break;
                default:
                    break;
            }
            return true;
        case SDL_KEYUP:
            return true;
        default:
            return false;
    }
}

std::string TextEntryDialog::shownText() const {
    // One star for each character rather than each byte: 密码 gives two stars, not six.
    const std::string typed = request_.password ? std::string(engine::decodeUtf8(text_).size(), '*') : text_;
    return typed + composition_;
}

void TextEntryDialog::build() {
    engine::Scene* scene = engine::Runner::shared().getRunningScene();
    // The dialog stays open without a picture; refresh then returns early because box_ is empty.
    if (scene == nullptr) return;
    const engine::Size window = engine::Runner::shared().getWindowSize();
    // A keyboard the app keeps up leaves the screen in view and touchable, as on a phone.
    overlay_ = engine::ColorLayer::create(request_.keepOpen ? engine::Rgba{0, 0, 0, 0} : kShade, window.width,
                                          window.height);
    const engine::Rect& r = request_.rect;
    // The field's rectangle, counted from the bottom as the scene counts, with a border around it.
    box_ = engine::ColorLayer::create(kBorderColour, r.size.width + 2 * kBorder, r.size.height + 2 * kBorder);
    engine::ColorLayer* inside = engine::ColorLayer::create(kBoxColour, r.size.width, r.size.height);
    textLabel_ = makeLabel(request_.textFontSize);
    placeHolderLabel_ = makeLabel(request_.placeHolderFontSize);
    // Either all parts exist or the drawing is given up as a whole, so refresh needs no check of
    // its own for each node.
    if (!overlay_ || !box_ || inside == nullptr || textLabel_ == nullptr || placeHolderLabel_ == nullptr) {
        overlay_ = {};
        box_ = {};
        return;
    }
    // The request counts down from the top of the window, the scene up from the bottom. In a
    // window 1920 high, a field from 100 to 180 puts the box at 1920 - 180 - 2 = 1738, and its
    // inside at 1740.
    box_->setPosition(r.minX() - kBorder, window.height - r.maxY() - kBorder);
    inside->setPosition(kBorder, kBorder);
    box_->addChild(inside);
    textLabel_->setColor(request_.textColor);
    placeHolderLabel_->setColor(request_.placeHolderColor);
    placeHolderLabel_->setString(request_.placeHolder);
    for (engine::Label* label : {placeHolderLabel_, textLabel_}) {
        label->setPosition(kInset, r.size.height / 2);
        inside->addChild(label);
    }
    overlay_->addChild(box_.get());
    scene->addChild(overlay_.get(), kOverlayZOrder);
    refresh();
    // No touch handler is set for a box that stays open, so the app's own screen keeps getting the
    // touches.
    if (request_.keepOpen) return;

    // A click outside the box closes the dialog as a tap outside a phone's dialog does.
    overlay::takeEveryTouch(overlay_.get(), [this](engine::Vec2 at) {
        if (box_ && !overlay::contains(box_.get(), at)) dismiss();
    });
}

void TextEntryDialog::refresh() {
    if (!box_ || textLabel_ == nullptr) return;
    // Text being composed hides the placeholder too, although nothing has been committed yet.
    const bool empty = text_.empty() && composition_.empty();
    placeHolderLabel_->setVisible(empty);
    const std::string typed = request_.password ? std::string(engine::decodeUtf8(text_).size(), '*') : text_;
    textLabel_->setString(typed);
    // The composition in its own colour after the typed text, and a caret after both.
    engine::Node* inside = textLabel_->getParent();
    // Both nodes are made anew on each refresh, so the old ones have to go first or they would
    // pile up.
    inside->removeChildByName("composition");
    inside->removeChildByName("caret");
    // Moves along the line as the parts are placed: text 80 wide brings it to 90, a composition of
    // 30 to 120, and the caret stands at 121.
    float x = kInset + textLabel_->getContentSize().width;
    if (!composition_.empty()) {
        if (engine::Label* composing = makeLabel(request_.textFontSize)) {
            composing->setString(composition_);
            composing->setTextColor(kCompositionColour);
            composing->setPosition(x, request_.rect.size.height / 2);
            inside->addChild(composing, 0, "composition");
            x += composing->getContentSize().width;
        }
    }
    // The same minimum as in makeLabel, so the caret still has a height when the request gives no
    // font size.
    const float caretHeight = std::max(request_.textFontSize, 1.0f);
    if (engine::ColorLayer* caret = engine::ColorLayer::create(kBorderColour, 2, caretHeight)) {
        caret->setPosition(x + 1, (request_.rect.size.height - caretHeight) / 2);
        inside->addChild(caret, 0, "caret");
    }
}

void TextEntryDialog::removeOverlay() {
    // The app may close the dialog while its scene walks its children (leaving the scene).
    overlay::retire(overlay_);
    box_ = {};
    // The labels belong to the box's tree, so these pointers must not outlive it; refresh takes
    // null as nothing to draw.
    textLabel_ = nullptr;
    placeHolderLabel_ = nullptr;
}

}  // namespace host

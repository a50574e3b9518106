/*
 * Edits one line of text in a box drawn over the app, fed by SDL events or by direct calls, and
 * reports to the callbacks in answers_. text_ holds what has been typed, composition_ what an
 * input method has not committed yet, and allSelected_ whether the next input replaces the text.
 * An edit changes this state, calls refresh to redraw it and then answerKey, which reports the
 * text if the request asks for every key. open builds the overlay and starts SDL's text input and
 * close undoes both; confirm and dismiss add the callbacks to that.
 */
#include "host/desktop/TextEntryDialog.h"

#include "host/desktop/Overlay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <initializer_list>
#include <string>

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
constexpr engine::Rgba kSelectionColour{179, 212, 252, 255};
constexpr engine::Rgba kBarColour{250, 250, 250, 255};
constexpr engine::Rgba kCancelColour{225, 225, 225, 255};
constexpr engine::Rgb kHintColour{110, 110, 110};
constexpr engine::Rgb kButtonTextColour{255, 255, 255};
constexpr engine::Rgb kCancelTextColour{50, 50, 50};
constexpr const char* kHint = "Enter 确定 · Esc 取消 · Ctrl+A 全选 · Ctrl+V 粘贴 · Ctrl+Backspace 清空";
constexpr float kBorder = 2;
constexpr float kInset = 10;
constexpr const char* kFont = "Arial";

// Without SDL's video subsystem the text input calls are skipped, so the dialog can also be driven
// by code alone.
bool videoRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Anchored at the middle of the left edge, so the text grows to the right from its position and
// stays centred on the line.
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
    // A dialog still open is replaced without a call to its `confirmed` or `closed`; just its
    // nodes go.
    removeOverlay();
    request_ = request;
    text_ = request.text;
    composition_.clear();
    open_ = true;
    // Tells this opening from earlier ones; confirmAndClose compares it to see whether a callback
    // opened another dialog.
    ++generation_;
    allSelected_ = false;
    build();
    if (videoRunning()) {
        // placement_, when set, converts the field's rectangle before SDL gets it. SDL uses the
        // area to put an input method's candidate list near the text.
        const engine::Rect at = placement_ ? placement_(request.rect) : request.rect;
        SDL_Rect area{static_cast<int>(at.minX()), static_cast<int>(at.minY()),
                      static_cast<int>(at.size.width), static_cast<int>(at.size.height)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    }
}

// Ends the dialog without calling back; confirmAndClose and dismiss do that themselves. A second
// call does nothing.
void TextEntryDialog::close() {
    if (!open_) return;
    open_ = false;
    removeOverlay();
    if (videoRunning()) SDL_StopTextInput();
}

// Empties the field without reporting it. clearTyped is the variant for the person's own keys,
// which does report.
void TextEntryDialog::clear() {
    if (!open_) return;
    text_.clear();
    composition_.clear();
    allSelected_ = false;
    refresh();
}

void TextEntryDialog::clearTyped() {
    // Read before clear empties the text, so clearing an empty field is not reported as a change.
    const bool hadText = !text_.empty();
    clear();
    if (hadText) answerKey();
}

void TextEntryDialog::selectAll() {
    // An empty text is never marked as selected, so a set allSelected_ means there is something to
    // replace.
    if (!open_ || text_.empty()) return;
    allSelected_ = true;
    refresh();
}

// hasPoint says whether the text already contains a point: in decimal mode "12.5" takes another
// digit but no second point.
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

// Returns whether at least one character was taken. Characters that the input mode refuses are
// skipped one by one, and the rest of the input still goes in.
bool TextEntryDialog::insert(const std::string& utf8) {
    if (!open_) return false;
    // Typing over a selection replaces it.
    std::vector<char32_t> chars = allSelected_ ? std::vector<char32_t>{} : engine::decodeUtf8(text_);
    // Replacing a selection changes the text even when no new character is accepted, so it has to
    // be reported as well.
    const bool replaced = allSelected_ && !text_.empty();
    allSelected_ = false;
    bool added = false;
    for (const char32_t c : engine::decodeUtf8(utf8)) {
        // The limit counts characters and not bytes: "中文" is two, though six bytes long in UTF-8.
        // With a limit of 4 and "12" in the field, pasting "3456" gives "1234". Zero or less means
        // no limit.
        if (request_.maxLength > 0 && chars.size() >= static_cast<std::size_t>(request_.maxLength)) break;
        // Looked up again for each character, because the input itself may bring the point:
        // "1.2.3" in decimal mode becomes "1.23".
        const bool hasPoint = std::find(chars.begin(), chars.end(), U'.') != chars.end();
        if (!accepts(c, hasPoint)) continue;
        chars.push_back(c);
        added = true;
    }
    text_ = engine::encodeUtf8(chars, 0, chars.size());
    refresh();
    if (added || replaced) answerKey();
    return added;
}

void TextEntryDialog::answerKey() {
    if (!request_.answerEveryKey) return;
    // Calls a copy, so the running function stays alive even if answers_ is replaced during the
    // call.
    const Answers answers = answers_;
    if (answers.confirmed) answers.confirmed(text_);
}

void TextEntryDialog::backspace() {
    if (!open_) return;
    if (allSelected_) {
        clearTyped();
        return;
    }
    std::vector<char32_t> chars = engine::decodeUtf8(text_);
    if (chars.empty()) return;
    // Removes a whole character, which may be several bytes of text_; cutting a byte off the
    // string would leave broken UTF-8.
    chars.pop_back();
    text_ = engine::encodeUtf8(chars, 0, chars.size());
    refresh();
    answerKey();
}

// The composition is just displayed. It counts towards no limit and reaches no callback until the
// input method commits it as text input.
void TextEntryDialog::setComposition(const std::string& utf8) {
    if (!open_) return;
    composition_ = utf8;
    refresh();
}

void TextEntryDialog::confirm() {
    if (!open_) return;
    // With keepOpen the dialog stays up after Enter, and repeated confirms report the text again
    // unless every key is answered anyway.
    if (request_.keepOpen) {
        // A box that answers every key has told the text already.
        const Answers answers = answers_;
        if (!request_.answerEveryKey && answers.confirmed) answers.confirmed(text_);
        return;
    }
    confirmAndClose();
}

void TextEntryDialog::confirmAndClose() {
    if (!open_) return;
    // Text and generation are saved first because the callback may open another dialog, which
    // overwrites both. For the same reason close comes before the callback; afterwards it would
    // shut the new dialog.
    const std::string text = text_;
    const std::uint64_t opened = generation_;
    close();
    const Answers answers = answers_;
    if (answers.confirmed) answers.confirmed(text);
    // The answer may have opened the next dialog, which is not the one closing.
    if (generation_ == opened && answers.closed) answers.closed();
}

// Gives up the edit: `closed` is called and `confirmed` is not.
void TextEntryDialog::dismiss() {
    if (!open_) return;
    close();
    const Answers answers = answers_;
    if (answers.closed) answers.closed();
}

// Returns "" on success. An empty argument confirms the text as it stands, and a text of which
// just a part is accepted is confirmed with that part. When nothing is accepted the dialog stays
// open.
std::string TextEntryDialog::typeAndConfirm(const std::string& utf8) {
    if (!open_) return "no text-entry dialog is open";
    if (!utf8.empty() && !insert(utf8)) return "the open dialog takes none of \"" + utf8 + "\"";
    confirm();
    return "";
}

// True means that the dialog used the event. While it is open it takes all key presses and
// releases, even those it has no action for, so they do not also work the app underneath.
bool TextEntryDialog::handleEvent(const SDL_Event& event) {
    if (!open_) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            // The committed text takes the place of the composition; left in, the same characters
            // would be drawn twice.
            composition_.clear();
            insert(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            setComposition(event.edit.text);
            return true;
        case SDL_KEYDOWN: {
            const bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
            switch (event.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    // During a composition Enter belongs to the input method, which uses it to
                    // commit, so it must not confirm the field.
                    if (composition_.empty()) confirm();
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    dismiss();
                    break;
                case SDLK_BACKSPACE:
                    // Here the input method shortens its own composition and sends the new one as
                    // an editing event; text_ stays untouched.
                    if (!composition_.empty()) break;
                    if (control) {
                        clearTyped();
                    } else {
                        backspace();
                    }
                    break;
                case SDLK_a:
                    if (control) selectAll();
                    break;
                case SDLK_v:
                    if (control && SDL_HasClipboardText()) {
                        char* pasted = SDL_GetClipboardText();
                        // Pasted text passes the same filter and limit as typed text, so line
                        // breaks in it are dropped. SDL allocated the string, and SDL_free has to
                        // release it.
                        insert(pasted);
                        SDL_free(pasted);
                    }
                    break;
                case SDLK_LEFT:
                case SDLK_RIGHT:
                case SDLK_HOME:
                case SDLK_END:
                    // The caret stays at the end of the text, so these keys do no more than drop
                    // the selection.
                    if (allSelected_) {
                        allSelected_ = false;
                        refresh();
                    }
                    break;
                default:
                    break;
            }
            return true;
        }
        case SDL_KEYUP:
            return true;
        default:
            return false;
    }
}

std::string TextEntryDialog::shownText() const {
    // One asterisk for each character, not for each byte, so the row of asterisks has the length
    // of the typed text.
    const std::string typed = request_.password ? std::string(engine::decodeUtf8(text_).size(), '*') : text_;
    return typed + composition_;
}

void TextEntryDialog::build() {
    engine::Scene* scene = engine::Runner::shared().getRunningScene();
    // Without a running scene nothing is drawn, but the dialog stays open and can be typed into;
    // refresh returns at once while there is no box.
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
    // Dropping both layers puts the dialog back into the state without a drawing, which refresh
    // recognises by the missing box.
    if (!overlay_ || !box_ || inside == nullptr || textLabel_ == nullptr || placeHolderLabel_ == nullptr) {
        overlay_ = {};
        box_ = {};
        return;
    }
    // The request counts y from the top. In a window 1920 high, a field from 100 to 180 has its
    // lower edge at 1740, and the border moves the box to 1738.
    box_->setPosition(r.minX() - kBorder, window.height - r.maxY() - kBorder);
    inside->setPosition(kBorder, kBorder);
    box_->addChild(inside);
    textLabel_->setColor(request_.textColor);
    placeHolderLabel_->setColor(request_.placeHolderColor);
    placeHolderLabel_->setString(request_.placeHolder);
    // Over the selection's highlight.
    for (engine::Label* label : {placeHolderLabel_, textLabel_}) {
        label->setPosition(kInset, r.size.height / 2);
        inside->addChild(label, 1);
    }
    overlay_->addChild(box_.get());
    buildBar(window);
    scene->addChild(overlay_.get(), kOverlayZOrder);
    // Comes after the labels have their parent and buildBar has made the length label, since
    // refresh writes to both.
    refresh();
    if (request_.keepOpen) {
        // The screen stays touchable; only the bar's buttons are the dialog's.
        if (bar_ != nullptr) overlay::takeTouchesInside(bar_, [this](engine::Vec2 at) { barTapped(at); });
        return;
    }

    // A click outside the box and its bar closes the dialog as a tap outside a phone's dialog does.
    overlay::takeEveryTouch(overlay_.get(), [this](engine::Vec2 at) {
        if (bar_ != nullptr && overlay::contains(bar_, at)) {
            barTapped(at);
        } else if (box_ && !overlay::contains(box_.get(), at)) {
            dismiss();
        }
    });
}

// Under the box, or over it where the box is near the bottom: the hint on top; the length, 取消 and
// 确定 under it.
void TextEntryDialog::buildBar(engine::Size window) {
    bar_ = nullptr;
    const float font = std::max(12.0f, window.width / 30);
    const float buttonWidth = font * 4;
    const float buttonHeight = font * 1.8f;
    const float hintRow = font * 1.5f;
    // The 8 is a margin of 4 under the buttons and 4 above them. At a window width of 1080 the
    // font is 36, the buttons are 64.8 high and the bar 126.8.
    const float height = buttonHeight + 8 + hintRow;
    const float width = window.width;
    engine::ColorLayer* bar = engine::ColorLayer::create(kBarColour, width, height);
    engine::ColorLayer* confirm = engine::ColorLayer::create(kBorderColour, buttonWidth, buttonHeight);
    engine::ColorLayer* cancel = engine::ColorLayer::create(kCancelColour, buttonWidth, buttonHeight);
    engine::Label* confirmText = overlay::label("确定", font, kButtonTextColour);
    engine::Label* cancelText = overlay::label("取消", font, kCancelTextColour);
    engine::Label* hint = overlay::label(kHint, std::max(11.0f, font * 0.75f), kHintColour);
    engine::Label* length = overlay::label("", font * 0.8f, kHintColour);
    // bar_ stays null in this case and the dialog goes on without the bar; the touch handlers
    // check for that.
    if (bar == nullptr || confirm == nullptr || cancel == nullptr || confirmText == nullptr ||
        cancelText == nullptr || hint == nullptr || length == nullptr)
        return;
    confirm->setPosition(width - buttonWidth - kInset, 4);
    // Left of the confirm button, with one inset between the two.
    cancel->setPosition(width - 2 * buttonWidth - 2 * kInset, 4);
    confirmText->setPosition(buttonWidth / 2, buttonHeight / 2);
    cancelText->setPosition(buttonWidth / 2, buttonHeight / 2);
    confirm->addChild(confirmText);
    cancel->addChild(cancelText);
    hint->setAnchorPoint({0.0f, 0.5f});
    hint->setPosition(kInset, height - hintRow / 2);
    length->setAnchorPoint({0.0f, 0.5f});
    length->setPosition(kInset, 4 + buttonHeight / 2);
    for (engine::Node* part : std::initializer_list<engine::Node*>{confirm, cancel, hint, length})
        bar->addChild(part);
    // Scene coordinates count from the bottom; the field's rectangle from the top.
    const engine::Rect& r = request_.rect;
    // The bar's position if it hangs right under the box; negative when it does not fit. With a
    // window height of 1920, a bar of 127 and a field from 1770 to 1850 it is -59, so the bar goes
    // on top of the box's border, at 152.
    const float below = window.height - r.maxY() - kBorder - height;
    bar->setPosition(0, below >= 0 ? below : window.height - r.minY() + kBorder);
    overlay_->addChild(bar);
    bar_ = bar;
    confirmButton_ = confirm;
    cancelButton_ = cancel;
    lengthLabel_ = length;
}

// A tap on the hint or the length matches neither button and leaves the dialog as it is.
void TextEntryDialog::barTapped(engine::Vec2 at) {
    if (overlay::contains(confirmButton_, at)) {
        confirm();
    } else if (overlay::contains(cancelButton_, at)) {
        dismiss();
    }
}

// Draws the whole state anew and can be called after any change. The two permanent labels are
// updated, while selection, composition and caret are made again.
void TextEntryDialog::refresh() {
    if (!box_ || textLabel_ == nullptr) return;
    const bool empty = text_.empty() && composition_.empty();
    placeHolderLabel_->setVisible(empty);
    const std::string typed = request_.password ? std::string(engine::decodeUtf8(text_).size(), '*') : text_;
    textLabel_->setString(typed);
    // The composition in its own colour after the typed text, and a caret after both.
    engine::Node* inside = textLabel_->getParent();
    // Found by name and removed first, or a new caret and composition would pile up on the old
    // ones with each key.
    inside->removeChildByName("composition");
    inside->removeChildByName("caret");
    inside->removeChildByName("selection");
    if (lengthLabel_ != nullptr) {
        // Counted in characters, the same way insert applies the limit, so the two numbers shown
        // can be compared.
        const std::size_t typed = engine::decodeUtf8(text_).size();
        lengthLabel_->setString(request_.maxLength > 0 ? "已输入 " + std::to_string(typed) + " / 最多 " +
                                                             std::to_string(request_.maxLength) + " 个字"
                                                       : "已输入 " + std::to_string(typed) + " 个字");
    }
    if (allSelected_) {
        // Measured after the label got its new text, so the highlight is as wide as what is shown
        // now.
        const engine::Size shown = textLabel_->getContentSize();
        if (engine::ColorLayer* selection =
                engine::ColorLayer::create(kSelectionColour, shown.width, std::max(shown.height, 1.0f))) {
            selection->setPosition(kInset, (request_.rect.size.height - shown.height) / 2);
            inside->addChild(selection, 0, "selection");
        }
    }
    // x moves along the line: first the end of the typed text, then past the composition if there
    // is one, and the caret goes where it stops.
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
    const float caretHeight = std::max(request_.textFontSize, 1.0f);
    if (engine::ColorLayer* caret = engine::ColorLayer::create(kBorderColour, 2, caretHeight)) {
        caret->setPosition(x + 1, (request_.rect.size.height - caretHeight) / 2);
        inside->addChild(caret, 0, "caret");
    }
}

// The plain pointers refer to nodes under the overlay, so they are reset along with it; refresh
// and the touch handlers test them before use.
void TextEntryDialog::removeOverlay() {
    // The app may close the dialog while its scene walks its children (leaving the scene).
    overlay::retire(overlay_);
    box_ = {};
    textLabel_ = nullptr;
    placeHolderLabel_ = nullptr;
    bar_ = nullptr;
    confirmButton_ = nullptr;
    cancelButton_ = nullptr;
    lengthLabel_ = nullptr;
}

}  // namespace host

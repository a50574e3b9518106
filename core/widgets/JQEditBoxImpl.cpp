#include "core/widgets/JQEditBoxImpl.h"

#include <algorithm>

#include "core/bridge/HostActivity.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/app/Runner.h"
#include "engine/base/Log.h"
#include "engine/base/Retained.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextLayout.h"

namespace tolvar {
namespace {

// Space kept free on each side of the text inside the field.
constexpr float kTextInset = 5;
// How long the keyboard takes to slide; the host does not report it.
constexpr float kKeyboardDuration = 0.2f;
constexpr const char* kInitialFont = "Arial";

// The host keeps one dialog, so one field at a time hears its answers: the last that opened it.
struct DialogCallbacks {
    void (*text)(JQEditBoxImpl*, const std::string&) = nullptr;
    void (*move)(JQEditBoxImpl*, float) = nullptr;
    void (*close)(JQEditBoxImpl*) = nullptr;
    // Null until a field opens a dialog, and again once that field is destroyed; answers arriving
    // then are dropped.
    JQEditBoxImpl* context = nullptr;
};

// Returns a reference to the single record, so openKeyboard replaces it and the destructor clears
// it by plain assignment.
DialogCallbacks& dialogCallbacks() {
    static DialogCallbacks callbacks;
    return callbacks;
}

// Any value other than left or center, including an unknown one, aligns right.
engine::TextHAlignment labelAlignment(int alignment) {
    switch (alignment) {
        case JQEditBox::ALIGN_LEFT:
            return engine::TextHAlignment::Left;
        case JQEditBox::ALIGN_CENTER:
            return engine::TextHAlignment::Center;
        default:
            return engine::TextHAlignment::Right;
    }
}

}  // namespace

JQEditBoxImpl::JQEditBoxImpl(JQEditBox* field, const engine::Size& size) : field_(field), editSize_(size) {}

// The record is cleared only if it names this object; destroying one field must not cut off
// another whose dialog is open.
JQEditBoxImpl::~JQEditBoxImpl() {
    // Answers that arrive after the field is gone have nobody to go to.
    if (ownsDialog()) dialogCallbacks() = {};
}

bool JQEditBoxImpl::initLabels() {
    // The font is 12 units smaller than the field is high, but never below 1: a height of 110
    // gives 98, a height of 10 gives 1.
    const int size = std::max(1, static_cast<int>(editSize_.height) - 12);
    fontName_ = placeholderFontName_ = kInitialFont;
    fontSize_ = placeholderFontSize_ = size;
    textLabel_ = makeLabel("", fontName_, fontSize_);
    placeHolderLabel_ = makeLabel(placeHolder_, placeholderFontName_, placeholderFontSize_);
    if (textLabel_ == nullptr || placeHolderLabel_ == nullptr) return false;
    textLabel_->setTextColor({textColor_, textAlpha_});
    placeHolderLabel_->setTextColor({placeholderColor_, placeholderAlpha_});
    // setText with an empty text, or setPlaceHolder with a non-empty one, brings it up later.
    placeHolderLabel_->setVisible(false);
    field_->addChild(textLabel_);
    field_->addChild(placeHolderLabel_);
    return true;
}

// The label is returned without a parent, so the caller has to add it to the field. Null means the
// font could not be used.
engine::Label* JQEditBoxImpl::makeLabel(const std::string& text, const std::string& font, int size) {
    engine::Label* label = engine::Label::createSystemFont(text, font, static_cast<float>(size));
    if (label == nullptr) return nullptr;
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(kTextInset, editSize_.height / 2);
    layoutLabel(*label);
    return label;
}

// Takes the member pointer by reference and redirects it only after the new label exists, so a
// font that fails leaves the old label on screen. The string is copied from the label, not from
// text_, so a masked password stays masked.
void JQEditBoxImpl::replaceLabel(engine::Label*& label, const std::string& font, int size) {
    if (label == nullptr) return;
    engine::Label* fresh = makeLabel(label->getString(), font, size);
    if (fresh == nullptr) {
        engine::logLine("JQEditBox: cannot load the font %s", font.c_str());
        return;
    }
    // A fresh label has default colour, opacity and visibility. These are copied before
    // removeFromParent, which may release the old label.
    fresh->setColor(label->getColor());
    fresh->setOpacity(label->getOpacity());
    fresh->setVisible(label->isVisible());
    label->removeFromParent();
    label = fresh;
    field_->addChild(label);
}

// Must run again after every change of string, font or alignment, because the clipping below
// depends on the measured size.
void JQEditBoxImpl::layoutLabel(engine::Label& label) const {
    const float width = editSize_.width;
    label.setHorizontalAlignment(labelAlignment(hAlignment_));
    label.setDimensions(hAlignment_ == JQEditBox::ALIGN_LEFT ? 0 : width, 0);
    // A text longer than the field keeps to its first line inside the field.
    const float room = width - 2 * kTextInset;
    if (label.getContentSize().width > room) {
        // Dividing the measured height by the line count leaves the height of one line: in a field
        // 300 wide, a text measuring 400 by 80 on two lines gets a box of 290 by 40. The minimum
        // of 1 prevents a division by zero.
        const std::size_t lines = std::max<std::size_t>(1, label.getLineCount());
        label.setDimensions(room, label.getContentSize().height / static_cast<float>(lines));
    }
}

void JQEditBoxImpl::setText(const std::string& text) {
    // Stored before the label check, so setInputFlag can later apply the mask to the real text
    // again.
    text_ = text;
    if (textLabel_ == nullptr || placeHolderLabel_ == nullptr) return;
    if (text.empty()) {
        placeHolderLabel_->setVisible(true);
        textLabel_->setString("");
    } else {
        placeHolderLabel_->setVisible(false);
        const bool masked = inputFlag_ == JQEditBox::FLAG_PASSWORD && !passwordVisible_;
        // One asterisk stands for each decoded character, not each byte, so a three-byte UTF-8
        // character adds one asterisk instead of three.
        textLabel_->setString(masked ? std::string(engine::decodeUtf8(text).size(), '*') : text);
    }
    layoutLabel(*textLabel_);
}

// The new string is always laid out, but it only appears while the field is empty. An empty
// placeholder leaves the visibility as it was.
void JQEditBoxImpl::setPlaceHolder(const std::string& text) {
    placeHolder_ = text;
    if (placeHolderLabel_ == nullptr) return;
    placeHolderLabel_->setString(text);
    layoutLabel(*placeHolderLabel_);
    // Hidden at first so that a field without a placeholder shows nothing.
    if (!text.empty() && text_.empty()) placeHolderLabel_->setVisible(true);
}

void JQEditBoxImpl::setFont(const std::string& name, int size) {
    fontName_ = name;
    fontSize_ = size;
    replaceLabel(textLabel_, name, size);
}

void JQEditBoxImpl::setPlaceholderFont(const std::string& name, int size) {
    placeholderFontName_ = name;
    placeholderFontSize_ = size;
    replaceLabel(placeHolderLabel_, name, size);
}

void JQEditBoxImpl::setFontColor(engine::Rgba color) {
    textColor_ = color.rgb();
    textAlpha_ = color.a;
    if (textLabel_ != nullptr) textLabel_->setTextColor(color);
}

void JQEditBoxImpl::setPlaceholderFontColor(engine::Rgba color) {
    placeholderColor_ = color.rgb();
    placeholderAlpha_ = color.a;
    if (placeHolderLabel_ != nullptr) placeHolderLabel_->setTextColor(color);
}

// Running setText again switches the mask on or off at once for the text already shown. With an
// empty text this also makes the placeholder visible.
void JQEditBoxImpl::setInputFlag(int flag) {
    inputFlag_ = flag;
    setText(text_);
}

void JQEditBoxImpl::setTextHAlignment(int alignment) {
    hAlignment_ = alignment;
    if (textLabel_ != nullptr) layoutLabel(*textLabel_);
    if (placeHolderLabel_ != nullptr) layoutLabel(*placeHolderLabel_);
}

// The top edge is the window height minus the upper edge in the scene: in a window 1920 high, a
// field spanning 400 to 510 from the bottom gets y = 1410.
engine::Rect JQEditBoxImpl::screenRect() const {
    const engine::Size& size = field_->getContentSize();
    const engine::Rect world = field_->nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    // The scene is drawn 1:1 in window pixels from the bottom-left, so the view's scale is 1 and its
    // origin 0; the host counts from the top.
    const float frameHeight = engine::Runner::shared().getWindowSize().height;
    return {world.minX(), frameHeight - world.maxY(), size.width, size.height};
}

EditTextDialogRequest JQEditBoxImpl::dialogRequest() const {
    EditTextDialogRequest request;
    // Read from the field, since the label may hold nothing but asterisks.
    request.text = field_->getText();
    request.placeHolder = placeHolder_;
    const engine::Rect rect = screenRect();
    request.x = rect.minX();
    request.y = rect.minY();
    request.width = rect.size.width;
    request.height = rect.size.height;
    request.textRed = textColor_.r;
    request.textGreen = textColor_.g;
    request.textBlue = textColor_.b;
    request.textFontSize = static_cast<float>(fontSize_);
    request.placeHolderRed = placeholderColor_.r;
    request.placeHolderGreen = placeholderColor_.g;
    request.placeHolderBlue = placeholderColor_.b;
    request.placeHolderFontSize = static_cast<float>(placeholderFontSize_);
    request.inputMode = inputMode_;
    request.inputFlag = inputFlag_;
    request.returnType = returnType_;
    request.hAlignment = hAlignment_;
    request.clearButtonVisible = clearButtonVisible_ ? 1 : 0;
    request.orgMoveY = orgMoveY_;
    request.alwaysShowKeyboard = alwaysShowKeyboard_ ? 1 : 0;
    request.maxLength = maxLength_;
    request.tradePasswordFlag = tradePassword_ ? 1 : 0;
    return request;
}

void JQEditBoxImpl::openKeyboard() {
    // The delegate may drop the field's last owner.
    const engine::Retained<JQEditBox> keep(field_);
    if (delegate_ != nullptr) {
        delegate_->editBoxEditingDidBegin(field_);
        delegate_->keyboardWillShow(field_, kKeyboardDuration, 0.0f);
    }
    // Built after the delegate calls, so a setting or position the delegate changed in them is
    // already in the request.
    const EditTextDialogRequest request = dialogRequest();
    engine::logLine("X-%f, Y-%f, W-%f, H-%f", request.x, request.y, request.width, request.height);
    engine::logLine("TColor r-%f, g-%f, b-%f, Size-%f", request.textRed, request.textGreen, request.textBlue,
                    request.textFontSize);
    engine::logLine("HColor r-%f, g-%f, b-%f, Size-%f", request.placeHolderRed, request.placeHolderGreen,
                    request.placeHolderBlue, request.placeHolderFontSize);
    // Registered before the host is asked, so even an answer given during that call finds this
    // field. A field registered earlier is replaced without being told.
    dialogCallbacks() = {
        [](JQEditBoxImpl* impl, const std::string& text) { impl->onTextConfirmed(text); },
        [](JQEditBoxImpl* impl, float dy) { impl->onMove(dy); },
        [](JQEditBoxImpl* impl) { impl->onClosed(); },
        this,
    };
    if (HostActivity* host = currentHost()) host->showCustomEditTextDialog(request);
}

// Acts on the host's one dialog, whichever field opened it; ownsDialog tells whether that is this
// field. The record stays in place, so a close answer from the host still reaches onClosed.
void JQEditBoxImpl::closeKeyboard(int mode) {
    if (HostActivity* host = currentHost()) host->closeCustomEditTextDialog(mode);
}

void JQEditBoxImpl::clearEditBox() {
    if (HostActivity* host = currentHost()) host->clearCustomEditTextDialog();
}

bool JQEditBoxImpl::ownsDialog() const {
    return dialogCallbacks().context == this;
}

void JQEditBoxImpl::closeOpenDialog() {
    if (JQEditBoxImpl* owner = dialogCallbacks().context) owner->closeKeyboard(0);
}

// The field takes the text before the delegate hears of it, so a handler that reads the field
// finds it updated. The hold keeps the field, and with it this object, alive through all three
// delegate calls.
void JQEditBoxImpl::onTextConfirmed(const std::string& text) {
    const engine::Retained<JQEditBox> keep(field_);
    field_->setText(text);
    if (delegate_ == nullptr) return;
    delegate_->editBoxTextChanged(field_, text);
    delegate_->editBoxEditingDidEnd(field_);
    delegate_->editBoxReturn(field_);
}

// Nothing of this object is read after the delegate returns, so this answer takes no hold on the
// field, unlike the other two.
void JQEditBoxImpl::onMove(float dy) {
    if (delegate_ != nullptr) delegate_->moveLayerTo(dy);
}

// The record is not cleared here, so ownsDialog stays true after a close until another field opens
// its dialog or this one is destroyed.
void JQEditBoxImpl::onClosed() {
    const engine::Retained<JQEditBox> keep(field_);
    if (delegate_ != nullptr) delegate_->keyboardWillHide(field_, kKeyboardDuration, 0.0f);
}

// A null pointer counts as an empty text. The explicit length keeps any zero bytes inside the
// text.
void nativeSetEditTextDialogResult(const char* utf8, std::size_t length) {
    const std::string text = utf8 == nullptr ? std::string() : std::string(utf8, length);
    // Works on a copy, because the callback may open another field's dialog or destroy this one,
    // and either changes the shared record during the call.
    const DialogCallbacks callbacks = dialogCallbacks();
    if (callbacks.text != nullptr && callbacks.context != nullptr) callbacks.text(callbacks.context, text);
}

void nativeEditTextMoveResult(float dy) {
    engine::logLine("%f", static_cast<double>(dy));
    const DialogCallbacks callbacks = dialogCallbacks();
    if (callbacks.move != nullptr && callbacks.context != nullptr) callbacks.move(callbacks.context, dy);
}

void nativeEditTextCloseResult() {
    const DialogCallbacks callbacks = dialogCallbacks();
    if (callbacks.close != nullptr && callbacks.context != nullptr) callbacks.close(callbacks.context);
}

}  // namespace tolvar

#pragma once

#include <cstdint>
#include <string>

#include "core/bridge/EditTextDialog.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Label;
}  // namespace engine

namespace tolvar {

class JQEditBox;
class JQEditBoxDelegate;

// The host side of an edit box: the two labels it shows, everything the host's dialog needs, the
// exchange with the host, and the host's answers. Owned by its field.
class JQEditBoxImpl {
  public:
    JQEditBoxImpl(JQEditBox* field, const engine::Size& size);
    ~JQEditBoxImpl();
    JQEditBoxImpl(const JQEditBoxImpl&) = delete;
    JQEditBoxImpl& operator=(const JQEditBoxImpl&) = delete;

    // Makes the two labels as children of the field; false when the font cannot be loaded.
    bool initLabels();

    // Shows `text` (masked when the input flag is the password flag), or the placeholder when empty.
    void setText(const std::string& text);
    void setPlaceHolder(const std::string& text);
    void setFont(const std::string& name, int size);
    void setPlaceholderFont(const std::string& name, int size);
    void setFontColor(engine::Rgba color);
    void setPlaceholderFontColor(engine::Rgba color);
    void setInputMode(int mode) { inputMode_ = mode; }
    void setInputFlag(int flag);
    void setReturnType(int type) { returnType_ = type; }
    void setTextHAlignment(int alignment);
    void setClearButtonVisible(bool visible) { clearButtonVisible_ = visible; }
    void setMaxLength(int length) { maxLength_ = length; }
    void setOrgMoveY(int offset) { orgMoveY_ = offset; }
    void setAlwaysShowKeyboard(bool always) { alwaysShowKeyboard_ = always; }
    void setISTPFlag(bool tradePassword) { tradePassword_ = tradePassword; }
    void setDelegate(JQEditBoxDelegate* delegate) { delegate_ = delegate; }

    // Tells the delegate, takes the dialog's answers from now on and asks the host for the dialog.
    void openKeyboard();
    void closeKeyboard(int mode);
    void clearEditBox();
    // True while this field's dialog is the one the host answers to.
    bool ownsDialog() const;
    // Closes the dialog through the field that opened it, if any did.
    static void closeOpenDialog();

    // The request the host gets for this field: its committed text and where it is on screen now.
    EditTextDialogRequest dialogRequest() const;

    engine::Label* getTextLabel() const { return textLabel_; }
    engine::Label* getPlaceHolderLabel() const { return placeHolderLabel_; }

    // The host's answers, for the field that opened the dialog.
    void onTextConfirmed(const std::string& text);
    void onMove(float dy);
    void onClosed();

  private:
    // A label at the field's left edge, vertically centred, in the given font.
    engine::Label* makeLabel(const std::string& text, const std::string& font, int size);
    void replaceLabel(engine::Label*& label, const std::string& font, int size);
    void layoutLabel(engine::Label& label) const;
    engine::Rect screenRect() const;

    JQEditBox* field_;
    JQEditBoxDelegate* delegate_ = nullptr;
    engine::Label* textLabel_ = nullptr;
    engine::Label* placeHolderLabel_ = nullptr;
    int inputMode_ = 6;
    int inputFlag_ = 4;
    int returnType_ = 0;
    std::string text_;
    std::string placeHolder_;
    engine::Rgb textColor_{255, 255, 255};
    engine::Rgb placeholderColor_{128, 128, 128};
    std::uint8_t placeholderAlpha_ = 255;
    std::uint8_t textAlpha_ = 255;
    std::string fontName_;
    int fontSize_ = 0;
    std::string placeholderFontName_;
    int placeholderFontSize_ = 0;
    int maxLength_ = -1;
    engine::Size editSize_;
    bool passwordVisible_ = false;
    bool clearButtonVisible_ = true;
    int hAlignment_ = 2;
    int orgMoveY_ = 0;
    bool alwaysShowKeyboard_ = false;
    bool tradePassword_ = false;
};

}  // namespace tolvar

#pragma once

#include <memory>
#include <string>

#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {
class NineSliceSprite;
}  // namespace engine

namespace tolvar {

class JQEditBoxImpl;

// Input kinds of the edit box: each fixes the keyboard, the length limit, the placeholder, the
// alignment and the validation rule. Other values make a plain field that accepts everything.
enum ZKEDIT : int {
    EDIT_MOBILE = 0,
    EDIT_SMS_CODE = 1,
    EDIT_LOGIN_PWD = 2,
    EDIT_RECHARGE_AMOUNT = 3,
    EDIT_REAL_NAME = 4,
    EDIT_ID_CARD = 5,
    EDIT_PURCHASE_AMOUNT = 6,
    EDIT_BUY_AMOUNT = 7,
    EDIT_TRADE_PWD = 8,
    EDIT_BANK_CARD = 9,
    EDIT_BANK_BRANCH = 10,
    EDIT_INVITE_CODE = 11,
    EDIT_SERVICE_CODE = 12,
    EDIT_SHARE_CODE = 13,
};

// The single-line text field of every form. It does not edit in place: a tap asks the host for its
// text-entry dialog, and the text the user confirms there comes back, is shown (masked for
// passwords) and is told to the delegate. Screens judge the text with checkValidation.
class JQEditBox : public engine::Widget {
  public:
    // Keyboard modes, handed to the host unchanged.
    enum InputMode : int {
        INPUT_ANY = 0,
        INPUT_EMAIL = 1,
        INPUT_NUMERIC = 2,
        INPUT_PHONE = 3,
        INPUT_URL = 4,
        INPUT_DECIMAL = 5,
        INPUT_SINGLE_LINE = 6,
    };
    enum InputFlag : int {
        FLAG_PASSWORD = 0,
        FLAG_SENSITIVE = 1,
        FLAG_CAPS_WORDS = 2,
        FLAG_CAPS_SENTENCES = 3,
        FLAG_CAPS_ALL = 4,
    };
    enum ReturnType : int { RETURN_DEFAULT = 0 };
    enum HAlignment : int { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

    // `kind` is a ZKEDIT value; other values make a plain field. Null when the background picture
    // or the font cannot be loaded.
    static JQEditBox* create(int kind, const engine::Size& size);
    using engine::Widget::init;
    bool init(int kind, const engine::Size& size);
    ~JQEditBox() override;

    // The committed text, never with the display suffix.
    std::string getText() const { return text_; }
    // Null is ignored. Amount kinds show a non-empty text followed by "元".
    void setText(const char* text);
    void setText(const std::string& text) { setText(text.c_str()); }
    // Null is ignored.
    void setPlaceHolder(const char* text);
    void setPlaceHolder(const std::string& text) { setPlaceHolder(text.c_str()); }
    const std::string& getPlaceHolder() const { return placeHolder_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(int mode);
    void setInputFlag(int flag);
    void setReturnType(int type);
    void setTextHAlignment(int alignment);
    void setClearButtonVisible(bool visible);

    void setFont(const std::string& name, int size);
    void setFontName(const std::string& name);
    void setFontSize(int size);
    void setFontColor(engine::Rgb color);
    void setFontColor(engine::Rgba color);
    void setPlaceholderFont(const std::string& name, int size);
    void setPlaceholderFontName(const std::string& name);
    void setPlaceholderFontSize(int size);
    void setPlaceholderFontColor(engine::Rgb color);
    void setPlaceholderFontColor(engine::Rgba color);

    // Not owned; null drops the field's notifications.
    void setDelegate(JQEditBoxDelegate* delegate);
    JQEditBoxDelegate* getDelegate() const { return delegate_; }
    ZKEDIT getInputType() const { return kind_; }

    // "" when the committed text is acceptable for the kind, otherwise the message to show.
    std::string checkValidation() const;
    // The mobile-number rule applied to any text.
    static std::string checkMobileNo(const std::string& text);

    // Stored for the host's dialog.
    void setOrgMoveY(int offset);
    void setAlwaysShowKeyboard(bool always);
    void setISTPFlag(bool tradePassword);

    // What a completed tap does: asks the host for its dialog.
    void openKeyboard();
    // Asks the host to close its dialog; 0 everywhere but the calculator's confirm button (1).
    void closeKeyboard(int mode);
    // Asks the host to empty the text of its open dialog.
    void clearEditBox();
    // Closes the host's dialog for whichever field opened it, if one is open.
    static void closeOpenDialog();

    // What the field shows.
    std::string getDisplayedText() const;
    bool isShowingPlaceHolder() const;
    JQEditBoxImpl* getImpl() const { return impl_.get(); }

    // The dialog closes with the scene the field leaves.
    void onExit() override;

  private:
    ZKEDIT kind_ = EDIT_MOBILE;
    std::unique_ptr<JQEditBoxImpl> impl_;
    JQEditBoxDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeHolder_;
    std::string fontName_;
    int fontSize_ = -1;
    std::string placeholderFontName_;
    int placeholderFontSize_ = -1;
    engine::Rgba textColor_;
    engine::Rgba placeholderColor_;
    int maxLength_ = 0;
    int inputMode_ = INPUT_SINGLE_LINE;
    int inputFlag_ = FLAG_CAPS_ALL;
    int returnType_ = RETURN_DEFAULT;
    bool alwaysShowKeyboard_ = false;
    bool tradePassword_ = false;
    engine::NineSliceSprite* background_ = nullptr;
};

}  // namespace tolvar

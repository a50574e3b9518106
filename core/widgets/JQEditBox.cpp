#include "core/widgets/JQEditBox.h"

#include <array>

#include "core/widgets/JQEditBoxImpl.h"
#include "core/widgets/JQRegex.h"
#include "engine/app/Runner.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/TextLayout.h"

namespace tolvar {
namespace {

constexpr const char* kBackground = "img/img_empty.png";
constexpr const char* kFont = "Arial";
// Font size for a window 1080 wide; init scales it to the real width.
constexpr float kDesignFontSize = 48;
constexpr engine::Rgb kTextColor{50, 50, 50};
constexpr engine::Rgba kPlaceholderColor{200, 200, 200, 100};
constexpr const char* kAmountSuffix = "元";
constexpr int kNameMaxUnits = 10;

// What each kind brings: keyboard, length limit, placeholder, alignment.
struct KindSettings {
    // Not applied to EDIT_LOGIN_PWD, for which init sets the password flag instead.
    int inputMode;
    int maxLength;
    const char* placeHolder;
    int alignment;
};

constexpr int R = JQEditBox::ALIGN_RIGHT;
constexpr int L = JQEditBox::ALIGN_LEFT;
// Indexed by the ZKEDIT value, so the rows must keep the order of the enum. The size comes from
// the last enumerator: a kind added after EDIT_SHARE_CODE needs both a new row and a new bound
// here.
constexpr std::array<KindSettings, EDIT_SHARE_CODE + 1> kKinds{{
    {JQEditBox::INPUT_PHONE, 11, "输入您的手机号", R},
    {JQEditBox::INPUT_NUMERIC, 6, "输入您收到的验证码", R},
    {JQEditBox::INPUT_SINGLE_LINE, 20, "密码格式不对，6-20位字母、数字和符号", R},
    {JQEditBox::INPUT_DECIMAL, 20, "请输入您的充值金额", R},
    {JQEditBox::INPUT_SINGLE_LINE, 30, "请输入您的真实姓名", R},
    {JQEditBox::INPUT_SINGLE_LINE, 18, "请输入二代身份证号，18位数字", R},
    {JQEditBox::INPUT_NUMERIC, 8, "1000元起购", R},
    {JQEditBox::INPUT_NUMERIC, 8, "请输入买入金额", L},
    {JQEditBox::INPUT_NUMERIC, 6, "请输入交易密码，默认为登录密码", R},
    {JQEditBox::INPUT_NUMERIC, 19, "请输入您的银行卡号", R},
    {JQEditBox::INPUT_SINGLE_LINE, 18, "请输入您的开户行", R},
    {JQEditBox::INPUT_NUMERIC, 6, "请输入6位数字", L},
    {JQEditBox::INPUT_NUMERIC, 4, "请向店员索取", L},
    {JQEditBox::INPUT_NUMERIC, 6, "请输入6位数字", L},
}};

// Guards the table index: 0 to 13 have a row, while -1 or 14 make a plain field.
bool knownKind(int kind) {
    return kind >= 0 && kind < static_cast<int>(kKinds.size());
}

// Characters beyond the basic plane count twice, as a UTF-16 string would.
std::size_t utf16Length(const std::string& text) {
    // For example, three common Chinese characters give 3, though they take 9 bytes in UTF-8, and
    // one character at U+20000 gives 2.
    std::size_t units = 0;
    for (const char32_t c : engine::decodeUtf8(text))
        units += c > 0xFFFF ? 2 : 1;
    return units;
}

bool matches(const std::string& text, const char* pattern) {
    return JQ_regex_match(text, pattern);
}

}  // namespace

JQEditBox* JQEditBox::create(int kind, const engine::Size& size) {
    return engine::createInitialized<JQEditBox>(kind, size);
}

// Defined here, where JQEditBoxImpl is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
JQEditBox::~JQEditBox() = default;

bool JQEditBox::init(int kind, const engine::Size& size) {
    if (!Widget::init()) return false;
    // An unknown kind is stored as it is; checkValidation then matches no case and accepts the
    // text.
    kind_ = static_cast<ZKEDIT>(kind);
    background_ = engine::NineSliceSprite::create(kBackground);
    if (background_ == nullptr) return false;
    background_->setContentSize(size);
    background_->setAnchorPoint({0.5f, 0.5f});
    background_->setPosition(size.width / 2, size.height / 2);
    addChild(background_);
    setContentSize(size);
    setAnchorPoint({0.0f, 0.0f});

    // Must come before the setters below, which dereference impl_ without a test.
    impl_ = std::make_unique<JQEditBoxImpl>(this, size);
    if (!impl_->initLabels()) return false;
    setTouchEnabled(true);
    onTouch([this](engine::Widget*, engine::TouchPhase type) {
        if (type == engine::TouchPhase::Ended) openKeyboard();
    });

    // Scales with the window width and drops the fraction: 540 gives 24, and 750 gives 33 from
    // 33.3.
    const int fontSize =
        static_cast<int>(engine::Runner::shared().getWindowSize().width / 1080.0f * kDesignFontSize);
    setFont(kFont, fontSize);
    setPlaceholderFont(kFont, fontSize);
    setFontColor(kTextColor);
    setPlaceholderFontColor(kPlaceholderColor);
    setClearButtonVisible(true);
    setTextHAlignment(ALIGN_RIGHT);

    // A plain field stops here with the common look, right alignment, no placeholder and no length
    // limit set.
    if (!knownKind(kind)) return true;
    const KindSettings& settings = kKinds[static_cast<std::size_t>(kind)];
    setMaxLength(settings.maxLength);
    if (kind == EDIT_LOGIN_PWD) {
        setInputFlag(FLAG_PASSWORD);
    } else {
        setInputMode(settings.inputMode);
    }
    setPlaceHolder(settings.placeHolder);
    if (settings.alignment != ALIGN_RIGHT) setTextHAlignment(settings.alignment);
    return true;
}

void JQEditBox::setText(const char* text) {
    if (text == nullptr) return;
    text_ = text;
    // The suffix goes only to the impl. For "1000" the label gets "1000元" while text_ stays
    // "1000", which the digit patterns in checkValidation rely on. An empty text gets no suffix,
    // so the placeholder can still appear.
    const bool amount = kind_ == EDIT_PURCHASE_AMOUNT || kind_ == EDIT_BUY_AMOUNT;
    impl_->setText(amount && !text_.empty() ? text_ + kAmountSuffix : text_);
}

void JQEditBox::setPlaceHolder(const char* text) {
    if (text == nullptr) return;
    placeHolder_ = text;
    impl_->setPlaceHolder(placeHolder_);
}

// Limits only what the impl is told; text that is already committed is not shortened here.
void JQEditBox::setMaxLength(int length) {
    maxLength_ = length;
    impl_->setMaxLength(length);
}

void JQEditBox::setInputMode(int mode) {
    inputMode_ = mode;
    impl_->setInputMode(mode);
}

void JQEditBox::setInputFlag(int flag) {
    inputFlag_ = flag;
    impl_->setInputFlag(flag);
}

void JQEditBox::setReturnType(int type) {
    returnType_ = type;
    impl_->setReturnType(type);
}

void JQEditBox::setTextHAlignment(int alignment) {
    impl_->setTextHAlignment(alignment);
}

void JQEditBox::setClearButtonVisible(bool visible) {
    impl_->setClearButtonVisible(visible);
}

void JQEditBox::setFont(const std::string& name, int size) {
    fontName_ = name;
    fontSize_ = size;
    impl_->setFont(name, size);
}

// Reuses the stored size, which init has already replaced, so the initial -1 is not passed on.
void JQEditBox::setFontName(const std::string& name) {
    setFont(name, fontSize_);
}

void JQEditBox::setFontSize(int size) {
    setFont(fontName_, size);
}

// A colour without alpha becomes fully opaque.
void JQEditBox::setFontColor(engine::Rgb color) {
    setFontColor(engine::Rgba(color, 255));
}

void JQEditBox::setFontColor(engine::Rgba color) {
    textColor_ = color;
    impl_->setFontColor(color);
}

void JQEditBox::setPlaceholderFont(const std::string& name, int size) {
    placeholderFontName_ = name;
    placeholderFontSize_ = size;
    impl_->setPlaceholderFont(name, size);
}

void JQEditBox::setPlaceholderFontName(const std::string& name) {
    setPlaceholderFont(name, placeholderFontSize_);
}

void JQEditBox::setPlaceholderFontSize(int size) {
    setPlaceholderFont(placeholderFontName_, size);
}

void JQEditBox::setPlaceholderFontColor(engine::Rgb color) {
    setPlaceholderFontColor(engine::Rgba(color, 255));
}

void JQEditBox::setPlaceholderFontColor(engine::Rgba color) {
    placeholderColor_ = color;
    impl_->setPlaceholderFontColor(color);
}

void JQEditBox::setDelegate(JQEditBoxDelegate* delegate) {
    delegate_ = delegate;
    impl_->setDelegate(delegate);
}

void JQEditBox::setOrgMoveY(int offset) {
    impl_->setOrgMoveY(offset);
}

void JQEditBox::setAlwaysShowKeyboard(bool always) {
    alwaysShowKeyboard_ = always;
    impl_->setAlwaysShowKeyboard(always);
}

void JQEditBox::setISTPFlag(bool tradePassword) {
    tradePassword_ = tradePassword;
    impl_->setISTPFlag(tradePassword);
}

void JQEditBox::openKeyboard() {
    impl_->openKeyboard();
}

void JQEditBox::closeKeyboard(int mode) {
    impl_->closeKeyboard(mode);
}

void JQEditBox::clearEditBox() {
    impl_->clearEditBox();
}

void JQEditBox::closeOpenDialog() {
    JQEditBoxImpl::closeOpenDialog();
}

// Read from the label, so it can differ from getText, for example by the amount suffix.
std::string JQEditBox::getDisplayedText() const {
    return impl_->getTextLabel()->getString();
}

bool JQEditBox::isShowingPlaceHolder() const {
    return impl_->getPlaceHolderLabel()->isVisible();
}

void JQEditBox::onExit() {
    // Only the field whose dialog is open closes it: another screen's field may have opened one
    // while this screen slid away.
    if (impl_->ownsDialog()) closeKeyboard(0);
    // Runs after the dialog is closed, so the field is still in its scene when it asks the host to
    // close it.
    Widget::onExit();
}

std::string JQEditBox::checkMobileNo(const std::string& text) {
    if (text.empty()) return "手机号码不能为空";
    // A leading 1 and ten more digits make 11, the same as the length limit of EDIT_MOBILE.
    if (!matches(text, "^1[0-9]{10}$")) return "请输入正确的手机号";
    return "";
}

// Returns at the first rule that fails. Empty text is tested first where it has a message of its
// own, and the patterns are anchored at both ends so that the whole text must fit.
std::string JQEditBox::checkValidation() const {
    const std::string& text = text_;
    switch (kind_) {
        case EDIT_MOBILE:
            return checkMobileNo(text);
        case EDIT_SMS_CODE:
            if (text.empty()) return "请输入短信验证码";
            if (!matches(text, "^[0-9]{6}$")) return "请输入六位的短信验证码";
            return "";
        case EDIT_LOGIN_PWD:
            if (text.size() < 6 || text.size() > 20) return "请输入6-20位字母、数字和符号";
            return "";
        case EDIT_RECHARGE_AMOUNT:
            return text.empty() ? "请输入正确的金额" : "";
        // The length is tested first, in UTF-16 units, so a long name gets its own message. The
        // pattern then counts bytes: one common Chinese character has 3 and fails the minimum of
        // 4, two have 6 and pass.
        case EDIT_REAL_NAME:
            if (text.empty()) return "请输入姓名";
            if (utf16Length(text) > kNameMaxUnits) return "名字不能超过10个字";
            // Matched on bytes: every byte of a CJK character lies in the bracket, ASCII does not.
            if (!matches(text, "^[⺀-鿿]{4,}$")) return "请输入中文姓名";
            return "";
        case EDIT_ID_CARD:
            if (text.empty()) return "请输入身份证号";
            // With the length settled here, the pattern below can fail only on a character that is
            // not a letter or digit.
            if (text.size() != 18) return "请输入18位身份证号";
            if (!matches(text, "^[a-zA-Z0-9]{18}$")) return "请输入正确的身份证号码";
            return "";
        case EDIT_PURCHASE_AMOUNT:
            // An empty purchase amount is accepted, unlike an empty buy amount in the next case.
            // Otherwise both take one to eight digits, in line with their length limit of 8.
            if (text.empty()) return "";
            return matches(text, "^[0-9]{1,8}$") ? "" : "请输入正确的金额";
        case EDIT_BUY_AMOUNT:
            return !text.empty() && matches(text, "^[0-9]{1,8}$") ? "" : "请输入正确的金额";
        case EDIT_TRADE_PWD:
            return text.empty() ? "请输入正确的交易密码" : "";
        case EDIT_BANK_CARD:
            return text.empty() ? "请输入您的银行卡号" : "";
        case EDIT_BANK_BRANCH:
            return text.empty() ? "请输入正确的开户行" : "";
        case EDIT_INVITE_CODE:
            if (text.empty()) return "请填写邀请码";
            // Takes four to ten digits: "123" is refused and "1234" passes.
            if (!matches(text, "^[0-9]{4,10}$")) return "请输入正确的邀请码";
            return "";
        case EDIT_SERVICE_CODE:
            if (text.empty()) return "请输入正确的服务码";
            if (!matches(text, "^[0-9]{4}$")) return "服务码输入错误，请重新输入";
            return "";
        case EDIT_SHARE_CODE:
            return !text.empty() && matches(text, "^[0-9]{6}$") ? "" : "请输入正确的分享码";
    }
    // Reached only by values outside ZKEDIT, since each listed kind returns above; a plain field
    // therefore accepts everything.
    return "";
}

}  // namespace tolvar

/*
 * Carries host requests over to Java. Each forwarded call takes the thread's JNI environment,
 * resolves the static method, converts any strings, makes the call and clears a pending exception,
 * so a Java failure does not disturb later JNI calls. The text-entry dialog goes to the bridge
 * class and the other forwarded calls to the activity class; the class must have been found
 * beforehand, or the lookup fails and the call is skipped. Sharing is answered here without Java.
 */
#include "host/jni/JniHostActivity.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "host/jni/JniEnvironment.h"

namespace host::jni {
namespace {

constexpr int kShareCancelled = 3;
// Has to agree with the number of strings in kOrderSignature and with the arguments spelled out in
// payWithSignOrder.
constexpr std::size_t kOrderFieldCount = 17;
constexpr const char* kOrderSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kDialogSignature = "(Ljava/lang/String;Ljava/lang/String;FFFFFFFFFFFFIIIIIIIII)V";

// A static void method taking one string.
void callWithText(jclass owner, const char* name, const std::string& text) {
    JNIEnv* env = environment();
    jmethodID method = nullptr;
    // findStatic also refuses a null environment or class, so nothing below runs without them.
    if (!findStatic(env, owner, name, "(Ljava/lang/String;)V", method)) return;
    jstring argument = javaStringOf(env, text);
    env->CallStaticVoidMethod(owner, method, argument);
    clearPendingException(env);
    // Releases the string at once; on a native thread that does not return to Java, local
    // references would otherwise pile up.
    env->DeleteLocalRef(argument);
}

}  // namespace

void JniHostActivity::callServiceNum(const std::string& number) {
    callWithText(activityClass(), "callServiceNum", number);
}

void JniHostActivity::sendUmengEvent(const std::string& eventId) {
    callWithText(activityClass(), "sendUmengEvent", eventId);
}

void JniHostActivity::showUmengFeedback() {
    JNIEnv* env = environment();
    jmethodID method = nullptr;
    if (!findStatic(env, activityClass(), "showUmengFeedback", "()V", method)) return;
    env->CallStaticVoidMethod(activityClass(), method);
    clearPendingException(env);
}

std::string JniHostActivity::getVersionInfo() {
    JNIEnv* env = environment();
    jmethodID method = nullptr;
    if (!findStatic(env, activityClass(), "getVersionInfo", "()Ljava/lang/String;", method)) return {};
    auto* version = static_cast<jstring>(env->CallStaticObjectMethod(activityClass(), method));
    // After an exception the returned reference has no meaning, so this check comes before the
    // text is read.
    if (env->ExceptionCheck()) {
        clearPendingException(env);
        return {};
    }
    std::string text = utf8Of(env, version);
    if (version != nullptr) env->DeleteLocalRef(version);
    return text;
}

void JniHostActivity::doUpgradeApp(const std::string& url) {
    callWithText(activityClass(), "doUpgradeApp", url);
}

void JniHostActivity::payWithSignOrder(const std::vector<std::string>& orderFields) {
    // The call below reads fields[0] to fields[16] without a bounds check, so a list of any other
    // length is dropped before Java is reached.
    if (orderFields.size() != kOrderFieldCount) return;
    JNIEnv* env = environment();
    jmethodID method = nullptr;
    if (!findStatic(env, activityClass(), "payWithSignOrder", kOrderSignature, method)) return;
    std::vector<jstring> fields;
    for (const std::string& field : orderFields)
        fields.push_back(javaStringOf(env, field));
    env->CallStaticVoidMethod(activityClass(), method, fields[0], fields[1], fields[2], fields[3], fields[4],
                              fields[5], fields[6], fields[7], fields[8], fields[9], fields[10], fields[11],
                              fields[12], fields[13], fields[14], fields[15], fields[16]);
    clearPendingException(env);
    for (jstring field : fields)
        env->DeleteLocalRef(field);
}

void JniHostActivity::openShareKit(const std::string&, bool) {
    engine::logLine("jni host: no share kit");
}

void JniHostActivity::setPlatformConfig(int, const tolvar::ShareDict*) {}

void JniHostActivity::showShareMenu(const std::vector<int>& platforms, const tolvar::ShareDict&,
                                    tolvar::ShareResultCallback onResult) {
    // The callback runs before this method returns. It gets the first requested platform, or 0 for
    // an empty list: {5, 2} reports 5.
    if (onResult) onResult(kShareCancelled, platforms.empty() ? 0 : platforms.front(), {}, {});
}

void JniHostActivity::showCustomEditTextDialog(const tolvar::EditTextDialogRequest& r) {
    JNIEnv* env = environment();
    jmethodID method = nullptr;
    if (!findStatic(env, bridgeClass(), "showCustomEditTextDialog", kDialogSignature, method)) return;
    jstring text = javaStringOf(env, r.text);
    jstring placeHolder = javaStringOf(env, r.placeHolder);
    // A variadic JNI call checks neither the number nor the types of its arguments; a mismatch
    // with the signature is undefined behaviour, not a Java exception.
    env->CallStaticVoidMethod(bridgeClass(), method, text, placeHolder, r.x, r.y, r.width, r.height,
                              r.textRed, r.textGreen, r.textBlue, r.textFontSize, r.placeHolderRed,
                              r.placeHolderGreen, r.placeHolderBlue, r.placeHolderFontSize, r.inputMode,
                              r.inputFlag, r.returnType, r.hAlignment, r.clearButtonVisible, r.orgMoveY,
                              r.alwaysShowKeyboard, r.maxLength, r.tradePasswordFlag);
    clearPendingException(env);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(placeHolder);
}

void JniHostActivity::closeCustomEditTextDialog(int mode) {
    JNIEnv* env = environment();
    jmethodID method = nullptr;
    if (!findStatic(env, bridgeClass(), "closeCustomEditTextDialog", "(I)V", method)) return;
    env->CallStaticVoidMethod(bridgeClass(), method, static_cast<jint>(mode));
    clearPendingException(env);
}

void JniHostActivity::clearCustomEditTextDialog() {
    JNIEnv* env = environment();
    jmethodID method = nullptr;
    if (!findStatic(env, bridgeClass(), "clearCustomEditTextDialog", "()V", method)) return;
    env->CallStaticVoidMethod(bridgeClass(), method);
    clearPendingException(env);
}

}  // namespace host::jni

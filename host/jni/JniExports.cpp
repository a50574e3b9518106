// The native methods of the host classes (named after JavaClasses.h) and the library's load hook.
#include <jni.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/EditTextDialog.h"
#include "core/bridge/PaymentBridge.h"
#include "engine/app/Runner.h"
#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/event/KeyCode.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "host/jni/JniEnvironment.h"
#include "host/jni/JniHostActivity.h"

namespace {

using namespace host::jni;

// Between a successful start and the end; results that arrive outside it find no app.
std::atomic<bool> running{false};

JniHostActivity& javaHost() {
    static JniHostActivity host;
    return host;
}

enum TouchPhaseCode : jint { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    keepVm(vm);
    return JNI_VERSION_1_6;
}

// Starts the app: its content folder, its writable folder, the window in pixels. False when the host
// classes are missing or the app does not finish launching.
JNIEXPORT jboolean JNICALL Java_com_tolvar_app_TolvarActivity_nativeStart(JNIEnv* env, jclass, jstring assets,
                                                                          jstring writable, jint width,
                                                                          jint height) {
    if (running.load() || !keepHostClasses(env)) return JNI_FALSE;
    std::string folder = utf8Of(env, writable);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    engine::setAssetRoot(utf8Of(env, assets));
    engine::Files::shared().setWritablePath(folder);
    engine::SettingsStore::shared().setFilePath(folder + engine::SettingsStore::kFileName);
    tolvar::installHost(&javaHost());
    engine::Runner& runner = engine::Runner::shared();
    runner.setWindowSize({static_cast<float>(width), static_cast<float>(height)});
    runner.setDelegate(tolvar::createAppDelegate());
    if (!runner.launch()) {
        tolvar::installHost(nullptr);
        return JNI_FALSE;
    }
    running = true;
    return JNI_TRUE;
}

// One frame of `seconds`, on the thread that started the app.
JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarActivity_nativeFrame(JNIEnv*, jclass, jfloat seconds) {
    if (running) engine::Runner::shared().step(seconds);
}

// A finger in window pixels from the top-left corner; phase 0 down, 1 moved, 2 up, 3 cancelled.
JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarActivity_nativeTouch(JNIEnv*, jclass, jint phase, jint id,
                                                                      jfloat x, jfloat y) {
    if (!running) return;
    engine::Runner& runner = engine::Runner::shared();
    switch (phase) {
        case kBegan:
            runner.touchBegan(id, x, y);
            break;
        case kMoved:
            runner.touchMoved(id, x, y);
            break;
        case kEnded:
            runner.touchEnded(id, x, y);
            break;
        case kCancelled:
            runner.touchCancelled(id, x, y);
            break;
        default:
            break;
    }
}

JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarActivity_nativeBackKey(JNIEnv*, jclass) {
    if (!running) return;
    engine::Runner::shared().keyPressed(engine::KeyCode::Back);
    engine::Runner::shared().keyReleased(engine::KeyCode::Back);
}

JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarActivity_nativeBackground(JNIEnv*, jclass) {
    if (running) engine::Runner::shared().enterBackground();
}

JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarActivity_nativeForeground(JNIEnv*, jclass) {
    if (running) engine::Runner::shared().enterForeground();
}

// The screen on display (its identifier), 0 before the start and after the end.
JNIEXPORT jint JNICALL Java_com_tolvar_app_TolvarActivity_nativeCurrentScreen(JNIEnv*, jclass) {
    if (!running) return 0;
    tolvar::ZKMain* main = tolvar::ZKManager::getInstance()->getZKMain();
    return main == nullptr ? 0 : static_cast<jint>(main->getCurLayerID());
}

// Ends the app; later calls and late results are dropped.
JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarActivity_nativeEnd(JNIEnv*, jclass) {
    if (!running.exchange(false)) return;
    engine::Runner::shared().reset();
    tolvar::ZKManager::destroyInstance();
    tolvar::installHost(nullptr);
}

// The payment sheet's result, from any Java thread.
JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarActivity_nativePayEnded(JNIEnv* env, jclass, jstring retFlag,
                                                                         jstring noOrder, jstring moneyOrder,
                                                                         jstring resultPay, jstring dtOrder,
                                                                         jstring retMsg, jstring oidPaybill) {
    if (!running) {
        engine::logLine("jni: a payment result arrived after the app ended; dropped");
        return;
    }
    tolvar::nativePayEnded(utf8Of(env, retFlag), utf8Of(env, noOrder), utf8Of(env, moneyOrder),
                           utf8Of(env, resultPay), utf8Of(env, dtOrder), utf8Of(env, retMsg),
                           utf8Of(env, oidPaybill));
}

JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarBridge_nativeSetEditTextDialogResult(JNIEnv* env, jclass,
                                                                                      jbyteArray bytes) {
    if (!running) return;
    if (bytes == nullptr) {
        tolvar::nativeSetEditTextDialogResult(nullptr, 0);
        return;
    }
    const jsize length = env->GetArrayLength(bytes);
    std::vector<char> copy(static_cast<std::size_t>(length));
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(copy.data()));
    clearPendingException(env);
    const std::string text = validUtf8(copy.data(), copy.size());
    tolvar::nativeSetEditTextDialogResult(text.data(), text.size());
}

JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarBridge_nativeEditTextMoveResult(JNIEnv*, jclass, jfloat dy) {
    if (running) tolvar::nativeEditTextMoveResult(dy);
}

JNIEXPORT void JNICALL Java_com_tolvar_app_TolvarBridge_nativeEditTextCloseResult(JNIEnv*, jclass) {
    if (running) tolvar::nativeEditTextCloseResult();
}

}  // extern "C"

// What the Java test host asks of the app besides the host's own entry points: send a payment order
// as the top-up screen would, watch the payment event, read the version and call a host method the
// test host lacks. Built only into the test library.
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "core/bridge/EventLianLian.h"
#include "core/bridge/ZKUtils.h"
#include "engine/app/Runner.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host/driver/SceneSearch.h"
#include "host/jni/JniEnvironment.h"

namespace {

using namespace host::jni;

constexpr const char* kOrderKeys[] = {"no_order",  "oid_partner", "busi_partner", "sign_type",   "notify_url",
                                      "acct_name", "name_goods",  "card_no",      "money_order", "info_order",
                                      "risk_item", "sign",        "valid_order",  "id_type",     "user_id",
                                      "dt_order",  "id_no"};

std::vector<std::string> lastPayment;
std::thread::id appThread;

jobjectArray stringArray(JNIEnv* env, const std::vector<std::string>& values) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
        jstring value = javaStringOf(env, values[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), value);
        env->DeleteLocalRef(value);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_tolvar_test_NativeProbe_sendOrder(JNIEnv* env, jclass, jobjectArray fields) {
    tolvar::ParamMap order;
    for (jsize i = 0; i < env->GetArrayLength(fields) && i < 17; ++i) {
        auto* field = static_cast<jstring>(env->GetObjectArrayElement(fields, i));
        order[kOrderKeys[i]] = utf8Of(env, field);
        env->DeleteLocalRef(field);
    }
    tolvar::ZKUtils::paymentWithSignOrder(order);
}

JNIEXPORT void JNICALL Java_com_tolvar_test_NativeProbe_watchPayments(JNIEnv*, jclass) {
    appThread = std::this_thread::get_id();
    engine::EventDispatcher::shared().addCustomListener(
        tolvar::kLianLianEventName, [](engine::CustomEvent* ev) {
            const auto* paid = dynamic_cast<tolvar::EventLianLian*>(ev);
            if (paid == nullptr) return;
            lastPayment = {paid->retFlag,    paid->noOrder,
                           paid->moneyOrder, paid->resultPay,
                           paid->dtOrder,    paid->retMsg,
                           paid->oidPaybill, std::this_thread::get_id() == appThread ? "main" : "other"};
        });
}

// The last payment event's seven fields and "main" when it was dispatched on the app's thread.
JNIEXPORT jobjectArray JNICALL Java_com_tolvar_test_NativeProbe_lastPayment(JNIEnv* env, jclass) {
    return stringArray(env, lastPayment);
}

JNIEXPORT jstring JNICALL Java_com_tolvar_test_NativeProbe_appVersion(JNIEnv* env, jclass) {
    return javaStringOf(env, tolvar::ZKUtils::getCurAppVersion());
}

// Calls a host method and tells whether a Java exception was left pending.
JNIEXPORT jboolean JNICALL Java_com_tolvar_test_NativeProbe_feedbackLeavesAnException(JNIEnv* env, jclass) {
    tolvar::ZKUtils::showUmengFeedback();
    return env->ExceptionCheck() ? JNI_TRUE : JNI_FALSE;
}

// The texts a person sees on the screen, in drawing order.
JNIEXPORT jobjectArray JNICALL Java_com_tolvar_test_NativeProbe_visibleTexts(JNIEnv* env, jclass) {
    std::vector<std::string> texts;
    engine::Runner& runner = engine::Runner::shared();
    if (engine::Scene* scene = runner.getRunningScene())
        for (engine::Label* label : testing_support::visibleLabels(*scene, runner.getWindowSize()))
            texts.push_back(label->getString());
    return stringArray(env, texts);
}

}  // extern "C"

#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace host::jni {

// The Java VM the library was loaded into, and the host classes found while a Java thread started
// the app (a thread of the core's own could not find them through its class loader).
void keepVm(JavaVM* vm);
JavaVM* vm();
// The environment of the calling thread, attaching it when it is not yet; null without a VM.
JNIEnv* environment();
// Finds both host classes through `env` and keeps global references to them; false when one is
// missing (its calls then do nothing).
bool keepHostClasses(JNIEnv* env);
jclass activityClass();
jclass bridgeClass();

// Java strings from and to UTF-8. Text that is not valid UTF-8 arrives with U+FFFD in place of each
// broken sequence; a null Java string reads as "".
std::string utf8Of(JNIEnv* env, jstring text);
jstring javaStringOf(JNIEnv* env, const std::string& utf8);
// Bytes taken as UTF-8, with U+FFFD in place of each broken sequence.
std::string validUtf8(const char* bytes, std::size_t length);

// Calls a static void method of `owner` found by name and signature at the call; a missing method
// or a Java exception leaves no exception pending and does nothing more.
bool findStatic(JNIEnv* env, jclass owner, const char* name, const char* signature, jmethodID& method);
void clearPendingException(JNIEnv* env);

}  // namespace host::jni

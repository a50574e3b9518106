#pragma once

// The Java side of the app, in one place: the host activity class carries the device and payment
// methods and the native start, frame and input entry points; the bridge class carries the
// text-entry dialog. The names of the exported native functions in JniExports.cpp follow them.
namespace host::jni {

inline constexpr const char* kActivityClass = "com/tolvar/app/TolvarActivity";
inline constexpr const char* kBridgeClass = "com/tolvar/app/TolvarBridge";

}  // namespace host::jni

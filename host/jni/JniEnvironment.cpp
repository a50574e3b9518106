/*
 * Holds the process-wide Java VM and host classes, and converts text between Java's UTF-16 and
 * UTF-8. The VM has to be stored first, because environments are obtained through it; the classes
 * are then looked up and kept for later static calls. Both string directions replace what they
 * cannot represent with U+FFFD. Failed lookups clear the Java exception they raised, so that
 * further JNI calls can be made.
 */
#include "host/jni/JniEnvironment.h"

#include "engine/base/Log.h"
#include "host/jni/JavaClasses.h"

namespace host::jni {
namespace {

JavaVM* gVm = nullptr;
jclass gActivity = nullptr;
jclass gBridge = nullptr;

jclass keepClass(JNIEnv* env, const char* name) {
    jclass found = env->FindClass(name);
    if (found == nullptr) {
        clearPendingException(env);
        engine::logLine("jni: no class %s", name);
        return nullptr;
    }
    // FindClass gives a local reference, which ends when the native call returns to Java; a global
    // one can be stored and used from other threads.
    auto* kept = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    return kept;
}

// Length of the UTF-8 sequence starting at `p` (at most `left` bytes), or 0 when it is broken.
std::size_t sequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char lead = p[0];
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (length > left) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms, surrogates and codes past the Unicode range. C0 80 decodes to 0,
    // below the two-byte minimum of 0x80; ED A0 80 decodes to 0xD800, a surrogate.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void keepVm(JavaVM* vm) {
    gVm = vm;
}

JavaVM* vm() {
    return gVm;
}

JNIEnv* environment() {
    if (gVm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    if (gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    // GetEnv fails on a thread that is not attached to the VM, so attach it and use the
    // environment that gives.
    if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

bool keepHostClasses(JNIEnv* env) {
    // A class already held is kept, so a repeated call looks up only what is still missing and
    // creates no second global reference.
    if (gActivity == nullptr) gActivity = keepClass(env, kActivityClass);
    if (gBridge == nullptr) gBridge = keepClass(env, kBridgeClass);
    return gActivity != nullptr && gBridge != nullptr;
}

jclass activityClass() {
    return gActivity;
}

jclass bridgeClass() {
    return gBridge;
}

std::string validUtf8(const char* bytes, std::size_t length) {
    std::string text;
    text.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length;) {
        const std::size_t n = sequenceLength(p + i, length - i);
        // Replaces one byte and tries again at the next, so a good character after a broken lead
        // byte survives: C3 41 becomes U+FFFD followed by A.
        if (n == 0) {
            text += "\xEF\xBF\xBD";
            ++i;
        } else {
            text.append(bytes + i, n);
            i += n;
        }
    }
    return text;
}

std::string utf8Of(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    // Through UTF-16: the JVM's own "modified UTF-8" writes characters outside the BMP as two
    // three-byte halves, which is not UTF-8.
    const jsize units = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        clearPendingException(env);
        return {};
    }
    std::string out;
    for (jsize i = 0; i < units; ++i) {
        unsigned code = chars[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step then skips the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

// The result is a local reference, which the caller has to delete.
jstring javaStringOf(JNIEnv* env, const std::string& utf8) {
    const std::string valid = validUtf8(utf8.data(), utf8.size());
    std::vector<jchar> units;
    units.reserve(valid.size());
    const auto* p = reinterpret_cast<const unsigned char*>(valid.data());
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t n = sequenceLength(p + i, valid.size() - i);
        // n is not 0 here because the text was made valid above; with 0 the loop would not
        // advance. The mask keeps the lead byte's payload bits: for n = 3 it is 0xFF >> 4 = 0x0F.
        unsigned code = n == 1 ? p[i] : p[i] & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n; ++k)
            code = (code << 6) | (p[i + k] & 0x3F);
        i += n;
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

bool findStatic(JNIEnv* env, jclass owner, const char* name, const char* signature, jmethodID& method) {
    if (env == nullptr || owner == nullptr) return false;
    method = env->GetStaticMethodID(owner, name, signature);
    if (method == nullptr) {
        clearPendingException(env);
        return false;
    }
    return true;
}

void clearPendingException(JNIEnv* env) {
    if (env != nullptr && env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace host::jni

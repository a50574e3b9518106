package com.tolvar.test;

/** The test library's extra entry points (tests/jni/NativeProbe.cpp). */
final class NativeProbe {
    private NativeProbe() {}

    static native void sendOrder(String[] fields);
    static native void watchPayments();
    static native String[] lastPayment();
    static native String appVersion();
    static native boolean feedbackLeavesAnException();
    static native String[] visibleTexts();
}

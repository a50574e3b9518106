package com.tolvar.app;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The test stand-in for the app's host activity: it answers like a phone and records every call the
 * core makes. It leaves out showUmengFeedback on purpose, so that a host method the host lacks can be
 * seen to do nothing.
 */
public final class TolvarActivity {
    /** Every call, as "method(argument, ...)", in order. */
    public static final List<String> calls = new ArrayList<>();
    /** The seventeen fields of the last payment order. */
    public static volatile String[] lastOrder;
    public static volatile String versionName = "2.3.4";

    private TolvarActivity() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized List<String> callsSoFar() {
        return new ArrayList<>(calls);
    }

    public static void callServiceNum(String number) {
        record("callServiceNum(" + number + ")");
    }

    public static void sendUmengEvent(String eventId) {
        record("sendUmengEvent(" + eventId + ")");
    }

    public static String getVersionInfo() {
        record("getVersionInfo()");
        return versionName;
    }

    public static void doUpgradeApp(String url) {
        record("doUpgradeApp(" + url + ")");
    }

    public static void payWithSignOrder(String noOrder, String oidPartner, String busiPartner, String signType,
            String notifyUrl, String acctName, String nameGoods, String cardNo, String moneyOrder, String infoOrder,
            String riskItem, String sign, String validOrder, String idType, String userId, String dtOrder,
            String idNo) {
        lastOrder = new String[] {noOrder, oidPartner, busiPartner, signType, notifyUrl, acctName, nameGoods, cardNo,
            moneyOrder, infoOrder, riskItem, sign, validOrder, idType, userId, dtOrder, idNo};
        record("payWithSignOrder(" + Arrays.toString(lastOrder) + ")");
    }

    public static native boolean nativeStart(String assets, String writable, int width, int height);
    public static native void nativeFrame(float seconds);
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeBackKey();
    public static native void nativeBackground();
    public static native void nativeForeground();
    public static native int nativeCurrentScreen();
    public static native void nativeEnd();
    public static native void nativePayEnded(String retFlag, String noOrder, String moneyOrder, String resultPay,
            String dtOrder, String retMsg, String oidPaybill);
}

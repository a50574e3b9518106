package com.tolvar.test;

import com.tolvar.app.TolvarActivity;
import com.tolvar.app.TolvarBridge;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the core's library into this JVM, boots the app headless through the host's native entry
 * points and drives it as a phone would. Arguments: the library, the content folder, a writable
 * folder. Exits 0 when every check holds, 1 (listing the failures) otherwise.
 */
public final class JniHostTest {
    private static final int WIDTH = 1080;
    private static final int HEIGHT = 1920;
    private static final int SCREEN_HOME = 13;
    private static final int SCREEN_LOGIN = 10;
    private static final List<String> failures = new ArrayList<>();

    private JniHostTest() {}

    private static void check(boolean holds, String what) {
        if (!holds) failures.add(what);
    }

    private static void pump(double seconds) {
        for (int frame = 0; frame < Math.round(seconds * 60); ++frame) TolvarActivity.nativeFrame(1f / 60);
    }

    private static void tap(float x, float y) {
        TolvarActivity.nativeTouch(0, 0, x, y);
        TolvarActivity.nativeFrame(1f / 60);
        TolvarActivity.nativeTouch(2, 0, x, y);
        pump(0.5);
    }

    private static boolean shows(String text) {
        return Arrays.asList(NativeProbe.visibleTexts()).contains(text);
    }

    private static boolean called(String call) {
        return TolvarActivity.callsSoFar().contains(call);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        check(TolvarActivity.nativeStart(args[1], args[2], WIDTH, HEIGHT), "the app starts");
        pump(3.0);
        check(TolvarActivity.nativeCurrentScreen() == SCREEN_HOME,
                "the splash leads home, not to " + TolvarActivity.nativeCurrentScreen());

        // The version comes from Java; a host method the host lacks does nothing and leaves no exception.
        check(NativeProbe.appVersion().equals("2.3.4"), "the version is Java's: " + NativeProbe.appVersion());
        check(!NativeProbe.feedbackLeavesAnException(), "a missing host method leaves no Java exception");

        // No service answers here: its box is closed with its button.
        for (int frame = 0; frame < 300 && !shows("网络无法连接"); ++frame) TolvarActivity.nativeFrame(1f / 60);
        check(shows("网络无法连接"), "the failed product list is reported");
        tap(WIDTH / 2f, 1110);
        // The home screen itself goes on saying why it is empty; the box's button is gone.
        check(!shows("确定"), "the box closes: " + Arrays.toString(NativeProbe.visibleTexts()));
        // The wealth tab while logged out: its analytics event, then the login screen.
        tap(WIDTH / 2f, HEIGHT - 70);
        check(called("sendUmengEvent(c_1_0_0_menu_wealth)"), "the wealth tab's event reaches Java");
        check(TolvarActivity.nativeCurrentScreen() == SCREEN_LOGIN, "logged out, the wealth tab asks for the login");

        // The mobile field opens the host's dialog with the edit box's arguments.
        tap(800, 286);
        Object[] dialog = TolvarBridge.lastDialog;
        check(dialog != null && dialog.length == 23, "the dialog opens with 23 arguments");
        if (dialog != null) {
            check("输入您的手机号".equals(dialog[1]), "the placeholder crosses as UTF-8: " + dialog[1]);
            check(Integer.valueOf(11).equals(dialog[21]), "the mobile field allows 11 characters: " + dialog[21]);
        }
        // Typed text comes back as UTF-8 bytes and shows in the field, Chinese and a character outside
        // the BMP included.
        final String typed = "张三丰𠀀8";
        TolvarBridge.nativeSetEditTextDialogResult(typed.getBytes(StandardCharsets.UTF_8));
        TolvarBridge.nativeEditTextCloseResult();
        pump(0.5);
        check(shows(typed), "the typed text shows: " + Arrays.toString(NativeProbe.visibleTexts()));
        // Bad bytes from the next dialog: no crash, no exception, the field stays usable.
        tap(800, 460);
        check(TolvarActivity.callsSoFar().stream().filter(c -> c.startsWith("showCustomEditTextDialog")).count() == 2,
                "the password field opens its dialog");
        TolvarBridge.nativeSetEditTextDialogResult(new byte[] {(byte) 0xff, (byte) 0xc3, 'a'});
        TolvarBridge.nativeSetEditTextDialogResult(new byte[0]);
        TolvarBridge.nativeSetEditTextDialogResult(null);
        TolvarBridge.nativeEditTextMoveResult(120f);
        TolvarBridge.nativeEditTextCloseResult();
        pump(0.5);
        check(shows(typed), "the first field keeps its text");

        // A top-up's seventeen order fields arrive in order; the result from a Java thread of its own is
        // dispatched on the app's thread.
        NativeProbe.watchPayments();
        String[] order = new String[17];
        for (int i = 0; i < order.length; ++i) order[i] = "f" + (i + 1);
        order[5] = "陈一𠀀";
        NativeProbe.sendOrder(order);
        check(Arrays.equals(order, TolvarActivity.lastOrder),
                "the order's fields arrive in order: " + Arrays.toString(TolvarActivity.lastOrder));
        final String[] result = {"Y", "f1", "100.00", "SUCCESS", "20261224110000", "交易成功", "PB1"};
        Thread sheet = new Thread(() -> TolvarActivity.nativePayEnded(result[0], result[1], result[2], result[3],
                result[4], result[5], result[6]));
        sheet.start();
        sheet.join();
        check(NativeProbe.lastPayment().length == 0, "nothing is dispatched before the next frame");
        pump(0.1);
        String[] paid = NativeProbe.lastPayment();
        check(paid.length == 8 && Arrays.equals(Arrays.copyOf(paid, 7), result),
                "the result reaches the app: " + Arrays.toString(paid));
        check(paid.length == 8 && paid[7].equals("main"), "the result is dispatched on the app's thread");
        // Null strings from the sheet are empty strings.
        TolvarActivity.nativePayEnded(null, null, null, null, null, null, null);
        pump(0.1);
        check(NativeProbe.lastPayment().length == 8 && NativeProbe.lastPayment()[0].isEmpty(),
                "null result strings arrive empty");

        TolvarActivity.nativeBackground();
        TolvarActivity.nativeForeground();
        pump(0.5);
        TolvarActivity.nativeEnd();
        // After the end, late results and frames find no app.
        TolvarActivity.nativePayEnded(result[0], result[1], result[2], result[3], result[4], result[5], result[6]);
        TolvarActivity.nativeFrame(1f / 60);
        check(TolvarActivity.nativeCurrentScreen() == 0, "no screen after the end");

        if (failures.isEmpty()) {
            System.out.println("jni host: all checks hold");
            System.exit(0);
        }
        for (String failure : failures) System.out.println("FAILED: " + failure);
        System.out.println("calls: " + TolvarActivity.callsSoFar());
        System.exit(1);
    }
}

package com.tolvar.app;

/** The test stand-in for the host's bridge class: the text-entry dialog, recorded. */
public final class TolvarBridge {
    /** The arguments of the last dialog opened, as the core passed them. */
    public static volatile Object[] lastDialog;

    private TolvarBridge() {}

    public static void showCustomEditTextDialog(String text, String placeHolder, float x, float y, float width,
            float height, float textRed, float textGreen, float textBlue, float textFontSize, float placeHolderRed,
            float placeHolderGreen, float placeHolderBlue, float placeHolderFontSize, int inputMode, int inputFlag,
            int returnType, int hAlignment, int clearButtonVisible, int orgMoveY, int alwaysShowKeyboard,
            int maxLength, int tradePasswordFlag) {
        lastDialog = new Object[] {text, placeHolder, x, y, width, height, textRed, textGreen, textBlue,
            textFontSize, placeHolderRed, placeHolderGreen, placeHolderBlue, placeHolderFontSize, inputMode,
            inputFlag, returnType, hAlignment, clearButtonVisible, orgMoveY, alwaysShowKeyboard, maxLength,
            tradePasswordFlag};
        TolvarActivity.record("showCustomEditTextDialog(" + text + ", " + placeHolder + ")");
    }

    public static void closeCustomEditTextDialog(int mode) {
        TolvarActivity.record("closeCustomEditTextDialog(" + mode + ")");
    }

    public static void clearCustomEditTextDialog() {
        TolvarActivity.record("clearCustomEditTextDialog()");
    }

    public static native void nativeSetEditTextDialogResult(byte[] utf8);
    public static native void nativeEditTextMoveResult(float dy);
    public static native void nativeEditTextCloseResult();
}

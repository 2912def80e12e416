package com.zarn.tamsu;

public class tamsuEditTextDelegate {
    public static void showEditText(String text, int a, int b) {
        Calls.record("showEditText " + text + " " + a + " " + b);
        Calls.maybeThrow("showEditText");
    }

    public static native void nativeEditTextFinish(String text, int code);
}

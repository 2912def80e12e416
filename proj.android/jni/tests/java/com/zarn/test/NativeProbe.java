package com.zarn.test;

// Test-only natives of the test build of the library: set the engine up and
// read back what the game did.
public final class NativeProbe {
    public static native void reset(String packageDir, String writableDir);
    public static native int onLoadVersion();
    public static native long application();
    public static native int notifications(String name);
    public static native boolean boolDefault(String key);
    public static native String screenCalls();
    public static native int messageBoxes();
    public static native String logLines();
    public static native String deviceId();
    public static native void prepareRunScene();
    public static native int netStats();
    public static native int freeMemory();
    public static native String packageVersion();
    public static native String sorviUid();
    public static native void showEditText(String text);
    public static native void showWebView(String url, float x, float y, float w, float h);
    public static native void mailScene();
    public static native String mailContent();
    public static native void repeatCalls(int times);

    private NativeProbe() {}
}

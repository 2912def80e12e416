package com.zarn.tamsu;

// The activity's native entries.
public class tamsu {
    public static native void nativeOnLowMemory();
    public static native void handleChangeAccount(boolean success, String text, String userId, String sessionId);
    public static native void handleSessionInvalid();
}

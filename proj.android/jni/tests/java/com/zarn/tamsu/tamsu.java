package com.zarn.tamsu;

// The activity's native entries.
public class tamsu {
    public static native void nativeOnLowMemory();
}

package com.zarn.tamsu;

public class LBSHelper {
    private static final LBSHelper instance = new LBSHelper();

    public static LBSHelper getInstance() {
        return instance;
    }

    public void startGetLocation() {
        Calls.record("startGetLocation");
    }

    public static String getPackageVersion() {
        Calls.maybeThrow("getPackageVersion");
        return Calls.packageVersion;
    }

    public static int dumpMemoryInfo() {
        Calls.maybeThrow("dumpMemoryInfo");
        return Calls.freeMemory;
    }

    public static int getNetStats() {
        Calls.maybeThrow("getNetStats");
        return Calls.netStats;
    }

    public static native void nativeOnGetLocation(float first, float second);
}

package com.zarn.tamsu;

public class InterfaceSorvisdk {
    public static void login() {
        Calls.record("login");
    }

    public static void loginout() {
        Calls.record("loginout");
    }

    public static void destroySDK() {
        Calls.record("destroySDK");
    }

    public static void pay(String a, String b, int n) {
        Calls.record("pay " + a + " " + b + " " + n);
    }

    public static String SorviUid() {
        Calls.maybeThrow("SorviUid");
        return Calls.sorviUid;
    }

    public static native void nativeInitSuccess();
    public static native void loginFinish(boolean success, String userId, String sessionId);
}

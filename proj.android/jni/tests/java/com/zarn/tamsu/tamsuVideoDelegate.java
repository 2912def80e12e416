package com.zarn.tamsu;

public class tamsuVideoDelegate {
    public static void playVideo(String path, boolean flag) {
        Calls.record("playVideo " + path + " " + flag);
        Calls.maybeThrow("playVideo");
    }

    public static native void nativePlayVideoFinish(boolean skipped);
}

package com.zarn.test;

import com.zarn.engine.EngineRenderer;

// The library on a class path without the bridge classes: every call gives
// its default and logs the missing class; the game still starts. Prints
// "N passed, N failed"; run() returns the number failed.
public final class MissingBridgeRunner {
    private static int passed;
    private static int failed;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    public static int run(String[] args) {
        System.load(args[0]);
        NativeProbe.reset(args[1], args[2]);
        try {
            check(NativeProbe.netStats() == 2, "network state 2 without the bridge");
            check(NativeProbe.freeMemory() == 1024, "free memory 1024 without the bridge");
            check(NativeProbe.packageVersion().isEmpty(), "an empty package version without the bridge");
            NativeProbe.showEditText("x");
            String log = NativeProbe.logLines();
            check(log.contains("D/AndroidInterfaceJni: Failed to find class of com/zarn/tamsu/LBSHelper"),
                  "the missing class is logged: " + log);
            check(log.contains("Failed to find class of com/zarn/tamsu/tamsuEditTextDelegate"),
                  "each missing class is logged: " + log);
            new EngineRenderer().nativeInit(800, 480);
            check(NativeProbe.application() != 0, "the game starts without the bridge");
        } catch (Throwable t) {
            check(false, "uncaught " + t);
        }
        System.out.println(passed + " passed, " + failed + " failed");
        return failed;
    }

    private MissingBridgeRunner() {}
}

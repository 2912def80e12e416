package com.zarn.tamsu;

import java.util.ArrayList;
import java.util.List;

// What the bridge doubles were asked, one line per call, and the values and
// failures the tests set for them.
public final class Calls {
    public static final List<String> log = new ArrayList<>();
    public static int netStats = 2;
    public static int freeMemory = 4096;
    public static String packageVersion = "1.0.0";
    public static String sorviUid = "";
    // The name of the next double method that throws, or null.
    public static String throwIn = null;

    static void record(String line) {
        log.add(line);
    }

    static void maybeThrow(String method) {
        if (method.equals(throwIn)) {
            throwIn = null;
            throw new IllegalStateException("double " + method + " throws");
        }
    }

    public static void reset() {
        log.clear();
        netStats = 2;
        freeMemory = 4096;
        packageVersion = "1.0.0";
        sorviUid = "";
        throwIn = null;
    }

    private Calls() {}
}

package com.zarn.tamsu;

public class wrapper {
    public static void tdinit(String appText, String channel) {
        Calls.record("tdinit " + appText + " " + channel);
    }
}

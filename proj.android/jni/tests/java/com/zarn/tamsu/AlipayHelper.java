package com.zarn.tamsu;

public class AlipayHelper {
    public static void alipay(String text) {
        Calls.record("alipay " + text);
    }
}

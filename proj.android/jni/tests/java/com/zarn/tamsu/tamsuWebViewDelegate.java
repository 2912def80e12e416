package com.zarn.tamsu;

public class tamsuWebViewDelegate {
    private static final tamsuWebViewDelegate instance = new tamsuWebViewDelegate();

    public static tamsuWebViewDelegate getInstance() {
        Calls.maybeThrow("getInstance");
        return instance;
    }

    public void displayWebView(int x, int y, int w, int h) {
        Calls.record("displayWebView " + x + " " + y + " " + w + " " + h);
        Calls.maybeThrow("displayWebView");
    }

    public void updateURL(String url) {
        Calls.record("updateURL " + url);
    }

    public void removeWebView() {
        Calls.record("removeWebView");
    }

    public void openURL(String url) {
        Calls.record("openURL " + url);
    }

    public static native void nativePageFinished();
}

package com.zarn.test;

// Test-only natives of the test build of the library: set the engine up and
// read back what the game did.
public final class NativeProbe {
    public static native void reset(String packageDir, String writableDir);
    public static native int onLoadVersion();
    public static native long application();
    public static native int notifications(String name);
    public static native boolean boolDefault(String key);
    public static native boolean switchOn(String key);
    public static native String screenCalls();
    public static native int messageBoxes();
    public static native String logLines();
    public static native String deviceId();
    public static native void prepareRunScene();
    public static native int netStats();
    public static native int freeMemory();
    public static native String packageVersion();
    public static native String sorviUid();
    public static native void showEditText(String text);
    public static native void showWebView(String url, float x, float y, float w, float h);
    public static native void mailScene();
    public static native String mailContent();
    public static native void repeatCalls(int times);
    // A loopback game server in the process that has issued the channel
    // session, and the game connected to it ("Login&Game" with its proxy).
    public static native void startLoginServer(String userId, String sessionId);
    public static native void connectGame();
    // Pumps the server and the game's network until the scene state changes
    // (at most a few seconds); returns the state.
    public static native int awaitSceneState();
    public static native int sceneState();
    public static native void setScreen(int screenId);
    // One pass of the game's network (its end-of-tick callbacks run).
    public static native void runNetwork();
    public static native boolean hasServerProxy();
    public static native String sdkUserId();
    public static native String sdkSession();

    private NativeProbe() {}
}

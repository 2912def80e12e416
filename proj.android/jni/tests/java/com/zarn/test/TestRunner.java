package com.zarn.test;

import com.zarn.engine.EngineRenderer;
import com.zarn.tamsu.Calls;
import com.zarn.tamsu.InterfaceSorvisdk;
import com.zarn.tamsu.tamsu;
import com.zarn.tamsu.tamsuEditTextDelegate;
import com.zarn.tamsu.tamsuVideoDelegate;

import java.util.ArrayList;
import java.util.List;

// Drives the test build of the library through its JNI entries, the way the
// Android side does, against the bridge doubles of com.zarn.tamsu. Prints
// one line per failed check and "N passed, N failed"; run() returns the
// number failed. MissingBridgeRunner covers a class path without the doubles.
public final class TestRunner {
    private static int passed;
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    private static void equal(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected <" + expected + "> got <" + actual + ">");
    }

    public static int run(String[] args) {
        System.load(args[0]);
        NativeProbe.reset(args[1], args[2]);
        try {
            startUp();
            noNetwork();
            textsBothWays();
            throwingDoubles();
            repeatedCalls();
            channelSession();
        } catch (Throwable t) {
            check(false, "uncaught " + t);
        }
        System.out.println(passed + " passed, " + failures.size() + " failed");
        return failures.size();
    }

    // Start-up as on a first run: the renderer's init creates the app once,
    // the channel SDK's report runs the set-up, the film plays and its end
    // brings the logo scene; a second init is a re-created GL context.
    private static void startUp() {
        equal(0x10004, NativeProbe.onLoadVersion(), "JNI_OnLoad's version");
        EngineRenderer renderer = new EngineRenderer();
        check(NativeProbe.application() == 0, "no application before the first init");
        renderer.nativeInit(1280, 720);
        long app = NativeProbe.application();
        check(app != 0, "the first init creates the application");
        check(Calls.log.contains("tdinit appid-text ANDROID.sorvi"), "analytics start on the Java side: " + Calls.log);
        equal("TDDEVICE0001", NativeProbe.deviceId(), "the analytics device id");
        check(!Calls.log.contains("playVideo") && !NativeProbe.boolDefault("FirstLogin"), "no set-up before the SDK reports");

        InterfaceSorvisdk.nativeInitSuccess();
        check(NativeProbe.switchOn("SoundMusicOn") && NativeProbe.switchOn("SoundEffectOn")
                && NativeProbe.switchOn("PlayFilm"), "first-run defaults");
        check(Calls.log.contains("playVideo iphone/video/quillora.mp4 true"), "the film plays (first run, configuration not loaded): " + Calls.log);
        equal("", NativeProbe.screenCalls(), "no scene while the film plays");
        tamsuVideoDelegate.nativePlayVideoFinish(false);
        check(NativeProbe.boolDefault("FirstLogin"), "the film's end sets FirstLogin");
        equal("LogoLayer1::scene\n", NativeProbe.screenCalls(), "the logo scene after the film");

        renderer.nativeInit(1280, 720);
        equal(app, NativeProbe.application(), "a second init keeps the application");
        equal(1, NativeProbe.notifications("event_come_to_foreground"), "a second init posts the foreground event");
        renderer.nativeRender();
    }

    private static void noNetwork() {
        Calls.netStats = -1;
        int before = NativeProbe.messageBoxes();
        NativeProbe.prepareRunScene();
        equal(before + 1, NativeProbe.messageBoxes(), "no network gives the message box");
        Calls.netStats = 2;
        NativeProbe.prepareRunScene();
        equal(before + 1, NativeProbe.messageBoxes(), "network state 2 gives none");
        equal(2, NativeProbe.netStats(), "the network state read through the bridge");
    }

    private static void textsBothWays() {
        String text = "邮件内容 \uD83D\uDE00 end";
        NativeProbe.mailScene();
        tamsuEditTextDelegate.nativeEditTextFinish(text, 0);
        equal(text, NativeProbe.mailContent(), "Chinese and a 4-byte emoji into the library");
        Calls.log.clear();
        NativeProbe.showEditText(text);
        equal("showEditText " + text + " 1 2", Calls.log.isEmpty() ? "" : Calls.log.get(0),
              "Chinese and a 4-byte emoji out to Java");
        Calls.packageVersion = "版本 \uD83D\uDE00";
        equal(Calls.packageVersion, NativeProbe.packageVersion(), "a text result from Java");
        Calls.log.clear();
        NativeProbe.showWebView("http://a/公告", 10.7f, 20.2f, 300.9f, 200.5f);
        equal("[displayWebView 10 20 300 200, updateURL http://a/公告]", Calls.log.toString(),
              "the web view gets integer coordinates");
    }

    // A double that throws: the native side clears the exception (else it
    // would surface here when the native method returns) and gives the default.
    private static void throwingDoubles() {
        Calls.throwIn = "getNetStats";
        equal(2, NativeProbe.netStats(), "a throwing getNetStats gives 2");
        Calls.throwIn = "dumpMemoryInfo";
        equal(1024, NativeProbe.freeMemory(), "a throwing dumpMemoryInfo gives 1024");
        Calls.throwIn = "getPackageVersion";
        equal("", NativeProbe.packageVersion(), "a throwing text call gives an empty text");
        Calls.throwIn = "getInstance";
        Calls.log.clear();
        NativeProbe.showWebView("u", 1, 2, 3, 4);
        equal("[]", Calls.log.toString(), "a throwing getInstance ends the instance call");
        Calls.throwIn = "showEditText";
        NativeProbe.showEditText("x");
        check(Calls.throwIn == null, "the throwing double was called");
        equal("1.0.0", resetAndVersion(), "calls work again after a throw");
    }

    private static String resetAndVersion() {
        Calls.packageVersion = "1.0.0";
        return NativeProbe.packageVersion();
    }

    // Local references that leaked would pile up in this one native frame;
    // -Xcheck:jni reports that, which fails the test case.
    private static void repeatedCalls() {
        Calls.log.clear();
        NativeProbe.repeatCalls(2000);
        equal(2000, Calls.log.size(), "every repeated call reached Java");
    }

    // The channel SDK's reports, against a loopback game server that has
    // issued the session: a failed login is state 44; a good one logs in
    // with the ids as they came (Chinese and a 4-byte emoji); an account
    // change during play and a lost session end the session after the
    // network pass and bring the loading scene. The ids are never logged.
    private static void channelSession() {
        String user = "用户7";
        String session = "会话\uD83D\uDE00-42";
        NativeProbe.startLoginServer(user, session);
        NativeProbe.connectGame();
        InterfaceSorvisdk.loginFinish(false, user, session);
        equal(44, NativeProbe.sceneState(), "a failed channel login report");
        InterfaceSorvisdk.loginFinish(true, user, session);
        equal(43, NativeProbe.awaitSceneState(), "the channel login's reply");
        equal(user, NativeProbe.sdkUserId(), "the channel user id kept");
        equal(session, NativeProbe.sdkSession(), "the channel session id kept");

        NativeProbe.setScreen(1010);
        tamsu.handleChangeAccount(true, "unused", user, session);
        check(NativeProbe.hasServerProxy(), "an account change waits for the end of the pass");
        NativeProbe.runNetwork();
        check(!NativeProbe.hasServerProxy(), "an account change during play ends the session");
        check(NativeProbe.screenCalls().endsWith("LoadingLayer::scene\n"), "then the loading scene: " + NativeProbe.screenCalls());

        NativeProbe.connectGame();
        Calls.log.clear();
        tamsu.handleSessionInvalid();
        equal("[loginout]", Calls.log.toString(), "a lost session logs the channel SDK out");
        NativeProbe.runNetwork();
        check(!NativeProbe.hasServerProxy(), "a lost session ends the session");
        String log = NativeProbe.logLines();
        check(log.contains("Java_com_zarn_tamsu_tamsu_handleSessionInvalid")
                && log.contains("AndroidInterface::handleSessionInvalid"), "the session-loss log lines");
        check(!log.contains(session) && !log.contains(user), "no channel id in the log");
    }

    public static void main(String[] args) {
        System.exit(run(args) == 0 ? 0 : 1);
    }

    private TestRunner() {}
}

// The Java side of the JNI bridge's tests: a static method and an instance
// method reached through getInstance, as the game's bridge classes offer.
public class JniProbe {
  private static int calls;
  private static final JniProbe instance = new JniProbe();

  // Counts its calls: each answer tells which call it was.
  public static synchronized int count(int add) {
    calls += 1;
    return calls * 1000 + add;
  }

  // The calling thread as Java sees it: a thread attached again is a new one.
  public static long threadId() {
    return Thread.currentThread().getId();
  }

  public static long liveThreads() {
    return Thread.getAllStackTraces().size();
  }

  public static JniProbe getInstance() {
    return instance;
  }

  public String echo(String text) {
    return "<" + text + ">";
  }

  public int length(String text) {
    return text.length();
  }
}

// The engine's JNI bridge: it keeps the Java virtual machine the library was
// loaded into (JNI_OnLoad hands it over), gives any thread its JNI
// environment, finds Java classes and methods for the game's call layer, and
// converts texts between library strings (UTF-8) and Java strings.
//
// Threads: any. A native thread that asks for its environment and is not
// attached to the virtual machine is attached then and stays attached for
// the rest of its life; it is detached when it ends (a thread the virtual
// machine still counts as attached after it is gone keeps the VM from
// shutting down). Threads attached by someone else are left as they are.
//
// Lifetime: the virtual machine is not owned; setJavaVM(nullptr) forgets it.
// Classes are found with FindClass, so on the device a thread the game
// attached itself sees the system class loader's classes only; the game's
// calls run on the GL thread, which the Java side started.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

// What one call needs: the caller's environment, the class (a local
// reference the caller deletes) and the method.
struct JniMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;
  jmethodID methodID = nullptr;
};

class JniHelper {
public:
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();

  // The calling thread's environment (JNI 1.4), attaching the thread when it
  // is not attached; null, with a log line, when there is no virtual machine
  // or the environment cannot be had.
  static JNIEnv* getEnv();

  // Fill `info` for a static / instance method of the class at `classPath`
  // ("com/zarn/tamsu/LBSHelper"). False, with a log line and any Java
  // exception cleared, when the class or the method cannot be found.
  static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                  const char* signature);
  static bool getMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName, const char* signature);

  // A Java string as UTF-8 ("" for null). Characters outside the basic
  // plane come out as one 4-byte sequence; a lone surrogate becomes U+FFFD.
  static std::string jstringToString(JNIEnv* env, jstring text);
  // A new local Java string of UTF-8 text; bytes that are not UTF-8 become
  // U+FFFD instead of reaching the virtual machine (which would abort on
  // them). Null when the string cannot be made.
  static jstring stringToJstring(JNIEnv* env, const std::string& text);
};

}  // namespace engine

// Starts a Java virtual machine (with -Xcheck:jni) over a class path and runs
// a Java test runner's `static int run(String[])` with the remaining
// arguments; exits 0 when it returns 0. The runner loads the test build of
// the library itself (System.load), as the Android side does.
// An argument "@scratch" is replaced by a fresh empty directory (with '/')
// below the system's temporary directory, so every run starts as a first
// install.
//   JavaTestLauncher <class path> <runner class, '/'-separated> <args...>
#include <jni.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <class path> <runner class> <args...>\n", argv[0]);
    return 2;
  }
  std::string classPath = std::string("-Djava.class.path=") + argv[1];
  JavaVMOption options[3];
  options[0].optionString = &classPath[0];
  options[1].optionString = const_cast<char*>("-Xcheck:jni");
  // The VM leaves the process's signals to the process (and the sanitizers).
  options[2].optionString = const_cast<char*>("-Xrs");
  JavaVMInitArgs vmArgs;
  vmArgs.version = JNI_VERSION_1_8;
  vmArgs.nOptions = 3;
  vmArgs.options = options;
  vmArgs.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &vmArgs) != JNI_OK) {
    std::fprintf(stderr, "cannot start the Java virtual machine\n");
    return 2;
  }
  jclass runner = env->FindClass(argv[2]);
  jmethodID run = runner ? env->GetStaticMethodID(runner, "run", "([Ljava/lang/String;)I") : nullptr;
  if (!run) {
    env->ExceptionDescribe();
    return 2;
  }
  jobjectArray args = env->NewObjectArray(argc - 3, env->FindClass("java/lang/String"), nullptr);
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "@scratch") {
      char dir[] = "/tmp/game-jni-XXXXXX";
      if (!mkdtemp(dir)) return 2;
      arg = std::string(dir) + "/";
    }
    env->SetObjectArrayElement(args, i - 3, env->NewStringUTF(arg.c_str()));
  }
  jint failed = env->CallStaticIntMethod(runner, run, args);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    return 1;
  }
  std::fflush(stdout);
  // The virtual machine is not destroyed: the library's threads and statics
  // stay as they are until the process ends.
  return failed == 0 ? 0 : 1;
}

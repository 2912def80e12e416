/*
 * Gives native code its way into Java: one atomic pointer holds the virtual machine, and getEnv
 * turns it into an environment for the calling thread, attaching that thread if needed. Both
 * method lookups go through findMethod, which starts from getEnv and fills the caller's
 * JniMethodInfo only on success. The text conversions work on UTF-16 units and do their own UTF-8
 * coding in both directions, replacing malformed input with U+FFFD. setJavaVM has to come before
 * any lookup.
 */
#include "platform/JniHelper.h"

#include <atomic>
#include <vector>

#include "platform/PlatformLog.h"

namespace engine {

namespace {
constexpr const char* kTag = "JniHelper";
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches, when the thread ends, a thread this helper attached.
struct Attachment {
  // Null means this helper did not attach the thread, and the destructor then leaves it alone.
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
// DetachCurrentThread acts on the thread that calls it, so the detaching has to happen in a
// thread-local destructor, which runs on the ending thread itself.
thread_local Attachment t_attachment;

bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

bool findMethod(JniMethodInfo& info, const char* classPath, const char* methodName, const char* signature,
                bool isStatic) {
  if (!classPath || !methodName || !signature) return false;
  JNIEnv* env = JniHelper::getEnv();
  if (!env) return false;
  jclass cls = env->FindClass(classPath);
  if (!cls) {
    clearException(env);
    platformLog(kLogDebug, kTag, "Failed to find class of %s", classPath);
    return false;
  }
  jmethodID id =
      isStatic ? env->GetStaticMethodID(cls, methodName, signature) : env->GetMethodID(cls, methodName, signature);
  if (!id) {
    clearException(env);
    platformLog(kLogDebug, kTag, isStatic ? "Failed to find static method id of %s" : "Failed to find method id of %s",
                methodName);
    // Only the failure path drops the class reference; on success it passes to the caller in
    // info.classID.
    env->DeleteLocalRef(cls);
    return false;
  }
  info.env = env;
  info.classID = cls;
  info.methodID = id;
  return true;
}

void appendUtf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr uint32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text at *i, advancing *i; a byte that does
// not start a well-formed, shortest-form sequence is U+FFFD and one byte.
uint32_t nextCodePoint(const std::string& s, size_t* i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(*i);
  // The leading bits give the length: 0xC3 >> 5 is 0x6, so two bytes. A continuation byte (0x80 to
  // 0xBF) or 0xFF matches no pattern and gives 0.
  size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 1) {
    ++*i;
    return b0;
  }
  if (len == 0 || *i + len > s.size()) {
    ++*i;
    return kReplacement;
  }
  // Strips the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for three
  // and 0x07 for four.
  uint32_t cp = b0 & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    unsigned char b = byte(*i + k);
    if ((b & 0xC0) != 0x80) {
      // Skips the lead byte only, so the byte that broke the sequence is examined afresh and may
      // start a character of its own.
      ++*i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point that needs each length, indexed by len. C0 AF decodes to 0x2F, below the
  // 0x80 minimum for two bytes, and is refused.
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++*i;
    return kReplacement;
  }
  *i += len;
  return cp;
}
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }
JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = g_vm.load();
  if (!vm) {
    platformLog(kLogDebug, kTag, "No Java virtual machine to get the environment from");
    return nullptr;
  }
  JNIEnv* env = nullptr;
  jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (status == JNI_OK) return env;
  if (status == JNI_EDETACHED) {
#ifdef __ANDROID__
    jint attached = vm->AttachCurrentThread(&env, nullptr);
#else
    jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) {
      platformLog(kLogDebug, kTag, "Failed to get the environment using AttachCurrentThread()");
      return nullptr;
    }
    t_attachment.vm = vm;
    return env;
  }
  if (status == JNI_EVERSION) platformLog(kLogDebug, kTag, "JNI interface version 1.4 not supported");
  platformLog(kLogDebug, kTag, "Failed to get the environment using GetEnv()");
  return nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature) {
  return findMethod(info, classPath, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                              const char* signature) {
  return findMethod(info, classPath, methodName, signature, false);
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
  if (!env || !text) return std::string();
  jsize n = env->GetStringLength(text);
  // Reads UTF-16 rather than GetStringUTFChars, whose modified UTF-8 encodes NUL and characters
  // outside the basic plane differently from standard UTF-8.
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) {
    clearException(env);
    return std::string();
  }
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    uint32_t c = chars[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra ++i skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    appendUtf8(&out, c);
  }
  env->ReleaseStringChars(text, chars);
  return out;
}

jstring JniHelper::stringToJstring(JNIEnv* env, const std::string& text) {
  if (!env) return nullptr;
  std::vector<jchar> units;
  // The byte count is enough room: four bytes make at most two units, and a bad byte makes one.
  units.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = nextCodePoint(text, &i);
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper bits 0x3D give D83D
      // and lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(cp));
    }
  }
  // data() of an empty vector may be null, so an empty text passes the address of a real unit with
  // length 0.
  static const jchar kNone = 0;
  jstring s = env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
  if (!s) clearException(env);
  return s;
}

}  // namespace engine

/*
 * Carries calls from Java into the engine and the game. JNI_OnLoad stores the Java VM first, then
 * the renderer's nativeInit either starts the game or, when a GL view already exists, rebuilds
 * what the lost context held. The remaining entries share one pattern: turn the JNI arguments into
 * C++ values and hand them to the single AndroidInterface, which does the work. The only state
 * kept here is the application pointer.
 */
#include "GameJni.h"

#include "AndroidInterface.h"
#include "GameApp.h"
#include "GameAreas.h"
#include "Navigator.h"
#include "VendorSdk.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "director/View.h"
#include "platform/JavaRenderer.h"
#include "platform/JniHelper.h"
#include "platform/PlatformLog.h"
#include "render/GLState.h"
#include "render/ShaderCache.h"
#include "sprite/Texture2D.h"

namespace {

// Set once by nativeInit and never deleted here, so a pointer handed out by gameApplication()
// stays valid.
GameApp* g_app = nullptr;

const char* const kTag = "AndroidInterfaceJni";

}  // namespace

GameApp* gameApplication() { return g_app; }

extern "C" {

// The VM calls this while loading the library, before its other natives can run. Both helpers keep
// their own VM pointer, so both must be set.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  engine::JniHelper::setJavaVM(vm);
  TDGAJniHelper::setJavaVM(vm);
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
  engine::platformLog(engine::kLogDebug, "main", "JNI_OnUnload");
  TDGAJniHelper::globalDeInit();
}

JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeInit(JNIEnv*, jobject, jint width, jint height) {
  engine::Director* director = engine::Director::sharedDirector();
  // A view on the director is what tells a renewed context from the first start.
  if (director->getOpenGLView()) {
    // The GL context was lost and made again while the process lived.
    engine::initDrawPrimitives();
    // The cached GL state describes the dead context, so it is dropped before shaders and textures
    // are loaded again. The notification goes out only after the reloads, so its observers find
    // them done.
    engine::invalidateStateCache();
    engine::ShaderCache::sharedShaderCache()->reloadDefaultShaders();
    engine::TextureCache::sharedTextureCache()->reloadAllTextures();
    engine::NotificationCenter::sharedNotificationCenter()->postNotification("event_come_to_foreground", nullptr);
    director->setGLDefaultValues();
    return;
  }
  engine::View::sharedOpenGLView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  // Without this guard, another init that finds no view would register the areas twice and replace
  // the application. The areas come before run(), which may open a screen.
  if (!g_app) {
    registerGameAreas(navigator());
    g_app = new GameApp;
  }
  g_app->run();
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsuVideoDelegate_nativePlayVideoFinish(JNIEnv*, jclass, jboolean skipped) {
  AndroidInterface::getInstane()->playVideoFinish(skipped == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsuWebViewDelegate_nativePageFinished(JNIEnv*, jclass) {
  AndroidInterface::getInstane()->pageFinished();
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsuEditTextDelegate_nativeEditTextFinish(JNIEnv* env, jclass, jstring text,
                                                                                      jint code) {
  // The jstring is a local reference that ends with this call, so the handler gets a C++ copy.
  std::string copy = engine::JniHelper::jstringToString(env, text);
  AndroidInterface::getInstane()->showEditTextFinish(copy, code);
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsu_nativeOnLowMemory(JNIEnv*, jclass) {
  AndroidInterface::getInstane()->onLowMemory();
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_LBSHelper_nativeOnGetLocation(JNIEnv*, jclass, jfloat first, jfloat second) {
  engine::platformLog(engine::kLogDebug, kTag, "Java_com_zarn_tamsu_LBSHelper_nativeOnGetLocation");
  AndroidInterface::getInstane()->onGetLocation(first, second);
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_InterfaceSorvisdk_nativeInitSuccess(JNIEnv*, jclass) {
  engine::platformLog(engine::kLogDebug, kTag, "Java_com_zarn_tamsu_InterfaceSorvisdk_nativeInitSuccess");
  AndroidInterface::getInstane()->SorviSdkInitSuccess();
}

// The ids are secrets of the channel session: they are passed on, never
// logged.
JNIEXPORT void JNICALL Java_com_zarn_tamsu_InterfaceSorvisdk_loginFinish(JNIEnv* env, jclass, jboolean success,
                                                                         jstring userId, jstring sessionId) {
  std::string user = engine::JniHelper::jstringToString(env, userId);
  std::string session = engine::JniHelper::jstringToString(env, sessionId);
  AndroidInterface::getInstane()->SorviSdkLogin(success == JNI_TRUE, user, session);
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsu_handleChangeAccount(JNIEnv* env, jclass, jboolean success,
                                                                     jstring text, jstring userId, jstring sessionId) {
  std::string copy = engine::JniHelper::jstringToString(env, text);
  std::string user = engine::JniHelper::jstringToString(env, userId);
  std::string session = engine::JniHelper::jstringToString(env, sessionId);
  AndroidInterface::getInstane()->HandleChangeAccount(success == JNI_TRUE, copy, user, session);
}

JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsu_handleSessionInvalid(JNIEnv*, jclass) {
  engine::platformLog(engine::kLogDebug, kTag, "Java_com_zarn_tamsu_tamsu_handleSessionInvalid");
  AndroidInterface::getInstane()->handleSessionInvalid();
}

}  // extern "C"

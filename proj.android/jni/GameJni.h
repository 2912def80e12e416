// The library's entry points for the Java side (C linkage): load and unload,
// the renderer's init, and the reports of the bridge classes. Each entry
// copies Java texts into UTF-8 library strings and runs its handler on the
// calling thread, which must be the GL thread. Nothing throws into Java.
//
// The GameApp that the renderer's first init creates lives for the rest of
// the process; gameApplication() hands it to the desktop host and tests.
#pragma once

#include <jni.h>

class GameApp;

// The application object made by the first renderer init; null before.
GameApp* gameApplication();

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);

JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsuVideoDelegate_nativePlayVideoFinish(JNIEnv* env, jclass cls,
                                                                                    jboolean skipped);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsuWebViewDelegate_nativePageFinished(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsuEditTextDelegate_nativeEditTextFinish(JNIEnv* env, jclass cls,
                                                                                      jstring text, jint code);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsu_nativeOnLowMemory(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_LBSHelper_nativeOnGetLocation(JNIEnv* env, jclass cls, jfloat first,
                                                                         jfloat second);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_InterfaceSorvisdk_nativeInitSuccess(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_InterfaceSorvisdk_loginFinish(JNIEnv* env, jclass cls, jboolean success,
                                                                         jstring userId, jstring sessionId);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsu_handleChangeAccount(JNIEnv* env, jclass cls, jboolean success,
                                                                     jstring text, jstring userId, jstring sessionId);
JNIEXPORT void JNICALL Java_com_zarn_tamsu_tamsu_handleSessionInvalid(JNIEnv* env, jclass cls);
}

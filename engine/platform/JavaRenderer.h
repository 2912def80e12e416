// The native entry points of the engine's Java renderer class
// (com.zarn.engine.EngineRenderer, kept by the Android project). The GL
// thread calls them: nativeInit when its GL surface is created (each time
// the context is made, so a later call means a re-created context),
// nativeRender once per frame, and the touch entries with view coordinates
// (frame pixels, origin top left). The engine defines the frame and touch
// entries (they go to RendererBridge); nativeInit belongs to the game, which
// decides between a first start and a re-created context, so it is only
// declared here, for the name the Java class expects.
#pragma once

#include <jni.h>

extern "C" {

// Defined by the game.
JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz, jint width,
                                                                      jint height);

JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeRender(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesBegin(JNIEnv* env, jobject thiz, jint id,
                                                                              jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesEnd(JNIEnv* env, jobject thiz, jint id,
                                                                            jfloat x, jfloat y);
// Parallel arrays of ids and coordinates; only as many touches as the
// shortest array holds are taken.
JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jobject thiz, jintArray ids,
                                                                             jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jobject thiz, jintArray ids,
                                                                               jfloatArray xs, jfloatArray ys);
}

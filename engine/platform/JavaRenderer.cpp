/*
 * Turns calls from the Java renderer class into calls on the shared RendererBridge. The frame and
 * single-touch entries forward their arguments directly. The move and cancel entries first copy
 * their Java arrays into native vectors, then hand the bridge plain pointers and a count, and
 * differ only in the bridge method they pass as a member pointer.
 */
#include "platform/JavaRenderer.h"

#include <algorithm>
#include <vector>

#include "platform/RendererBridge.h"

namespace engine {
namespace {

// Copies the parallel arrays out of Java; false when any is missing.
bool readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<int>* outIds,
                 std::vector<Point>* outViews) {
  if (!env || !ids || !xs || !ys) return false;
  // Taking the shortest length keeps the region copies below inside every array: two ids, two xs
  // and one y give n = 1.
  jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
  if (n <= 0) return false;
  std::vector<jint> idv(static_cast<size_t>(n));
  std::vector<jfloat> xv(static_cast<size_t>(n)), yv(static_cast<size_t>(n));
  env->GetIntArrayRegion(ids, 0, n, idv.data());
  env->GetFloatArrayRegion(xs, 0, n, xv.data());
  env->GetFloatArrayRegion(ys, 0, n, yv.data());
  // A pending exception forbids most further JNI calls and would surface in Java on return, so it
  // is cleared and the batch dropped. The output vectors are written only after this check.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return false;
  }
  outIds->assign(idv.begin(), idv.end());
  outViews->clear();
  for (jsize i = 0; i < n; ++i) outViews->emplace_back(xv[static_cast<size_t>(i)], yv[static_cast<size_t>(i)]);
  return true;
}

// Hands the touches of the Java arrays to `deliver` of the shared bridge;
// nothing when the arrays cannot be read.
void deliverTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys,
                    void (RendererBridge::*deliver)(const int*, const Point*, size_t)) {
  std::vector<int> idv;
  std::vector<Point> views;
  // The vectors live until the end of this function, so the pointers are good only for the length
  // of the call.
  if (readTouches(env, ids, xs, ys, &idv, &views))
    (RendererBridge::shared()->*deliver)(idv.data(), views.data(), idv.size());
}

}  // namespace
}  // namespace engine

using engine::Point;
using engine::RendererBridge;

extern "C" {

JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeRender(JNIEnv*, jobject) {
  RendererBridge::shared()->frame();
}

JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint id, jfloat x,
                                                                              jfloat y) {
  RendererBridge::shared()->touchBegin(id, Point(x, y));
}

JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id, jfloat x,
                                                                            jfloat y) {
  RendererBridge::shared()->touchEnd(id, Point(x, y));
}

JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jobject, jintArray ids,
                                                                             jfloatArray xs, jfloatArray ys) {
  engine::deliverTouches(env, ids, xs, ys, &RendererBridge::touchesMove);
}

JNIEXPORT void JNICALL Java_com_zarn_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jobject, jintArray ids,
                                                                               jfloatArray xs, jfloatArray ys) {
  engine::deliverTouches(env, ids, xs, ys, &RendererBridge::touchesCancel);
}
}

/*
 * Calls the modules' own purge and end functions in a fixed sequence and keeps no state itself;
 * the draw log is cleared last, so entries made by the earlier steps go too.
 */
#include "director/MediaReset.h"

#include "audio/SimpleAudioEngine.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "script/ScriptEngine.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace engine {

void resetMediaState() {
  // Frames hold textures: frames first.
  SpriteFrameCache::purgeSharedSpriteFrameCache();
  TextureCache::purgeSharedTextureCache();
  BMFontConfiguration::purgeCache();
  ShaderCache::purgeSharedShaderCache();
  ScriptEngineManager::purgeSharedManager();
  SimpleAudioEngine::end();
  DrawLog::shared()->clear();
}

}  // namespace engine

/*
 * Turns a particle plist into settings and runs a node that only keeps time and logs its draws.
 * Creation from a file parses the plist, reads the settings through range checks, loads the
 * texture if one is named, and schedules updates. Each update then adds to the elapsed time until
 * the duration is reached, which clears the active flag that both update and draw test first.
 */
#include "sprite/ParticleSystem.h"

#include <limits>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "sprite/Texture2D.h"

namespace engine {

namespace {
constexpr double kUnsignedEnd = 4294967296.0;  // 2^32, the first value an unsigned int cannot hold

float number(const PlistValue& config, const char* key, float fallback) {
  const PlistValue* v = config.get(key);
  return v ? v->asFloat(fallback) : fallback;
}

// Converting a float the type cannot hold is undefined behaviour, so every
// count and constant passes through these first.
unsigned int count(const std::string& file, const char* key, float v) {
  // Written as a negated >= so that NaN, for which every ordered comparison is false, is caught
  // along with negative values.
  if (!(v >= 0)) {
    logMessage("particles: %s: %s %g is not a count; read as 0", file.c_str(), key, v);
    return 0;
  }
  if (v >= kUnsignedEnd) {
    logMessage("particles: %s: %s %g is beyond the unsigned range; read as %u", file.c_str(), key, v,
               std::numeric_limits<unsigned int>::max());
    return std::numeric_limits<unsigned int>::max();
  }
  // The fraction is dropped, so 99.7 becomes 99. The largest float below 2^32 is 4294967040, which
  // still fits.
  return static_cast<unsigned int>(v);
}

unsigned int blendFactor(const std::string& file, const char* key, float v, unsigned int fallback) {
  // NaN fails both comparisons and so falls through to the fallback.
  if (v >= 0 && v < kUnsignedEnd) return static_cast<unsigned int>(v);
  logMessage("particles: %s: %s %g is not a blend factor; using 0x%x", file.c_str(), key, v, fallback);
  return fallback;
}
}  // namespace

ParticleSettings readParticleSettings(const PlistValue& config, const std::string& plistFile) {
  ParticleSettings s;
  s.duration = number(config, "duration", kParticleDurationInfinity);
  s.totalParticles = count(plistFile, "maxParticles", number(config, "maxParticles", 0));
  s.blend.src = blendFactor(plistFile, "blendFuncSource", number(config, "blendFuncSource", kBlendOne), kBlendOne);
  s.blend.dst = blendFactor(plistFile, "blendFuncDestination",
                            number(config, "blendFuncDestination", kBlendOneMinusSrcAlpha), kBlendOneMinusSrcAlpha);
  if (const PlistValue* t = config.get("textureFileName")) {
    std::string name = t->asString();
    // A name starting with '/' is used as it stands. Otherwise the plist's directory goes in
    // front, with no separator added here.
    if (!name.empty()) s.textureFile = (name[0] == '/' ? std::string() : FileUtils::directoryOf(plistFile)) + name;
  }
  return s;
}

ParticleSystemQuad* ParticleSystemQuad::create(const char* plistFile) {
  return createAutoreleasedWith<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

// With no plist read, the config and file names stay empty and the duration stays infinite, so the
// system runs until it is stopped or given a duration.
ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned int count) {
  auto* p = new ParticleSystemQuad;
  p->m_totalParticles = count;
  p->setShaderProgram(ShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureColor));
  p->scheduleUpdate();
  p->autorelease();
  return p;
}

ParticleSystemQuad::~ParticleSystemQuad() { safeRelease(m_texture); }

bool ParticleSystemQuad::initWithFile(const char* plistFile) {
  if (!plistFile) return false;
  std::string error;
  // A plist whose root is, say, an array parses without an error text, which is why an empty error
  // is logged as "not a dictionary".
  if (!readPlistFile(plistFile, &m_config, &error) || !m_config.isDict()) {
    logMessage("particles: %s: %s", plistFile, error.empty() ? "not a dictionary" : error.c_str());
    return false;
  }
  m_plistFile = plistFile;
  ParticleSettings s = readParticleSettings(m_config, m_plistFile);
  m_duration = s.duration;
  m_totalParticles = s.totalParticles;
  m_blend = s.blend;
  m_textureFile = s.textureFile;
  if (!m_textureFile.empty()) setTexture(TextureCache::sharedTextureCache()->addImage(m_textureFile.c_str()));
  setShaderProgram(ShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureColor));
  scheduleUpdate();
  return true;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
  // Retaining first keeps the texture alive when the same one is set again and this node holds its
  // last reference.
  if (texture) texture->retain();
  safeRelease(m_texture);
  m_texture = texture;
}

void ParticleSystemQuad::resetSystem() {
  m_active = true;
  m_elapsed = 0;
}

void ParticleSystemQuad::setBlendAdditive(bool additive) {
  // The two pairs differ in dst, the only part isBlendAdditive looks at.
  m_blend = additive ? BlendFunc{kBlendSrcAlpha, kBlendOne} : BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha};
}

void ParticleSystemQuad::update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  // The infinite value is tested first because any elapsed time is already past -1. With a
  // duration of 0.5 and steps of 0.2, the third update (0.6) ends the system.
  if (m_duration != kParticleDurationInfinity && m_elapsed >= m_duration) {
    m_active = false;
    // Removing drops the parent's reference; nothing of this node is touched after.
    if (m_autoRemove && m_parent) removeFromParentAndCleanup(true);
  }
}

void ParticleSystemQuad::draw() {
  if (!m_active) return;
  DrawLog::shared()->beginDraw(this, "ParticleSystemQuad", shaderText(), m_plistFile);
  DrawLog::shared()->endDraw();
}

}  // namespace engine

#include "sprite/ParticleSystem.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "sprite/Texture2D.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create(const char* plistFile) {
  return createAutoreleasedWith<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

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
  if (!readPlistFile(plistFile, &m_config, &error) || !m_config.isDict()) {
    logMessage("particles: %s: %s", plistFile, error.empty() ? "not a dictionary" : error.c_str());
    return false;
  }
  m_plistFile = plistFile;
  auto num = [&](const char* key, float fallback) {
    const PlistValue* v = m_config.get(key);
    return v ? v->asFloat(fallback) : fallback;
  };
  m_duration = num("duration", kParticleDurationInfinity);
  m_totalParticles = static_cast<unsigned int>(num("maxParticles", 0));
  m_blend.src = static_cast<unsigned int>(num("blendFuncSource", kBlendOne));
  m_blend.dst = static_cast<unsigned int>(num("blendFuncDestination", kBlendOneMinusSrcAlpha));
  if (const PlistValue* t = m_config.get("textureFileName")) {
    std::string name = t->asString();
    if (!name.empty()) {
      m_textureFile = (name[0] == '/' ? std::string() : FileUtils::directoryOf(plistFile)) + name;
      setTexture(TextureCache::sharedTextureCache()->addImage(m_textureFile.c_str()));
    }
  }
  setShaderProgram(ShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureColor));
  scheduleUpdate();
  return true;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
  if (texture) texture->retain();
  safeRelease(m_texture);
  m_texture = texture;
}

void ParticleSystemQuad::resetSystem() {
  m_active = true;
  m_elapsed = 0;
}

void ParticleSystemQuad::setBlendAdditive(bool additive) {
  m_blend = additive ? BlendFunc{kBlendSrcAlpha, kBlendOne} : BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha};
}

void ParticleSystemQuad::update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  if (m_duration != kParticleDurationInfinity && m_elapsed >= m_duration) {
    m_active = false;
    // Removing drops the parent's reference; nothing of this node is touched after.
    if (m_autoRemove && m_parent) removeFromParentAndCleanup(true);
  }
}

void ParticleSystemQuad::draw() {
  if (!m_active) return;
  DrawLog::shared()->beginDraw(this, "ParticleSystemQuad", shaderKey(),
                               m_plistFile);
  DrawLog::shared()->endDraw();
}

}  // namespace engine

// Particle systems loaded from a .plist and a texture. Nothing is simulated:
// the node records what it loaded (the plist's values, the texture file)
// and runs for the plist's duration (-1 = for ever), then stops emitting and,
// with auto-remove, takes itself out of its parent. Game thread only.
#pragma once

#include <string>

#include "node/Node.h"
#include "sprite/Plist.h"
#include "sprite/Sprite.h"

namespace engine {

class Texture2D;

constexpr float kParticleDurationInfinity = -1;

enum PositionType { kPositionTypeFree = 0, kPositionTypeRelative = 1, kPositionTypeGrouped = 2 };

// What a particle plist sets, read from its root dictionary without loading
// anything. `plistFile` names the file in log lines and places a relative
// "textureFileName" beside it. Counts and blend factors are stored as reals:
// a "maxParticles" that is NaN or negative reads as 0 and one beyond the
// unsigned range as its largest value; a blend factor that is NaN, negative
// or beyond the range keeps its default. Each such value is logged.
struct ParticleSettings {
  float duration = kParticleDurationInfinity;
  unsigned int totalParticles = 0;
  BlendFunc blend;
  std::string textureFile;
};
ParticleSettings readParticleSettings(const PlistValue& config, const std::string& plistFile);

class ParticleSystemQuad : public NodeRGBA {
public:
  // Null (and a log line) when the plist cannot be read.
  static ParticleSystemQuad* create(const char* plistFile);
  static ParticleSystemQuad* createWithTotalParticles(unsigned int count);
  ~ParticleSystemQuad() override;
  bool initWithFile(const char* plistFile);

  const std::string& getPlistFile() const { return m_plistFile; }
  // The "textureFileName" value resolved next to the plist ("" for none).
  const std::string& getTextureFile() const { return m_textureFile; }
  Texture2D* getTexture() const { return m_texture; }
  void setTexture(Texture2D* texture);
  // The whole plist as read.
  const PlistValue& getConfig() const { return m_config; }

  float getDuration() const { return m_duration; }
  void setDuration(float d) { m_duration = d; }
  unsigned int getTotalParticles() const { return m_totalParticles; }
  void setTotalParticles(unsigned int n) { m_totalParticles = n; }
  float getElapsed() const { return m_elapsed; }
  bool isActive() const { return m_active; }
  void stopSystem() { m_active = false; }
  void resetSystem();
  bool isAutoRemoveOnFinish() const { return m_autoRemove; }
  void setAutoRemoveOnFinish(bool r) { m_autoRemove = r; }
  void setPositionType(PositionType t) { m_positionType = t; }
  PositionType getPositionType() const { return m_positionType; }
  void setBlendFunc(const BlendFunc& b) { m_blend = b; }
  const BlendFunc& getBlendFunc() const { return m_blend; }
  bool isBlendAdditive() const { return m_blend.dst == kBlendOne; }
  void setBlendAdditive(bool additive);

  void update(float dt) override;
  void draw() override;
  ENGINE_RGBA_PROTOCOL_IMPL

private:
  std::string m_plistFile, m_textureFile;
  Texture2D* m_texture = nullptr;  // retained
  PlistValue m_config;
  float m_duration = kParticleDurationInfinity;
  float m_elapsed = 0;
  unsigned int m_totalParticles = 0;
  bool m_active = true, m_autoRemove = false;
  PositionType m_positionType = kPositionTypeFree;
  BlendFunc m_blend;
};

}  // namespace engine

// User defaults: a small persistent key-value store (bools, ints, floats,
// strings) kept in the file "UserDefault.txt" below the writable path and
// read back at the next start. Every set writes the file (through a
// temporary file and a rename, so a crash leaves the old or the new file);
// flush writes it too. Game thread; not locked.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class UserDefault {
public:
  // Reads `filePath` when it exists.
  explicit UserDefault(std::string filePath);

  // The instance over the shared file utilities' writable path.
  static UserDefault* sharedUserDefault();
  // Drops the shared instance; the next access reads the file again (what a
  // restart does).
  static void purgeSharedUserDefault();

  bool getBoolForKey(const char* key, bool defaultValue = false) const;
  int getIntegerForKey(const char* key, int defaultValue = 0) const;
  float getFloatForKey(const char* key, float defaultValue = 0) const;
  double getDoubleForKey(const char* key, double defaultValue = 0) const;
  std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;
  void setBoolForKey(const char* key, bool value);
  void setIntegerForKey(const char* key, int value);
  void setFloatForKey(const char* key, float value);
  void setDoubleForKey(const char* key, double value);
  void setStringForKey(const char* key, const std::string& value);
  bool hasKey(const char* key) const;
  // True when the file was written.
  bool flush();
  const std::string& getFilePath() const { return m_path; }

private:
  void set(const char* key, std::string value);
  const std::string* find(const char* key) const;
  void load();
  std::string m_path;
  std::map<std::string, std::string> m_values;
};

}  // namespace engine

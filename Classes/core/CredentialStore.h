// The per-server password digest store. CredentialStore is the interface the
// session reads and writes through; FileCredentialStore is the desktop one:
// one file below the writable path, owner read/write only (0600), replaced
// whole through a temporary file in the same folder and a rename, so a crash
// mid-write leaves the old file or the new one, never a mix.
//
// Values are secrets: nothing here logs or prints them, and the file never
// goes into user defaults. Keys and values are stored hex-encoded, one entry
// per line, so any bytes survive. Game thread only; an instance lives as
// long as its owner (Global) and holds no handle between calls.
#pragma once

#include <map>
#include <string>

class CredentialStore {
public:
  virtual ~CredentialStore() = default;
  // The stored value, empty when none.
  virtual std::string get(const std::string& key) const = 0;
  // Stores the value; an empty value removes the entry. False when it could
  // not be written (the previous contents stay).
  virtual bool put(const std::string& key, const std::string& value) = 0;
};

class FileCredentialStore : public CredentialStore {
public:
  // `path`: the file; its folder must exist.
  explicit FileCredentialStore(std::string path);

  std::string get(const std::string& key) const override;
  bool put(const std::string& key, const std::string& value) override;

  const std::string& path() const { return m_path; }
  // "credentials" below the shared file utilities' writable path.
  static std::string defaultPath();

private:
  // The entries of the file; empty when it is missing. Lines that do not
  // read as two hex fields are skipped.
  std::map<std::string, std::string> load() const;
  bool save(const std::map<std::string, std::string>& entries) const;

  std::string m_path;
};

#include "Session.h"

#include <cstdlib>

#include "CredentialStore.h"
#include "Global.h"
#include "MD5.h"
#include "base/UserDefault.h"

#ifndef GAME_PASSWORD_SALT
#define GAME_PASSWORD_SALT ""
#endif

namespace {

engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

// The per-server key: server name, "_", entry name.
std::string serverKey(const std::string& server, const char* entry) { return server + "_" + entry; }

}  // namespace

const std::string& passwordSalt() {
  static const std::string salt = GAME_PASSWORD_SALT;
  return salt;
}

std::string md5Pwd(const std::string& password) { return md5Pwd(password, passwordSalt()); }

std::string md5Pwd(const std::string& password, const std::string& salt) {
  const std::string text = password + salt;
  MD5 digest;
  digest.GenerateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return digest.ToString();
}

int getNewVersionLinkId() { return 7606; }

// ------------------------------------------------------------ account data

void Global::loadUserLoadData() {
  m_bSavePwd = true;
  defaults().setBoolForKey("bSavePwd", true);
  m_strServerName = defaults().getStringForKey("LastLoginServerName");
  m_strServerAddr.clear();
  if (m_strServerName.empty()) {
    m_nLoginStyle = 0;
    m_strUniqueNumber.clear();
    m_strUserName.clear();
    m_strPassword.clear();
    return;
  }
  const std::string style = defaults().getStringForKey(serverKey(m_strServerName, "LastLoginStyle").c_str());
  m_nLoginStyle = style.empty() ? 0 : std::atoi(style.c_str());
  if (m_nLoginStyle == -1) m_nLoginStyle = 0;
  m_strUniqueNumber = defaults().getStringForKey(serverKey(m_strServerName, "UniqueNumber").c_str());
  m_strUserName = defaults().getStringForKey(serverKey(m_strServerName, "UserName").c_str());
  m_strPassword = m_pCredentials->get(serverKey(m_strServerName, "PassWord"));
}

void Global::saveUserLoadData() {
  defaults().setStringForKey("LastLoginServerName", m_strServerName);
  if (m_bSavePwd) {
    defaults().setStringForKey(serverKey(m_strServerName, "LastLoginStyle").c_str(), std::to_string(m_nLoginStyle));
    defaults().setStringForKey(serverKey(m_strServerName, "UserName").c_str(), m_strUserName);
    m_pCredentials->put(serverKey(m_strServerName, "PassWord"), m_strPassword);
    defaults().setStringForKey(serverKey(m_strServerName, "UniqueNumber").c_str(), m_strUniqueNumber);
  }
  defaults().flush();
}

void Global::ResetAccount() {
  if (m_strServerName.empty()) return;
  m_strUserName = defaults().getStringForKey(serverKey(m_strServerName, "UserName").c_str());
  m_strPassword = m_pCredentials->get(serverKey(m_strServerName, "PassWord"));
}

void Global::setServerNameAddr(const std::string& name, const std::string& addr, int serverId) {
  m_strServerName = name;
  m_strServerAddr = addr;
  m_nServerId = serverId;
}

std::string Global::GetFightSpeedStr() {
  if (m_strServerName.empty()) return std::string();
  return m_strServerName + m_strUserName + "nFightSpeed";
}

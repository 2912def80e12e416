#include "LoginService.h"

using ::DataContract::ErrorCodes;

bool SameSecret(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// ------------------------------------------------------------ LoginAccounts

bool LoginAccounts::AddDevice(const std::string& deviceNumber) {
  if (deviceNumber.empty() || !Fits(deviceNumber) || Full()) return false;
  return m_devices.insert(deviceNumber).second;
}

bool LoginAccounts::HasDevice(const std::string& deviceNumber) const { return m_devices.count(deviceNumber) != 0; }

bool LoginAccounts::AddUser(const std::string& userName, const std::string& pwdDigest) {
  if (userName.empty() || pwdDigest.empty() || !Fits(userName) || !Fits(pwdDigest) || Full()) return false;
  return m_users.emplace(userName, pwdDigest).second;
}

LoginAccounts::Check LoginAccounts::CheckUser(const std::string& userName, const std::string& pwdDigest) const {
  const auto it = m_users.find(userName);
  if (it == m_users.end()) return Check::NoSuchAccount;
  return SameSecret(it->second, pwdDigest) ? Check::Ok : Check::WrongSecret;
}

bool LoginAccounts::AddChannelSession(const std::string& userId, const std::string& sessionId) {
  if (userId.empty() || sessionId.empty()) return false;
  m_sessions[sessionId] = Session{userId, false};
  return true;
}

bool LoginAccounts::CheckChannelSession(const std::string& userId, const std::string& sessionId) const {
  // Looked up by the session id itself, so the lookup reveals nothing the
  // caller did not send; the user id must then match the one it was issued to.
  const auto it = m_sessions.find(sessionId);
  return it != m_sessions.end() && it->second.userId == userId;
}

std::string LoginAccounts::SessionUser(const std::string& sessionId) const {
  const auto it = m_sessions.find(sessionId);
  if (it == m_sessions.end() || !it->second.loggedIn) return std::string();
  return it->second.userId;
}

void LoginAccounts::MarkSessionLoggedIn(const std::string& sessionId) {
  const auto it = m_sessions.find(sessionId);
  if (it != m_sessions.end()) it->second.loggedIn = true;
}

bool LoginAccounts::ChangeUserSecret(const std::string& userName, const std::string& pwdDigest) {
  const auto it = m_users.find(userName);
  if (it == m_users.end() || pwdDigest.empty() || !Fits(pwdDigest)) return false;
  it->second = pwdDigest;
  return true;
}

void LoginAccounts::IssueCode(const std::string& phone) {
  if (Fits(phone) && m_codes.size() < m_limits.maxAccounts) m_codes.insert(phone);
}

bool LoginAccounts::UseCode(const std::string& phone, const std::string& code) {
  const auto it = m_codes.find(phone);
  if (it == m_codes.end() || !SameSecret(code, kIdentifyCode)) return false;
  m_codes.erase(it);
  return true;
}

void LoginAccounts::MarkWithoutCharacter(const std::string& login) {
  if (Fits(login) && m_withoutCharacter.size() < m_limits.maxAccounts) m_withoutCharacter.insert(login);
}

namespace {

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// ------------------------------------------------------------- LoginService
//
// The server id names the game server the player chose; this server is
// whichever one it was pointed at, so the ids are accepted as they come.

ErrorCodes LoginService::NewUserByMac(const std::string& mac, const int32_t&) {
  if (mac.empty() || !m_accounts.Fits(mac)) return ::DataContract::ERR_INVALID_MESSAGE;
  if (m_accounts.HasDevice(mac)) return ::DataContract::ERR_USR_EXIST;
  if (m_accounts.Full()) return ::DataContract::ERR_SERVER_FULL;
  return m_accounts.AddDevice(mac) ? ::DataContract::ERR_OK : ::DataContract::ERR_USR_EXIST;
}

ErrorCodes LoginService::NewUserByUserNamePwd(const std::string& userName, const std::string& pwd, const int32_t&) {
  if (userName.empty() || pwd.empty() || !m_accounts.Fits(userName) || !m_accounts.Fits(pwd))
    return ::DataContract::ERR_INVALID_MESSAGE;
  if (m_accounts.Full()) return ::DataContract::ERR_SERVER_FULL;
  return m_accounts.AddUser(userName, pwd) ? ::DataContract::ERR_OK : ::DataContract::ERR_USER_NAME_IN_USE;
}

ErrorCodes LoginService::LoginByMac(const std::string& mac, const int32_t&) {
  if (mac.empty() || !m_accounts.HasDevice(mac)) return ::DataContract::ERR_USR_NOT_EXIST;
  m_loggedIn = "device:" + mac;
  return ::DataContract::ERR_OK;
}

ErrorCodes LoginService::LoginByUserNamePwd(const std::string& userName, const std::string& pwd, const std::string&,
                                            const int32_t&) {
  switch (m_accounts.CheckUser(userName, pwd)) {
    case LoginAccounts::Check::NoSuchAccount: return ::DataContract::ERR_USR_NOT_EXIST;
    case LoginAccounts::Check::WrongSecret: return ::DataContract::ERR_WRONG_PWD;
    case LoginAccounts::Check::Ok: break;
  }
  m_loggedIn = "user:" + userName;
  return ::DataContract::ERR_OK;
}

::DataContract::StringArray LoginService::GetUserList(const std::string& mac) {
  ::DataContract::StringArray names;
  if (m_accounts.HasDevice(mac)) names.add_items(mac);
  return names;
}

ErrorCodes LoginService::LoginSVBySid(const std::string& userId, const std::string& sessionId, const int32_t&) {
  if (userId.empty() || sessionId.empty()) return ::DataContract::ERR_INVALID_MESSAGE;
  if (!m_accounts.CheckChannelSession(userId, sessionId)) return ::DataContract::ERR_NOT_LOGIN;
  m_accounts.MarkSessionLoggedIn(sessionId);
  m_loggedIn = "channel:" + userId;
  return ::DataContract::ERR_OK;
}

ErrorCodes LoginService::LoginSVOnPause(const std::string& sessionId, const int32_t&) {
  const std::string userId = sessionId.empty() ? std::string() : m_accounts.SessionUser(sessionId);
  if (userId.empty()) return ::DataContract::ERR_NOT_LOGIN;
  m_loggedIn = "channel:" + userId;
  return ::DataContract::ERR_OK;
}

// Not offered here: answered with kNotOffered, or for the record replies
// with kNotOffered in their required fields.

// The password reset: the user name is the phone the code went to, pwd the
// code, newPwd the new digest (what logins will send).
ErrorCodes LoginService::ChangePassword(const std::string& userName, const std::string& pwd, const std::string& newPwd,
                                        const int32_t&) {
  if (userName.empty() || newPwd.empty() || !m_accounts.Fits(newPwd)) return ::DataContract::ERR_INVALID_MESSAGE;
  if (!m_accounts.UseCode(userName, pwd)) return ::DataContract::ERR_INDENTIFYCODE_ERROR;
  return m_accounts.ChangeUserSecret(userName, newPwd) ? ::DataContract::ERR_OK : ::DataContract::ERR_USR_NOT_EXIST;
}

// Binding a device account: userName is the device number, newUserName and
// pwd (a digest) the account it becomes; phone and mail are not kept.
ErrorCodes LoginService::BindingUser(const std::string& userName, const std::string& newUserName,
                                     const std::string& pwd, const std::string&, const std::string&, const int32_t&) {
  if (newUserName.empty() || pwd.empty() || !m_accounts.Fits(newUserName) || !m_accounts.Fits(pwd))
    return ::DataContract::ERR_INVALID_MESSAGE;
  if (!m_accounts.HasDevice(userName)) return ::DataContract::ERR_USR_NOT_EXIST;
  if (m_accounts.Full()) return ::DataContract::ERR_SERVER_FULL;
  if (!m_accounts.AddUser(newUserName, pwd)) return ::DataContract::ERR_USER_NAME_IN_USE;
  if (!m_accounts.HasCharacter("device:" + userName)) m_accounts.MarkWithoutCharacter("user:" + newUserName);
  return ::DataContract::ERR_OK;
}
ErrorCodes LoginService::LoginOrvantiByUserNamePwd(const uint32_t&, const std::string&, const std::string&,
                                                   const std::string&, const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginOrvantiOnPause(const std::string&, const std::string&, const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::RequestIdentifyCode(const std::string& phNumber) {
  if (!AllDigits(phNumber)) return ::DataContract::ERR_INVALID_MESSAGE;
  m_accounts.IssueCode(phNumber);
  return ::DataContract::ERR_OK;
}
ErrorCodes LoginService::IsBindingUser(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginBontu(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginBontuOnPause(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginCorlin(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginCorlinOnPause(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginDunmo(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginDunmoOnPause(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginUlvaro(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginUlvaroOnPause(const std::string&, const int32_t&) { return kNotOffered; }

::DataContract::LoginAndroidMsg LoginService::LoginCommonAndroid(const std::string&, const int32_t&) {
  ::DataContract::LoginAndroidMsg reply;
  reply.set_error(kNotOffered);  // required: a reply without it cannot be read
  return reply;
}
::DataContract::LoginAndroidMsg LoginService::LoginCommonAndroidOnPause(const std::string& token,
                                                                        const int32_t& serverId) {
  return LoginCommonAndroid(token, serverId);
}

ErrorCodes LoginService::LoginFenwa(const std::string&, const std::string&, const std::string&, const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginFenwaOnPause(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginGastol(const std::string&, const std::string&, const std::string&, const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginOnPauseGastol(const std::string&, const std::string&, const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginHemri(const std::string&, const std::string&, const std::string&, const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginOnPauseHemri(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginIldorBySid(const uint32_t&, const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginIldorOnPause(const std::string&, const int32_t&) { return kNotOffered; }

::DataContract::KelvanoAccountMessage LoginService::LoginJanekoByAccessToken(const std::string&, const int32_t&) {
  ::DataContract::KelvanoAccountMessage reply;
  reply.set_error(kNotOffered);  // both fields are required
  reply.set_kelvanoaccount("");
  return reply;
}

ErrorCodes LoginService::LoginJanekoOnPause(const std::string&, const int32_t&) { return kNotOffered; }
ErrorCodes LoginService::LoginFacebookByUserNamePwd(const uint32_t&, const std::string&, const std::string&,
                                                    const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginFacebookOnPause(const std::string&, const std::string&, const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginUnion(const std::string&, const std::string&, const std::string&, const std::string&,
                                    const int32_t&) {
  return kNotOffered;
}
ErrorCodes LoginService::LoginUnionOnPause(const std::string&, const std::string&, const int32_t&) {
  return kNotOffered;
}

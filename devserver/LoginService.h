// The loopback server's "Login" service: the in-memory accounts it checks
// logins against (device accounts, user-name accounts with their password
// digests, the channel sessions the channel has issued) and the Login
// skeleton that answers from them.
//
// LoginAccounts is shared by every connection of one server and outlives
// them; LoginService is one base of a server proxy class (ProxyBase first),
// one per connected peer, and remembers which account logged in on that
// connection. Everything runs on the thread that calls NetworkManager::Run.
//
// Password digests and session ids are secrets: nothing here logs, prints or
// returns them, and they are compared in time independent of their content.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "LoginQuonServiceProvider.h"
#include "ServerLimits.h"

class LoginAccounts {
public:
  // What a login check found.
  enum class Check { Ok, NoSuchAccount, WrongSecret };

  // At most limits.maxAccounts device and user accounts together, each
  // field at most limits.maxAccountFieldBytes long.
  explicit LoginAccounts(const ServerLimits& limits = ServerLimits()) : m_limits(limits) {}

  // Whether a new account fits the limits (the field lengths and the
  // count); the Add functions refuse one that does not.
  bool Fits(const std::string& field) const { return field.size() <= m_limits.maxAccountFieldBytes; }
  bool Full() const { return m_devices.size() + m_users.size() >= m_limits.maxAccounts; }

  // Device accounts are named by their device number. False when the
  // number is empty or has an account already, or beyond the limits.
  bool AddDevice(const std::string& deviceNumber);
  bool HasDevice(const std::string& deviceNumber) const;
  // pwdDigest is what the client sends (the md5Pwd digest). False when the
  // name or digest is empty or the name is taken, or beyond the limits.
  bool AddUser(const std::string& userName, const std::string& pwdDigest);
  Check CheckUser(const std::string& userName, const std::string& pwdDigest) const;

  // A session the channel has issued for its user id. False when either
  // is empty.
  bool AddChannelSession(const std::string& userId, const std::string& sessionId);
  bool CheckChannelSession(const std::string& userId, const std::string& sessionId) const;
  // The channel user of a session that has logged in once (re-login after
  // a pause); empty when none.
  std::string SessionUser(const std::string& sessionId) const;
  void MarkSessionLoggedIn(const std::string& sessionId);

  // Replaces a user's password digest; false when there is no such user or
  // the digest is empty or too long.
  bool ChangeUserSecret(const std::string& userName, const std::string& pwdDigest);
  // The identifying code sent to a phone. The loopback server sends no
  // message: every phone that asked gets kIdentifyCode, valid until used.
  static constexpr const char* kIdentifyCode = "1234";
  void IssueCode(const std::string& phone);
  // True (and the code used up) when `code` is the one issued to `phone`.
  bool UseCode(const std::string& phone, const std::string& code);

  // Accounts by login name ("device:<n>", "user:<name>", "channel:<user
  // id>", as LoginService::GetLoggedIn) that have no character yet; every
  // other account plays the fixture's hero.
  void MarkWithoutCharacter(const std::string& login);
  bool HasCharacter(const std::string& login) const { return m_withoutCharacter.count(login) == 0; }
  void CharacterCreated(const std::string& login) { m_withoutCharacter.erase(login); }

private:
  struct Session {
    std::string userId;
    bool loggedIn = false;
  };
  ServerLimits m_limits;
  std::set<std::string> m_devices;
  std::unordered_map<std::string, std::string> m_users;  // name to password digest
  std::unordered_map<std::string, Session> m_sessions;   // by session id
  std::set<std::string> m_codes;                         // phones with a code issued
  std::set<std::string> m_withoutCharacter;              // login names
};

// Compares two secrets in time that depends on their lengths only.
bool SameSecret(const std::string& a, const std::string& b);

class LoginService : public LoginQuonServiceProvider {
public:
  // The code of the calls this server does not offer: the other channels
  // and the binding check.
  static constexpr ::DataContract::ErrorCodes kNotOffered = ::DataContract::ERR_NO_ACCESS;

  // accounts must outlive the service.
  explicit LoginService(LoginAccounts& accounts) : m_accounts(accounts) {}

  // Who logged in on this connection: "device:<n>", "user:<name>" or
  // "channel:<user id>"; empty before a successful login.
  const std::string& GetLoggedIn() const { return m_loggedIn; }
  // Whether the account logged in on this connection has its character;
  // false before a login.
  bool HasCharacter() const { return !m_loggedIn.empty() && m_accounts.HasCharacter(m_loggedIn); }
  void CharacterCreated() { m_accounts.CharacterCreated(m_loggedIn); }

  ::DataContract::ErrorCodes NewUserByMac(const std::string& mac, const int32_t& serverId) override;
  ::DataContract::ErrorCodes NewUserByUserNamePwd(const std::string& userName, const std::string& pwd,
                                                  const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginByMac(const std::string& mac, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginByUserNamePwd(const std::string& userName, const std::string& pwd,
                                                const std::string& mac, const int32_t& serverId) override;
  ::DataContract::StringArray GetUserList(const std::string& mac) override;
  ::DataContract::ErrorCodes ChangePassword(const std::string& userName, const std::string& pwd,
                                            const std::string& newPwd, const int32_t& serverId) override;
  ::DataContract::ErrorCodes BindingUser(const std::string& userName, const std::string& newUserName,
                                         const std::string& pwd, const std::string& phone, const std::string& mail,
                                         const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginOrvantiByUserNamePwd(const uint32_t& appID, const std::string& appKey,
                                                       const std::string& uin, const std::string& sessionId,
                                                       const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginOrvantiOnPause(const std::string& uin, const std::string& sessionId,
                                                 const int32_t& serverId) override;
  ::DataContract::ErrorCodes RequestIdentifyCode(const std::string& phNumber) override;
  ::DataContract::ErrorCodes IsBindingUser(const std::string& userName, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginBontu(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginBontuOnPause(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginCorlin(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginCorlinOnPause(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginDunmo(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginDunmoOnPause(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginUlvaro(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginUlvaroOnPause(const std::string& token, const int32_t& serverId) override;
  ::DataContract::LoginAndroidMsg LoginCommonAndroid(const std::string& token, const int32_t& serverId) override;
  ::DataContract::LoginAndroidMsg LoginCommonAndroidOnPause(const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginFenwa(const std::string& token, const std::string& guid, const std::string& username,
                                        const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginFenwaOnPause(const std::string& guid, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginGastol(const std::string& uid, const std::string& state, const std::string& key,
                                         const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginOnPauseGastol(const std::string& uid, const std::string& key,
                                                const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginHemri(const std::string& token, const std::string& guid, const std::string& username,
                                        const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginOnPauseHemri(const std::string& guid, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginIldorBySid(const uint32_t& appID, const std::string& sid,
                                             const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginIldorOnPause(const std::string& sid, const int32_t& serverId) override;
  ::DataContract::KelvanoAccountMessage LoginJanekoByAccessToken(const std::string& access_token,
                                                                 const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginJanekoOnPause(const std::string& access_token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginSVBySid(const std::string& userId, const std::string& sessionId,
                                          const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginSVOnPause(const std::string& sessionId, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginFacebookByUserNamePwd(const uint32_t& appID, const std::string& uin,
                                                        const std::string& accesstoken,
                                                        const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginFacebookOnPause(const std::string& uin, const std::string& accesstoken,
                                                  const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginUnion(const std::string& plchid, const std::string& plappid, const std::string& pfuid,
                                        const std::string& token, const int32_t& serverId) override;
  ::DataContract::ErrorCodes LoginUnionOnPause(const std::string& plchid, const std::string& token,
                                               const int32_t& serverId) override;

private:
  LoginAccounts& m_accounts;
  std::string m_loggedIn;
};

// The account session's free functions: the password digest that the login,
// account-binding and password-reset screens send, and the server clock's
// timer bodies. The session operations themselves are Global's (declared in
// Global.h, defined in Session.cpp): the remembered account data, the logins,
// the channel SDK's account change, logout and session loss, the re-login,
// the steps from a login to the main hub and the reset at logout.
//
// Game thread only. The clock bodies act on Global::sharedGlobal().
#pragma once

#include <string>

// The salt md5Pwd adds to every password; it must equal the game servers'.
// A build setting (GAME_PASSWORD_SALT), empty when the build gives none.
const std::string& passwordSalt();

// 32 lower-case hexadecimal characters: the MD5 of the password followed by
// the salt. Only this digest leaves the device or is stored.
std::string md5Pwd(const std::string& password);
std::string md5Pwd(const std::string& password, const std::string& salt);

// True for "tcp://host:port": a host name or IPv4 address of letters,
// digits, '.' and '-', and a port from 1 to 65535. A server-list address of
// any other form is refused (the network framework would throw on it).
bool isServerAddress(const std::string& address);

// The configuration key of the web address the update dialog opens.
int getNewVersionLinkId();

// A login style as stored per server ("LastLoginStyle"): 1 (account) for
// "1", else 0 (device number), also for an absent, unknown or damaged value.
int storedLoginStyle(const std::string& stored);

// The server clock's timer bodies (see Session.cpp).
void updateServerTimeByclient();
void updateServerTimeByServer();
void updateServerTime();

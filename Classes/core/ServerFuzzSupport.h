// The world of the fuzzers over what the game server sends as the client
// applies it: a headless engine on the package root, a Global with every
// table of the package (as the game's start loads them) and a player state,
// and per input a fresh "Login&Game" proxy on a connection whose sends are
// kept instead of put on a wire. The fuzzer answers the kept requests or
// pushes messages of its own through the connection, so every message goes
// through the framework's decoding to the handlers that fill the caches.
// Header-only, for the fuzz programs; game thread only; one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CGamePlay.h"
#include "Common.pb.h"
#include "Connection.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "NetworkManager.h"
#include "ServiceStub.h"
#include "TableLoad.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace serverfuzz {

// The input read front to back; past its end every read gives zeros.
class Input {
public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool done() const { return m_at >= m_size; }
  std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  // A chunk: a length byte (the top bit doubles it to 16 bits with the
  // next byte), then that many bytes or what is left.
  std::string chunk() {
    std::size_t length = byte();
    if (length & 0x80) length = ((length & 0x7f) << 8) | byte();
    if (length > m_size - std::min(m_at, m_size)) length = m_size - std::min(m_at, m_size);
    std::string out(reinterpret_cast<const char*>(m_data) + std::min(m_at, m_size), length);
    m_at += length;
    return out;
  }

private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

inline bool readResource(const std::string& name, std::string* bytes) {
  std::ifstream in(std::string(GAME_RESOURCES_DIR) + name, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

inline engine::TestDriver::Options driverOptions() {
  engine::TestDriver::Options o;
  o.packageRoot = GAME_RESOURCES_DIR;
  return o;
}

class World {
public:
  World() : driver(driverOptions()), network([this] { return now; }), global(network) {
    engine::setLogHook([](const std::string&) {});
    Global::setShared(&global);
    GameTables::install(&global.m_tables);
    GameState::install(&global.m_state);
    CGamePlay::install(play.get());
    LoadedTables loaded;
    LoadCommonTables(loaded, readResource, {});
    loaded.moveInto(global.m_tables);
#define SERVER_FUZZ_TAKE(T) \
  if (loaded.m_p##T) global.m_p##T = std::move(loaded.m_p##T);
    GAME_TABLE_LIST(SERVER_FUZZ_TAKE)
#undef SERVER_FUZZ_TAKE
    global.configuration = [](int id) { return GameTables::current().configText(id); };
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }

  // A fresh connection and proxy; the player state and the caches back to
  // a logged-in player's before any data came.
  void begin() {
    sent.clear();
    connection = std::make_unique<Connection>(
        [this](MessageQueue& m) {
          sent.push_back(std::move(m));
          m.clear();
        },
        nullptr);
    global.m_pServerProxy = std::make_unique<MyServerProxy>(connection.get(), global);
    CGamePlay::install(nullptr);
    play = std::make_unique<CGamePlay>();
    CGamePlay::install(play.get());
    global.m_allPets.Clear();
    global.m_state.blackList.clear();
    global.m_mapPlayerNames.clear();
    global.m_mapArchives.clear();
    global.clearChatRecord();
    global.m_mailBox.Clear();
    global.m_nSavedFightPos = -2;
    global.m_bLoginCompleted = true;
    global.m_nServerTime = now / 1000000000LL;
    global.resetAllNetMask();
  }

  // One network pass (reply time-outs, the teardown a kick-off asks for),
  // a frame, and the proxy and connection dropped.
  void end() {
    now += 60LL * 1000000000LL;
    network.Run();
    driver.frame();
    if (global.m_pServerProxy) global.m_pServerProxy->Clear();
    global.m_pServerProxy.reset();
    connection.reset();
    network.ClearAllTimedEvent();
    if (engine::Scene* running = driver.director()->getRunningScene(); running && running != scene) {
      driver.director()->replaceScene(scene);
      driver.frame();
    }
    scene->removeAllChildren();
    driver.frame();
  }

  // Hands a message to the client as the wire would: the header, then the
  // body.
  void deliver(const ServiceDesc& header, const std::string& body) {
    if (!connection) return;
    std::string head;
    header.SerializeToString(&head);
    MessageQueue message;
    message.emplace_back(head.data(), head.size());
    message.emplace_back(body.data(), body.size());
    connection->Recieve(message);
  }

  // Answers the requests the client sent, oldest first, each with a body
  // from the input (a flag byte's bit 0 sets an error in the header
  // instead), until none waits, the input ends or `limit` were answered.
  // One-way calls are passed over.
  void answer(Input& input, int limit) {
    for (int answered = 0; !sent.empty() && !input.done() && answered < limit;) {
      MessageQueue request = std::move(sent.front());
      sent.pop_front();
      ServiceDesc header;
      if (request.empty() || !header.ParseFromArray(request.front().data(), static_cast<int>(request.front().size())))
        continue;
      if (header.packetid() == 0) continue;
      const std::uint8_t flags = input.byte();
      if (flags & 1) header.set_error(flags >> 1);
      deliver(header, input.chunk());
      ++answered;
    }
  }

  std::int64_t now = 1700000000LL * 1000000000LL;
  engine::TestDriver driver;
  NetworkManager network;
  Global global;
  std::unique_ptr<CGamePlay> play = std::make_unique<CGamePlay>();
  engine::Scene* scene = nullptr;
  std::unique_ptr<Connection> connection;
  std::deque<MessageQueue> sent;
};

}  // namespace serverfuzz

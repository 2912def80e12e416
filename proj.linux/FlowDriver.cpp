#include "FlowDriver.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <typeinfo>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include "AndroidInterface.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "FixtureShop.h"
#include "GameQuonType.pb.h"
#include "GameState.h"
#include "GameTables.h"
#include "GameApp.h"
#include "GameAreas.h"
#include "HttpUpdateServer.h"
#include "Global.h"
#include "HintBox.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "ResourceManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "paint/ScenePainter.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "menu/Menu.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"
#include "views/EditBox.h"
#include "views/TableView.h"

namespace {

// One writable folder per process, emptied for each driver: the process's
// resource manager is made once, on a path that has to stay valid for every
// driver of the process. Removed when the process ends.
class ProcessScratch {
public:
  ProcessScratch() {
    std::error_code ec;
    m_path = (std::filesystem::temp_directory_path(ec) / ("flow-" + std::to_string(::getpid()))).string() + "/";
  }
  ~ProcessScratch() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::string& fresh() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    std::filesystem::create_directories(m_path, ec);
    return m_path;
  }

private:
  std::string m_path;
};

engine::TestDriver::Options engineOptions(const FlowDriver::Options& options) {
  static ProcessScratch scratch;
  engine::TestDriver::Options o;
  o.packageRoot = GAME_FLOW_PACKAGE_DIR;
  o.writablePath = options.writablePath.empty() ? scratch.fresh() : options.writablePath;
  o.frameSize = options.frameSize;
  o.clockNanos = options.clockSeconds * 1000000000LL;
  return o;
}

// The last matching node in paint order: later siblings and children are
// drawn over earlier ones, so a dialog added last is the one a finger hits.
engine::Node* lastControl(engine::Node* root, const std::string& name) {
  if (!root) return nullptr;
  engine::Node* found = nullptr;
  if (auto* layout = dynamic_cast<ConfigurableNode*>(root)) {
    const ControlMap& controls = layout->getContext();
    auto it = controls.find(name);
    if (it != controls.end() && it->second != root) found = it->second;
  }
  for (engine::Node* child : root->getChildren())
    if (engine::Node* n = lastControl(child, name)) found = n;
  return found;
}

bool visibleInScene(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

// `a` is `b` or one of its parents.
bool holds(const engine::Node* a, const engine::Node* b) {
  for (const engine::Node* n = b; n; n = n->getParent())
    if (n == a) return true;
  return false;
}

// The item a menu gives a touch at `at`: the topmost visible one there, as
// the menu itself picks it.
engine::MenuItem* menuItemAt(engine::Menu* menu, const engine::Point& at) {
  menu->sortAllChildren();
  const std::vector<engine::Node*>& children = menu->getChildren();
  for (std::size_t i = children.size(); i-- > 0;) {
    auto* item = dynamic_cast<engine::MenuItem*>(children[i]);
    if (item && item->isVisible() && item->containsWorldPoint(at)) return item;
  }
  return nullptr;
}

std::string demangled(const char* mangled) {
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

// Sees every touch first and claims none: it tells which touch object a
// finger of the engine's test driver is.
class TouchSpy : public engine::TouchDelegate {
public:
  bool ccTouchBegan(engine::Touch* touch, engine::Event*) override {
    last = touch;
    return false;
  }
  engine::Touch* last = nullptr;
};

// Every layout's control names by node, for the tree.
void nameControls(const engine::Node* root, std::map<const engine::Node*, std::string>& names) {
  if (!root) return;
  if (auto* layout = dynamic_cast<const ConfigurableNode*>(root))
    for (const auto& control : layout->getContext())
      if (control.second != root) names.emplace(control.second, control.first);
  for (const engine::Node* child : root->getChildren()) nameControls(child, names);
}

// A package file as the layouts name it: below the package's or the build's
// Resources/ folder.
std::string packageName(const std::string& file) {
  const std::size_t at = file.rfind("/Resources/");
  return at == std::string::npos ? file : file.substr(at + 11);
}

std::string nodeShows(const engine::Node* node) {
  if (auto* label = dynamic_cast<const engine::LabelTTF*>(node))
    return std::string(" text=\"") + label->getString() + "\"";
  if (auto* label = dynamic_cast<const engine::LabelBMFont*>(node))
    return std::string(" text=\"") + label->getString() + "\"";
  if (auto* label = dynamic_cast<const engine::LabelAtlas*>(node))
    return std::string(" text=\"") + label->getString() + "\"";
  const engine::Texture2D* texture = nullptr;
  if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
    texture = sprite->getTexture();
  else if (auto* nine = dynamic_cast<const engine::Scale9Sprite*>(node))
    texture = nine->getTexture();
  if (texture && !texture->getFile().empty()) return " picture=" + packageName(texture->getFile());
  return std::string();
}

void treeLines(const engine::Node* node, int depth, const std::map<const engine::Node*, std::string>& names,
               std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + FlowDriver::className(node) +
         " tag=" + std::to_string(node->getTag());
  auto name = names.find(node);
  if (name != names.end()) out += " name=" + name->second;
  out += nodeShows(node);
  if (!node->isVisible()) out += " hidden";
  out += "\n";
  for (const engine::Node* child : node->getChildren()) treeLines(child, depth + 1, names, out);
}

}  // namespace

bool parseTagPath(const std::string& text, std::vector<int>& tags) {
  tags.clear();
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t cut = std::min(text.find('/', at), text.size());
    const std::string part = text.substr(at, cut - at);
    if (part.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(part.c_str(), &end, 10);
    if (*end != '\0') return false;
    tags.push_back(static_cast<int>(value));
    at = cut + 1;
  }
  return !tags.empty();
}

FlowDriver::FlowDriver() : FlowDriver(Options()) {}

FlowDriver::FlowDriver(Options options) : m_options(std::move(options)), m_missing(m_options.log) {
  m_engine = std::make_unique<engine::TestDriver>(engineOptions(m_options));
  auto clock = [] { return engine::Clock::nowNanoseconds(); };
  DevServer::Options serverOptions;
  serverOptions.clock = clock;
  m_serverNow = engine::Clock::nowNanoseconds();
  if (m_options.serverOnOwnThread) serverOptions.clock = [this] { return m_serverNow.load(); };
  serverOptions.world = m_options.world;
  // The call log a scenario checks covers a session or two: each hub entry
  // alone asks some twenty calls for its cues.
  serverOptions.limits.maxRecords = 256;
  if (m_options.serveUpdate && !m_options.directory) {
    m_updates = std::make_unique<httpserve::HttpUpdateServer>();
    PublishRelease(*m_updates, m_options.release);
    if (m_updates->Start())
      serverOptions.world.resourceUrl = m_updates->BaseUrl();
    else
      m_error = "the update server did not start";
    serverOptions.world.version = m_options.release.gameVersion + ";" + m_options.release.toResource;
  }
  // The process's resource manager, made on first use: the desktop is on a
  // wired network, so an update starts without asking.
  ResourceManager::Setup& update = ResourceManager::DefaultSetup();
  if (update.writablePath.empty()) update.writablePath = m_engine->writablePath();
  update.hooks.getNetStats = [] { return 1; };
  if (m_options.channelLogin.report == Options::ChannelLogin::Success && m_options.channelLogin.issued)
    serverOptions.world.channelSessions.emplace_back(m_options.channelLogin.userId, m_options.channelLogin.sessionId);
  if (!m_options.directory) m_server = std::make_unique<DevServer>(serverOptions);
  if (m_options.prepare) m_options.prepare(*this);
  m_network = std::make_unique<NetworkManager>(clock);
  m_network->ScrambleKey = serverOptions.scrambleKey;
  m_global = std::make_unique<Global>(*m_network);
  Global::setShared(m_global.get());
  // The rules read the tables and the game state through their holders, as
  // the device's Global installs its own.
  GameTables::install(&m_global->m_tables);
  GameState::install(&m_global->m_state);
  registerGameAreas(navigator());
  ::screenCalls().clear();
  m_global->directoryServer = directoryEndpoint();
  m_global->m_pSceneState->onChange = [this](int state) { m_states.push_back(state); };
  // The toolkit's texts come from this game's dictionary table, as the
  // device's Global installs them for itself.
  Global* global = m_global.get();
  setDictionaryLookup([global](int id) {
    const auto* row = findRow(global->m_pDictionaryTable, id);
    return row ? row->Text : std::string();
  });
  SorviHelper::setFakeSdk([this](const std::string& call) {
    m_sdkCalls.push_back(call);
    if (call == "login" && m_options.channelLogin.report != Options::ChannelLogin::None) m_sdkLoginDue = true;
  });
  // The channel's payment: written down as "pay <product> <amount>" (the
  // serial is not), then confirmed to the loopback server as a channel
  // would, which pushes the order's completion. Only while the server runs
  // on this thread.
  SorviHelper::setFakePay([this](const std::string& serial, const std::string& product, int amount) {
    m_sdkCalls.push_back("pay " + product + " " + std::to_string(amount));
    if (!m_server || m_options.serverOnOwnThread || amount <= 0) return;
    const std::optional<std::string> done =
        ConfirmPayment(m_server->GetFixture(), serial, static_cast<std::uint32_t>(amount));
    if (!done) return;
    DataContract::__RPC_Game_OrderCompleted_ARG_string_msg__ push;
    push.set_msg(*done);
    m_server->PushGame("OrderCompleted", push);
  });
  noteScreen();
  if (m_options.serverOnOwnThread && m_server)
    m_serverThread = std::thread([this] {
      // The server's pace: a pass, then a short rest, so the thread
      // does not take a core from the client it answers.
      while (!m_serverStop.load()) {
        m_server->Poll();
        {
          std::lock_guard<std::mutex> lock(m_passMutex);
          ++m_passes;
        }
        m_passDone.notify_all();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
}

void FlowDriver::stopServerThread() {
  if (!m_serverThread.joinable()) return;
  m_serverStop = true;
  m_serverThread.join();
}

void FlowDriver::awaitServerPasses(int count, std::chrono::steady_clock::time_point until) {
  std::unique_lock<std::mutex> lock(m_passMutex);
  const std::uint64_t target = m_passes + static_cast<std::uint64_t>(count);
  m_passDone.wait_until(lock, until, [&] { return m_passes >= target || m_serverStop.load(); });
}

double FlowDriver::serverThreadCpuSeconds() const {
  if (!m_serverThread.joinable() || m_serverStop.load()) return 0;
  clockid_t clock;
  timespec t{};
  if (pthread_getcpuclockid(const_cast<std::thread&>(m_serverThread).native_handle(), &clock) != 0 ||
      clock_gettime(clock, &t) != 0)
    return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

FlowDriver::~FlowDriver() {
  stopServerThread();
  if (m_global && m_global->m_pSceneState) m_global->m_pSceneState->onChange = nullptr;
  m_app.reset();
  SorviHelper::setFakeSdk(nullptr);
  SorviHelper::setFakePay(nullptr);
  setDictionaryLookup(nullptr);
  GameTables::install(nullptr);
  GameState::install(nullptr);
  Global::setShared(nullptr);
  m_global.reset();
  m_network.reset();
  m_server.reset();
  m_updates.reset();
  ::screenCalls().clear();
  m_engine.reset();
}

bool FlowDriver::start() {
  StartupSettings settings = StartupSettings::fromBuild();
  settings.directoryServer = directoryEndpoint();
  m_app = std::make_unique<GameApp>(settings);
  m_app->applicationDidFinishLaunching();
  // As in the host: the build's pictures are searched after each package
  // entry.
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setSearchPaths(withPackageOverlay(files->getSearchPaths(), GAME_FLOW_PICTURES_DIR));
  AndroidInterface::getInstane()->SorviSdkInitSuccess();
  engine::Director* director = engine::Director::sharedDirector();
  // No film player here: the film ends at once.
  if (!director->getRunningScene() && !director->getNextScene()) AndroidInterface::getInstane()->playVideoFinish(false);
  noteScreen();
  for (int i = 0; i < 10 && !director->getRunningScene(); ++i) frame();
  if (!director->getRunningScene()) m_error = "no scene ran after start-up";
  return director->getRunningScene() != nullptr;
}

std::function<std::string()> FlowDriver::directoryEndpoint() {
  if (m_options.directory) return m_options.directory;
  return [this] { return m_server->DirectoryEndpoint(); };
}

DevServer& FlowDriver::server() {
  if (!m_server) throw std::logic_error("the game plays against a server elsewhere, not the loopback server");
  return *m_server;
}

const std::vector<std::string>& FlowDriver::serverCalls() const {
  static const std::vector<std::string> none;
  return m_server ? m_server->Calls() : none;
}

bool FlowDriver::picture(const std::string& path) {
  std::string error;
  if (engine::paintSceneToPng(runningScene(), path, &error)) return true;
  m_error = "no picture: " + error;
  return false;
}

void FlowDriver::settleReplies() {
  if (!m_server || !awaitingReply() || m_options.serverOnOwnThread) return;
  const auto state = [this] { return std::make_pair(waitingCount(), m_server->Calls().size()); };
  if (state() == m_unsettled) return;
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<long>(kSettleWallSeconds * 1e6));
  // Calls the server holds back on purpose come when the clock has moved.
  const auto onTheirWay = [this] {
    return waitingCount() > static_cast<std::size_t>(std::max(0, m_server->HeldCalls()));
  };
  while (onTheirWay()) {
    if (std::chrono::steady_clock::now() > end) {
      m_unsettled = state();
      return;
    }
    frame(0);
    std::this_thread::yield();
  }
}

void FlowDriver::frame(float dt) {
  if (dt > 0) settleReplies();
  if (m_server && !m_options.serverOnOwnThread) m_server->Poll();
  if (m_sdkLoginDue) {
    // The SDK's report comes through the platform bridge, as from Java.
    m_sdkLoginDue = false;
    const Options::ChannelLogin& login = m_options.channelLogin;
    AndroidInterface::getInstane()->SorviSdkLogin(login.report == Options::ChannelLogin::Success, login.userId,
                                                  login.sessionId);
  }
  m_engine->frame(dt);
  m_serverNow = engine::Clock::nowNanoseconds();
  noteScreen();
  if (m_options.afterFrame) m_options.afterFrame(*this);
}

void FlowDriver::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

void FlowDriver::runFor(float seconds) {
  const int count = static_cast<int>(seconds * 60 + 0.5f);
  frames(count);
}

void FlowDriver::noteScreen() {
  const int screen = m_global->m_nScreenId;
  if (m_screens.empty() || m_screens.back() != screen) m_screens.push_back(screen);
  // One hint per scene at a time; a new one replaces the box's text.
  if (HintBox* hint = HintBox::current())
    if (!hint->getHint().empty() && (m_hints.empty() || m_hints.back() != hint->getHint()))
      m_hints.push_back(hint->getHint());
}

std::size_t FlowDriver::waitingCount() const {
  std::size_t waiting = 0;
  if (m_global->m_pServerProxy) waiting += m_global->m_pServerProxy->GetWaitingCallbackCount();
  if (m_global->m_pDirectoryProxy) waiting += m_global->m_pDirectoryProxy->GetWaitingCallbackCount();
  if (m_global->m_pResourceProxy) waiting += m_global->m_pResourceProxy->GetWaitingCallbackCount();
  return waiting;
}

bool FlowDriver::awaitingReply() const { return waitingCount() > 0; }

FlowDriver::Outcome FlowDriver::runUntil(const std::function<bool()>& done, float gameSeconds) {
  Outcome outcome;
  const auto wallEnd = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<long>(m_options.untilWallSeconds * 1000));
  float elapsed = 0;
  bool waited = false;
  while (!(outcome.reached = done())) {
    if (elapsed > gameSeconds || std::chrono::steady_clock::now() > wallEnd) return outcome;
    const bool waiting = awaitingReply();
    if (waiting && !waited) ++outcome.roundTrips;
    waited = waiting;
    if (waiting) {
      frame(0);
      // The peer answers on its own time; give it the processor.
      if (m_serverThread.joinable())
        awaitServerPasses(kPassesPerWait, wallEnd);
      else
        std::this_thread::yield();
    } else {
      frame();
      elapsed += 1.0f / 60;
    }
    ++outcome.frames;
  }
  return outcome;
}

FlowDriver::Outcome FlowDriver::runUntilState(int state, float gameSeconds) {
  const std::size_t from = m_states.size();
  return runUntil(
      [this, state, from] {
        return m_global->m_pSceneState->getCurSceneState() == state ||
               std::find(m_states.begin() + static_cast<std::ptrdiff_t>(from), m_states.end(), state) != m_states.end();
      },
      gameSeconds);
}

FlowDriver::Outcome FlowDriver::runUntilScreen(int screen, float gameSeconds) {
  return runUntil([this, screen] { return m_global->m_nScreenId == screen; }, gameSeconds);
}

FlowDriver::Outcome FlowDriver::runUntilServerCall(const std::string& call, float gameSeconds) {
  return runUntil(
      [this, call] {
        const auto& calls = serverCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
      },
      gameSeconds);
}

FlowDriver::Outcome FlowDriver::runUntilScreenCall(const std::string& call, float gameSeconds) {
  return runUntil(
      [call] {
        const auto& calls = ::screenCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
      },
      gameSeconds);
}

engine::Scene* FlowDriver::runningScene() const { return engine::Director::sharedDirector()->getRunningScene(); }

engine::Node* FlowDriver::control(const std::string& name) const { return lastControl(runningScene(), name); }

engine::Node* FlowDriver::nodeAt(const std::vector<int>& tags) const {
  engine::Node* node = runningScene();
  for (int tag : tags) {
    if (!node) return nullptr;
    node = node->getChildByTag(tag);
  }
  return node;
}

std::string FlowDriver::className(const engine::Node* node) {
  if (!node) return "none";
  return demangled(typeid(*node).name());
}

void FlowDriver::tapAt(const engine::Point& point) { m_engine->tap(point); }

namespace {

// A node as a failure message names it: its layout control name where a
// layout above it gives one, else its class.
std::string controlLabel(const engine::Node* node) {
  for (const engine::Node* n = node; n; n = n->getParent())
    if (auto* layout = dynamic_cast<const ConfigurableNode*>(n))
      for (const auto& control : layout->getContext())
        if (control.second == node && node != n) return "\"" + control.first + "\"";
  return FlowDriver::className(node);
}

// An item of a menu as a failure message names it: its control name, else
// its class and tag (the items of one menu differ by tag).
std::string itemLabel(const engine::Node* item) {
  const std::string label = controlLabel(item);
  if (label != FlowDriver::className(item)) return label;
  return label + " tag " + std::to_string(item->getTag());
}

template <class T>
T* selfOrParent(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->getParent())
    if (auto* found = dynamic_cast<T*>(n)) return found;
  return nullptr;
}

// Counts the node's pictures, and those a player sees (not transparent).
void countPictures(const engine::Node* node, int& all, int& seen) {
  if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
    ++all;
    if (sprite->isVisible() && sprite->getDisplayedOpacity() > 0) ++seen;
  }
  for (const engine::Node* child : node->getChildren()) countPictures(child, all, seen);
}

// An item that is a control's enlarged tap area: a transparent item of the
// same menu over the control's whole box (the status bar's settings
// button has one), doing what the control does.
bool tapAreaOf(const engine::MenuItem* area, const engine::Node* control) {
  const engine::Rect a = area->boundingBoxInWorld();
  const engine::Rect c = control->boundingBoxInWorld();
  constexpr float kSlack = 1.0f;
  return a.getMinX() <= c.getMinX() + kSlack && a.getMaxX() >= c.getMaxX() - kSlack &&
         a.getMinY() <= c.getMinY() + kSlack && a.getMaxY() >= c.getMaxY() - kSlack && FlowDriver::drawsNothing(area);
}

}  // namespace

bool FlowDriver::drawsNothing(const engine::Node* node) {
  int all = 0, seen = 0;
  countPictures(node, all, seen);
  return all > 0 && seen == 0;
}

std::string FlowDriver::servedAt(engine::Node* node, engine::Touch* touch, const engine::Point& at) const {
  engine::TouchDispatcher* touches = engine::Director::sharedDirector()->getTouchDispatcher();
  // What serves the node by itself: the menu of its item (the item a
  // finger lands on, or the one a label or picture of it belongs to), the
  // node as a touch handler of its own (a control button, a touch layer),
  // the table of its cell. A node with none of them (a picture a layer
  // hit-tests) is served by the parent that handles touches for it.
  engine::MenuItem* item = selfOrParent<engine::MenuItem>(node);
  while (item && !dynamic_cast<engine::Menu*>(item->getParent()))
    item = item->getParent() ? selfOrParent<engine::MenuItem>(item->getParent()) : nullptr;
  auto* menu = item ? static_cast<engine::Menu*>(item->getParent()) : nullptr;
  auto* ownHandler = dynamic_cast<engine::TouchDelegate*>(node);
  const bool handlesItself = ownHandler && touches->isRegistered(ownHandler) && touches->isTargeted(ownHandler);
  const bool inCell = selfOrParent<engine::TableViewCell>(node) != nullptr;
  char where[64];
  std::snprintf(where, sizeof where, "(%g, %g)", static_cast<double>(at.x), static_cast<double>(at.y));
  for (engine::TouchDelegate* handler : touches->handlers()) {
    if (!touches->isTargeted(handler) || !touches->hasClaimed(handler, touch)) continue;
    auto* claimer = dynamic_cast<engine::Node*>(handler);
    std::string taker = claimer ? controlLabel(claimer) : demangled(typeid(*handler).name());
    // Another menu: the item in it that takes the touch says more.
    if (auto* other = dynamic_cast<engine::Menu*>(claimer); other && other != menu)
      if (engine::MenuItem* got = menuItemAt(other, at)) taker = itemLabel(got) + " of " + taker;
    // The node itself, or a handler of its own inside it.
    if (claimer && holds(node, claimer)) return std::string();
    if (menu && claimer == menu) {
      engine::MenuItem* got = menuItemAt(menu, at);
      if (got == item || (got && tapAreaOf(got, item))) return std::string();
      return std::string(" is under ") + (got ? itemLabel(got) : std::string("nothing")) +
             " of its own menu, which takes the touch first at " + where;
    }
    // A scroll view holding the node: it serves a cell or a node it
    // scrolls, and lets the touch on to the node's own menu or handler.
    if (dynamic_cast<engine::ScrollView*>(claimer) && holds(claimer, node)) {
      if (!menu && !handlesItself) return std::string();
      continue;
    }
    // A parent handling the touches of a node that has no handler of its
    // own; a parent in front of the node's own menu or handler is a
    // blocker, not a forwarder.
    if (claimer && holds(claimer, node) && !menu && !handlesItself && !inCell) return std::string();
    return " is under " + taker + ", which takes the touch first at " + where;
  }
  if (menu || handlesItself || inCell) return std::string(" is served by no touch handler at ") + where;
  return std::string();
}

int FlowDriver::fingerDown(engine::Node* node, const engine::Point& at, const std::string& what) {
  if (node && !visibleInScene(node)) {
    m_error = what + " is hidden";
    return 0;
  }
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  char where[64];
  std::snprintf(where, sizeof where, "(%g, %g)", static_cast<double>(at.x), static_cast<double>(at.y));
  if (at.x < 0 || at.y < 0 || at.x > win.width || at.y > win.height) {
    m_error = what + " is off screen at " + where;
    return 0;
  }
  engine::TouchDispatcher* touches = engine::Director::sharedDirector()->getTouchDispatcher();
  TouchSpy spy;
  touches->addTargetedDelegate(&spy, INT_MIN, false);
  const int id = m_engine->touchBegin(at);
  touches->removeDelegate(&spy);
  // No touch reached the handlers (a scene transition runs).
  if (!node || !spy.last) return id;
  const std::string fault = servedAt(node, spy.last, at);
  if (fault.empty()) return id;
  m_engine->touchCancel(id);
  m_error = what + fault;
  return 0;
}

std::string FlowDriver::probe(engine::Node* node, const engine::Point& at) {
  const std::string saved = m_error;
  const int id = fingerDown(node, at, controlLabel(node));
  std::string fault = id == 0 ? m_error : std::string();
  if (id != 0) m_engine->touchCancel(id);
  m_error = saved;
  return fault;
}

bool FlowDriver::aim(const std::string& target, engine::Node** node, engine::Point* at) {
  *node = nullptr;
  std::vector<int> tags;
  const std::size_t comma = target.find(',');
  if (!target.empty() && target[0] == '#') {
    if (!parseTagPath(target.substr(1), tags)) {
      m_error = "\"" + target + "\" is not a tag path like #2/1";
      return false;
    }
    *node = nodeAt(tags);
    if (!*node) {
      m_error = "no node at " + target;
      return false;
    }
  } else if (comma != std::string::npos) {
    char* end = nullptr;
    at->x = std::strtof(target.c_str(), &end);
    const bool xRead = end == target.c_str() + comma;
    at->y = std::strtof(target.c_str() + comma + 1, &end);
    if (!xRead || *end != '\0' || comma + 1 == target.size()) {
      m_error = "\"" + target + "\" is not a point like 480,320";
      return false;
    }
    return true;
  } else {
    *node = control(target);
    if (!*node) {
      m_error = "no control \"" + target + "\" in a layout on screen";
      return false;
    }
  }
  const engine::Rect box = (*node)->boundingBoxInWorld();
  *at = engine::Point(box.getMidX(), box.getMidY());
  return true;
}

void FlowDriver::waitOutSpinner() {
  NoTouchLayer_Image* spinner = m_global->m_pWaitingLayer;
  const auto gone = [this, spinner] { return !spinner || !spinner->getParent() || !awaitingReply(); };
  if (!gone()) runUntil(gone, kSpinnerWaitSeconds);
}

bool FlowDriver::tap(const std::string& controlName) {
  waitOutSpinner();
  engine::Node* node = control(controlName);
  if (!node) {
    m_error = "no control \"" + controlName + "\" in a layout on screen";
    return false;
  }
  const engine::Rect box = node->boundingBoxInWorld();
  const int id = fingerDown(node, engine::Point(box.getMidX(), box.getMidY()), "control \"" + controlName + "\"");
  if (id == 0) return false;
  m_engine->touchEnd(id);
  return true;
}

bool FlowDriver::tapPath(const std::vector<int>& tags) {
  waitOutSpinner();
  std::string path;
  for (int tag : tags) path += (path.empty() ? "#" : "/") + std::to_string(tag);
  engine::Node* node = nodeAt(tags);
  if (!node) {
    m_error = "no node at " + path;
    return false;
  }
  const engine::Rect box = node->boundingBoxInWorld();
  const int id = fingerDown(node, engine::Point(box.getMidX(), box.getMidY()), "the node at " + path);
  if (id == 0) return false;
  m_engine->touchEnd(id);
  return true;
}

bool FlowDriver::tapNode(engine::Node* node, const std::string& what) {
  waitOutSpinner();
  if (!node || !node->isRunning()) {
    m_error = what + " is not on screen";
    return false;
  }
  const engine::Rect box = node->boundingBoxInWorld();
  const int id = fingerDown(node, engine::Point(box.getMidX(), box.getMidY()), what);
  if (id == 0) return false;
  m_engine->touchEnd(id);
  return true;
}

bool FlowDriver::drag(const std::string& from, const std::string& to, int frames) {
  waitOutSpinner();
  engine::Node* start = nullptr;
  engine::Node* end = nullptr;
  engine::Point a, b;
  if (!aim(from, &start, &a) || !aim(to, &end, &b)) return false;
  const int id = fingerDown(start, a, from);
  if (id == 0) return false;
  const int steps = std::max(frames, 1);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    m_engine->touchMove(id, engine::Point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
    frame();
  }
  m_engine->touchEnd(id);
  return true;
}

bool FlowDriver::hold(const std::string& target, float seconds) {
  waitOutSpinner();
  engine::Node* node = nullptr;
  engine::Point at;
  if (!aim(target, &node, &at)) return false;
  const int id = fingerDown(node, at, target);
  if (id == 0) return false;
  runFor(seconds);
  m_engine->touchEnd(id);
  return true;
}

bool FlowDriver::back() {
  if (m_engine->pressBack()) return true;
  m_error = "no screen took the back key";
  return false;
}

namespace {

// The confirm button of the last message box shown in paint order.
engine::MenuItem* lastConfirm(engine::Node* root) {
  if (!root || !root->isVisible()) return nullptr;
  engine::MenuItem* found = nullptr;
  if (auto* dialog = dynamic_cast<Dialog*>(root))
    found = dialog->m_pConfirmBtn;
  else if (auto* message = dynamic_cast<NoTouchLayer_Dialog*>(root))
    found = message->getOkItem();
  if (found && !visibleInScene(found)) found = nullptr;
  for (engine::Node* child : root->getChildren())
    if (engine::MenuItem* item = lastConfirm(child)) found = item;
  return found;
}

}  // namespace

bool FlowDriver::confirm() {
  engine::MenuItem* item = lastConfirm(runningScene());
  if (!item) {
    m_error = "no message box with a confirm button on screen";
    return false;
  }
  const engine::Rect box = item->boundingBoxInWorld();
  tapAt(engine::Point(box.getMidX(), box.getMidY()));
  return true;
}

bool FlowDriver::messageShown() const { return lastConfirm(runningScene()) != nullptr; }

bool FlowDriver::type(const std::string& target, const std::string& text) {
  engine::Node* node = nullptr;
  std::vector<int> tags;
  if (!target.empty() && target[0] == '#' && parseTagPath(target.substr(1), tags))
    node = nodeAt(tags);
  else
    node = control(target);
  auto* box = dynamic_cast<engine::EditBox*>(node);
  if (!box) {
    m_error = "no edit box \"" + target + "\" on screen";
    return false;
  }
  if (!box->typeText(text)) {
    m_error = "edit box \"" + target + "\" is disabled";
    return false;
  }
  return true;
}

const std::vector<std::string>& FlowDriver::screenCalls() const { return ::screenCalls(); }

std::string FlowDriver::sceneTree() const {
  std::map<const engine::Node*, std::string> names;
  nameControls(runningScene(), names);
  std::string out;
  if (runningScene()) treeLines(runningScene(), 0, names, out);
  return out;
}

std::string FlowDriver::describe(const std::string& treeFile) const {
  std::string out = "scene states:";
  for (int s : m_states) out += " " + std::to_string(s);
  out += "\nscreens:";
  for (int s : m_screens) out += " " + std::to_string(s);
  out += "\nserver calls:";
  for (const std::string& c : serverCalls()) out += " [" + c + "]";
  out += "\nscreen calls:";
  for (const std::string& c : ::screenCalls()) out += " [" + c + "]";
  out += "\nchannel SDK calls:";
  for (const std::string& c : m_sdkCalls) out += " [" + c + "]";
  out += "\nhints:";
  for (const std::string& h : m_hints) out += " [" + h + "]";
  out += "\nmissing files:";
  for (const std::string& p : m_missing.names()) out += " [" + p + "]";
  out += "\nrunning scene:\n";
  const std::string tree = sceneTree();
  // A failure message stays readable: the top of the tree is what matters.
  constexpr std::size_t kShownLines = 80;
  std::size_t lines = 0, at = 0;
  while (at < tree.size() && lines < kShownLines) {
    at = tree.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
    ++lines;
  }
  if (at >= tree.size()) return out + tree;
  const std::size_t total = static_cast<std::size_t>(std::count(tree.begin(), tree.end(), '\n'));
  std::string rest = "... (" + std::to_string(total) + " lines in all)\n";
  if (!treeFile.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(treeFile).parent_path(), ec);
    std::ofstream file(treeFile, std::ios::binary | std::ios::trunc);
    file << tree;
    rest = file ? "... (" + std::to_string(total) + " lines in all: " + treeFile + ")\n"
                : "... (" + std::to_string(total) + " lines in all; " + treeFile + " could not be written)\n";
  }
  return out + tree.substr(0, at) + rest;
}

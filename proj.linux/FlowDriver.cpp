#include "FlowDriver.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include <unistd.h>

#include "AndroidInterface.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "GameApp.h"
#include "HttpUpdateServer.h"
#include "Global.h"
#include "HintBox.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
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
#include "testing/TestDriver.h"
#include "views/EditBox.h"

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
    serverOptions.world = m_options.world;
    if (m_options.serveUpdate && !m_options.directory) {
        m_updates = std::make_unique<httpserve::HttpUpdateServer>();
        PublishRelease(*m_updates, m_options.release);
        if (m_updates->Start()) serverOptions.world.resourceUrl = m_updates->BaseUrl();
        else m_error = "the update server did not start";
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
    noteScreen();
}

FlowDriver::~FlowDriver() {
    if (m_global && m_global->m_pSceneState) m_global->m_pSceneState->onChange = nullptr;
    m_app.reset();
    SorviHelper::setFakeSdk(nullptr);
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

void FlowDriver::frame(float dt) {
    if (m_server) m_server->Poll();
    if (m_sdkLoginDue) {
        // The SDK's report comes through the platform bridge, as from Java.
        m_sdkLoginDue = false;
        const Options::ChannelLogin& login = m_options.channelLogin;
        AndroidInterface::getInstane()->SorviSdkLogin(login.report == Options::ChannelLogin::Success, login.userId,
                                                      login.sessionId);
    }
    m_engine->frame(dt);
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

bool FlowDriver::awaitingReply() const {
    std::size_t waiting = 0;
    if (m_global->m_pServerProxy) waiting += m_global->m_pServerProxy->GetWaitingCallbackCount();
    if (m_global->m_pDirectoryProxy) waiting += m_global->m_pDirectoryProxy->GetWaitingCallbackCount();
    if (m_global->m_pResourceProxy) waiting += m_global->m_pResourceProxy->GetWaitingCallbackCount();
    return waiting > 0;
}

FlowDriver::Outcome FlowDriver::runUntil(const std::function<bool()>& done, float gameSeconds) {
    Outcome outcome;
    const auto wallEnd =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(m_options.untilWallSeconds * 1000));
    float elapsed = 0;
    while (!(outcome.reached = done())) {
        if (elapsed > gameSeconds || std::chrono::steady_clock::now() > wallEnd) return outcome;
        if (awaitingReply()) {
            frame(0);
            // The peer answers on its own time; give it the processor.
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
                   std::find(m_states.begin() + static_cast<std::ptrdiff_t>(from), m_states.end(), state) !=
                       m_states.end();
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
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

void FlowDriver::tapAt(const engine::Point& point) { m_engine->tap(point); }

bool FlowDriver::tap(const std::string& controlName) {
    engine::Node* node = control(controlName);
    if (!node) {
        m_error = "no control \"" + controlName + "\" in a layout on screen";
        return false;
    }
    if (!visibleInScene(node)) {
        m_error = "control \"" + controlName + "\" is hidden";
        return false;
    }
    const engine::Rect box = node->boundingBoxInWorld();
    tapAt(engine::Point(box.getMidX(), box.getMidY()));
    return true;
}

bool FlowDriver::tapPath(const std::vector<int>& tags) {
    engine::Node* node = nodeAt(tags);
    if (!node) {
        m_error = "no node at that tag path";
        return false;
    }
    if (!visibleInScene(node)) {
        m_error = "the node at that tag path is hidden";
        return false;
    }
    const engine::Rect box = node->boundingBoxInWorld();
    tapAt(engine::Point(box.getMidX(), box.getMidY()));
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
    if (auto* dialog = dynamic_cast<Dialog*>(root)) found = dialog->m_pConfirmBtn;
    else if (auto* message = dynamic_cast<NoTouchLayer_Dialog*>(root)) found = message->getOkItem();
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
    if (!target.empty() && target[0] == '#' && parseTagPath(target.substr(1), tags)) node = nodeAt(tags);
    else node = control(target);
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

std::string FlowDriver::describe() const {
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
    std::string tree = engine::TestDriver::dumpTree(runningScene());
    // A failure message stays readable: the top of the tree is what matters.
    std::size_t lines = 0, at = 0;
    while (at < tree.size() && lines < 80) {
        at = tree.find('\n', at);
        if (at == std::string::npos) break;
        ++at;
        ++lines;
    }
    if (at < tree.size()) tree = tree.substr(0, at) + "...\n";
    return out + tree;
}

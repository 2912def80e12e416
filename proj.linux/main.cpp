// Desktop host of the game library. It starts the library the way the
// Android side does: the renderer's first init with the device frame (which
// creates GameApp: design resolution, search paths, analytics), the channel
// SDK's initialisation report (which runs Global::Init), and, having no film
// player, the film's end at once. It then runs frames until the logo scene
// runs and prints the scene-state and screen trace it passed, and walks the
// first network road against the loopback server (DirectoryDemo.h), whose
// server list points at a loopback HTTP server with a resource update that
// the resource manager then fetches (UpdateDemo.h). The
// package is the source tree's Resources/ with the build's generated
// pictures (<build>/Resources) searched after each of its entries.
// Exits 0 when both got where they should, 1 otherwise.
#include <cstdio>
#include <filesystem>
#include <string>

#include "DirectoryDemo.h"
#include "GameApp.h"
#include "GameJni.h"
#include "HttpUpdateServer.h"
#include "UpdateDemo.h"
#include "Global.h"
#include "LoginScreens.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "director/View.h"
#include "platform/JavaRenderer.h"

namespace {

// One trace line per change of the scene-state number, the shown screen
// number or the running scene, and one per screen call.
class Trace {
public:
  explicit Trace(std::FILE* out) : m_out(out) {}
  void step(const char* when) {
    Global* g = Global::sharedGlobal();
    auto& calls = screenCalls();
    for (; m_calls < calls.size(); ++m_calls) std::fprintf(m_out, "[%s] screen call %s\n", when, calls[m_calls].c_str());
    int state = g->m_pSceneState->getCurSceneState();
    if (state != m_state) std::fprintf(m_out, "[%s] scene state %d\n", when, m_state = state);
    if (g->m_nScreenId != m_screen) std::fprintf(m_out, "[%s] screen %d\n", when, m_screen = g->m_nScreenId);
    engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
    if (running != m_scene) {
      m_scene = running;
      std::fprintf(m_out, "[%s] running scene %s\n", when, running ? describe(running).c_str() : "none");
    }
  }
  static std::string describe(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren())
      if (dynamic_cast<LogoLayer1*>(child)) return "logo (LogoLayer1)";
    return "scene of " + std::to_string(scene->getChildrenCount()) + " children";
  }

private:
  std::FILE* m_out;
  size_t m_calls = 0;
  int m_state = -1, m_screen = -1;
  engine::Scene* m_scene = nullptr;
};

bool logoRunning() {
  engine::Scene* s = engine::Director::sharedDirector()->getRunningScene();
  return s && Trace::describe(s) == "logo (LogoLayer1)";
}

}  // namespace

int main() {
  std::filesystem::create_directories(GAME_DESKTOP_DATA_DIR);
  engine::FileUtils::configure(GAME_DESKTOP_PACKAGE_DIR, GAME_DESKTOP_DATA_DIR);
  Trace trace(stdout);
  Global::sharedGlobal();  // over the process's network manager, as on the device
  trace.step("start");

  Java_com_zarn_engine_EngineRenderer_nativeInit(nullptr, nullptr, 1280, 720);
  // The package is split over two roots here: the source tree's assets and
  // the pictures the build writes. GameApp has just set the device's search
  // paths; the build's root joins them in the same order.
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setSearchPaths(withPackageOverlay(files->getSearchPaths(), GAME_DESKTOP_PICTURES_DIR));
  const engine::Size design = engine::View::sharedOpenGLView()->getDesignResolutionSize();
  std::printf("[init] frame 1280x720, design %.2fx%.2f, %zu search paths\n", design.width, design.height,
              engine::FileUtils::sharedFileUtils()->getSearchPaths().size());
  trace.step("init");
  Java_com_zarn_tamsu_InterfaceSorvisdk_nativeInitSuccess(nullptr, nullptr);
  trace.step("sdk");
  if (!engine::Director::sharedDirector()->getRunningScene() && !engine::Director::sharedDirector()->getNextScene()) {
    std::printf("[film] no film player on the desktop: the film ends at once\n");
    Java_com_zarn_tamsu_tamsuVideoDelegate_nativePlayVideoFinish(nullptr, nullptr, JNI_FALSE);
  }
  int frames = 0;
  for (; frames < 10 && !logoRunning(); ++frames) {
    Java_com_zarn_engine_EngineRenderer_nativeRender(nullptr, nullptr);
    trace.step(("frame " + std::to_string(frames + 1)).c_str());
  }
  if (!logoRunning()) {
    std::printf("the logo scene did not come\n");
    return 1;
  }
  std::printf("[boot] logo scene after %d frame(s)\n", frames);

  // The resource server of the directory's "Resource" entry, with one newer
  // resource version than the package's.
  DemoRelease release;
  release.files["iphone/whatsnew.txt"] = "Resource version 2, from the loopback update server.\n";
  httpserve::HttpUpdateServer updates;
  PublishRelease(updates, release);
  if (!updates.Start()) {
    std::printf("the update server did not start\n");
    return 1;
  }
  DevWorld world;
  world.version = release.gameVersion + ";" + release.toResource;
  world.resourceUrl = updates.BaseUrl();
  DirectoryReplies replies;
  if (RunDirectoryDemo(NetworkManager::Instance(), stdout, world, &replies) != 0) return 1;
  if (RunUpdateDemo(replies.version, replies.servers, stdout) != 0) return 1;
  std::printf("[update] whatsnew.txt is read from %s\n", files->fullPathForFilename("whatsnew.txt").c_str());
  return 0;
}

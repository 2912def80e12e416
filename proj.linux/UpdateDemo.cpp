#include "UpdateDemo.h"

#include "CVersion.h"
#include "HttpUpdateServer.h"
#include "LoginScreens.h"
#include "ResourceManager.h"
#include "SplitFields.h"
#include "UpdateTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// "_res/<a.b>/<resource>" of a game version "x.a.b" (its last three parts).
std::string ReleasePath(const DemoRelease& release) {
  const std::vector<std::string> v = SplitFields(release.gameVersion, '.');
  if (v.size() < 3) return {};
  return "/_res/" + v[v.size() - 3] + "." + v[v.size() - 2] + "/" + release.toResource;
}

}  // namespace

using updatetest::Md5Hex;
using updatetest::Pack;

void PublishRelease(httpserve::HttpUpdateServer& server, const DemoRelease& release) {
  const std::string base = ReleasePath(release);
  std::string list = "Id,Name,Md5,FileSize\n";
  int id = 0;
  for (const auto& [name, content] : release.files) {
    const std::string packed = Pack(content);
    list += std::to_string(++id) + "," + name + "," + Md5Hex(packed) + "," + std::to_string(content.size()) + "\n";
    server.SetBody(base + "/Resource_Zip/" + name + ".dat", packed);
  }
  server.SetBody(base + "/Md5List/DiffMd5List/zh_CN/android/sorvi/DiffMd5List_" + release.fromResource + "." +
                     release.toResource + ".csv",
                 list);
}

int RunUpdateDemo(const std::string& versionText, const ServerList& servers, std::FILE* out) {
  std::string resourceUrl;
  for (const auto& entry : servers.servers())
    if (entry.name() == "Resource") resourceUrl = entry.address();
  const std::size_t cut = versionText.find(';');
  if (resourceUrl.empty() || cut == std::string::npos) {
    std::fprintf(out, "[update] no resource server or versions in the directory's replies\n");
    return 1;
  }
  CVersion* version = CVersion::GetSingletonPtr();
  version->m_RVersion = versionText.substr(0, cut);
  version->m_RResVer = versionText.substr(cut + 1);
  std::fprintf(out, "[update] resource %s -> %s from %s\n", version->m_LResVer.c_str(), version->m_RResVer.c_str(),
               resourceUrl.c_str());

  ResourceManager::Hooks hooks;
  // The desktop is on a wired network: the update starts without asking,
  // as on Wi-Fi.
  hooks.getNetStats = [] { return 1; };
  hooks.purgeFileCache = [] { engine::FileUtils::sharedFileUtils()->purgeCachedEntries(); };
  hooks.log = [out](const std::string& line) { std::fprintf(out, "[update] %s\n", line.c_str()); };
  ResourceManager manager(engine::FileUtils::sharedFileUtils()->getWritablePath(), *version, hooks);
  manager.m_strResServerUrl = resourceUrl;
  // The logo layer takes the reports, as on the loading scene; the running
  // scene owns it.
  CLogoLayer* logo = CLogoLayer::create();
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) running->addChild(logo);
  logo->SetProgressStatus(1);
  manager.m_pDelegate = logo;
  manager.CreateTempDirectory();
  int status = 0;
  if (!manager.CheckUpdate()) {
    std::fprintf(out, "[update] resources are up to date\n");
  } else if (!manager.UpdateMd5List()) {
    std::fprintf(out, "[update] no usable difference list: the game starts with what it has\n");
  } else {
    manager.StartUpdateAll();
    manager.WaitForUpdateThread();
    if (logo->updateSucceeded()) {
      std::fprintf(out, "[update] done at %d%%: resource version %s\n", logo->updatePercent(),
                   version->m_LResVer.c_str());
    } else {
      std::fprintf(out, "[update] failed: %s\n", logo->updateError().c_str());
      status = 1;
    }
  }
  manager.m_pDelegate = nullptr;
  return status;
}

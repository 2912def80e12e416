/*
 * Holds a process-wide pointer to the current application and an in-memory list of message boxes,
 * and passes start-up to the subclass and the frame interval to the shared director.
 */
#include "platform/Application.h"

#include "base/Log.h"
#include "director/Director.h"

namespace engine {

namespace {
Application* g_app = nullptr;
std::vector<MessageBoxRecord>& boxes() {
  static std::vector<MessageBoxRecord> b;
  return b;
}
}  // namespace

Application::Application() { g_app = this; }
Application::~Application() {
  // Destroying an older instance after a newer one was constructed must leave the newer one
  // registered.
  if (g_app == this) g_app = nullptr;
}
Application* Application::sharedApplication() { return g_app; }

bool Application::run() { return applicationDidFinishLaunching(); }

void Application::setAnimationInterval(double seconds) { Director::sharedDirector()->setAnimationInterval(seconds); }

void showMessageBox(const char* message, const char* title) {
  boxes().push_back({message ? message : "", title ? title : ""});
  logMessage("message box: %s: %s", title ? title : "", message ? message : "");
}

const std::vector<MessageBoxRecord>& shownMessageBoxes() { return boxes(); }
void clearMessageBoxes() { boxes().clear(); }

}  // namespace engine

// The application object the platform drives: launch finished, entering the
// background and coming back to the foreground. One process-wide instance,
// the last one constructed. Game thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Application {
public:
  Application();
  virtual ~Application();
  static Application* sharedApplication();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Calls applicationDidFinishLaunching; returns its result.
  bool run();
  void setAnimationInterval(double seconds);
};

// The platform's message box: no window appears; every box is recorded.
struct MessageBoxRecord {
  std::string message;
  std::string title;
};
void showMessageBox(const char* message, const char* title);
const std::vector<MessageBoxRecord>& shownMessageBoxes();
void clearMessageBoxes();

}  // namespace engine

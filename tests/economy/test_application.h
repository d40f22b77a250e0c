/*
 * Gives tests a running application whose time and starting data they control. The application's
 * clock reads now from this object at each call, so a test moves time by changing now, and a
 * restart keeps both the folder and the moved time.
 */
#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "app/application.h"
#include "platform/storage/temporary_folder.h"

namespace Tallowen {

inline std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour,
                                                       int minute = 0, int second = 0) {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value lets mktime work out whether summer time applies on that date.
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

// The whole application on a fresh data folder, the packaged tables and a clock that the test
// sets. Restart() ends it and starts another on the same folder.
class TestApplication {
 public:
  explicit TestApplication(
      SystemInfoManager::PlatformType platform = SystemInfoManager::PlatformType::Windows,
      Engine::Audio* sound = nullptr)
      : platform_(platform), sound_(sound) {
    Start();
  }

  void Restart() {
    // The old application must be gone before the next one opens the same folder; assigning over
    // it would have both alive at once.
    app_.reset();
    Start();
  }
  void EndFrame() { app_->EndFrame(); }
  Application& App() { return *app_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  void Advance(std::chrono::seconds by) { now += by; }

  std::chrono::system_clock::time_point now = LocalTime(2026, 12, 30, 10);

 private:
  void Start() {
    ApplicationSettings settings;
    settings.dataFolder = folder_.Path();
    settings.resourcesFolder = TALLOWEN_RESOURCE_DIR;
    settings.clock = [this] { return now; };
    settings.seed = 17;
    settings.keyring = Engine::CredentialStore::Keyring::Never;
    settings.platform = platform_;
    settings.sound = sound_;
    std::string refusal;
    app_ = Application::Start(std::move(settings), refusal);
  }

  Engine::TemporaryFolder folder_;
  SystemInfoManager::PlatformType platform_;
  Engine::Audio* sound_;
  // Declared last so that it is destroyed first, while its folder still exists.
  std::unique_ptr<Application> app_;
};

}  // namespace Tallowen

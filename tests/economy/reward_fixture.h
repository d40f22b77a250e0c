#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "account/player_manager.h"
#include "core/statistics_access_layer.h"
#include "economy/currency_manager.h"
#include "economy/test_application.h"
#include "platform/scene/audio.h"
#include "platform/scene/scene_fixture.h"

namespace Tallowen {

// The sounds played, by resource path.
class RecordingAudio final : public Engine::Audio {
 public:
  std::vector<std::string> played;
  void Play(std::string_view path, float) override { played.emplace_back(path); }
  void Stop(std::string_view) override {}
  void StopAll() override {}
  int Count(std::string_view path) const {
    return static_cast<int>(std::count(played.begin(), played.end(), path));
  }
};

inline constexpr std::string_view kTapSound = "Sounds/ButtonTap";

// A scene on the fake graphics over the whole application, whose sounds are recorded.
class RewardSceneTest : public Engine::Testing::SceneTest {
 protected:
  Engine::Node& canvas = MakeCanvas();
  RecordingAudio audio;
  TestApplication app{SystemInfoManager::PlatformType::Windows, &audio};

  // A guest at the start of the given level of the packaged table.
  static void MakeGuest(int level) {
    PlayerManager::Initialize();
    PlayerManager::CreateGuestProfile();
    GainExperience(PlayerManager::ExperienceForLevel(level) -
                   StatisticsAccessLayer::GetExperience());
  }
  static void GainExperience(int experience) {
    if (experience > 0) StatisticsAccessLayer::RecordExperience(experience);
  }
  // Whether the node is there and shown.
  bool Shown(const Engine::Node* node) const { return node && driver.IsShown(*node); }
  bool Shown(std::string_view path) const { return Shown(runtime.Find(path)); }
};

}  // namespace Tallowen

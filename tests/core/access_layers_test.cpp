/*
 * Checks the game, settings and sound layers against the key-value store that lies under them. The
 * layers are called through static functions, so the fixture's objects must be alive while a test
 * runs. Tests write raw values through data_.Store() to imitate old or damaged settings, then look
 * at what the layers return and, in places, at what they write back.
 */
#include <gtest/gtest.h>

#include "core/game_access_layer.h"
#include "core/local_data.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "platform/base/random.h"

namespace Tallowen {
namespace {

// Records the paths it is given in order of the calls, copied into strings because a string_view
// does not own its text.
class FakeSound : public Engine::Audio {
 public:
  void Play(std::string_view path, float /*volume*/) override { played.emplace_back(path); }
  void Stop(std::string_view path) override { stopped.emplace_back(path); }
  void StopAll() override {}
  std::vector<std::string> played;
  std::vector<std::string> stopped;
};

class AccessLayersTest : public testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the data is there before the
  // layers and outlives them.
  LocalData data_;
  GameAccessLayer game_;
  SettingsAccessLayer settings_;
};

TEST_F(AccessLayersTest, AFreshInstallHasNoGameTypeAndTheRegularMode) {
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::None);
  EXPECT_EQ(GameAccessLayer::GetCurrentGameMode(), GameMode::Regular);
  EXPECT_TRUE(GameAccessLayer::GetLoadSavedGame());
  EXPECT_FALSE(GameAccessLayer::IsFirstSession());
}

TEST_F(AccessLayersTest, ASavedTutorialGameGivesSingleAndItsMode) {
  auto config = std::make_shared<RummyConfiguration>(
      RummyConfiguration::Plain(GameMode::DealerGambit, GameType::Tutorial));
  RummyBoard board(config, std::make_shared<NullBoardServices>());
  Engine::Random random(1);
  board.StartNewHand(random);
  GameAccessLayer::SaveGame(board);
  // The stored variant disagrees with the saved board on purpose: after Initialize the mode must
  // be the board's DealerGambit, not Speed.
  data_.Store().SetInt(GameAccessLayer::kGameVariantKey, static_cast<int>(GameMode::Speed));
  data_.Restart();
  bool called = false;
  GameAccessLayer::Initialize([&] { called = true; });
  EXPECT_TRUE(called);
  // The board was saved as a tutorial game, yet the current game is reported as a single one.
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Single);
  EXPECT_EQ(GameAccessLayer::GetCurrentGameMode(), GameMode::DealerGambit);
  GameAccessLayer::UpdateCurrentGame(GameType::Online);
  EXPECT_EQ(data_.Store().GetInt(GameAccessLayer::kGameTypeKey), 2);
}

TEST_F(AccessLayersTest, FriendlyGamesAreKeptWithTheirCreatorFlag) {
  EXPECT_FALSE(GameAccessLayer::HasFriendlyGame());
  GameAccessLayer::RecordFriendlyGame("table", GameMode::Persian, true);
  EXPECT_TRUE(GameAccessLayer::HasFriendlyGame());
  EXPECT_EQ(GameAccessLayer::GetFriendlyGameName(), "table");
  EXPECT_EQ(GameAccessLayer::GetFriendlyGameVariant(), 3);
  EXPECT_TRUE(GameAccessLayer::GetFriendlyGameCreated());
  // This flag is not stored as the word "True", unlike PlaySounds, so that word reads as false
  // here.
  data_.Store().SetString(GameAccessLayer::kFriendlyCreatedKey, "True");
  EXPECT_FALSE(GameAccessLayer::GetFriendlyGameCreated());
}

TEST_F(AccessLayersTest, SettingsHaveTheirDefaultsAndOnlyTrueIsTrue) {
  EXPECT_TRUE(SettingsAccessLayer::GetPlaySounds());
  EXPECT_EQ(SettingsAccessLayer::GetSpeed(), GameSpeed::Fast);
  EXPECT_EQ(SettingsAccessLayer::GetFTUEUserScore(), 300);
  EXPECT_EQ(SettingsAccessLayer::GetFTUEOpponentScore(), 100);
  EXPECT_TRUE(SettingsAccessLayer::GetFTUEBetterHands());
  EXPECT_EQ(SettingsAccessLayer::GetThemeCategory(), ThemeCategory::Games);
  // The default is true, so a false here shows that the lower-case word was read and not accepted.
  data_.Store().SetString("PlaySounds", "true");
  EXPECT_FALSE(SettingsAccessLayer::GetPlaySounds());
  // A number that is no speed falls back to the default, while a bet level of -1 below is kept as
  // it is.
  data_.Store().SetInt("GameSpeed", 77);
  EXPECT_EQ(SettingsAccessLayer::GetSpeed(), GameSpeed::Fast);
  SettingsAccessLayer::UpdateOnlineBetLevel(-1);
  EXPECT_EQ(SettingsAccessLayer::GetOnlineBetLevel(), -1);
}

TEST_F(AccessLayersTest, ASpeedChangeIsPostedEvenWhenUnchanged) {
  int posts = 0;
  NotificationObserver observer;
  NotificationManager::AddObserver(observer, SettingsAccessLayer::SPEED_NOTIFICATION,
                                   [&](const Notification&) { ++posts; });
  // Fast is already the default, so neither call changes the speed, and both must still be posted.
  SettingsAccessLayer::UpdateGameSpeed(GameSpeed::Fast);
  SettingsAccessLayer::UpdateGameSpeed(GameSpeed::Fast);
  EXPECT_EQ(posts, 2);
}

TEST_F(AccessLayersTest, AnUnknownThemeIsReplacedAndALegacyOneIsNamed) {
  // The first function tells which theme identifiers exist; here there are two.
  settings_.ConnectThemes(
      {[](std::string_view id) { return id == "Tallowen" || id == "HalloweenTheme"; }, [] {}});
  // An unknown name is replaced in the store too, not just in the answer.
  data_.Store().SetString("CurrentThemeValue", "Gone");
  EXPECT_EQ(SettingsAccessLayer::GetTheme(), "Tallowen");
  EXPECT_EQ(data_.Store().GetString("CurrentThemeValue"), "Tallowen");
  data_.Store().DeleteKey("CurrentThemeValue");
  // The older key holds a number, read when the newer key is absent: 1 gives HalloweenTheme.
  // Reading it does not write the newer key.
  data_.Store().SetInt("CurrentTheme", 1);
  EXPECT_EQ(SettingsAccessLayer::GetTheme(), "HalloweenTheme");
  EXPECT_FALSE(data_.Store().HasKey("CurrentThemeValue"));
}

TEST_F(AccessLayersTest, SoundsFollowTheSettingAndStopWhateverIt) {
  FakeSound output;
  SoundManager sounds(&output);
  SoundManager::PlaySound(Sounds::CardSlide);
  SettingsAccessLayer::UpdateSounds(false);
  SoundManager::PlaySound(Sounds::Won);
  SoundManager::StopSound(Sounds::SlotSpin);
  SettingsAccessLayer::UpdateSounds(true);
  SoundManager::PlaySound(Sounds::LevelUp);
  // The Won sound was asked for while sounds were off and must be missing here, not played late
  // when they come on again. The stop in that same stretch still gets through.
  EXPECT_EQ(output.played,
            (std::vector<std::string>{"Sounds/CardSlide", "Sounds/magic_flourish_05"}));
  EXPECT_EQ(output.stopped, (std::vector<std::string>{"Sounds/SlotSpinningTriggerOnSpinTap"}));
  EXPECT_EQ(data_.Store().GetString("PlaySounds"), "True");
}

}  // namespace
}  // namespace Tallowen

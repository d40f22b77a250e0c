#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/main_menu_script.h"
#include "rules/rummy_board.h"

namespace Journeys {
namespace {

using Tallowen::GameMode;

// The events that the game logged on this device, as the analytics file holds them.
class AnalyticsJourney : public JourneyTest {
 protected:
  struct Logged {
    std::string event;
    // The parameters as compact JSON, in the order sent.
    std::string parameters;
  };

  std::vector<Logged> Events() const {
    std::vector<Logged> events;
    std::ifstream file(app_.DataFolder() / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
      const auto json = nlohmann::ordered_json::parse(line, nullptr, false);
      if (!json.is_object() || !json.contains("event")) continue;
      events.push_back({json["event"].get<std::string>(), json["parameters"].dump()});
    }
    return events;
  }
  // The parameters of every logging of `event`, in order.
  std::vector<std::string> Sent(const std::string& event) const {
    std::vector<std::string> sent;
    for (const Logged& logged : Events()) {
      if (logged.event == event) sent.push_back(logged.parameters);
    }
    return sent;
  }
  // Where `event` was first logged, or -1.
  int IndexOf(const std::string& event) const {
    const std::vector<Logged> events = Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].event == event) return static_cast<int>(i);
    }
    return -1;
  }

  // A player past the welcome, in a later session (data collection starts at a later start).
  void StartPlayer() {
    StartProgram();
    UnlockEverything();
    StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
    RestartProgram();
  }
};

// A device whose first run ended before its first scene: collection is on when the welcome
// comes, and each step of it is logged by the screen that it happens on, as is the tutorial game.
TEST_F(AnalyticsJourney, TheWelcomeAndTheTutorialGameAreLoggedAsTheyHappen) {
  app_.Restart();
  StartProgram();
  ASSERT_TRUE(app_.Find("WelcomeOptions"));
  ASSERT_TRUE(TapAndSettle("TutorialButton", 1.5));
  ASSERT_TRUE(Board() || PlayUntil([this] { return Board() != nullptr; }));
  ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));

  struct Case {
    const char* event;
    std::vector<std::string> parameters;
  };
  const Case cases[] = {
      {"FTUE_ReachedWelcome", {"{}"}},
      {"FTUE_CompletedWelcome", {"{}"}},
      {"FTUE_ReachedMainMenu", {"{}"}},
      {"SceneOpened", {R"({"sceneName":"MainMenu"})"}},
      {"FTUE_StartedTutorialGame", {"{}"}},
      {"Game_Created", {R"({"Variant":"Regular","difficulty":"Easy"})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(Sent(c.event), c.parameters);
  }
  // In the order a player meets them.
  EXPECT_LT(IndexOf("FTUE_ReachedWelcome"), IndexOf("FTUE_CompletedWelcome"));
  EXPECT_LT(IndexOf("FTUE_CompletedWelcome"), IndexOf("FTUE_ReachedMainMenu"));
  EXPECT_LT(IndexOf("FTUE_StartedTutorialGame"), IndexOf("Game_Created"));
  // Each hand's end, won or lost, before the game's.
  const std::vector<std::string> rounds = Sent("Round_Over");
  ASSERT_FALSE(rounds.empty());
  for (const std::string& round : rounds) {
    EXPECT_TRUE(round == R"({"outcome":"Won"})" || round == R"({"outcome":"Lost"})") << round;
  }
  EXPECT_LT(IndexOf("Round_Over"), IndexOf("Game_Over"));
}

// A later session: the main menu's start, a new game and its hands; a resumed game is not
// created again; a joker played at the table is logged once, a cancelled offer not at all.
TEST_F(AnalyticsJourney, ANewGameItsHandsAndAJokerAreLogged) {
  StartPlayer();
  EXPECT_EQ(Sent("SceneOpened"), std::vector<std::string>{R"({"sceneName":"MainMenu"})"});
  CurrencyManager::SetJokerUnlocked(true);
  CurrencyManager::AddJokers(2, false);
  ASSERT_TRUE(StartGame(GameMode::Speed, Tallowen::Difficulty::Hard));
  ASSERT_TRUE(PlayUntil([this] { return hands_.CanMove(); }));
  EXPECT_EQ(Sent("Game_Created"),
            std::vector<std::string>{R"({"Variant":"Speed","difficulty":"Hard"})"});

  ASSERT_TRUE(TapAndSettle("JokerButton", 0.3));
  ASSERT_TRUE(TapAndSettle("CancelJoker", 0.3));
  EXPECT_TRUE(Sent("Powerup_Joker_Used").empty());
  ASSERT_TRUE(TapAndSettle("JokerButton", 0.3));
  ASSERT_TRUE(TapAndSettle("ConfirmJoker", 1.0));
  EXPECT_EQ(Sent("Powerup_Joker_Used"), std::vector<std::string>{"{}"});
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 1);

  // Left in mid-game and resumed after a restart: no second creation.
  RestartProgram();
  ASSERT_TRUE(BackToCarousel());
  ASSERT_TRUE(ResumeByCard("SpeedCard"));
  ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));
  EXPECT_EQ(Sent("Game_Created").size(), 1u);
  EXPECT_FALSE(Sent("Round_Over").empty());
  EXPECT_EQ(Sent("SceneOpened").size(), 2u);
}

}  // namespace
}  // namespace Journeys

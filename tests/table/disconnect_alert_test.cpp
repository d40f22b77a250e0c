/*
 * Checks what the disconnect alert offers when the remote player of an online game has left. Each
 * case sets the bet level and, where asked, the paused state of the network manager, then loads a
 * board with given totals and compares the visible buttons, payment slots and text. A separate
 * test settles the outcome by a tap and shows that a later answer changes nothing. The fixture
 * runs the application's managers behind the scene, since the board needs their services.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/player_manager.h"
#include "app/application.h"
#include "core/settings_access_layer.h"
#include "online/network_manager.h"
#include "platform/scene/canvas.h"
#include "platform/scene/text.h"
#include "rules/rummy_board.h"
#include "support/app_driver.h"
#include "table/dialogs/disconnect_alert_dialog.h"

namespace {

using Tallowen::GameMode;
using Tallowen::OutcomeType;
using Tallowen::PlayerId;
using Tallowen::RummyBoard;

// One situation and what the alert shows for it. A bet level of -1 goes with a payment in words
// instead of chips.
struct DisconnectCase {
  const char* name;
  int mine;
  int theirs;
  int betLevel;
  bool backgrounded;
  const char* shown;    // the choice beside Continue
  const char* payment;  // what shows above it, or null
};

// Prints the situation instead of raw bytes when a case fails; a null payment is left out, since
// streaming a null string is undefined.
void PrintTo(const DisconnectCase& c, std::ostream* out) {
  *out << c.mine << " to " << c.theirs << " at bet level " << c.betLevel
       << (c.backgrounded ? ", backgrounded" : "") << ", " << c.shown;
  if (c.payment) *out << " " << c.payment;
}

class DisconnectAlertTest : public ::testing::Test {
 protected:
  // Has to come before canvas, whose initialiser adds a node to this driver's scene.
  Testing::AppDriver driver{Options()};
  Engine::Node& canvas = MakeCanvas();

  static Testing::AppDriver::Options Options() {
    Testing::AppDriver::Options options;
    options.application = true;
    return options;
  }
  Engine::Node& MakeCanvas() {
    Engine::Node& node = driver.Runtime().SceneRoot().AddChild("Canvas");
    node.AddComponent<Engine::Canvas>();
    return node;
  }

  // An online game between the local seat and "Rosa", at these totals.
  RummyBoard Board(int mine, int theirs) {
    Tallowen::BoardRecord record;
    record.config =
        Tallowen::RummyConfiguration::Plain(GameMode::Regular, Tallowen::GameType::Online);
    record.players = {{PlayerId::One, Tallowen::PlayerType::User, "Me"},
                      {PlayerId::Two, Tallowen::PlayerType::Remote, "Rosa"}};
    // Makes room for two totals first; they are then written straight in, with no hands played.
    record.scoreCard = Tallowen::ScoreCard(2);
    record.scoreCard.PlayerScores() = {mine, theirs};
    return RummyBoard::FromRecord(record, std::make_shared<Tallowen::RummyConfiguration>(),
                                  driver.App().BoardServices(), nullptr);
  }

  // False for a missing node as well as for one hidden by itself or by a parent.
  bool Shown(const char* name) {
    Engine::Node* node = driver.Runtime().FindByName(name);
    return node && node->ActiveInHierarchy();
  }
  // Looks for the text in the node or below it, and gives an empty string when either is missing.
  std::string TextOf(const char* name) {
    Engine::Node* node = driver.Runtime().FindByName(name);
    Engine::Text* text = node ? node->GetComponentInChildren<Engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
  }
};

class DisconnectChoices : public DisconnectAlertTest,
                          public ::testing::WithParamInterface<DisconnectCase> {};

// The choices follow the scores, the bet and whether the player sent the game away.
TEST_P(DisconnectChoices, OffersWhatTheScoresAllow) {
  const DisconnectCase& c = GetParam();
  Tallowen::SettingsAccessLayer::UpdateOnlineBetLevel(c.betLevel);
  // Like the bet level, this is in place before the game is loaded, so the alert meets the
  // situation complete.
  if (c.backgrounded) NetworkManager::Instance()->ApplicationPaused();
  auto& dialog = DisconnectAlertDialog::Create(canvas);
  dialog.LoadGame(Board(c.mine, c.theirs));
  driver.Advance(1);

  EXPECT_TRUE(Shown("Continue"));
  for (const char* choice : {"Win", "Draw", "Lose"}) {
    EXPECT_EQ(Shown(choice), std::string(choice) == c.shown) << choice;
  }
  const std::string payment = c.payment ? c.payment : "";
  for (const char* slot : {"WinChips", "WinFriend", "DrawChips", "DrawFriend"}) {
    // With Win and "+350", WinChips qualifies, as prefix and chips suffix both fit, while
    // WinFriend fails on the suffix. With "Counts as a win" the two sides of the comparison are
    // false for WinFriend, so that slot is the one expected.
    const bool expected = c.payment && std::string(slot).starts_with(c.shown) &&
                          (payment.starts_with("+") == std::string(slot).ends_with("Chips"));
    EXPECT_EQ(Shown(slot), expected) << slot;
    if (expected) {
      EXPECT_EQ(TextOf(slot), payment) << slot;
    }
  }
  const std::string info = TextOf("Info");
  if (c.backgrounded) {
    EXPECT_EQ(info, DisconnectAlertDialog::kBackgroundedText);
  } else {
    EXPECT_NE(info.find("Rosa has left"), std::string::npos) << info;
  }
}

// LeadingButBackgrounded repeats the totals and bet of Leading, so the pause alone turns Win into
// Lose.
INSTANTIATE_TEST_SUITE_P(
    Scores, DisconnectChoices,
    ::testing::Values(DisconnectCase{"Leading", 120, 80, 0, false, "Win", "+350"},
                      DisconnectCase{"LeadingHighStakes", 300, 10, 4, false, "Win", "+9500"},
                      DisconnectCase{"Behind", 40, 80, 1, false, "Lose", nullptr},
                      DisconnectCase{"LeadingButBackgrounded", 120, 80, 0, true, "Lose", nullptr},
                      DisconnectCase{"Even", 0, 0, 2, false, "Draw", "+1000"},
                      DisconnectCase{"EvenFriendly", 50, 50, -1, false, "Draw", "Counts as a draw"},
                      DisconnectCase{"LeadingFriendly", 90, 50, -1, false, "Win",
                                     "Counts as a win"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DisconnectAlertTest, TheFirstChoiceStandsAndEndsTheDialogOnce) {
  auto& dialog = DisconnectAlertDialog::Create(canvas);
  int done = 0;
  dialog.AlertDone.Bind([&done] { ++done; });
  dialog.LoadGame(Board(120, 80));
  driver.Advance(1);
  ASSERT_TRUE(driver.Tap("Win"));
  dialog.ContinueSelected();  // the other button, reached while the dialog slides away
  // The outcome is reported only when the exit has ended, not at the tap.
  EXPECT_EQ(done, 0);
  driver.Advance(1);
  EXPECT_EQ(dialog.Outcome(), OutcomeType::Win);
  EXPECT_EQ(done, 1);
}

}  // namespace

// The table's small dialogs, driven by taps through the hit testing: each ends with its done event
// once its exit has finished, and once only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/dialogs/discard_inspect_alert.h"
#include "table/dialogs/forfeit_alert_dialog.h"
#include "table/dialogs/joker_intro_alert.h"
#include "table/dialogs/joker_selection_dialog.h"
#include "table/dialogs/persian_intro_alert.h"
#include "table/dialogs/powerup_intro_dialog.h"
#include "table/dialogs/round_over_notification.h"
#include "table_fixture.h"

namespace TableTesting {
namespace {

using Tallowen::GameMode;
using Tallowen::JokerType;

// Base of the dialog tests. Taps go through the driver's hit testing, so a node that is covered or
// not shown cannot be pressed by accident, and bound events write to the log, which keeps both
// their order and their number.
class DialogTest : public TableTest {
 protected:
  // Taps the shown node of this name; false when it is missing or covered.
  bool TapNamed(std::string_view name) {
    Node* node = driver.FindByName(name);
    if (!node || !driver.IsShown(*node)) return false;
    bool hit = driver.Tap(*node);
    // Runs after a missed tap too, so that whatever the tap set off has had its frame before the
    // test looks.
    driver.Frame();
    return hit;
  }
  // Lets the entrance finish.
  void Enter() { driver.Advance(0.6); }

  // Filled by the events a test binds; comparing the whole vector also catches an event that comes
  // twice.
  std::vector<std::string> log;
};

// Each answer of a dialog, tapped twice: the event comes once, after the slide-out.
struct AnswerCase {
  const char* name;
  const char* button;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase; without it a failing case would be printed as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name << " answered by " << c.button << ", " << c.expected;
}

// Opens the dialog that a case names and binds its events to the log, so that one test body can
// serve dialogs of unrelated types.
class DialogAnswerTest : public DialogTest, public ::testing::WithParamInterface<AnswerCase> {
 protected:
  Node* Open(std::string_view name) {
    // The inner lambda holds its own copy of the text, since the argument of note is gone by the
    // time the event fires.
    auto note = [this](const std::string& text) { return [this, text] { log.push_back(text); }; };
    // Two cases share this dialog, one for each button. Both events are bound each time, so the
    // wrong answer would show in the log as well.
    if (name == "Forfeit" || name == "Stay") {
      auto& dialog = ForfeitAlertDialog::Create(canvas);
      dialog.ForfeitAccepted.Bind(note("accepted"));
      dialog.ForfeitCanceled.Bind(note("canceled"));
      return &dialog.GetNode();
    }
    if (name == "Persian" || name == "Dealer") {
      auto& dialog = PersianIntroAlert::Create(
          canvas, name == "Persian" ? GameMode::Persian : GameMode::DealerGambit);
      dialog.AlertDone.Bind(note("done"));
      return &dialog.GetNode();
    }
    if (name == "Inspect") {
      auto& dialog = DiscardInspectAlert::Create(canvas);
      dialog.AlertDone.Bind(note("done"));
      return &dialog.GetNode();
    }
    if (name == "Powerup") {
      auto& dialog = PowerupIntroDialog::Create(canvas);
      dialog.PowerupSelected.Bind(note("selected"));
      dialog.AlertDone.Bind(note("done"));
      return &dialog.GetNode();
    }
    // Any name not matched above ends here, so a new case needs its own branch or it silently
    // tests this alert.
    auto& dialog = JokerIntroAlert::Create(canvas);
    dialog.AlertDone.Bind(note("done"));
    return &dialog.GetNode();
  }
};

TEST_P(DialogAnswerTest, RaisesItsAnswerOnceTheSlideOutHasEnded) {
  const AnswerCase& c = GetParam();
  Node* dialog = Open(c.name);
  Enter();
  ASSERT_TRUE(TapNamed(c.button));
  // The result is ignored on purpose: whether the leaving dialog still takes the tap is open, only
  // the number of events counts.
  TapNamed(c.button);  // a second tap while it leaves
  // The powerup is played as soon as it is chosen, before the dialog has left.
  if (std::string(c.name) == "Powerup") {
    EXPECT_EQ(log, std::vector<std::string>{"selected"});
  } else {
    EXPECT_TRUE(log.empty());
  }
  // Long enough for the slide-out to end. For the powerup the log then grows from {"selected"} to
  // {"selected", "done"}; for the others it goes from empty to one entry.
  driver.Advance(1);
  std::vector<std::string> expected;
  if (std::string(c.name) == "Powerup") expected.push_back("selected");
  expected.push_back(c.expected);
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(dialog->IsDestroying());  // the presenter destroys it
}

// The name of a case picks the dialog in Open and also becomes the suffix of the test's name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogAnswerTest,
                         ::testing::Values(AnswerCase{"Forfeit", "Forfeit", "accepted"},
                                           AnswerCase{"Stay", "Stay", "canceled"},
                                           AnswerCase{"Persian", "Continue", "done"},
                                           AnswerCase{"Dealer", "Continue", "done"},
                                           AnswerCase{"Inspect", "Done", "done"},
                                           AnswerCase{"Powerup", "UseJoker", "done"},
                                           AnswerCase{"JokerIntro", "Continue", "done"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DialogTest, ForfeitDialogKeepsTheFirstAnswer) {
  auto& dialog = ForfeitAlertDialog::Create(canvas);
  dialog.ForfeitAccepted.Bind([this] { log.push_back("accepted"); });
  dialog.ForfeitCanceled.Bind([this] { log.push_back("canceled"); });
  Enter();
  ASSERT_TRUE(TapNamed("Stay"));
  // Called directly, because hit testing might refuse a tap on a moving dialog and the guard
  // against a second answer would go untested.
  dialog.ForfeitSelected();  // the other button, reached while the dialog slides away
  driver.Advance(1);
  EXPECT_EQ(log, std::vector<std::string>{"canceled"});
}

TEST_F(DialogTest, RoundOverNoticeEndsByItselfOrAtATap) {
  auto& waited = RoundOverNotification::Create(canvas);
  int waitedDone = 0;
  waited.NotificationDone.Bind([&waitedDone] { ++waitedDone; });
  // Exactly the entrance and the hold: the notice may begin to leave now but must not have
  // reported its end.
  driver.Advance(RoundOverNotification::kEnterSeconds + RoundOverNotification::kHoldSeconds);
  EXPECT_EQ(waitedDone, 0);
  driver.Advance(RoundOverNotification::kLeaveSeconds + 0.5);
  EXPECT_EQ(waitedDone, 1);
  waited.GetNode().Destroy();
  // Lets the removal finish before a second notice of the same name exists; otherwise the search
  // by name could find the first one.
  driver.Frame();

  auto& tapped = RoundOverNotification::Create(canvas);
  int tappedDone = 0;
  tapped.NotificationDone.Bind([&tappedDone] { ++tappedDone; });
  driver.Frame();
  // Only one frame has passed, so the notice is still entering. Unlike the answers above, this tap
  // reports the end within its own frame, without waiting for a slide-out.
  ASSERT_TRUE(TapNamed("RoundOverNotification"));
  EXPECT_EQ(tappedDone, 1);
  driver.Advance(3);  // its own end comes later and changes nothing
  EXPECT_EQ(tappedDone, 1);
}

TEST_F(DialogTest, JokerIntroLeavesAfterFifteenSecondsOnce) {
  auto& alert = JokerIntroAlert::Create(canvas);
  int done = 0;
  alert.AlertDone.Bind([&done] { ++done; });
  driver.Advance(JokerIntroAlert::kShowSeconds - 0.5);
  EXPECT_FALSE(alert.IsDismissed());
  // Goes 1 s past the show time in all, which leaves room for the exit before the event is
  // counted.
  driver.Advance(1.5);
  EXPECT_TRUE(alert.IsDismissed());
  EXPECT_EQ(done, 1);
  // A late press on an alert that has already left by itself must not raise the event again.
  alert.ContinueButtonTapped();
  driver.Advance(1);
  EXPECT_EQ(done, 1);
}

TEST_F(DialogTest, DiscardInspectorShowsThePileFaceUpInOrder) {
  auto& alert = DiscardInspectAlert::Create(canvas);
  const char* pile[] = {"AH", "2C", "3D", "4S", "5H", "6C", "7D", "8S", "9H", "10C",
                        "JD", "QS", "KH", "AC", "2D", "3S", "4H", "5C", "6D", "0J"};
  CardLibrary::CardCollection cards;
  // Appended face down, so the face-up state checked below can only come from the dialog.
  for (const char* text : pile) cards.AppendCard(Card(text, CardState::FaceDown));
  alert.LoadCards(cards);
  driver.Frame();
  CardFanController* fan = alert.CardFan();
  ASSERT_NE(fan, nullptr);
  auto views = fan->Cards();
  ASSERT_EQ(views.size(), 20u);
  // Lies left of any real position, so the first card passes and each later one must stand
  // strictly further right than the one before.
  float lastX = -1e9f;
  for (std::size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(views[i]->Card().UniqueId(), cards[static_cast<int>(i)].UniqueId());
    EXPECT_EQ(views[i]->Card().CurrentState(), CardState::FaceUp);
    EXPECT_TRUE(views[i]->GetNode().IsDescendantOf(alert.GetNode()));
    const float x = views[i]->GetNode().LocalPosition().x;
    EXPECT_GT(x, lastX);
    lastX = x;
  }
  // The whole row fits inside the dialog's box.
  const Node& box = *views[0]->GetNode().Parent();
  // One unit of slack at either end absorbs rounding in the layout.
  EXPECT_GE(views.front()->ComputeFrame().x, box.LocalRect().x - 1);
  EXPECT_LE(views.back()->ComputeFrame().x + views.back()->ComputeFrame().width,
            box.LocalRect().x + box.LocalRect().width + 1);
  // The board's cards stay as they were.
  EXPECT_EQ(cards[0].CurrentState(), CardState::FaceDown);
}

// Creates the dialog along with the fixture and collects each reported choice, so a second report
// would show as a second entry.
class JokerChoiceTest : public DialogTest {
 protected:
  JokerSelectionDialog& dialog = JokerSelectionDialog::Create(canvas);
  std::vector<JokerType> chosen;

  void SetUp() override {
    dialog.JokerSelectionDone.Bind([this](JokerType type) { chosen.push_back(type); });
  }
};

TEST_F(JokerChoiceTest, WaitsForTheChoiceAndKeepsTheChosenCardInSight) {
  driver.Advance(5);
  EXPECT_TRUE(chosen.empty());  // the exit is held back until a choice
  // The tap only settles the choice; the event follows when the exit is over, hence the empty list
  // right after it.
  ASSERT_TRUE(TapNamed("Double"));
  EXPECT_TRUE(chosen.empty());
  driver.Advance(1);
  EXPECT_EQ(chosen, std::vector<JokerType>{JokerType::Double});
  Node* card = driver.FindByName("Double");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(driver.IsShown(*card)) << card->Path();
  Node* glow = card->FindChild("Chosen");
  ASSERT_NE(glow, nullptr) << card->Path();
  EXPECT_TRUE(driver.IsShown(*glow));
}

TEST_F(JokerChoiceTest, TheTimerPicksOnlineButNeverOverAChoice) {
  dialog.StartMoveTimer();
  // The tap comes 0.1 s before the time runs out, and the 2 s after it carry the clock past the
  // deadline, where a timer still running would add a second choice.
  driver.Advance(JokerSelectionDialog::kMoveSeconds - 0.1);
  ASSERT_TRUE(TapNamed("Wild"));
  driver.Advance(2);
  EXPECT_EQ(chosen, std::vector<JokerType>{JokerType::Wild});
  EXPECT_FALSE(dialog.MoveTimeActive());
  // The timer never chose: its notice stayed in the dialog rather than leaving on its own.
  Node* notice = driver.FindByName("TimerNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Parent()->Name(), "Frame");
}

TEST_F(JokerChoiceTest, TheTimerPicksOneOfTheThreeAfterThirtySeconds) {
  driver.Frame();
  dialog.StartMoveTimer();
  driver.Advance(JokerSelectionDialog::kMoveSeconds - 1);
  EXPECT_TRUE(chosen.empty());
  driver.Advance(2);
  // Asserted rather than expected, because the first element is read below.
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_TRUE(dialog.HasChosen());
  // Neither of the other options may replace or repeat the timer's pick.
  dialog.WildOptionSelected();
  dialog.SplitOptionSelected();
  driver.Advance(1);
  EXPECT_EQ(chosen.size(), 1u);
  // The test does not assume which joker the timer takes, only that the event and the dialog agree
  // on it.
  EXPECT_EQ(chosen[0], dialog.Type());
}

TEST_F(JokerChoiceTest, HelpOpensTheModesIntroductionOverTheChoice) {
  driver.Advance(1);
  ASSERT_TRUE(TapNamed("Help"));
  driver.Advance(0.6);
  Node* help = driver.FindByName("PersianIntroAlert");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->IsDescendantOf(dialog.GetNode()));
  EXPECT_FALSE(TapNamed("Wild"));  // covered by the help
  ASSERT_TRUE(TapNamed("Continue"));
  driver.Advance(1);
  // Here the help is gone from the scene after its Continue, which uncovers the options again for
  // the next tap.
  EXPECT_EQ(driver.FindByName("PersianIntroAlert"), nullptr);
  ASSERT_TRUE(TapNamed("Split"));
  driver.Advance(1);
  // A single entry also shows that the help's Continue did not count as a choice.
  EXPECT_EQ(chosen, std::vector<JokerType>{JokerType::DiscardSplit});
}

}  // namespace
}  // namespace TableTesting

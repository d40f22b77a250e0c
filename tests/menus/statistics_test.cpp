/*
 * Plays through the statistics screen from outside: figures go in by the static
 * StatisticsAccessLayer, taps open the dialog, and the tests read back its charts, its mode
 * selector and the scroll position of its card row. Recording comes before Open, so the dialog
 * already has the figures when it appears. The tests move time by hand through the driver, which
 * lets them look at a slide or a snap before it has ended.
 */
#include "core/statistics_access_layer.h"
#include "menu_fixture.h"
#include "menus/game_menu_scene.h"
#include "menus/statistics_dialog.h"

namespace MenusTesting {
namespace {

using Tallowen::Difficulty;
using Tallowen::GameMode;
using Tallowen::StatisticsAccessLayer;

// The wins come first: with 7 games and 3 wins, rounds 0 to 2 are recorded as won and 3 to 6 as
// lost.
void RecordGames(GameMode mode, Difficulty difficulty, int games, int wins) {
  for (int i = 0; i < games; ++i) {
    StatisticsAccessLayer::RecordGameStatistics(mode, difficulty, i < wins, 100);
  }
}

class StatisticsTest : public MenuTest {
 protected:
  // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
  // that returns a reference.
  StatisticsDialog& Open() {
    StartGame();
    EXPECT_TRUE(TapAndSettle("SkipButton"));
    EXPECT_TRUE(TapAndSettle("ShowStatistics"));
    auto* dialog = driver.Runtime().FindFirst<StatisticsDialog>();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  const StatisticsCard* Card(StatisticsDialog& dialog, Difficulty difficulty) {
    for (const auto& card : dialog.CardView()->Cards()) {
      if (card->Difficulty() == difficulty) return card.Get();
    }
    return nullptr;
  }
};

TEST_F(StatisticsTest, PiesShowTheShareWonAndAnUnplayedModeIsHalfAndHalf) {
  RecordGames(GameMode::Regular, Difficulty::Hard, 7, 3);
  for (int i = 0; i < 4; ++i) {
    StatisticsAccessLayer::RecordHandStatistics(GameMode::Regular, Difficulty::Hard, i == 0, 10);
  }
  StatisticsDialog& dialog = Open();
  const StatisticsCard* hard = Card(dialog, Difficulty::Hard);
  ASSERT_NE(hard, nullptr);
  // 3 of 7 games won gives 42.857 for the first slice and the other 4 give 57.143; the hands, 1 of
  // 4, give 25.
  EXPECT_NEAR(hard->GamesChart()->Data()[0].percent, 42.857f, 0.001f);
  EXPECT_NEAR(hard->GamesChart()->Data()[1].percent, 57.143f, 0.001f);
  EXPECT_FLOAT_EQ(hard->HandsChart()->Data()[0].percent, 25);
  EXPECT_TRUE(driver.Shows("7"));
  const StatisticsCard* easy = Card(dialog, Difficulty::Easy);
  EXPECT_FLOAT_EQ(easy->GamesChart()->Data()[0].percent, 50);
  EXPECT_FLOAT_EQ(easy->HandsChart()->Data()[1].percent, 50);

  // Another mode shows its own figures: Three Players was never played.
  dialog.Selector()->HandleCycle();
  driver.Advance(0.5);
  EXPECT_EQ(dialog.Selector()->Current(), static_cast<int>(GameMode::ThreePlayers));
  // `hard` was fetched before the mode changed, so this also relies on the dialog refilling the
  // same card object.
  EXPECT_FLOAT_EQ(hard->GamesChart()->Data()[0].percent, 50);
}

TEST_F(StatisticsTest, TheSelectorGoesRoundFromSpeedToRegular) {
  StatisticsDialog& dialog = Open();
  StatisticsGameTypeSelector& selector = *dialog.Selector();
  selector.MoveToIndex(static_cast<int>(GameMode::Speed));
  ASSERT_TRUE(TapAndSettle("NextMode"));
  EXPECT_EQ(selector.Current(), static_cast<int>(GameMode::Regular));
  const auto& cards = selector.Cards();
  // The cards form a ring around the current one: after the wrap, card 1 waits on one side of card
  // 0 and card 5 on the other.
  EXPECT_EQ(cards[0].Cycle, StatisticsGameTypeSelector::kMid);
  EXPECT_FALSE(cards[0].Moving);
  EXPECT_FLOAT_EQ(cards[0].Obj->LocalScale().x, 1);
  EXPECT_EQ(cards[1].Cycle, StatisticsGameTypeSelector::kTop);
  EXPECT_EQ(cards[5].Cycle, StatisticsGameTypeSelector::kBot);
}

// The row does not simply go to the nearest rest: with three cards, 0.69 goes back to 0.5 although
// 0.79 is closer, and 0.7 is the first listed start that goes on.
TEST_F(StatisticsTest, TheRowRestsWhereADragLeavesIt) {
  struct Case {
    float start;
    std::size_t cards;
    float target;
  };
  for (const Case& c :
       {Case{0.45f, 4, 0.38f}, Case{0.2f, 4, 0.15f}, Case{0.5f, 4, 0.38f}, Case{0.51f, 4, 0.61f},
        Case{0.73f, 4, 0.8f}, Case{0.3f, 3, 0.19f}, Case{0.69f, 3, 0.5f}, Case{0.7f, 3, 0.79f}}) {
    EXPECT_FLOAT_EQ(StatisticsCardView::SnapTarget(c.start, c.cards), c.target) << c.start;
  }
  StatisticsDialog& dialog = Open();
  Engine::ScrollRect& scroll = *dialog.CardView()->Scroll();
  scroll.SetHorizontalNormalizedPosition(0.45f);
  dialog.CardView()->OnEndDrag();
  driver.Advance(0.1);
  EXPECT_GT(scroll.HorizontalNormalizedPosition(), 0.38f) << "0.14 s to get there";
  driver.Advance(0.1);
  EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.38f, 0.001f);
}

TEST_F(StatisticsTest, TheBackKeyClosesAtOnceAndTheCloseButtonAfterTheSlide) {
  Open();
  driver.Press(Engine::Key::Escape);
  driver.Frame();
  EXPECT_EQ(driver.Runtime().FindFirst<StatisticsDialog>(), nullptr);
  EXPECT_EQ(driver.Runtime().FindFirst<GameMenuScene>(), nullptr) << "no side menu as well";

  ASSERT_TRUE(TapAndSettle("ShowStatistics"));
  // Tap without settling, since settling could let the slide finish before the next check.
  ASSERT_TRUE(driver.Tap("Close"));
  EXPECT_NE(driver.Runtime().FindFirst<StatisticsDialog>(), nullptr) << "still sliding";
  driver.Advance(1.0);
  EXPECT_EQ(driver.Runtime().FindFirst<StatisticsDialog>(), nullptr);
}

TEST_F(StatisticsTest, ClosingTheStatisticsOfTheSideMenuClosesTheMenuToo) {
  StartGame();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  ASSERT_TRUE(TapAndSettle("MenuButton"));
  ASSERT_TRUE(TapAndSettle("StatisticsButton"));
  ASSERT_NE(driver.Runtime().FindFirst<StatisticsDialog>(), nullptr);
  driver.Press(Engine::Key::Escape);
  driver.Frame();
  EXPECT_EQ(driver.Runtime().FindFirst<StatisticsDialog>(), nullptr);
  EXPECT_EQ(driver.Runtime().FindFirst<GameMenuScene>(), nullptr);
  ASSERT_TRUE(TapAndSettle("MenuButton")) << "the menu opens again";
}

}  // namespace
}  // namespace MenusTesting

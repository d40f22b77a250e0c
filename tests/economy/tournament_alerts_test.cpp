/*
 * Follows a weekly result from the text PlayFab sends to the dialog that shows it and pays it, and
 * checks labels, balances and whether the result is kept. ReceiveWeeklyResult stores the result,
 * and a prize dialog made on the canvas acts on it once the scene advances. A result that was paid
 * or only shown is forgotten, while one that could not be paid stays. The prize table dialog works
 * from a separate list, which is set before the dialog is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/playfab_manager.h"
#include "economy/reward_fixture.h"
#include "economy/store/price_text.h"
#include "economy/tournament/tournament_prize_alert.h"
#include "economy/tournament/tournament_prize_table_alert.h"
#include "platform/scene/canvas.h"

namespace Tallowen {
namespace {

class TournamentAlertTest : public RewardSceneTest {
 protected:
  // A label that does not exist reads as empty text, so a comparison fails with a message instead
  // of the test crashing.
  std::string Text(const Engine::Handle<Engine::Text>& label) const {
    return label.Get() == nullptr ? std::string() : label.Get()->GetText();
  }
};

TEST_F(TournamentAlertTest, AResultIsPaidOnceAndAGivenOneOnlyShown) {
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  // CO stands for coins and CH for chips. The text "false" under "rewarded" means that the prize
  // is still to be paid.
  ASSERT_TRUE(PlayFabManager::ReceiveWeeklyResult(
      R"({"rank": "3", "prize": "CO:5000,CH:200,XP:100", "rewarded": "false"})"));
  TournamentPrizeAlert& paid = TournamentPrizeAlert::Create(canvas);
  driver.Advance(1);
  EXPECT_EQ(Text(paid.rankLabel), "#3");
  EXPECT_EQ(Text(paid.coinsLabel), "5,000");
  EXPECT_EQ(Text(paid.chipsLabel), "200");
  EXPECT_EQ(Text(paid.winCoinsLabel), "+5,000");
  EXPECT_TRUE(Shown(paid.winChipsEffect.Get()));
  EXPECT_EQ(paid.warningIndicator.Get(), nullptr);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 5000);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 200);
  // The player's own label shows the balance with the prize already in it.
  EXPECT_EQ(Text(paid.playerChipsLabel), GroupedDigits(chips + 200));
  // Shown once: the result is forgotten, and a second dialog leaves at once.
  EXPECT_EQ(PlayFabManager::WeeklyResult(), nullptr);
  int done = 0;
  // Binding after Create is early enough, because the dialog finds out that it has no result only
  // when the scene advances.
  TournamentPrizeAlert::Create(canvas).AlertDone.Bind([&done] { ++done; });
  driver.Advance(1);
  EXPECT_EQ(done, 1);

  // Without "rewarded" the prize was given already: a warning, and nothing added.
  ASSERT_TRUE(PlayFabManager::ReceiveWeeklyResult(R"({"rank": "1", "prize": "CH:700"})"));
  TournamentPrizeAlert& given = TournamentPrizeAlert::Create(canvas);
  driver.Advance(1);
  EXPECT_TRUE(Shown(given.warningIndicator.Get()));
  // The prize holds chips alone, so the coins part is hidden. The chips part shows, but without
  // the win effect, as nothing is added.
  EXPECT_FALSE(Shown(given.coinsTransform.Get()));
  EXPECT_TRUE(Shown(given.chipsTransform.Get()));
  EXPECT_FALSE(Shown(given.winChipsEffect.Get()));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 5000);
  // Still only the 200 from the first result; the 700 of this one are shown and not paid.
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 200);
  EXPECT_EQ(PlayFabManager::WeeklyResult(), nullptr);
}

// Each part shows its prize's quantity, a later one of a kind replacing it; the sums are paid.
TEST_F(TournamentAlertTest, ThePartsShowTheQuantityAndTheSumsArePaid) {
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  ASSERT_TRUE(PlayFabManager::ReceiveWeeklyResult(
      R"({"rank": "2", "prize": "CO:1000,CO:3000", "rewarded": "false"})"));
  TournamentPrizeAlert& alert = TournamentPrizeAlert::Create(canvas);
  driver.Advance(1);
  // For CO:1000,CO:3000 this label keeps the last quantity, 3,000, while the win label and the
  // balance take the sum, 4,000.
  EXPECT_EQ(Text(alert.coinsLabel), "3,000");
  EXPECT_EQ(Text(alert.winCoinsLabel), "+4,000");
  EXPECT_FALSE(Shown(alert.chipsTransform.Get()));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 4000);
}

// A prize that a balance has no room for is neither paid nor marked paid; it waits.
TEST_F(TournamentAlertTest, APrizeWithoutRoomIsKeptUnpaid) {
  const char* text = R"({"rank": "1", "prize": "CO:5000,CH:200", "rewarded": "false"})";
  // There is room for 100 coins against a prize of 5000. The 200 chips would fit, yet they are
  // held back too, so a prize is paid whole or not at all.
  CurrencyManager::SetCurrency(CurrencyManager::kMaxBalance - 100);
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  ASSERT_TRUE(PlayFabManager::ReceiveWeeklyResult(text));
  TournamentPrizeAlert& full = TournamentPrizeAlert::Create(canvas);
  driver.Advance(1);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), CurrencyManager::kMaxBalance - 100);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips);
  EXPECT_TRUE(Shown(full.warningIndicator.Get()));
  const std::vector<std::string> texts = driver.TextsShown();
  EXPECT_NE(std::find(texts.begin(), texts.end(), TournamentPrizeAlert::kNoRoomText), texts.end());
  EXPECT_NE(PlayFabManager::WeeklyResult(), nullptr);
  full.GetNode().Destroy();

  // With room again the same result pays in full, once.
  CurrencyManager::SetCurrency(0);
  ASSERT_TRUE(PlayFabManager::ReceiveWeeklyResult(text));
  TournamentPrizeAlert::Create(canvas);
  driver.Advance(1);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 5000);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 200);
  // The text still says "false", but the result comes in as rewarded: the payment is remembered
  // apart from the text, which keeps a repeated message from paying again.
  ASSERT_TRUE(PlayFabManager::ReceiveWeeklyResult(text));
  EXPECT_TRUE(PlayFabManager::WeeklyResult()->rewarded);
}

TEST_F(TournamentAlertTest, ThePrizeTableFillsARowPerEntryAndHidesTheRest) {
  // Each entry is a first and last place followed by coins and chips, so places 2 to 3 win 5000
  // coins and 200 chips.
  PlayFabManager::SetWeeklyTournamentPrizes({{1, 1, 10000, 0}, {2, 3, 5000, 200}, {4, 10, 0, 100}});
  TournamentPrizeTableAlert& table = TournamentPrizeTableAlert::Create(canvas);
  driver.Advance(1);
  // The dialog has eight rows whatever the list holds: three entries fill rows 0 to 2, and the
  // other five are hidden.
  ASSERT_EQ(table.rows.size(), 8u);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    EXPECT_EQ(Shown(&table.rows[i].Get()->GetNode()), i < 3) << i;
  }
  const TournamentPrizeTableRow& first = *table.rows[0].Get();
  EXPECT_EQ(Text(first.positionLabel), "1st Place");
  EXPECT_EQ(Text(first.coinsLabel), "10,000");
  // A kind with no amount is made transparent through its group, while the row itself stays shown.
  EXPECT_EQ(first.chipsCanvasGroup.Get()->Alpha(), 0);
  EXPECT_EQ(table.rows[2].Get()->coinsCanvasGroup.Get()->Alpha(), 0);
  EXPECT_EQ(table.rows[2].Get()->chipsCanvasGroup.Get()->Alpha(), 1);
  // No board has arrived: no countdown.
  EXPECT_EQ(Text(table.expiryLabel), "");

  // An empty list is valid and must hide all the rows, including those that the earlier list had
  // filled.
  PlayFabManager::SetWeeklyTournamentPrizes({});
  TournamentPrizeTableAlert& empty = TournamentPrizeTableAlert::Create(canvas);
  driver.Advance(1);
  for (const auto& row : empty.rows) EXPECT_FALSE(Shown(&row.Get()->GetNode()));
}

}  // namespace
}  // namespace Tallowen

/*
 * Drives the introduction dialog with simulated drags and taps, checking which page is current
 * after a gesture and that finishing is reported a single time. The fixture builds the dialog on
 * the shared canvas, counts `DialogDone` in `done` and lets 0.6 seconds pass before a test touches
 * it. Swipes go to the frame node and are followed by half a second, so the next gesture meets a
 * settled page.
 */
#include "table/dialogs/intro_dialog.h"

#include <gtest/gtest.h>

#include "table_fixture.h"

namespace TableTesting {
namespace {

class IntroDialogTest : public TableTest {
 protected:
  IntroDialog& dialog = IntroDialog::Create(canvas);
  // A count rather than a flag, so that a second report would show.
  int done = 0;

  void SetUp() override {
    dialog.DialogDone.Bind([this] { ++done; });
    driver.Advance(0.6);
  }
  Node& Frame() { return *driver.FindByName("Frame"); }
  // Negative `dx` leads to the next page, positive to the one before.
  void Swipe(float dx) {
    driver.Drag(Frame(), {dx, 0});
    driver.Advance(0.5);
  }
};

TEST_F(IntroDialogTest, SwipesTurnThePagesAndShortDragsCountAsTaps) {
  EXPECT_EQ(dialog.CurrentPage(), 0);
  Swipe(150);  // to the right on the first page: nowhere to go
  EXPECT_EQ(dialog.CurrentPage(), 0);
  Swipe(-150);
  EXPECT_EQ(dialog.CurrentPage(), 1);
  Swipe(-150);
  EXPECT_EQ(dialog.CurrentPage(), 2);
  Swipe(150);
  EXPECT_EQ(dialog.CurrentPage(), 1);
  // It goes forward like a tap, although a long drag to the right would go back.
  Swipe(20);  // a short drag is a tap
  EXPECT_EQ(dialog.CurrentPage(), 2);
  Swipe(-60);  // long for a tap, short for a page
  EXPECT_EQ(dialog.CurrentPage(), 2);
  // Only the page shown is active.
  for (int i = 0; i < dialog.PageCount(); ++i) {
    Node* page = driver.FindByName("Page" + std::to_string(i + 1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ActiveSelf(), i == 2) << i;
  }
}

TEST_F(IntroDialogTest, TheButtonsTurnThePagesAndTheLastOneEndsTheIntroductionOnce) {
  Node* back = driver.FindByName("Back");
  Node* next = driver.FindByName("Next");
  ASSERT_TRUE(back && next);
  ASSERT_TRUE(driver.Tap(*next));
  driver.Advance(0.5);
  ASSERT_TRUE(driver.Tap(*back));
  driver.Advance(0.5);
  EXPECT_EQ(dialog.CurrentPage(), 0);
  while (dialog.CurrentPage() + 1 < dialog.PageCount()) {
    ASSERT_TRUE(driver.Tap(Frame()));  // a tap anywhere turns the page
    driver.Advance(0.4);
  }
  EXPECT_EQ(done, 0);
  driver.Tap(*next);
  EXPECT_FALSE(dialog.TouchEnabled());
  // Touch went off with no time passing, so neither this tap nor the drag may change the count or
  // the page.
  driver.Tap(*next);
  driver.Drag(Frame(), {-200, 0});
  driver.Advance(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(dialog.CurrentPage(), dialog.PageCount() - 1);
}

TEST_F(IntroDialogTest, EveryPageTeachesWithCards) {
  for (int i = 0; i < dialog.PageCount(); ++i) {
    Node* page =
        driver.Find("Canvas/IntroDialog/Shade/Frame/Body/Pages/Page" + std::to_string(i + 1));
    ASSERT_NE(page, nullptr);
    Node* cards = page->FindChild("Cards");
    ASSERT_NE(cards, nullptr);
    EXPECT_GT(cards->ChildCount(), 0u) << i;
  }
}

}  // namespace
}  // namespace TableTesting

/*
 * Opens the help dialog by the taps a player makes and checks its tabs, its scrolling and its
 * closing by the back key. Open() comes first in each test, since it starts the program and leaves
 * the dialog on show. The tests then tap tabs by node name and read the page the dialog holds.
 */
#include "menu_fixture.h"
#include "menus/game_menu_scene.h"
#include "menus/instructions_dialog.h"

namespace MenusTesting {
namespace {

class InstructionsTest : public MenuTest {
 protected:
  InstructionsDialog& Open() {
    StartGame();
    EXPECT_TRUE(TapAndSettle("SkipButton"));
    EXPECT_TRUE(TapAndSettle("MenuButton"));
    EXPECT_TRUE(TapAndSettle("InstructionsButton"));
    auto* dialog = driver.Runtime().FindFirst<InstructionsDialog>();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
};

TEST_F(InstructionsTest, EachTabShowsOnePageAndScrollsToItsTop) {
  InstructionsDialog& dialog = Open();
  EXPECT_TRUE(driver.Shows("The aim"));
  EXPECT_EQ(dialog.ContentPage()->ChildCount(), 1u);
  // OverviewTab stands last, so it is the active tab when the loop ends and the tap after the loop
  // repeats the current page.
  const std::pair<const char*, const char*> tabs[] = {{"GamePlayTab", "1. Draw"},
                                                      {"ScoringTab", "What cards are worth"},
                                                      {"GameTypesTab", "Dealer's Gambit"},
                                                      {"OnlineTab", "The clock"},
                                                      {"CreditsTab", "Type"},
                                                      {"OverviewTab", "Melds"}};
  for (const auto& [tab, heading] : tabs) {
    SCOPED_TRACE(tab);
    // Scrolled to the bottom (0) first, so that finding 1 after the tap proves that the tap moved
    // it to the top.
    dialog.Scroll()->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(driver.Tap(tab));
    EXPECT_TRUE(driver.Shows(heading));
    // A page no taller than the viewport has nothing to scroll, so its position is not checked.
    if (dialog.ContentPage()->SizeDelta().y > dialog.Scroll()->Viewport().Size().y) {
      EXPECT_FLOAT_EQ(dialog.Scroll()->VerticalNormalizedPosition(), 1);
    }
    EXPECT_TRUE(dialog.ActivePage()->FindDescendant("Heading0"));
  }
  // The page shown again is made again.
  Engine::Node* before = dialog.ActivePage();
  ASSERT_TRUE(driver.Tap("OverviewTab"));
  EXPECT_NE(dialog.ActivePage(), before);
}

TEST_F(InstructionsTest, TheContentFitsALongPageAndKeepsItsHeightForAShortOne) {
  InstructionsDialog& dialog = Open();
  const float viewport = dialog.Scroll()->Viewport().Size().y;
  ASSERT_TRUE(driver.Tap("GameTypesTab"));
  EXPECT_GT(dialog.ContentPage()->SizeDelta().y, viewport) << "the modes need to scroll";
  // Going from the long page to a short one shows that the content shrinks back to the viewport's
  // height.
  ASSERT_TRUE(driver.Tap("CreditsTab"));
  EXPECT_FLOAT_EQ(dialog.ContentPage()->SizeDelta().y, viewport);
}

TEST_F(InstructionsTest, TheBackKeyClosesTheHelpAndTheSideMenu) {
  Open();
  driver.Press(Engine::Key::Escape);
  driver.Frame();
  EXPECT_EQ(driver.Runtime().FindFirst<InstructionsDialog>(), nullptr);
  EXPECT_EQ(driver.Runtime().FindFirst<GameMenuScene>(), nullptr);
}

}  // namespace
}  // namespace MenusTesting

// The shared widgets as a player meets them: built into the widget sheet, drawn with the real
// fonts and pictures, and reached through the real hit testing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/text.h"
#include "support/app_driver.h"
#include "support/screens.h"
#include "support/widget_sheet.h"
#include "widgets/buttons.h"
#include "widgets/palette.h"
#include "widgets/pills.h"
#include "widgets/type.h"

namespace Widgets {
namespace {

using Testing::AppDriver;

class WidgetSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::RegisterWidgetSheet(driver_.Runtime());
    driver_.LoadScene(Testing::kWidgetSheet);
  }

  Engine::Node& Shown(const std::string& name) {
    Engine::Node* node = driver_.Find(name);
    EXPECT_NE(node, nullptr) << name;
    return node ? *node : driver_.Runtime().SceneRoot();
  }
  std::string SpriteOf(const std::string& name) {
    return Shown(name).GetComponent<Engine::Image>()->GetSprite().path;
  }

  AppDriver driver_;
};

TEST_F(WidgetSheetTest, ButtonsShowEachStateInItsOwnLook) {
  EXPECT_EQ(SpriteOf("PrimaryHover"), "Buttons/Primary");
  ASSERT_TRUE(driver_.HoverOver("PrimaryHover"));
  ASSERT_TRUE(driver_.HoldDown("SecondaryPressed", 1));
  EXPECT_EQ(SpriteOf("PrimaryHover"), "Buttons/PrimaryHover");
  EXPECT_EQ(SpriteOf("SecondaryPressed"), "Buttons/SecondaryPressed");
  EXPECT_EQ(SpriteOf("PrimaryDisabled"), "Buttons/PrimaryDisabled");
  EXPECT_EQ(SpriteOf("Hint"), "Buttons/RoundDisabled");
  // A disabled button's label dims; an enabled one keeps its ink.
  auto* button = Shown("SecondaryDisabled").GetComponent<Engine::Button>();
  EXPECT_EQ(ButtonLabel(*button)->GetColor(), Palette::kTextMutedOnDark);
  button->SetInteractable(true);
  driver_.Frame();
  EXPECT_EQ(ButtonLabel(*button)->GetColor(), Palette::kTextOnDark);
  EXPECT_EQ(SpriteOf("SecondaryDisabled"), "Buttons/Secondary");
}

TEST_F(WidgetSheetTest, EverythingTappableIsAtLeastEightyEightUnits) {
  ASSERT_TRUE(driver_.Tap("Menu"));  // the menu cards too
  ASSERT_NE(driver_.Find("Regular"), nullptr);
  int controls = 0;
  for (auto* selectable : driver_.Runtime().FindAll<Engine::Selectable>()) {
    const Engine::Vec2 size = selectable->GetNode().Size();
    EXPECT_GE(size.x, ButtonSize::kMinimumTap) << selectable->GetNode().Path();
    EXPECT_GE(size.y, ButtonSize::kMinimumTap) << selectable->GetNode().Path();
    ++controls;
  }
  EXPECT_GE(controls, 20);
}

// No text is set under the caption size, shrinking included; long names end in an ellipsis.
TEST_F(WidgetSheetTest, NoTextUnderTheSmallestSize) {
  ASSERT_TRUE(driver_.Tap("ShowDialog"));
  Engine::Graphics& graphics = driver_.Graphics();
  for (auto* text : driver_.Runtime().FindAll<Engine::Text>()) {
    const auto& layout = text->LayOut(graphics, 1);
    EXPECT_GE(layout.fontSize, Type::kCaption) << text->GetNode().Path();
  }
  auto* name = Shown("LongName").GetComponent<Engine::Text>();
  const auto& layout = name->LayOut(graphics, 1);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_TRUE(layout.lines[0].text.ends_with("…")) << layout.lines[0].text;
  EXPECT_LE(layout.lines[0].width, name->GetNode().Size().x);
}

TEST_F(WidgetSheetTest, ADialogBlocksWhatIsUnderItUntilItCloses) {
  ASSERT_TRUE(driver_.Tap("ShowDialog"));
  EXPECT_TRUE(driver_.Shows("Score card"));
  // The shade takes the tap meant for the sheet's button under it.
  EXPECT_FALSE(driver_.Tap("ShowDarkDialog"));
  EXPECT_FALSE(driver_.Shows("Leave the game?"));
  // One gold button a dialog, then the secondary ones.
  EXPECT_EQ(SpriteOf("Continue"), "Buttons/Primary");
  EXPECT_EQ(SpriteOf("Cancel"), "Buttons/Secondary");
  ASSERT_TRUE(driver_.Tap("Continue"));
  EXPECT_FALSE(driver_.Shows("Score card"));
  EXPECT_TRUE(driver_.Tap("ShowDarkDialog"));
  EXPECT_TRUE(driver_.Shows("Leave the game?"));
}

TEST_F(WidgetSheetTest, TextFieldsTakeTypingAndHidePasswords) {
  ASSERT_TRUE(driver_.Tap("ShowDialog"));
  EXPECT_TRUE(driver_.Shows("Your name"));
  ASSERT_TRUE(driver_.Tap("NameField"));
  driver_.Type("Guest14821");
  ASSERT_TRUE(driver_.Tap("PasswordField"));
  driver_.Type("secret");
  driver_.Frame();
  EXPECT_EQ(Shown("NameField").GetComponent<Engine::InputField>()->GetText(), "Guest14821");
  EXPECT_EQ(Shown("PasswordField").GetComponent<Engine::InputField>()->GetText(), "secret");
  EXPECT_TRUE(driver_.Shows("Guest14821"));
  EXPECT_FALSE(driver_.Shows("Your name"));
  EXPECT_FALSE(driver_.Shows("secret"));
  EXPECT_TRUE(driver_.Shows("••••••"));
  // The focused field shows its caret after the text; the other shows none.
  Engine::Node* caret = Shown("PasswordField").FindDescendant("Caret");
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(driver_.Runtime().GetInput().Focused() != nullptr);
  EXPECT_TRUE(caret->ActiveInHierarchy());
  // Once the text is laid out for a picture, the caret stands after the dots.
  const auto path = std::filesystem::temp_directory_path() / "tallowen-text-fields.png";
  ASSERT_TRUE(driver_.Screenshot(path));
  std::filesystem::remove(path);
  EXPECT_GT(caret->LocalPosition().x, Shown("PasswordField").Find("Text")->LocalRect().x + 40);
}

TEST_F(WidgetSheetTest, BadgesAndBarsKeepToTheirRange) {
  auto* badge = Shown("Joker").FindDescendant("Count")->GetComponent<Engine::Text>();
  EXPECT_EQ(badge->GetText(), "2");
  SetBadgeCount(*badge, 120);
  EXPECT_EQ(badge->GetText(), "99+");
  EXPECT_GT(badge->GetNode().Parent()->Size().x, badge->GetNode().Parent()->Size().y);
  SetBadgeCount(*badge, 0);
  EXPECT_EQ(driver_.Find("Joker/Badge"), nullptr);

  ProgressBar bar{Shown("Experience"), *Shown("Experience").FindChild("Fill")};
  SetProgress(bar, 1.5f);
  EXPECT_EQ(Progress(bar), 1.0f);
  EXPECT_EQ(bar.fill.Size().x, bar.root.Size().x);
  SetProgress(bar, -1);
  EXPECT_EQ(Progress(bar), 0.0f);
  EXPECT_FALSE(bar.fill.ActiveSelf());
}

TEST_F(WidgetSheetTest, DrawsOnlyWhenAskedForAPicture) {
  ASSERT_TRUE(driver_.Tap("ShowDialog"));
  driver_.Advance(2);
  EXPECT_EQ(driver_.DrawnPictures(), 0);
  const auto path = std::filesystem::temp_directory_path() / "tallowen-widget-sheet.png";
  ASSERT_TRUE(driver_.Screenshot(path));
  EXPECT_EQ(driver_.DrawnPictures(), 1);
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
  std::filesystem::remove(path);
}

// Every registered screen is still reached by its taps, so that the screens script keeps working.
TEST(Screens, EveryScreenIsReached) {
  for (const Testing::ScreenEntry& screen : Testing::AllScreens()) {
    // As the screens program runs them: with the application's managers.
    AppDriver::Options options;
    options.application = true;
    AppDriver driver(options);
    EXPECT_TRUE(screen.reach(driver)) << screen.name;
  }
}

}  // namespace
}  // namespace Widgets

/*
 * Builds and runs the side menu, used both at the table and away from it. Create lays out the
 * panel from fixed distances and binds every button to a handler, and Start then sets the two
 * toggles to the saved settings. Some handlers act on their own, by opening a dialog or the store
 * or changing a setting, while forfeiting and returning to the main menu are passed on as events.
 * DialogDone tells the owner that the menu has slid out or that a statistics or instructions
 * dialog was closed.
 */
#include "menus/game_menu_scene.h"

#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "core/ui_manager.h"
#include "economy/store/store_manager.h"
#include "engagement/review_manager.h"
#include "menus/instructions_dialog.h"
#include "menus/menu_scenes.h"
#include "menus/mode_names.h"
#include "menus/statistics_dialog.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

using Tallowen::GameSpeed;
using Tallowen::SettingsAccessLayer;

namespace {

constexpr char32_t kSoundOnIcon = 0xe050;
constexpr char32_t kSoundOffIcon = 0xe04f;
constexpr char32_t kSpeedIcon = 0xe9e4;
constexpr float kButtonWidth = 520;
constexpr float kRowStep = 112;
// At the table two more rows share the panel with the toggles, on a window only 1080 units tall.
constexpr float kTableFirstRow = 252;
// Seven rows at this step put the last centre at 252 + 6 x 98 = 840. In a 1080 window the toggles'
// centres are 944 from the top, so 104 units remain between them. The wider step of 112 would put
// the last row at 924, on top of the toggles.
constexpr float kTableRowStep = 98;
constexpr float kToggleRow = 136;  // the toggles' centres, above the panel's bottom

// Places a child of the panel by the distance of its centre from the panel's top.
void FromTop(Engine::Node& node, float y) {
  node.SetAnchors({0.5f, 1}, {0.5f, 1});
  // This also sets x to 0, so a node that belongs off centre must be positioned again after the
  // call, as the title and close button are.
  node.SetAnchoredPosition({0, -y});
}

std::string SpeedWords(GameSpeed speed) {
  switch (speed) {
    case GameSpeed::Normal:
      return "Speed: normal";
    case GameSpeed::Fast:
      return "Speed: fast";
    case GameSpeed::Zippy:
      return "Speed: fastest";
  }
  return "Speed: normal";
}

void Play() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

}  // namespace

GameMenuScene& GameMenuScene::Create(Engine::Node& parent, Place place) {
  GameMenuScene* made = nullptr;
  parent.AddChild("GameMenuScene", [&made, place](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<GameMenuScene>();
    Engine::Handle<GameMenuScene> self(made);
    Engine::Node& shade = Widgets::Shade(root);
    shade.AddComponent<Engine::CanvasGroup>();

    Engine::Node& panel = root.AddChild("Panel");
    // Pinned to the left edge from bottom to top; with a size delta of 0 in height, the panel is
    // as tall as its parent.
    panel.SetAnchors({0, 0}, {0, 1});
    panel.SetPivot({0, 0.5f});
    panel.SetSizeDelta({kPanelSize.x, 0});
    auto& art = panel.AddComponent<Engine::Image>();
    art.SetSprite(Widgets::Art::Panel());
    art.SetType(Engine::Image::Type::Sliced);
    panel.AddComponent<Engine::CanvasGroup>();
    made->panel_ = &panel;

    Engine::Text& title =
        Widgets::Label(panel, "Title", "Menu", Widgets::TextRole::Title, {kButtonWidth - 140, 96});
    title.SetAlignment(Engine::Text::Align::Left);
    FromTop(title.GetNode(), 90);
    // The title is 380 wide, so a centre of -70 puts its left edge at -260, in line with the 520
    // wide buttons below.
    title.GetNode().SetAnchoredPosition({-70, -90});
    Engine::Button& close = Widgets::RoundButton(panel, "Close", Widgets::Icons::kClose);
    FromTop(close.GetNode(), 90);
    close.GetNode().SetAnchoredPosition({kButtonWidth / 2 - 60, -90});
    close.Clicked.Bind(self, &GameMenuScene::GameMenuDone);

    Engine::Node& info = panel.AddChild("GameInfo");
    info.SetSizeDelta({kButtonWidth, 56});
    FromTop(info, 170);
    Engine::Text& infoLabel = Widgets::NameLabel(info, "Label", "", Widgets::TextRole::Strong,
                                                 {kButtonWidth, 56}, Widgets::Palette::kGold);
    infoLabel.SetAlignment(Engine::Text::Align::Left);
    // Stays hidden until LoadGameConfiguration has a game to describe.
    info.SetActive(false);
    made->gameInfo_ = &info;
    made->gameInfoLabel_ = &infoLabel;

    const bool table = place == Place::Table;
    float y = table ? kTableFirstRow : 270;
    const float step = table ? kTableRowStep : kRowStep;
    // Adds one button and moves `y` down for the next, so the order of the calls is the order on
    // screen. Away from the table the five rows run from 270 to 270 + 4 x 112 = 718.
    auto row = [&](const char* name, const char* label, void (GameMenuScene::*handler)()) {
      Engine::Button& button = Widgets::SecondaryButton(panel, name, label, kButtonWidth);
      FromTop(button.GetNode(), y);
      button.Clicked.Bind(self, handler);
      y += step;
      return &button.GetNode();
    };
    if (table) {
      // This is the one row whose node is kept, because LoadGameConfiguration may have to hide it.
      made->mainMenuButton_ =
          row("MainMenuButton", "Main menu", &GameMenuScene::ReturnToMainTapped);
      row("ForfeitButton", "Forfeit the game", &GameMenuScene::ForfeitTapped);
    }
    row("StatisticsButton", "Statistics", &GameMenuScene::StatisticsTapped);
    row("InstructionsButton", "How to play", &GameMenuScene::InstructionsTapped);
    row("StoreButton", "Store", &GameMenuScene::StoreTapped);
    row("ContactButton", "Contact us", &GameMenuScene::ContactUsTapped);
    row("ExitButton", "Quit Tallowen", &GameMenuScene::ExitButtonTapped);

    Engine::Button& sound = Widgets::RoundButton(panel, "SoundButton", kSoundOnIcon, "Sound on");
    sound.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    sound.GetNode().SetAnchoredPosition({-110, kToggleRow});
    sound.Clicked.Bind(self, &GameMenuScene::ToggleSounds);
    Engine::Button& speed = Widgets::RoundButton(panel, "SpeedButton", kSpeedIcon, "Speed");
    speed.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    speed.GetNode().SetAnchoredPosition({110, kToggleRow});
    speed.Clicked.Bind(self, &GameMenuScene::ToggleGameSpeed);
    for (Engine::Button* toggle : {&sound, &speed}) {
      if (Engine::Node* caption = toggle->GetNode().FindChild("Caption")) {
        // The toggles' centres are 220 apart, at -110 and 110, so captions of this width fit side
        // by side.
        caption->SetSizeDelta({220, 36});
      }
    }
    made->soundButton_ = &sound;
    made->speedButton_ = &speed;
    made->soundCaption_ = sound.GetNode().Find("Caption")->GetComponent<Engine::Text>();
    made->speedCaption_ = speed.GetNode().Find("Caption")->GetComponent<Engine::Text>();

    Pop& pop = root.AddComponent<Pop>();
    pop.bumpTransform = &panel;
    pop.fadeTransform = &shade;
    pop.scrollInDirection = Pop::ScrollDirections::Right;
    pop.scrollOutDirection = Pop::ScrollDirections::Left;
    // The owner hears DialogDone only at the end of the slide, so the panel is not taken away
    // halfway.
    pop.bumpOutComplete.Bind(self, &GameMenuScene::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void GameMenuScene::Start() {
  // The captions given in Create are placeholders; these calls replace them with the player's
  // settings.
  RefreshSpeedImage();
  RefreshSoundsImage();
}

void GameMenuScene::LoadGameConfiguration(const Tallowen::RummyConfiguration& config) {
  const bool online = config.type == Tallowen::GameType::Online;
  if (Engine::Text* label = gameInfoLabel_.Get()) {
    // The escaped bytes are a middle dot in UTF-8. An online game has the word Online after the
    // dot in place of a difficulty.
    label->SetText(MenuWords::ModeName(config.variant) + "  \xc2\xb7  " +
                   (online ? std::string("Online") : MenuWords::DifficultyName(config.difficulty)));
  }
  if (Engine::Node* info = gameInfo_.Get()) info->SetActive(true);
  // The handle is empty in a menu built away from the table. Hiding the button does not move the
  // other rows.
  if (Engine::Node* button = mainMenuButton_.Get(); button && online) button->SetActive(false);
}

void GameMenuScene::GameMenuDone() {
  // Further taps during the slide are ignored, so neither the sound nor the slide starts twice.
  if (leaving_) return;
  leaving_ = true;
  Play();
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void GameMenuScene::ForfeitTapped() {
  // Raised at once, before the menu slides out. The tap sound comes from GameMenuDone, so it is
  // not played here as well.
  ForfeitSelected.Raise();
  GameMenuDone();
}

void GameMenuScene::ReturnToMainTapped() {
  Play();
  // The menu does not close itself here; what happens next is up to the listener.
  ReturnToMain.Raise();
}

void GameMenuScene::StatisticsTapped() {
  Play();
  StatisticsDialog& dialog = StatisticsDialog::Create(GetNode());
  // The callback keeps a handle, not a pointer, so ChildDialogDone can receive null and has to
  // check for it.
  Engine::Handle<Engine::Node> node(&dialog.GetNode());
  Keep(dialog.DialogDone.Subscribe([this, node] { ChildDialogDone(node.Get()); }));
}

void GameMenuScene::InstructionsTapped() {
  Play();
  InstructionsDialog& dialog = InstructionsDialog::Create(GetNode());
  Engine::Handle<Engine::Node> node(&dialog.GetNode());
  Keep(dialog.DialogDone.Subscribe([this, node] { ChildDialogDone(node.Get()); }));
}

void GameMenuScene::StoreTapped() {
  Play();
  // Closing the store leaves the side menu open.
  PresentStore(GetNode(), StorePageType::Coins);
}

void GameMenuScene::ChildDialogDone(Engine::Node* dialog) {
  if (dialog != nullptr) dialog->Destroy();
  // Raised without sliding this menu out, so a listener gets the same event as for a closed menu.
  // The dialog is told to go first.
  DialogDone.Raise();
}

void GameMenuScene::ContactUsTapped() {
  Play();
  ReviewManager::LaunchContactPage();
}

void GameMenuScene::ToggleSounds() {
  Play();
  // The tap sound above is requested before the setting flips.
  SettingsAccessLayer::UpdateSounds(!SettingsAccessLayer::GetPlaySounds());
  RefreshSoundsImage();
}

void GameMenuScene::ToggleGameSpeed() {
  Play();
  GameSpeed next = GameSpeed::Normal;
  // Steps round in a circle: normal, fast, fastest and back to normal, so three taps return to the
  // starting speed.
  switch (SettingsAccessLayer::GetSpeed()) {
    case GameSpeed::Normal:
      next = GameSpeed::Fast;
      break;
    case GameSpeed::Fast:
      next = GameSpeed::Zippy;
      break;
    case GameSpeed::Zippy:
      next = GameSpeed::Normal;
      break;
  }
  SettingsAccessLayer::UpdateGameSpeed(next);
  // Reads the speed back from the settings, so the caption shows what was stored and not what was
  // asked for.
  RefreshSpeedImage();
}

void GameMenuScene::ExitButtonTapped() {
  Play();
  UIManager::TransitionToScene(MenuScenes::kQuitting, false, false);
}

void GameMenuScene::DismissAnimationDone() {
  DialogDone.Raise();
}

void GameMenuScene::RefreshSpeedImage() {
  if (Engine::Text* caption = speedCaption_.Get()) {
    caption->SetText(SpeedWords(SettingsAccessLayer::GetSpeed()));
  }
}

void GameMenuScene::RefreshSoundsImage() {
  const bool on = SettingsAccessLayer::GetPlaySounds();
  if (Engine::Button* button = soundButton_.Get()) {
    // The icon is the button's own label text, so switching it means setting another glyph. The
    // caption below is a separate text and has to change along with it.
    if (Engine::Text* icon = Widgets::ButtonLabel(*button)) {
      icon->SetText(Widgets::IconText(on ? kSoundOnIcon : kSoundOffIcon));
    }
  }
  if (Engine::Text* caption = soundCaption_.Get()) caption->SetText(on ? "Sound on" : "Sound off");
}

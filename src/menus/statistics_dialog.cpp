/*
 * Assembles the statistics dialog and links its mode selector to the row of cards. Create builds
 * the frame, account buttons, selector, an empty scroll area and the slide; Start fills that area,
 * subscribes to input and passes on the current game mode. A mode picked in the selector travels
 * through GameModeSelected to the card view. Closing goes either through the slide or straight
 * from the Escape key, and done_ lets DialogDone be raised once for both.
 */
#include "menus/statistics_dialog.h"

#include <tuple>

#include "account/player_manager.h"
#include "account/player_profile_alert.h"
#include "core/game_access_layer.h"
#include "core/sound_manager.h"
#include "economy/header/player_info_node.h"
#include "economy/theme_backdrop.h"
#include "platform/scene/input_router.h"
#include "platform/scene/runtime.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/panels.h"

namespace {

constexpr float kSelectorWidth = 440;
constexpr float kFrameY = -66;
constexpr float kGap = 40;
constexpr float kAccountButtonWidth = 320;

}  // namespace

StatisticsDialog& StatisticsDialog::Create(Engine::Node& parent) {
  StatisticsDialog* made = nullptr;
  parent.AddChild("StatisticsDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<StatisticsDialog>();
    Engine::Handle<StatisticsDialog> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Statistics", kFrameSize);
    AddThemeBackdrop(dialog.shade);
    // The header stands over the shade, above the frame; it fills itself.
    made->playerInfo_ = &PlayerInfoNode::Create(dialog.shade);
    dialog.frame.SetAnchoredPosition({0, kFrameY});
    const float pad = Widgets::DialogLayout::kPadding;
    dialog.body.Stretch(pad, pad, pad, pad + Widgets::DialogLayout::kTitleHeight);
    Widgets::DialogCloseButton(dialog).Clicked.Bind(self, &StatisticsDialog::DismissSelected);
    // In the title row's left corner: save progress for a guest, the account for anyone else.
    const Engine::Vec2 corner{pad + kAccountButtonWidth / 2 - 8, -pad / 2 - 52};
    // The third element points to the member handle that receives the button's node. The loop
    // binds both buttons to the same handler, so they differ in node name, label and the time they
    // are shown.
    for (auto [name, label, field] :
         {std::tuple{"FacebookButton", "Save progress", &made->facebookButton_},
          std::tuple{"SignOutButton", "Account", &made->signOutButton_}}) {
      Engine::Button& button =
          Widgets::SecondaryButton(dialog.frame, name, label, kAccountButtonWidth);
      button.GetNode().SetAnchors({0, 1}, {0, 1});
      button.GetNode().SetAnchoredPosition(corner);
      button.Clicked.Bind(self, &StatisticsDialog::FacebookConnectTapped);
      *field = &button.GetNode();
    }

    // Worked out from the constants because the selector and the scroll area need fixed sizes. It
    // must subtract the same padding and title height as the Stretch call on the body.
    const Engine::Vec2 body{kFrameSize.x - 2 * pad,
                            kFrameSize.y - 2 * pad - Widgets::DialogLayout::kTitleHeight};
    StatisticsGameTypeSelector& selector =
        StatisticsGameTypeSelector::Create(dialog.body, {kSelectorWidth, body.y});
    selector.GetNode().SetAnchoredPosition({-body.x / 2 + kSelectorWidth / 2, 0});
    made->gameTypeSelector_ = &selector;

    Engine::Node& area = dialog.body.AddChild("ScrollArea");
    area.SetSizeDelta({body.x - kSelectorWidth - kGap, body.y});
    // Shifting the centre by half of selector plus gap puts the area against the body's right
    // edge. In a body 1000 wide it is 520 wide and spans -20 to 500, while the selector ends at
    // -60, which leaves the gap of 40.
    area.SetAnchoredPosition({(kSelectorWidth + kGap) / 2, 0});
    made->scrollArea_ = &area;

    Pop& pop = Widgets::AddSlide(root, dialog);
    // The slide out reports back here, and that is what finally announces a dismissal begun with
    // the close button.
    pop.bumpOutComplete.Bind(self, &StatisticsDialog::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

// Exactly one of the two buttons is meant to be active. This runs at the start and again after the
// account alert, when the account type may have changed.
void StatisticsDialog::ShowAccountButtons() {
  const bool guest = PlayerManager::GetAccountType() == PlayerManager::AccountType::Guest;
  if (Engine::Node* button = facebookButton_.Get()) button->SetActive(guest);
  if (Engine::Node* button = signOutButton_.Get()) button->SetActive(!guest);
}

void StatisticsDialog::FacebookConnectTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PlayerProfileAlert& alert = PlayerProfileAlert::Create(GetNode());
  alert.UpdateCurrency(false);
  alert.registrationSource = "Profile";
  // The callback holds a handle instead of a reference, so an alert that has already gone is not
  // destroyed again.
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  Keep(alert.AlertDone.Subscribe([this, node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
    ShowAccountButtons();
  }));
}

void StatisticsDialog::Start() {
  ShowAccountButtons();
  if (Engine::Node* area = scrollArea_.Get()) {
    cardView_ = &StatisticsCardView::Create(*area);
  }
  const Tallowen::GameMode mode = Tallowen::GameAccessLayer::GetCurrentGameMode();
  if (StatisticsGameTypeSelector* selector = gameTypeSelector_.Get()) {
    // The selector's index is the numeric value of the GameMode, here and in the cast below, so
    // its entries must follow the order of that enum. Subscribing after this move means that the
    // dialog hears only later changes.
    selector->MoveToIndex(static_cast<int>(mode));
    Keep(selector->GameTypeChanged.Subscribe(
        [this](int type) { GameModeSelected(static_cast<Tallowen::GameMode>(type)); }));
  }
  Keep(GetRuntime().GetInput().KeyPressed.Subscribe([this](Engine::Key key) {
    // The back key closes the dialog at once, without its slide.
    if (key != Engine::Key::Escape || done_ || GetNode().FindChild("PlayerProfileAlert")) return;
    // Set before raising, so that a slide still running finds it when it ends and does not
    // announce the end again. This happens when Escape follows a tap on the close button.
    done_ = true;
    DialogDone.Raise();
  }));
  StartRoutine(PassModeAgain(mode));
}

// The cards start after the dialog and show Regular until told otherwise.
Engine::Routine StatisticsDialog::PassModeAgain(Tallowen::GameMode mode) {
  // The wait lets the new cards run their Start first; passed at once, the mode would be
  // overwritten by their Regular figures.
  co_await Engine::NextFrame();
  GameModeSelected(mode);
}

void StatisticsDialog::GameModeSelected(Tallowen::GameMode mode) {
  if (StatisticsCardView* view = cardView_.Get()) view->GameModeSelected(mode);
}

void StatisticsDialog::DismissSelected() {
  // This guard is separate from done_: it stops a second tap from replaying the sound and the
  // slide, while done_ records that the end has been announced.
  if (leaving_) return;
  leaving_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void StatisticsDialog::DismissAnimationDone() {
  if (done_) return;
  done_ = true;
  DialogDone.Raise();
}

/*
 * Shows the level-up dialog with the level reached and its coins, and reports when it has been
 * dismissed. Create builds the dialog and wires its events; Start plays the sound, fills in the
 * numbers and may open a reward confirmation as well. Continue starts the slide out, whose
 * completion leads through DismissAnimationDone to AlertDone.
 */
#include "economy/rewards/level_up_alert.h"

#include <string>

#include "account/player_manager.h"
#include "animation/pop.h"
#include "core/sound_manager.h"
#include "platform/scene/image.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Engine::Vec2;
using namespace Widgets;

constexpr Vec2 kFrameSize{820, 700};
constexpr float kStarSize = 200;
constexpr float kStarY = 80;
constexpr float kCoinsY = -130;
constexpr float kCoinSize = 64;

void BuildContent(Node& body, LevelUpAlert& alert) {
  Node& badge = body.AddChild("Badge");
  // The badge spans -20 to 180 in height and the reward row below it -170 to -90, which leaves 70
  // between them.
  badge.SetSizeDelta({kStarSize, kStarSize});
  badge.SetAnchoredPosition({0, kStarY});
  Icon(badge, "Star", Icons::kStar, kStarSize, Palette::kGold);
  Engine::Text& level =
      Label(badge, "Level", "1", TextRole::Title, {140, 90}, Palette::kTextOnGold);
  level.GetNode().SetAnchoredPosition({0, -6});
  alert.levelLabel = &level;

  Node& coins = body.AddChild("Reward");
  coins.SetSizeDelta({360, 80});
  coins.SetAnchoredPosition({0, kCoinsY});
  Node& coin = coins.AddChild("Coin");
  coin.SetSizeDelta({kCoinSize, kCoinSize});
  coin.SetAnchoredPosition({-70, 0});
  auto& picture = coin.AddComponent<Engine::Image>();
  picture.SetSprite(Engine::Sprite("Widgets/Coin"));
  picture.SetRaycastTarget(false);
  Engine::Text& amount =
      Label(coins, "Coins", "+0", TextRole::Score, {220, 72}, Palette::kTextOnPaper);
  amount.SetAlignment(Engine::Text::Align::Left);
  amount.GetNode().SetPivot({0, 0.5f});
  // The coin is 64 wide around -70 and so ends at -38; the amount begins at -20, 18 further right,
  // and grows rightwards from there.
  amount.GetNode().SetAnchoredPosition({-20, 0});
  alert.currencyLabel = &amount;
}

}  // namespace

LevelUpAlert& LevelUpAlert::Create(Engine::Node& parent) {
  LevelUpAlert* made = nullptr;
  parent.AddChild("LevelUpAlert", [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<LevelUpAlert>();
    Dialog dialog = DialogFrame(root, "Dialog", "Level up!", kFrameSize);
    BuildContent(dialog.body, *made);
    auto buttons = DialogButtons(dialog, {{"Continue", "Continue"}, {"Share", "Share"}});
    const Engine::Handle<LevelUpAlert> target(made);
    // The indices follow the order of the list given to DialogButtons, so reordering that list
    // means changing these two lines.
    buttons[0]->Clicked.Bind(target, &LevelUpAlert::ContinueSelected);
    buttons[1]->Clicked.Bind(target, &LevelUpAlert::ShareSelected);

    // ContinueSelected looks for the Pop on the alert's own node, so the slide has to be added to
    // `root`.
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(target, &LevelUpAlert::DismissAnimationDone);
  });
  return *made;
}

void LevelUpAlert::Start() {
  SoundManager::PlaySound(Tallowen::Sounds::LevelUp);
  // The level is read when the alert starts, so the profile must already hold the new level by
  // then.
  const int level = PlayerManager::GetCurrentLevel();
  const int coins = PlayerManager::GetCoinsForLevel(level);
  if (Engine::Text* label = levelLabel.Get()) label->SetText(std::to_string(level));
  if (Engine::Text* label = currencyLabel.Get()) label->SetText("+" + std::to_string(coins));

  // The confirmation is optional; without a template the dialog alone shows the reward.
  if (!confirmationTemplate) return;
  StoreConfirmationAlert& reward = confirmationTemplate(GetNode());
  reward.LoadCoinReward(coins);
  // The callback holds a handle because the confirmation's node may already be gone when AlertDone
  // is raised. The subscription is kept in rewardDone_ so that it outlives this method.
  const Engine::Handle<Engine::Node> rewardNode(reward.GetNode());
  rewardDone_ = reward.AlertDone.Subscribe([rewardNode] {
    if (Engine::Node* node = rewardNode.Get()) node->Destroy();
  });
}

void LevelUpAlert::ContinueSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // Only starts the animation; AlertDone follows when it completes.
  if (Pop* pop = GetNode().GetComponent<Pop>()) pop->BumpOut();
}

// Sharing goes nowhere in this game: the button only sounds.
void LevelUpAlert::ShareSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// The alert doesn't destroy itself here: removing it is left to whoever listens to AlertDone.
void LevelUpAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

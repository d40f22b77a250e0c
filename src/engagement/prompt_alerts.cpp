/*
 * Builds the prompt dialogs from one shared template and turns their button taps into calls on
 * ReviewManager. Each Create describes its dialog, lets Build make the nodes and the slide, then
 * binds the buttons to its own handlers. Each handler goes through Answer, which starts the
 * slide-out and accepts the first tap alone. When the slide has ended, the bound
 * DismissAnimationDone raises AlertDone for the presenter.
 */
#include "engagement/prompt_alerts.h"

#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "engagement/review_manager.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1000, 620};
constexpr float kIconSize = 150;
constexpr float kMessageHeight = 190;

// Material icons of the prompts.
constexpr char32_t kReviewIcon = 0xe838;       // a star
constexpr char32_t kUpdateIcon = 0xe62a;       // a system update
constexpr char32_t kNewFeaturesIcon = 0xe031;  // new releases
constexpr char32_t kFollowIcon = 0xe8dc;       // a thumb up

}  // namespace

// `Alert` must derive from PromptAlert, since the slide-out is bound through a handle to the base
// and pop_ is stored there. The template is defined in this .cpp, so a new alert that uses it
// needs its Create here as well. `buttons` is overwritten, and callers index it in the order of
// `look.buttons`.
template <class Alert>
Alert& PromptAlert::Build(Engine::Node& parent, const Template& look,
                          std::vector<Engine::Button*>& buttons) {
  Alert* made = nullptr;
  parent.AddChild(look.name, [&](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<Alert>();
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", look.title, kFrameSize);
    Engine::Node& badge = dialog.body.AddChild("Badge");
    badge.SetAnchors({0.5f, 1}, {0.5f, 1});
    badge.SetSizeDelta({kIconSize, kIconSize});
    // Half the icon's size below the top edge, so the badge of 150 touches that edge from inside.
    badge.SetAnchoredPosition({0, -kIconSize / 2});
    Widgets::Icon(badge, "Icon", look.icon, kIconSize, Widgets::Palette::kGold);
    const float width = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;
    Engine::Text& message = Widgets::Paragraph(
        dialog.body, "Message", look.message, {width, kMessageHeight}, Widgets::DialogText(dialog));
    message.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    // Anchor and pivot both lie on the lower edge, so the message rests on the bottom of the body
    // and its height reaches upwards.
    message.GetNode().SetPivot({0.5f, 0});
    buttons = Widgets::DialogButtons(dialog, look.buttons);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(Engine::Handle<PromptAlert>(made), &PromptAlert::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

// Gate for every handler: one that gets false must change nothing, or a double tap would store or
// pay twice.
bool PromptAlert::Answer() {
  // Played before the check, so a tap on a leaving dialog still sounds.
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (leaving_) return false;
  leaving_ = true;
  // The end of this slide leads to DismissAnimationDone, so handlers need not raise AlertDone
  // themselves.
  if (Pop* pop = pop_.Get()) pop->BumpOut();
  return true;
}

RateUsAlert& RateUsAlert::Create(Engine::Node& parent) {
  std::vector<Engine::Button*> buttons;
  RateUsAlert& alert = Build<RateUsAlert>(
      parent,
      {"RateUsAlert",
       "Enjoying Tallowen?",
       "Well played! If you like the game, please take a moment to rate it. It helps other "
       "players find Tallowen.",
       kReviewIcon,
       {{"RateUsButton", "Rate us"}, {"LaterButton", "Later"}}},
      buttons);
  // Bound here and not in Build, because the handlers belong to the concrete class.
  Engine::Handle<RateUsAlert> self(&alert);
  buttons[0]->Clicked.Bind(self, &RateUsAlert::RateUsSelected);
  buttons[1]->Clicked.Bind(self, &RateUsAlert::LaterSelected);
  return alert;
}

void RateUsAlert::LaterSelected() {
  if (!Answer()) return;
  // Puts the count back to 5, so the next request comes at the fifth check from now.
  ReviewManager::ResetReviewCheck();
  accepted = false;
}

void RateUsAlert::RateUsSelected() {
  if (!Answer()) return;
  // Also records this version as reviewed, which stops further requests in it.
  ReviewManager::LaunchReviewLink();
  accepted = true;
}

namespace {

// Shared by both update dialogs. It relies on their order of buttons: download first, later
// second.
UpdatePromptAlert& BindUpdate(UpdatePromptAlert& alert, std::vector<Engine::Button*>& buttons) {
  Engine::Handle<UpdatePromptAlert> self(&alert);
  buttons[0]->Clicked.Bind(self, &UpdatePromptAlert::DownloadSelected);
  buttons[1]->Clicked.Bind(self, &UpdatePromptAlert::LaterSelected);
  return alert;
}

}  // namespace

UpdatePromptAlert& UpdatePromptAlert::Create(Engine::Node& parent) {
  std::vector<Engine::Button*> buttons;
  UpdatePromptAlert& alert = Build<UpdatePromptAlert>(
      parent,
      {"UpdatePromptAlert",
       "A new version is here",
       "A newer version of Tallowen is ready, with new features and fixes. Update now to get the "
       "most out of the game.",
       kUpdateIcon,
       {{"DownloadButton", "Update"}, {"LaterButton", "Later"}}},
      buttons);
  return BindUpdate(alert, buttons);
}

// Uses the same class and handlers as the ordinary prompt; the name and the texts alone differ.
UpdatePromptAlert& UpdatePromptAlert::CreateInvalidVersion(Engine::Node& parent) {
  std::vector<Engine::Button*> buttons;
  UpdatePromptAlert& alert = Build<UpdatePromptAlert>(
      parent,
      {"InvalidVersionAlert",
       "Update to play online",
       "This version of Tallowen can no longer play online. Update the game to meet other "
       "players again; single-player games are open as before.",
       kUpdateIcon,
       {{"DownloadButton", "Update"}, {"LaterButton", "Later"}}},
      buttons);
  return BindUpdate(alert, buttons);
}

void UpdatePromptAlert::LaterSelected() {
  // Nothing to store: CheckForUpgradePrompt restarted its count when it reported the prompt as
  // due.
  Answer();
}

void UpdatePromptAlert::DownloadSelected() {
  // The store page opens for the first answer only, not for taps during the slide-out.
  if (Answer()) ReviewManager::LaunchAppLink();
}

NewFeaturesAlert& NewFeaturesAlert::Create(Engine::Node& parent) {
  std::vector<Engine::Button*> buttons;
  NewFeaturesAlert& alert = Build<NewFeaturesAlert>(
      parent,
      {"NewFeaturesAlert",
       "What's new",
       "Daily challenges: a new task every day, with coins for the player who finishes it. "
       "Online games against other players, or with a friend by a room name.",
       kNewFeaturesIcon,
       {{"ContinueButton", "Continue"}}},
      buttons);
  buttons[0]->Clicked.Bind(Engine::Handle<NewFeaturesAlert>(&alert),
                           &NewFeaturesAlert::ContinueSelected);
  return alert;
}

void NewFeaturesAlert::ContinueSelected() {
  // CheckForNewFeatures has already recorded the version, so closing the dialog needs no further
  // note.
  Answer();
}

// The texts spell out the 5 coins, while LikeSelected pays ReviewManager::kFollowCoins. A change
// of the amount has to touch the message, the button and the constant.
InstagramFollowAlert& InstagramFollowAlert::Create(Engine::Node& parent) {
  std::vector<Engine::Button*> buttons;
  InstagramFollowAlert& alert = Build<InstagramFollowAlert>(
      parent,
      {"InstagramFollowAlert",
       "Follow Tallowen",
       "Follow us for news, tips and the next tables, and get 5 coins as our thanks.",
       kFollowIcon,
       {{"LikeButton", "Follow +5 coins"}, {"NoThanksButton", "No thanks"}}},
      buttons);
  Engine::Handle<InstagramFollowAlert> self(&alert);
  buttons[0]->Clicked.Bind(self, &InstagramFollowAlert::LikeSelected);
  buttons[1]->Clicked.Bind(self, &InstagramFollowAlert::NoThanksSelected);
  return alert;
}

void InstagramFollowAlert::NoThanksSelected() {
  // Counts as an answer, so the follow prompt is not due again.
  if (Answer()) ReviewManager::DeclineInstagramPage();
}

void InstagramFollowAlert::LikeSelected() {
  if (!Answer()) return;
  // Only the first answer pays: a second dialog finds the prompt already answered.
  const bool due = ReviewManager::CheckForInstagramFollow();
  // Has to come after the check above: it sets the flag that the check reads, and in the reverse
  // order no coins would ever be paid.
  ReviewManager::LaunchInstagramPageLink();
  if (due) CurrencyManager::AddCurrency(ReviewManager::kFollowCoins, true);
}

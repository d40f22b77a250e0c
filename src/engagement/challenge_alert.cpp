/*
 * Builds a modal dialog whose body holds stacked panels, of which the one matching the challenge's
 * state is shown. Create wires the node tree and buttons, UpdateChallenge re-reads the manager's
 * active challenge and fills the labels, and Update repeats that whenever the view has gone stale.
 * The offer panel is switched by hand over the state panels, and its video and coin paths both end
 * in Skip, which hands the change to ChallengeManager. Closing runs from ContinueSelected through
 * the slide-out to DismissAnimationDone, which raises AlertDone.
 */
#include "engagement/challenge_alert.h"

#include "advertising/advertising_manager.h"
#include "advertising/no_videos_alert.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/rewards/coin_shower.h"
#include "economy/rewards/store_confirmation_alert.h"
#include "economy/store/store_manager.h"
#include "engagement/challenge_manager.h"
#include "platform/scene/button.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"

using Tallowen::ChallengeState;

namespace {

constexpr Engine::Vec2 kFrameSize{1120, 700};
constexpr float kContentWidth = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;
constexpr float kButtonWidth = 320;

// Keeps a panel's row of buttons shown exactly while the panel is.
class PanelButtons final : public Engine::Component {
 public:
  // Assigned after AddComponent returns, so an OnEnable that ran earlier would find the handle
  // empty and leave the row alone.
  Engine::Handle<Engine::Node> row;

 protected:
  // The row hangs under the dialog's button node, not under the panel, so hiding the panel alone
  // would leave its buttons on screen.
  void OnEnable() override { Set(true); }
  void OnDisable() override { Set(false); }

 private:
  void Set(bool shown) {
    if (Engine::Node* node = row.Get()) node->SetActive(shown);
  }
};

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

void Show(const Engine::Handle<Engine::Node>& node, bool shown) {
  if (Engine::Node* found = node.Get()) found->SetActive(shown);
}

// Labels are held by handle, so writing to one whose node has gone does nothing.
void SetText(const Engine::Handle<Engine::Text>& label, std::string text) {
  if (Engine::Text* found = label.Get()) found->SetText(std::move(text));
}

// A panel of the body, with its own buttons in the dialog's button row ("...Buttons"), which
// show and hide with it.
Engine::Node& PanelIn(Widgets::Dialog& dialog, const std::string& name) {
  Engine::Node& panel = dialog.body.AddChild(name);
  panel.Stretch();
  Engine::Node& row = dialog.buttons.AddChild(name + "Buttons");
  row.Stretch();
  panel.AddComponent<PanelButtons>().row = &row;
  return panel;
}

Engine::Text& Line(Engine::Node& panel, std::string name, std::string text, Widgets::TextRole role,
                   float height, float y, Engine::Color color) {
  Engine::Text& label =
      Widgets::Label(panel, std::move(name), std::move(text), role, {kContentWidth, height}, color);
  // Anchored to the top centre of the panel, so a more negative `y` puts the line lower: the
  // Progress panel's lines sit at -20, -110, -210 and -270.
  label.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
  label.GetNode().SetAnchoredPosition({0, y});
  return label;
}

// The panel's buttons in its row, left to right; the first is the panel's gold one.
std::vector<Engine::Button*> Buttons(Engine::Node& panel, std::vector<Widgets::ButtonSpec> specs) {
  // Works only for a panel made by PanelIn, because the component and its row are dereferenced
  // unchecked.
  Engine::Node& row = *panel.GetComponent<PanelButtons>()->row.Get();
  std::vector<Engine::Button*> made;
  const float gap = Widgets::DialogLayout::kButtonGap;
  const auto count = static_cast<float>(specs.size());
  // Centres the row on 0 by placing button centres, not edges. With three buttons and gap g, the
  // start is -(960 + 2g) / 2 + 160 = -320 - g, so the centres fall at -320 - g, 0 and 320 + g; a
  // single button lands at 0.
  const float start = -(count * kButtonWidth + (count - 1) * gap) / 2 + kButtonWidth / 2;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    Engine::Button& button = Widgets::TextButton(
        row, specs[i].name, specs[i].label,
        i == 0 ? Widgets::ButtonKind::Primary : Widgets::ButtonKind::Secondary, kButtonWidth);
    button.GetNode().SetAnchoredPosition({start + static_cast<float>(i) * (kButtonWidth + gap), 0});
    made.push_back(&button);
  }
  return made;
}

}  // namespace

ChallengeAlert& ChallengeAlert::Create(Engine::Node& parent) {
  ChallengeAlert* made = nullptr;
  // The callback has to run before AddChild returns, since `made` is dereferenced right after it.
  parent.AddChild("ChallengeAlert", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<ChallengeAlert>();
    // The menu pill uses the same ChallengePanels type but leaves this prefix at its default.
    made->panels_.timerPrefix = "Time left ";
    Engine::Handle<ChallengeAlert> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Daily challenge", kFrameSize);
    const Engine::Color ink = Widgets::DialogText(dialog);
    const Engine::Color muted = Widgets::DialogMutedText(dialog);
    Widgets::DialogCloseButton(dialog).Clicked.Bind(self, &ChallengeAlert::ContinueSelected);

    Engine::Node& progress = PanelIn(dialog, "Progress");
    made->descriptionLabel_ =
        &Line(progress, "Description", "", Widgets::TextRole::Heading, 70, -20, ink);
    made->progresLabel_ = &Line(progress, "ProgressText", "", Widgets::TextRole::Score, 100, -110,
                                Widgets::Palette::kSeatInk[0]);
    made->progressTypeLabel_ =
        &Line(progress, "ProgressType", "", Widgets::TextRole::Body, 44, -210, muted);
    made->panels_.timer = &Line(progress, "TimeLeft", "", Widgets::TextRole::Body, 44, -270, muted);
    auto running =
        Buttons(progress, {{"ContinueButton", "Continue"}, {"GetNewButton", "New challenge"}});
    running[0]->Clicked.Bind(self, &ChallengeAlert::ContinueSelected);
    running[1]->Clicked.Bind(self, &ChallengeAlert::GetNewChallengeButtonTapped);
    made->panels_.progress = &progress;

    Engine::Node& loading = PanelIn(dialog, "Loading");
    Line(loading, "Title", "Well done! Your next challenge starts in", Widgets::TextRole::Heading,
         70, -40, ink);
    made->panels_.waitTimer = &Line(loading, "WaitLeft", "", Widgets::TextRole::Score, 100, -150,
                                    Widgets::Palette::kSeatInk[0]);
    auto waiting =
        Buttons(loading, {{"WaitContinueButton", "Continue"}, {"SkipWaitButton", "Start it now"}});
    waiting[0]->Clicked.Bind(self, &ChallengeAlert::ContinueSelected);
    waiting[1]->Clicked.Bind(self, &ChallengeAlert::GetNewChallengeButtonTapped);
    made->panels_.wait = &loading;

    Engine::Node& completed = PanelIn(dialog, "Completed");
    Line(completed, "Title", "Challenge complete!", Widgets::TextRole::Heading, 70, -40,
         Widgets::Palette::kSeatInk[0]);
    made->completedDescriptionLabel_ =
        &Line(completed, "Description", "", Widgets::TextRole::Body, 50, -130, muted);
    Line(completed, "Prize",
         "Your prize: " + std::to_string(ChallengeManager::kPrizeCoins) + " coins",
         Widgets::TextRole::Heading, 70, -210, ink);
    Buttons(completed, {{"ClaimButton", "Claim"}})[0]->Clicked.Bind(
        self, &ChallengeAlert::ClaimButtonTapped);
    made->panels_.completed = &completed;

    Engine::Node& getNew = PanelIn(dialog, "GetNew");
    Line(getNew, "Offer",
         "Watch a video or pay " + std::to_string(ChallengeManager::kSkipCoins) + " coins",
         Widgets::TextRole::Heading, 70, -60, ink);
    // Left empty here; GetNewChallengeButtonTapped picks the ending each time the offer opens,
    // depending on whether a wait or a challenge is being skipped.
    made->getNewLabel_ = &Line(getNew, "OfferEnd", "", Widgets::TextRole::Heading, 70, -140, ink);
    auto offer =
        Buttons(getNew, {{"VideoButton", "Watch a video"},
                         {"CoinButton", std::to_string(ChallengeManager::kSkipCoins) + " coins"},
                         {"NoThanksButton", "No thanks"}});
    offer[0]->Clicked.Bind(self, &ChallengeAlert::VideoButtonTapped);
    offer[1]->Clicked.Bind(self, &ChallengeAlert::CoinButtonTapped);
    offer[2]->Clicked.Bind(self, &ChallengeAlert::NoThanksButtonTapped);
    // Kept outside `panels_`, so neither its Show nor its Hide reaches the offer; each method that
    // swaps views must switch both.
    made->getNewTransform_ = &getNew;

    // Over the dialog, under the reward pop-up that follows the claim.
    made->showerEffect_ = &CoinShower::Create(root, "ShowerEffect", "Widgets/Coin");

    Pop& pop = Widgets::AddSlide(root, dialog);
    // AlertDone waits for this event, so the dialog stays in the tree until the slide-out has
    // finished.
    pop.bumpOutComplete.Bind(self, &ChallengeAlert::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void ChallengeAlert::Start() {
  // Reminders are not offered on this device, but the setting keeps its stored default.
  ChallengeManager::NotificationsEnabled();
  UpdateChallenge();
}

// Returns the dialog to the panel for the current state, closing the offer if it was open. With no
// active challenge everything is hidden, and Update stays idle from then on because `active_` is
// empty.
void ChallengeAlert::UpdateChallenge() {
  active_ = ChallengeManager::ActiveChallenge();
  Show(getNewTransform_, false);
  if (!active_) {
    panels_.Hide();
    return;
  }
  const auto now = ChallengeManager::Now();
  SetText(descriptionLabel_, active_->Description());
  SetText(completedDescriptionLabel_, active_->Description());
  SetText(progressTypeLabel_, active_->ProgressTypeText());
  // Show picks the panel and reports its choice, so the progress text is built only when it will
  // be seen.
  if (panels_.Show(*active_, now) == Tallowen::ChallengePanel::Progress) {
    const std::string text = active_->ProgressText();
    if (Engine::Text* label = progresLabel_.Get()) {
      // The length counts bytes: a five-byte text gets size 75, a six-byte one already gets 55.
      label->SetFontSize(text.size() < kLargeProgressLength ? kLargeProgress : kSmallProgress);
    }
    SetText(progresLabel_, text);
  }
}

void ChallengeAlert::Update() {
  if (!active_) return;
  const auto now = ChallengeManager::Now();
  // The manager swaps records without telling the views, so each frame checks whether the held
  // record still matches what is drawn. A refresh from here also closes an open offer.
  if (active_->ViewOutdated(now, panels_.showsWait)) {
    UpdateChallenge();
    // UpdateChallenge may have found no active challenge, and the next line dereferences
    // `active_`.
    if (!active_) return;
  }
  panels_.ShowTimeLeft(*active_, now);
}

// Pays first and celebrates only on success, so a refused claim gives just the tap sound. The
// panels are not redrawn here: the manager now holds a new record, and Update's check is what
// brings it into view.
void ChallengeAlert::ClaimButtonTapped() {
  Tap();
  // A second tap finds nothing left to claim.
  if (!ChallengeManager::ClaimChallengePrize()) return;
  SoundManager::PlaySound(Tallowen::Sounds::CoinShower);
  CoinShower::Pour(showerEffect_);
  // The amount comes from the same constant that the manager pays and the Prize line shows, so the
  // three agree.
  LoadCoinsEarnedAlert(ChallengeManager::kPrizeCoins);
}

void ChallengeAlert::LoadCoinsEarnedAlert(int earned) {
  StoreConfirmationAlert& alert = StoreConfirmationAlert::Create(GetNode());
  alert.LoadCoinReward(earned);
  // The callback holds a handle to the pop-up rather than a reference, so it does nothing if the
  // pop-up was already destroyed together with this dialog.
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  alert.AlertDone.Bind([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  });
}

// Serves both "New challenge" and "Start it now". It only opens the offer; nothing is skipped or
// spent until a video has been watched or the coin button is tapped.
void ChallengeAlert::GetNewChallengeButtonTapped() {
  Tap();
  panels_.Hide();
  Show(getNewTransform_, true);
  // Read again so that the wording, and a Skip that follows, refer to the manager's present
  // record.
  active_ = ChallengeManager::ActiveChallenge();
  const bool loading =
      active_ && active_->State(ChallengeManager::Now()) == ChallengeState::Loading;
  SetText(getNewLabel_, loading ? "to get a new challenge" : "to get a different challenge");
}

// The manager takes the coins inside the skip call, so a challenge that has become Completed or
// Expired while the offer was open costs nothing; the dialog just goes back to the panel for its
// state.
void ChallengeAlert::Skip(bool spendCurrency) {
  if (!active_) return;
  const ChallengeState state = active_->State(ChallengeManager::Now());
  if (state == ChallengeState::Loading) {
    ChallengeManager::SkipLoadingChallenge(spendCurrency);
  } else if (state == ChallengeState::Active) {
    ChallengeManager::SkipActiveChallenge(spendCurrency);
  }
  UpdateChallenge();
}

void ChallengeAlert::VideoButtonTapped() {
  Tap();
  if (!AdvertisingManager::HasIncentivizedVideo()) {
    DisplayNoVideos();
    return;
  }
  // The video ends later, possibly after the dialog has been destroyed, so the callback keeps a
  // handle instead of `this`. A video not watched to the end leaves the offer open.
  Engine::Handle<ChallengeAlert> self(this);
  AdvertisingManager::ShowIncentivizedVideo([self](bool watched) {
    ChallengeAlert* alert = self.Get();
    if (alert && watched) alert->Skip(false);
  });
}

void ChallengeAlert::CoinButtonTapped() {
  Tap();
  // This check has to come before Skip, because the manager skips without looking at the balance.
  // Opening the store leaves the offer in place for another try.
  if (!CurrencyManager::HasSufficientFunds(ChallengeManager::kSkipCoins)) {
    DisplayStore();
    return;
  }
  Skip(true);
}

void ChallengeAlert::NoThanksButtonTapped() {
  Tap();
  // Declining goes back to the state panel and does not close the dialog.
  UpdateChallenge();
}

void ChallengeAlert::DisplayStore() {
  PresentStore(GetNode(), StorePageType::Coins);
}

void ChallengeAlert::DisplayNoVideos() {
  NoVideosAlert& alert = NoVideosAlert::Create(GetNode());
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  alert.AlertDone.Bind([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  });
}

// Shared by Close and both Continue buttons. `leaving_` is never cleared, so further taps during
// the slide-out play the sound but cannot start a second one.
void ChallengeAlert::ContinueSelected() {
  Tap();
  if (leaving_) return;
  leaving_ = true;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void ChallengeAlert::DismissAnimationDone() {
  // Comes before AlertDone because the presenter destroys the dialog on that event; nothing here
  // may touch members after the raise.
  AdvertisingManager::CancelDelegateCallback();
  AlertDone.Raise();
}

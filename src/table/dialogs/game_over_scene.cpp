/*
 * Builds the screen at the end of a game, works out the result and its rewards, and leads the
 * player through follow-up prompts before the screen closes. Create lays everything out hidden,
 * LoadGameProgress fills it from the board, and RecordExperience runs at the end of the slide-in
 * to show the points. LoadGameProgress must therefore come before that slide ends. Continue then
 * tries the prompts one after another; whichever path is taken, closing goes through Finish, which
 * raises DialogDone. The flags on the screen remember what has been asked or granted, so a second
 * tap moves on.
 */
#include "table/dialogs/game_over_scene.h"

#include <optional>
#include <string>

#include "account/player_manager.h"
#include "account/player_profile_alert.h"
#include "advertising/advertising_manager.h"
#include "advertising/promo_ad_alert.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "core/stored_configuration.h"
#include "economy/currency_manager.h"
#include "economy/rewards/level_up_alert.h"
#include "economy/rewards/store_confirmation_alert.h"
#include "engagement/prompt_alerts.h"
#include "engagement/review_manager.h"
#include "platform/storage/preference_store.h"
#include "rules/rummy_configuration.h"
#include "table/dialogs/table_dialogs.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

namespace {

using Tallowen::GameMode;

constexpr float kFrameWidth = 1560;
constexpr float kResultWidth = 520;
constexpr float kColumnGap = 40;
constexpr float kResultIcon = 180;
constexpr Engine::Vec2 kOfferSize{980, 330};
// Material Icons beyond the shared set: a sad face for a loss, two people for a team's.
constexpr char32_t kLostIcon = 0xe811;
constexpr char32_t kTeamIcon = 0xe7fb;

Engine::Node& Hidden(Engine::Node& node) {
  node.SetActive(false);
  return node;
}

void Show(const Engine::Handle<Engine::Node>& node, bool shown) {
  if (Engine::Node* target = node.Get()) target->SetActive(shown);
}

void SetText(const Engine::Handle<Engine::Text>& label, std::string text) {
  if (Engine::Text* shown = label.Get()) shown->SetText(std::move(text));
}

bool TeamMode(GameMode mode) {
  return mode == GameMode::Partnership || mode == GameMode::Persian;
}

}  // namespace

GameOverScene& GameOverScene::Create(Engine::Node& parent, GameMode mode) {
  GameOverScene* made = nullptr;
  parent.AddChild("GameOverScene", [&made, mode](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<GameOverScene>();
    made->isGameOver_ = true;
    Engine::Handle<GameOverScene> self(made);
    const float pad = Widgets::DialogLayout::kPadding;
    // The frame is made just high enough for the table: the rows' height plus what the frame
    // itself takes for title, padding and buttons.
    const float tableHeight = TableHeight(kGameOverRows);
    Widgets::Dialog dialog = Widgets::DialogFrame(
        root, "Shade", "Game over", {kFrameWidth, tableHeight + TableDialogs::kFrameChrome});
    // Below the player's header.
    dialog.frame.SetAnchoredPosition({0, -PlayerInfoNode::kHeight / 2});

    PlayerInfoNode::Options header;
    header.applyUpdatesAutomatically = false;    // the screen drives it
    header.rightMargin = PlayerInfoNode::kEdge;  // no screen buttons: as far in as the profile
    PlayerInfoNode& info = PlayerInfoNode::Create(dialog.shade, header);
    info.PlayerInfoLevelUp.Bind(self, &GameOverScene::OnLevelUp);
    made->playerInfo_ = &info;

    // The result, on the left.
    Engine::Node& result = dialog.body.AddChild("Winner");
    result.SetAnchors({0, 1}, {0, 1});
    result.SetSizeDelta({kResultWidth, tableHeight});
    result.SetAnchoredPosition({kResultWidth / 2, -tableHeight / 2});
    const Engine::Color ink = Widgets::DialogText(dialog);
    Engine::Text& icon =
        Widgets::Icon(result, "WonImage", kLostIcon, kResultIcon, Widgets::Palette::kInk);
    // Offsets count from the middle of the panel. The icon's top edge lies 20 below the panel's
    // top and its bottom edge 200 below; the title, 90 high, is centred at 265 and so begins at
    // 220, again 20 further down.
    icon.GetNode().SetAnchoredPosition({0, tableHeight / 2 - 20 - kResultIcon / 2});
    Engine::Text& title =
        Widgets::NameLabel(result, "Result", "", Widgets::TextRole::Title, {kResultWidth, 90}, ink);
    title.GetNode().SetAnchoredPosition({0, tableHeight / 2 - 40 - kResultIcon - 45});
    Engine::Text& xp =
        Widgets::Label(result, "Experience", "", Widgets::TextRole::Score, {kResultWidth, 70}, ink);
    xp.GetNode().SetAnchoredPosition({0, -60});
    // Stays hidden unless an online game with a bet is won.
    Engine::Node& chips = Hidden(result.AddChild("ChipsEarned"));
    chips.SetSizeDelta({kResultWidth, 60});
    chips.SetAnchoredPosition({0, -140});
    Engine::Text& chipsLabel =
        Widgets::Label(chips, "Amount", "", Widgets::TextRole::Heading, {kResultWidth, 60}, ink);
    made->winnerTransform_ = &Hidden(result);
    made->wonImage_ = &icon;
    made->resultLabel_ = &title;
    made->xpLabel_ = &xp;
    made->chipsEarnedTransform_ = &chips;
    made->chipsEarnedLabel_ = &chipsLabel;

    // The score card, on the right.
    const float tableWidth = kFrameWidth - 2 * pad - kResultWidth - kColumnGap;
    Engine::Node& scores = dialog.body.AddChild("Scores");
    scores.SetAnchors({1, 1}, {1, 1});
    scores.SetSizeDelta({tableWidth, tableHeight});
    scores.SetAnchoredPosition({-tableWidth / 2, -tableHeight / 2});
    BuildTable(scores, mode, kGameOverRows, tableWidth, made->cells_);
    made->gameOverTransform_ = &Hidden(scores);

    auto buttons = Widgets::DialogButtons(
        dialog,
        {{"Continue", "Continue"}, {"Video", "Double XP"}, {"FacebookButton", "Save progress"}});
    buttons[0]->Clicked.Bind(self, &GameOverScene::ContinueTapped);
    buttons[1]->Clicked.Bind(self, &GameOverScene::VideoButtonTapped);
    buttons[2]->Clicked.Bind(self, &GameOverScene::FacebookConnectTapped);
    made->continueButton_ = &Hidden(buttons[0]->GetNode());
    made->videoButton_ = &Hidden(buttons[1]->GetNode());
    // Only a guest has progress to save.
    buttons[2]->GetNode().SetActive(PlayerManager::GetAccountType() ==
                                    PlayerManager::AccountType::Guest);
    made->facebookButton_ = &buttons[2]->GetNode();

    // The offer to double the experience, over the card.
    Engine::Node& offer = Hidden(Widgets::Panel(dialog.frame, "VideoOffer", kOfferSize));
    Widgets::Paragraph(offer, "Text",
                       "Watch a short video to double your experience and reach the next level.",
                       {kOfferSize.x - 2 * pad, 120}, Widgets::Palette::kTextOnDark)
        .GetNode()
        .SetAnchoredPosition({0, 70});
    Engine::Button& watch = Widgets::PrimaryButton(offer, "Watch", "Watch");
    watch.GetNode().SetAnchoredPosition({-200, -80});
    watch.Clicked.Bind(self, &GameOverScene::VideoButtonTapped);
    Engine::Button& decline = Widgets::SecondaryButton(offer, "Decline", "No thanks");
    decline.GetNode().SetAnchoredPosition({200, -80});
    decline.Clicked.Bind(self, &GameOverScene::VideoOfferDeclined);
    made->videoOfferTransform_ = &offer;

    Pop& pop = Widgets::AddSlide(root, dialog);
    // The points wait for the slide-in, so the player sees the header change instead of missing it
    // while the screen moves.
    pop.bumpInComplete.Bind(self, &GameOverScene::RecordExperience);
    pop.bumpOutComplete.Bind(self, &GameOverScene::DismissAnimationDone);
    made->pop_ = &pop;
    made->Clear();
  });
  return *made;
}

// Gives 0 without a store or before the first stored game, so LoadGameProgress counts the first
// game as 1.
int GameOverScene::GetGameOverCount() {
  Engine::PreferenceStore* store = StorageManager::Store();
  if (!store) return 0;
  return static_cast<int>(store->GetInt(kCountKey).value_or(0));
}

void GameOverScene::UpdateGameOverCount(int count) {
  if (Engine::PreferenceStore* store = StorageManager::Store()) store->SetInt(kCountKey, count);
}

// Call it once for each finished game. Besides filling the screen it has lasting effects: it
// credits chips, moves the stored count of games on by one and has the board record the
// experience, and a second call would do all of that again.
void GameOverScene::LoadGameProgress(Tallowen::RummyBoard& board) {
  ScoreCardScene::LoadGameProgress(board);
  const Tallowen::RummyConfiguration& config = board.Config();
  const bool guest = PlayerManager::GetAccountType() == PlayerManager::AccountType::Guest;
  if (config.type == Tallowen::GameType::Tutorial && guest) {
    isTutorial_ = true;
    shouldDisplayFacebook_ = true;
  }
  isForfeit_ = board.GetScoreCard().IsForfeit();
  isWon_ = board.Winner() == config.playerId;

  if (board.IsOnline()) {
    const int level = Tallowen::SettingsAccessLayer::GetOnlineBetLevel();
    // A negative bet level is a friendly game, which pays nothing. The label, the credit and the
    // statistics use the same amount.
    if (level >= 0 && isWon_) {
      const int winnings = CurrencyManager::ChipsWinningsForLevel(level);
      SetText(chipsEarnedLabel_, "+" + std::to_string(winnings) + " chips");
      Show(chipsEarnedTransform_, true);
      CurrencyManager::AddChips(winnings, true);
      Tallowen::StatisticsAccessLayer::RecordWinnings(winnings);
    }
  }
  Show(videoButton_, !isForfeit_ && AdvertisingManager::HasIncentivizedVideo());
  SetText(xpLabel_, "");

  const int count = GetGameOverCount() + 1;
  UpdateGameOverCount(count);
  if (isWon_) {
    SoundManager::PlaySound(Tallowen::Sounds::Won);
    // The count already includes this game, and it has to match exactly. The stored flag keeps the
    // sign-in prompt from coming back by this route, while a guest's tutorial above asks for it
    // regardless of the flag.
    if (count == kSignInPromptGame && !StorageManager::LocalFlag(kDisplayedFacebookFlag) && guest) {
      StorageManager::SetLocalFlag(kDisplayedFacebookFlag, true);
      shouldDisplayFacebook_ = true;
    }
    result_ = ResultImage::Won;
  } else {
    SoundManager::PlaySound(Tallowen::Sounds::Lost);
    // The team picture is for a loss in the two team modes and for a three-player game won by
    // PlayerId::Three.
    if (TeamMode(board.Mode()) ||
        (board.Mode() == GameMode::ThreePlayers && board.Winner() == Tallowen::PlayerId::Three)) {
      result_ = ResultImage::TeamLost;
    } else {
      result_ = ResultImage::Lost;
    }
  }
  ShowResult(TeamMode(board.Mode()));

  Show(winnerTransform_, true);
  Show(gameOverTransform_, true);
  // The order matters: the old level and the header's old state are taken before the board records
  // the experience. Read afterwards, previousLevel_ would already be the new level and
  // RecordExperience could not notice a level-up.
  previousLevel_ = PlayerManager::GetCurrentLevel();
  if (PlayerInfoNode* info = playerInfo_.Get()) info->UpdatePlayerInfo(false);
  xpEarned_ = board.RecordExperience();
  SetText(xpLabel_, "");
  PlaceButtons();
}

// Only a win sets a colour; both kinds of loss keep the ink colour given in Create.
void GameOverScene::ShowResult(bool teams) {
  if (Engine::Text* icon = wonImage_.Get()) {
    switch (result_) {
      case ResultImage::Won:
        icon->SetText(Widgets::IconText(Widgets::Icons::kTrophy));
        icon->SetColor(Widgets::Palette::kGold);
        break;
      case ResultImage::TeamLost:
        icon->SetText(Widgets::IconText(kTeamIcon));
        break;
      case ResultImage::Lost:
        icon->SetText(Widgets::IconText(kLostIcon));
        break;
    }
  }
  if (isWon_) {
    SetText(resultLabel_, teams ? "Your team won!" : "You won!");
  } else {
    SetText(resultLabel_, teams ? "Your team lost" : "You lost");
  }
}

void GameOverScene::RecordExperience() {
  if (PlayerInfoNode* info = playerInfo_.Get()) info->UpdatePlayerInfo(true);
  SetText(xpLabel_, "+" + std::to_string(xpEarned_) + " XP");
  // After a level-up Continue stays hidden, and closing the level-up alert brings it back. If the
  // level was 4 before and is 5 now, this test fails; if it is still 4, Continue appears at once.
  if (PlayerManager::GetCurrentLevel() == previousLevel_) Show(continueButton_, true);
  PlaceButtons();
}

// Takes the turn of the launch, review and follow prompts, even when an alert has been shown
// already. The alert itself appears once per screen. What its closing does depends on when it
// came: before Continue was tapped, it brings the button back; after that, as when the offered
// video raised the level, it closes the screen.
void GameOverScene::OnLevelUp() {
  canDisplayRateUs_ = false;
  if (hasLevelUp_) return;
  hasLevelUp_ = true;
  LevelUpAlert& alert = LevelUpAlert::Create(GetNode());
  levelUpAlert_ = &alert.GetNode();
  alert.AlertDone.Bind([self = Engine::Handle<GameOverScene>(this)] {
    GameOverScene* screen = self.Get();
    if (!screen) return;
    if (screen->continueTapped_) {
      screen->Finish();
      return;
    }
    Show(screen->continueButton_, true);
    screen->PlaceButtons();
    if (Engine::Node* node = screen->levelUpAlert_.Get()) node->Destroy();
  });
}

// Steps in fixed order: leave the tutorial, ask for a sign-in, announce the launch, ask for a
// review or a follow, offer the video, finish. A step that puts something on the screen returns
// here, and its own callback finishes later. continueTapped_ is set first because the video and
// level-up callbacks read it to decide whether to close the screen.
void GameOverScene::ContinueTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  continueTapped_ = true;
  // Makes single player the current game, so that the next one is not the tutorial again.
  if (isTutorial_ || Tallowen::GameAccessLayer::GetCurrentGame() == Tallowen::GameType::Tutorial) {
    AnalyticsManager::LogFTUECompletedTutorial();
    Tallowen::StoredConfiguration::StoreGameType(Tallowen::GameType::Single);
    Tallowen::GameAccessLayer::UpdateCurrentGame(Tallowen::GameType::Single);
  }
  if (shouldDisplayFacebook_) {
    PlayerProfileAlert& alert = PlayerProfileAlert::Create(GetNode());
    alert.UpdateCurrency(true);
    Engine::Handle<Engine::Node> node(&alert.GetNode());
    alert.AlertDone.Bind([self = Engine::Handle<GameOverScene>(this), node] {
      if (Engine::Node* shown = node.Get()) shown->Destroy();
      if (GameOverScene* screen = self.Get()) screen->Finish();
    });
    return;
  }
  if (!launchAsked_ && DisplayLaunchAnnouncement()) return;
  if (isWon_ && !promptsAsked_ && DisplayPrompt()) return;
  const int level = PlayerManager::GetCurrentLevel();
  // With 940 points, 60 earned in this game and a next level at 1000, the sum reaches 1000 and the
  // offer appears; with 50 earned it would not. Without a video ready, or with the reward already
  // taken, the screen finishes directly.
  if (!videoRewarded_ &&
      PlayerManager::GetExperience() + xpEarned_ >= PlayerManager::ExperienceForLevel(level + 1) &&
      AdvertisingManager::HasIncentivizedVideo()) {
    // Doubling the experience would reach the next level: the video is offered first.
    Show(videoOfferTransform_, true);
    return;
  }
  Finish();
}

// True means an alert is up and will finish the screen when it closes. False, also when no alert
// could be made, lets ContinueTapped go on to the next step.
bool GameOverScene::DisplayLaunchAnnouncement() {
  launchAsked_ = true;
  // A level-up took the turn of every prompt.
  if (!canDisplayRateUs_ || !ReviewManager::CheckForLaunchAnnouncement()) return false;
  ReviewManager::SaveLaunchAnnouncement();
  PromoAdAlert* alert = PromoAdAlert::Create(GetNode(), true);
  if (alert == nullptr) return false;
  alert->AlertDone.Bind([self = Engine::Handle<GameOverScene>(this),
                         node = Engine::Handle<Engine::Node>(&alert->GetNode())] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
    if (GameOverScene* screen = self.Get()) screen->Finish();
  });
  return true;
}

bool GameOverScene::DisplayPrompt() {
  // One occasion per won game: the review's countdown moves even when a level-up took the turn.
  promptsAsked_ = true;
  const Engine::Handle<GameOverScene> self(this);
  // CheckForReview has to stand first: the other way round, a false canDisplayRateUs_ would skip
  // the call and the countdown would not move.
  if (ReviewManager::CheckForReview() && canDisplayRateUs_) {
    canDisplayRateUs_ = false;
    RateUsAlert& alert = RateUsAlert::Create(GetNode());
    alert.AlertDone.Bind([self, prompt = Engine::Handle<RateUsAlert>(&alert)] {
      RateUsAlert* shown = prompt.Get();
      if (!shown) return;
      // Copied out before the alert is destroyed, since the answer lives in the alert and is still
      // needed for the log.
      const bool accepted = shown->accepted;
      shown->GetNode().Destroy();
      AnalyticsManager::LogReviewRequest(ReviewManager::kReviewTrigger, accepted);
      if (GameOverScene* screen = self.Get()) screen->Finish();
    });
    return true;
  }
  if (ReviewManager::CheckForInstagramFollow() && canDisplayRateUs_) {
    InstagramFollowAlert& alert = InstagramFollowAlert::Create(GetNode());
    alert.AlertDone.Bind([self, node = Engine::Handle<Engine::Node>(&alert.GetNode())] {
      if (Engine::Node* shown = node.Get()) shown->Destroy();
      if (GameOverScene* screen = self.Get()) screen->Finish();
    });
    return true;
  }
  return false;
}

void GameOverScene::VideoButtonTapped() {
  // Both the button in the row and Watch in the offer lead here, so the reward is checked before
  // another video starts.
  if (videoRewarded_) return;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  AdvertisingManager::ShowIncentivizedVideo(
      [self = Engine::Handle<GameOverScene>(this)](bool success) {
        if (GameOverScene* screen = self.Get()) screen->VideoFinished(success);
      });
}

// A failed video leaves the screen as it was, or closes it if Continue had been tapped. A success
// records the earned points a second time: with 60 from the game, another 60 are added here and
// the label reads "+120 XP". It doesn't close the screen itself; that is left to the level-up
// alert or another tap on Continue.
void GameOverScene::VideoFinished(bool success) {
  if (!success) {
    if (continueTapped_) Finish();
    return;
  }
  // The experience doubles once a game, whatever the video service reports afterwards.
  if (videoRewarded_) return;
  videoRewarded_ = true;
  Tallowen::StatisticsAccessLayer::RecordExperience(xpEarned_);
  Show(videoButton_, false);
  Show(videoOfferTransform_, false);
  SetText(xpLabel_, "+" + std::to_string(2 * xpEarned_) + " XP");
  if (PlayerInfoNode* info = playerInfo_.Get()) info->UpdatePlayerInfo(true);
  LoadXpEarnedAlert(xpEarned_);
  PlaceButtons();
}

void GameOverScene::VideoOfferDeclined() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  Finish();
}

// Closing this alert only removes it, so the result screen stays open behind it.
void GameOverScene::LoadXpEarnedAlert(int xpEarned) {
  StoreConfirmationAlert& alert = StoreConfirmationAlert::Create(GetNode());
  alert.LoadXP(xpEarned);
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  alert.AlertDone.Bind([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  });
}

// Several alerts and taps can end up here, and finished_ lets only the first of them raise
// DialogDone.
void GameOverScene::Finish() {
  if (finished_) return;
  finished_ = true;
  DialogDone.Raise();
}

// Unlike the sign-in that Continue opens, this one returns to the result screen when it closes. A
// player who is still a guest keeps the button and can try again. Otherwise the button goes, and
// shouldDisplayFacebook_ is cleared so that Continue doesn't ask once more.
void GameOverScene::FacebookConnectTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PlayerProfileAlert& alert = PlayerProfileAlert::Create(GetNode());
  alert.UpdateCurrency(false);
  alert.registrationSource = "Game Over";
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  alert.AlertDone.Bind([self = Engine::Handle<GameOverScene>(this), node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
    GameOverScene* screen = self.Get();
    if (!screen || PlayerManager::GetAccountType() == PlayerManager::AccountType::Guest) return;
    Show(screen->facebookButton_, false);
    screen->shouldDisplayFacebook_ = false;
    screen->PlaceButtons();
  });
}

// Call it after showing or hiding one of the three buttons, or the row keeps its old gaps.
void GameOverScene::PlaceButtons() {
  // The buttons on show stand side by side in the middle of their row.
  std::vector<Engine::Node*> shown;
  for (const auto* button : {&continueButton_, &videoButton_, &facebookButton_}) {
    if (Engine::Node* node = button->Get(); node && node->ActiveSelf()) shown.push_back(node);
  }
  const float step = Widgets::ButtonSize::kWidth + Widgets::DialogLayout::kButtonGap;
  // Centres the row on 0: two buttons stand at minus and plus half a step, three at minus one
  // step, 0 and plus one step.
  float x = -step * static_cast<float>(shown.size() - 1) / 2;
  for (Engine::Node* node : shown) {
    node->SetAnchoredPosition({x, 0});
    x += step;
  }
}

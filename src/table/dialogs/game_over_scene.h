#pragma once

#include "economy/header/player_info_node.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"
#include "rules/rummy_board.h"
#include "table/dialogs/score_card_scene.h"

// The end of a game: the final score card, the result, online winnings, the experience earned
// with the player's header, and a level-up. It raises `DialogDone` when the player has seen it
// all; the presenter then leaves the table.
class GameOverScene final : public ScoreCardScene {
 public:
  static constexpr int kGameOverRows = 6;  // a Persian game's rows
  static constexpr std::string_view kCountKey = "GameOver.Count";
  static constexpr std::string_view kDisplayedFacebookFlag = "GameOver.DisplayedFacebookEnable";
  static constexpr int kSignInPromptGame = 3;

  // The pictures of the result, by index.
  enum class ResultImage { Lost = 0, Won = 1, TeamLost = 2 };

  // A full-size child of `parent`, named "GameOverScene", sliding in; its entrance ends by
  // recording the experience.
  static GameOverScene& Create(Engine::Node& parent, Tallowen::GameMode mode);

  // Shows the result and pays what the game earned: online winnings, then the experience, which
  // the board records. Call it once, right after creating the screen.
  void LoadGameProgress(Tallowen::RummyBoard& board) override;
  // Bound to the Continue button.
  void ContinueTapped() override;
  // Shows the experience earned on the header; bound to the end of the entrance.
  void RecordExperience();
  // Bound to the rewarded-video button and to the offer's Watch button.
  void VideoButtonTapped();
  // The rewarded video's answer: a success doubles the experience, once a game.
  void VideoFinished(bool success);
  // Bound to the offer's No thanks button.
  void VideoOfferDeclined();
  // The account dialog, from the save-progress button; a sign-in hides the button.
  void FacebookConnectTapped();
  // The reward pop-up with the experience added.
  void LoadXpEarnedAlert(int xpEarned);

  static int GetGameOverCount();
  static void UpdateGameOverCount(int count);

  int XpEarned() const { return xpEarned_; }
  bool IsWon() const { return isWon_; }
  bool HasLevelUp() const { return hasLevelUp_; }
  bool ShouldDisplayFacebook() const { return shouldDisplayFacebook_; }
  // The promotion, review and follow prompts may still show; a level-up clears it.
  bool CanDisplayPrompts() const { return canDisplayRateUs_; }
  ResultImage Result() const { return result_; }
  PlayerInfoNode* PlayerInfo() const { return playerInfo_.Get(); }

 private:
  void OnLevelUp();
  void ShowResult(bool teams);
  void Finish();
  // The review or the follow prompt after a won game, when one is due; false when none shows.
  // The promotion's announcement of a newly launched app, once for each; first of all.
  bool DisplayLaunchAnnouncement();
  bool DisplayPrompt();
  void PlaceButtons();

  Engine::Handle<Engine::Node> winnerTransform_;
  Engine::Handle<Engine::Node> gameOverTransform_;
  Engine::Handle<Engine::Node> continueButton_;
  Engine::Handle<Engine::Node> videoButton_;
  Engine::Handle<Engine::Node> facebookButton_;
  Engine::Handle<Engine::Node> videoOfferTransform_;
  Engine::Handle<Engine::Text> wonImage_;
  Engine::Handle<Engine::Text> resultLabel_;
  Engine::Handle<Engine::Text> xpLabel_;
  Engine::Handle<Engine::Node> chipsEarnedTransform_;
  Engine::Handle<Engine::Text> chipsEarnedLabel_;
  Engine::Handle<PlayerInfoNode> playerInfo_;
  Engine::Handle<Engine::Node> levelUpAlert_;

  ResultImage result_ = ResultImage::Lost;
  bool isTutorial_ = false;
  bool shouldDisplayFacebook_ = false;
  bool canDisplayRateUs_ = true;
  bool hasLevelUp_ = false;
  bool isWon_ = false;
  bool isForfeit_ = false;
  bool continueTapped_ = false;
  bool videoRewarded_ = false;
  bool finished_ = false;
  bool promptsAsked_ = false;
  bool launchAsked_ = false;
  int previousLevel_ = 0;
  int xpEarned_ = 0;
};

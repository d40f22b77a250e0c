#pragma once

#include <functional>
#include <vector>

#include "economy/tournament/tournament_rows.h"
#include "menus/main_menu_card.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The weekly tournament's card: a guest is asked to sign in; a signed-in player sees the board
// loading, a word that they have no winnings yet, or up to five entries around their own. A tap
// by a guest opens the account dialog; anyone else's is the card's tap. It asks its menu to show
// a weekly result that waits, when it starts and after each synchronisation.
class LeaderboardMenuCard final : public MainMenuCard {
 public:
  static constexpr int kMaxScores = 5;

  static LeaderboardMenuCard& Create(Engine::Node& parent);

  // How many entries to show before and after the player's, at index `player` of `count`.
  struct Window {
    int before = 0;
    int after = 0;
    bool operator==(const Window&) const = default;
  };
  static Window ScoreWindow(int count, int player, int maxScores = kMaxScores);

  std::function<void()> DisplayTournamentResult;
  std::function<void()> ConnectWithFacebook;

  void CardTapped() override;
  void ToggleFriendsTapped();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void ShowContent();
  void LoadScores();
  void ResultWaits();

  Engine::Handle<Engine::Node> loadingTransform_;
  Engine::Handle<Engine::Node> connectTransform_;
  Engine::Handle<Engine::Node> activeTransform_;
  Engine::Handle<Engine::Node> noScoresTransform_;
  Engine::Handle<Engine::Button> friendsToggleButton_;
  Engine::Handle<TournamentScoreRow> playerRow_;
  std::vector<Engine::Handle<TournamentScoreRow>> beforeScoreRows_;
  std::vector<Engine::Handle<TournamentScoreRow>> afterScoreRows_;
  Engine::Subscription synchronized_;
  Engine::Subscription definitionReceived_;
};

/*
 * Shows the weekly tournament on a menu card as one of four layers: sign in, loading, no scores
 * yet, or the rows around the player's place. Create builds all the layers and rows once, and
 * ShowContent picks the layer from the account type and the board. When there is a score to show,
 * LoadScores fills and places the existing rows using the counts from ScoreWindow. Start does this
 * first with what is already known, then subscribes to the manager's events to refresh the board
 * and hand on a waiting result.
 */
#include "menus/leaderboard_menu_card.h"

#include <algorithm>

#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "core/sound_manager.h"
#include "menus/card_look.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using namespace Widgets;

constexpr float kContentWidth = 392;
constexpr float kRowsTop = 200;  // the first row's centre, from the card's middle
constexpr float kRowGap = 6;

// The message layers share one place and size, so they would cover each other if more than one
// were active; ShowContent sees to that.
Node& Layer(Node& root, std::string name) {
  Node& layer = root.AddChild(std::move(name));
  layer.SetSizeDelta({kContentWidth, 400});
  layer.SetAnchoredPosition({0, 20});
  return layer;
}

// A layer that says something: an icon over a short text.
void Message(Node& layer, char32_t icon, std::string text) {
  // The icon reaches down to 30 and the text box starts at 15, so they stay 15 units apart.
  Icon(layer, "Icon", icon, 120, Palette::kGold).GetNode().SetAnchoredPosition({0, 90});
  Paragraph(layer, "Message", std::move(text), {kContentWidth, 150}, Palette::kTextOnCard)
      .GetNode()
      .SetAnchoredPosition({0, -60});
}

}  // namespace

LeaderboardMenuCard& LeaderboardMenuCard::Create(Engine::Node& parent) {
  MenuCardFace face =
      MakeMenuCard(parent, "LeaderboardMenuCard", Palette::kCards[2], "Weekly tournament");
  CardLook::Finish(face, Palette::kCards[2]);
  auto& card = face.root.AddComponent<LeaderboardMenuCard>();
  card.BindTap(face.button);

  Node& connect = Layer(face.root, "Connect");
  Message(connect, Icons::kTrophy, "Sign in to win prizes in the weekly tournament");
  Node& loading = Layer(face.root, "Loading");
  Message(loading, Icons::kRefresh, "Loading the board…");
  Node& noScores = Layer(face.root, "NoScores");
  Message(noScores, Icons::kTrophy, "Win chips online to join this week's tournament");

  Node& active = face.root.AddChild("Active");
  active.SetSizeDelta({kContentWidth, 400});
  // Up to four entries show on either side of the player's, near either end of the board.
  for (int i = 0; i < LeaderboardMenuCard::kMaxScores - 1; ++i) {
    card.beforeScoreRows_.emplace_back(
        &TournamentScoreRow::Create(active, "Before" + std::to_string(i), kContentWidth));
  }
  card.playerRow_ = &TournamentScoreRow::Create(active, "Player", kContentWidth, true);
  for (int i = 0; i < LeaderboardMenuCard::kMaxScores - 1; ++i) {
    card.afterScoreRows_.emplace_back(
        &TournamentScoreRow::Create(active, "After" + std::to_string(i), kContentWidth));
  }

  card.connectTransform_ = &connect;
  card.loadingTransform_ = &loading;
  card.noScoresTransform_ = &noScores;
  card.activeTransform_ = &active;

  Engine::Button& toggle = RoundButton(face.root, "FriendsToggle", Icons::kPublic);
  // Below the title, clear of the rows.
  toggle.GetNode().SetAnchors({1, 0}, {1, 0});
  toggle.GetNode().SetAnchoredPosition({-64, 64});
  toggle.Clicked.Bind(Engine::Handle<LeaderboardMenuCard>(&card),
                      &LeaderboardMenuCard::ToggleFriendsTapped);
  card.friendsToggleButton_ = &toggle;
  return card;
}

// Says how many entries to show before and after the player's. `player` must be a valid index
// below `count`. A board that fits is shown whole; otherwise the window slides to stay full near
// either end. With 10 entries and maxScores 5, player 4 gives {2, 2}, player 0 gives {0, 4} and
// player 8 gives {3, 1}.
LeaderboardMenuCard::Window LeaderboardMenuCard::ScoreWindow(int count, int player, int maxScores) {
  const int half = maxScores / 2;
  const int after = count - player - 1;
  if (count <= maxScores) return {player, after};
  if (player >= half && after >= half) return {half, half};
  if (player < half) return {player, maxScores - 1 - player};
  // Here fewer than `half` entries follow the player's, so the places they leave free go to the
  // entries before it.
  return {maxScores - 1 - after, after};
}

void LeaderboardMenuCard::Start() {
  // Run before subscribing, so the card shows the right layer even if the board arrived earlier
  // and no event follows.
  ShowContent();
  ResultWaits();
  if (auto* event = PlayFabManager::PlayFabManagerSynchronized()) {
    synchronized_ = event->Subscribe([this] { ResultWaits(); });
  }
  if (auto* event = PlayFabManager::PlayFabManagerTournamentDefinitionReceived()) {
    definitionReceived_ = event->Subscribe([this] { ShowContent(); });
  }
}

// Both callbacks capture `this`, so the subscriptions are given up when the card is disabled.
void LeaderboardMenuCard::OnDisable() {
  synchronized_ = {};
  definitionReceived_ = {};
}

// Needs both a result and a callback to show it. The result is not cleared here, so as long as
// WeeklyResult returns one, each synchronisation calls the callback again.
void LeaderboardMenuCard::ResultWaits() {
  if (PlayFabManager::WeeklyResult() != nullptr && DisplayTournamentResult) {
    DisplayTournamentResult();
  }
}

void LeaderboardMenuCard::ShowContent() {
  // The four conditions exclude each other and cover every case, so exactly one layer is on. A
  // guest sees the sign-in layer even if a board is loaded, and a score of 0 counts as not having
  // joined.
  const bool guest = PlayerManager::GetAccountType() == PlayerManager::AccountType::Guest;
  const Tallowen::TournamentDefinition* board = PlayFabManager::WeeklyTournament();
  const bool loading = !guest && board == nullptr;
  const bool none = !guest && board != nullptr && board->playerScore == 0;
  const bool active = !guest && board != nullptr && board->playerScore != 0;
  auto show = [](const Engine::Handle<Node>& layer, bool on) {
    if (Node* node = layer.Get()) node->SetActive(on);
  };
  show(connectTransform_, guest);
  show(loadingTransform_, loading);
  show(noScoresTransform_, none);
  show(activeTransform_, active);
  if (Engine::Button* toggle = friendsToggleButton_.Get()) toggle->GetNode().SetActive(!guest);
  if (active) LoadScores();
}

void LeaderboardMenuCard::LoadScores() {
  const Tallowen::TournamentDefinition* board = PlayFabManager::WeeklyTournament();
  if (board == nullptr || board->scores.empty()) return;
  Engine::Log::Info("Loading Player Scores");
  const auto& scores = board->scores;
  const std::string own = PlayFabManager::PlayFabIdentifier();
  int player = 0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (scores[i].playfabId == own) player = static_cast<int>(i);
  }
  const Window window = ScoreWindow(static_cast<int>(scores.size()), player);
  if (TournamentScoreRow* row = playerRow_.Get()) {
    row->LoadTournamentScore(scores[static_cast<std::size_t>(player)]);
  }
  // Row 0 is the entry nearest the player's, and higher rows lie further away. With the player at
  // index 4, rows 0 and 1 hold entries 3 and 2.
  for (std::size_t i = 0; i < beforeScoreRows_.size(); ++i) {
    TournamentScoreRow* row = beforeScoreRows_[i].Get();
    if (row == nullptr) continue;
    const bool shown = static_cast<int>(i) < window.before;
    row->GetNode().SetActive(shown);
    // The index stays in range because window.before is never more than `player`. For a player at
    // 0 no row is shown, so the subtraction is not reached.
    if (shown) row->LoadTournamentScore(scores[static_cast<std::size_t>(player - 1) - i]);
  }
  for (std::size_t i = 0; i < afterScoreRows_.size(); ++i) {
    TournamentScoreRow* row = afterScoreRows_[i].Get();
    if (row == nullptr) continue;
    const bool shown = static_cast<int>(i) < window.after;
    row->GetNode().SetActive(shown);
    if (shown) row->LoadTournamentScore(scores[static_cast<std::size_t>(player + 1) + i]);
  }
  // Top to bottom: the entries before the player's, the nearest last, then the player's, then
  // the entries after it.
  const float step = TournamentScoreRow::kHeight + kRowGap;
  float y = kRowsTop;
  // Counts down because the furthest entry goes at the top. For a window of {2, 2} the order on
  // screen is before 1, before 0, player, after 0, after 1.
  for (int i = window.before - 1; i >= 0; --i) {
    if (TournamentScoreRow* row = beforeScoreRows_[static_cast<std::size_t>(i)].Get()) {
      row->GetNode().SetAnchoredPosition({0, y});
    }
    // Moves down even when a row's handle is empty, so the rows below keep their places.
    y -= step;
  }
  if (TournamentScoreRow* row = playerRow_.Get()) row->GetNode().SetAnchoredPosition({0, y});
  y -= step;
  for (int i = 0; i < window.after; ++i) {
    if (TournamentScoreRow* row = afterScoreRows_[static_cast<std::size_t>(i)].Get()) {
      row->GetNode().SetAnchoredPosition({0, y});
    }
    y -= step;
  }
}

// A guest's tap starts signing in and skips the base class's handling, so the tap sound is played
// here. For everyone else the base class does the work.
void LeaderboardMenuCard::CardTapped() {
  if (PlayerManager::GetAccountType() == PlayerManager::AccountType::Guest) {
    SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
    if (ConnectWithFacebook) ConnectWithFacebook();
    return;
  }
  MainMenuCard::CardTapped();
}

void LeaderboardMenuCard::ToggleFriendsTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PlayFabManager::ToggleWeeklyLeaderboard();
  // The board may differ after the switch, so the layer is chosen again and the rows are refilled
  // if there is a score.
  ShowContent();
}

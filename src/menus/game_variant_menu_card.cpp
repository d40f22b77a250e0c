/*
 * Shows one single-player mode as a card with its picture and, below, either a saved game's scores
 * or the mode's record. Create builds a neutral card with both lower layers; UpdateGameVariant
 * then gives it colour, title and picture and tries LoadSavedGame, falling back to Reload when
 * there is nothing to resume. isResume_ holds the outcome: it stops later experience updates from
 * covering the scores, and GameTypeOptions reads it to place the card and to choose between
 * resuming and starting a game.
 */
#include "menus/game_variant_menu_card.h"

#include "core/game_access_layer.h"
#include "core/statistics_access_layer.h"
#include "menus/card_look.h"
#include "menus/mode_art.h"
#include "menus/mode_names.h"
#include "platform/scene/image.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"

using Tallowen::GameMode;

namespace {

constexpr float kStatsY = -214;
constexpr float kArtScale = 0.8f;

}  // namespace

GameVariantMenuCard& GameVariantMenuCard::Create(Engine::Node& parent) {
  // Regular's colour and the empty title are placeholders until UpdateGameVariant sets those of
  // the real mode.
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, "GameVariantMenuCard", ModeCardColor(GameMode::Regular), "");
  CardLook::Finish(face, ModeCardColor(GameMode::Regular));
  auto& card = face.root.AddComponent<GameVariantMenuCard>();
  card.type = Tallowen::MenuCardType::GameMode;
  card.face_ = &face.root;
  card.art_ = &face.art;
  card.title_ = &face.title;
  card.BindTap(face.button);

  Engine::Node& resume = face.root.AddChild("Resume");
  resume.SetSizeDelta({Widgets::MenuCardSize::kWidth - 48, 100});
  // Same height as the statistics block, so the two layers must not show together; LoadSavedGame
  // and Reload each hide one when they show the other.
  resume.SetAnchoredPosition({0, kStatsY});
  Engine::Text& word = Widgets::Label(resume, "Word", "Resume", Widgets::TextRole::Strong,
                                      {360, 40}, Widgets::Palette::kGold);
  word.GetNode().SetAnchoredPosition({0, 26});
  Engine::Text& player = Widgets::Label(resume, "Player", "", Widgets::TextRole::Body, {170, 40},
                                        Widgets::Palette::kTextOnCard);
  player.GetNode().SetAnchoredPosition({-92, -22});
  Engine::Text& opponent = Widgets::Label(resume, "Opponent", "", Widgets::TextRole::Body,
                                          {170, 40}, Widgets::Palette::kTextOnCard);
  opponent.GetNode().SetAnchoredPosition({92, -22});
  resume.SetActive(false);
  card.resumeLayer_ = &resume;
  card.playerLabel_ = &player;
  card.opponentLabel_ = &opponent;
  card.statistics_ = CardStatistics::Build(face.root, kStatsY, Widgets::MenuCardSize::kWidth - 80);
  return card;
}

void GameVariantMenuCard::UpdateGameVariant(GameMode mode) {
  gameVariant_ = mode;
  if (Engine::Node* face = face_.Get()) {
    CardLook::SetColor(*face, ModeCardColor(mode));
  }
  if (Engine::Text* title = title_.Get()) title->SetText(MenuWords::ModeName(mode));
  if (Engine::Node* art = art_.Get()) {
    for (const auto& child : art->Children()) child->Destroy();
    ModeArt::Build(*art, mode, kArtScale);
  }
  if (!LoadSavedGame()) Reload();
}

// Returns false and leaves the card untouched when there is no saved game, when it is of another
// mode or when it is already over. Otherwise it switches the card to the resume layer.
bool GameVariantMenuCard::LoadSavedGame() {
  std::optional<Tallowen::RummyBoard> saved =
      Tallowen::GameAccessLayer::SavedGame(Tallowen::GameType::Single, nullptr);
  if (!saved || saved->Config().variant != gameVariant_ ||
      saved->Stage() == Tallowen::GameStage::GameOver) {
    return false;
  }
  isResume_ = true;
  if (Engine::Node* layer = resumeLayer_.Get()) layer->SetActive(true);
  statistics_.Hide();
  const std::vector<int>& scores = saved->PlayerScores();
  // Seat 0 is the player and seat 1 the opponent. A seat without an entry counts as "0", so scores
  // of {35} read "You 35" and "Them 0".
  auto total = [&scores](std::size_t seat) {
    return seat < scores.size() ? std::to_string(scores[seat]) : std::string("0");
  };
  if (Engine::Text* label = playerLabel_.Get()) label->SetText("You " + total(0));
  if (Engine::Text* label = opponentLabel_.Get()) label->SetText("Them " + total(1));
  return true;
}

void GameVariantMenuCard::Reload() {
  // A card that shows the saved game keeps showing it.
  if (isResume_) return;
  if (Engine::Node* layer = resumeLayer_.Get()) layer->SetActive(false);
  ModeRecord record = ModeRecord::OfAllDifficulties(gameVariant_);
  statistics_.Show(record.games, record.wins, record.losses);
}

void GameVariantMenuCard::Start() {
  // Without this event the card simply keeps what UpdateGameVariant put on it.
  if (Engine::Event<>* updated = Tallowen::StatisticsAccessLayer::PlayerExperienceUpdated()) {
    experience_ = updated->Subscribe([this] { Reload(); });
  }
}

void GameVariantMenuCard::OnDisable() {
  // Ends the subscription, whose callback holds a bare `this`.
  experience_.Reset();
}

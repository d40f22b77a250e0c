/*
 * Builds a card with empty labels and a default colour, then fills it from a saved board. Create
 * lays out the widgets and leaves handles to them in the component; SetBoard reads the board's
 * configuration and scores through those handles and rewrites colour and text. Before the first
 * SetBoard the labels are blank and HasBoard answers false.
 */
#include "menus/resume_game_menu_card.h"

#include "menus/main_menu_card.h"
#include "menus/mode_names.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

ResumeGameMenuCard& ResumeGameMenuCard::Create(Engine::Node& parent) {
  // The callback sets this pointer and the return dereferences it, so AddChild has to run the
  // callback before it returns.
  ResumeGameMenuCard* made = nullptr;
  parent.AddChild("ResumeGameMenuCard", [&](Engine::Node& root) {
    root.SetSizeDelta(kSize);
    auto& base = root.AddComponent<Engine::Image>();
    base.SetSprite(Widgets::Art::Rounded());
    base.SetType(Engine::Image::Type::Sliced);
    base.SetColor(Widgets::Palette::kCards[0]);
    base.SetRaycastTarget(false);
    made = &root.AddComponent<ResumeGameMenuCard>();
    made->baseImage_ = &base;
    Engine::Text& mode = Widgets::NameLabel(root, "Mode", "", Widgets::TextRole::Heading,
                                            {kSize.x / 2 - 40, 60}, Widgets::Palette::kTextOnCard);
    mode.SetAlignment(Engine::Text::Align::Left);
    // Measured from the centre of the 640-wide card, this label is 280 wide and centred at -160,
    // so it spans -300 to -20. The score columns share the right half.
    mode.GetNode().SetAnchoredPosition({-kSize.x / 4, 30});
    Engine::Text& difficulty =
        Widgets::Label(root, "Difficulty", "", Widgets::TextRole::Body, {kSize.x / 2 - 40, 40},
                       Widgets::Palette::kTextOnCard);
    difficulty.SetAlignment(Engine::Text::Align::Left);
    difficulty.GetNode().SetAnchoredPosition({-kSize.x / 4, -30});
    Engine::Text& player = Widgets::Label(root, "Player", "", Widgets::TextRole::Strong,
                                          {kSize.x / 4 - 20, 110}, Widgets::Palette::kGold);
    player.GetNode().SetAnchoredPosition({kSize.x / 8, 0});
    Engine::Text& opponent = Widgets::Paragraph(root, "Opponent", "", {kSize.x / 4 - 20, 110},
                                                Widgets::Palette::kTextOnCard);
    opponent.GetNode().SetAnchoredPosition({3 * kSize.x / 8, 0});
    made->gameModeLabel_ = &mode;
    made->difficultyLabel_ = &difficulty;
    made->playerLabel_ = &player;
    made->opponentLabel_ = &opponent;
  });
  return *made;
}

void ResumeGameMenuCard::SetBoard(const Tallowen::RummyBoard& board) {
  // Nothing here sets this back to false, so a card that has had a board keeps reporting one.
  hasBoard_ = true;
  const Tallowen::RummyConfiguration& config = board.Config();
  gameVariant_ = config.variant;
  difficulty_ = config.difficulty;
  if (Engine::Image* base = baseImage_.Get()) base->SetColor(ModeCardColor(config.variant));
  if (Engine::Text* label = gameModeLabel_.Get()) {
    label->SetText(MenuWords::ModeName(config.variant));
  }
  if (Engine::Text* label = difficultyLabel_.Get()) {
    label->SetText(MenuWords::DifficultyName(config.difficulty));
  }
  const std::vector<int>& scores = board.PlayerScores();
  // A seat without an entry reads as "0" rather than indexing past the end: with scores {120, 85},
  // total(2) gives "0".
  auto total = [&scores](std::size_t seat) {
    return seat < scores.size() ? std::to_string(scores[seat]) : std::string("0");
  };
  if (Engine::Text* label = playerLabel_.Get()) label->SetText("You\n" + total(0));
  std::string opponents = "Them\n" + total(1);
  // Seat 2 is listed in the three-player mode alone. Scores {120, 85, 60} then give "Them", 85 and
  // 60 on three lines.
  if (config.variant == Tallowen::GameMode::ThreePlayers) opponents += "\n" + total(2);
  if (Engine::Text* label = opponentLabel_.Get()) label->SetText(std::move(opponents));
}

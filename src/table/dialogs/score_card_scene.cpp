/*
 * Builds the score table inside a sliding dialog, fills it from a board and leaves by button or
 * timer. `BuildTable` collects a handle for each cell that changes, and `Clear`,
 * `LoadGameProgress` and `FillRows` then write only through those lists. `Create` must therefore
 * come first, and it leaves a blank card until a board is loaded. Both ways out meet in
 * `ContinueTapped`, and `DialogDone` follows when the slide ends.
 */
#include "table/dialogs/score_card_scene.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/sound_manager.h"
#include "platform/scene/runtime.h"
#include "table/dialogs/table_dialogs.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/table_rows.h"

namespace {

using Tallowen::GameMode;

constexpr float kFrameWidth = 900;
constexpr float kRuleGap = 12;
constexpr const char* kBonusRow = "bonus";

bool ThreeColumns(GameMode mode) {
  return mode == GameMode::ThreePlayers;
}

void SetText(const Engine::Handle<Engine::Text>& label, std::string text) {
  if (Engine::Text* shown = label.Get()) shown->SetText(std::move(text));
}

// An index past the end is dropped silently, so a row that does not fit the card, or a column the
// mode does not have, needs no check in the callers.
void SetCell(const std::vector<Engine::Handle<Engine::Text>>& labels, std::size_t index,
             std::string text) {
  if (index < labels.size()) SetText(labels[index], std::move(text));
}

// The result may be negative: 40 meld points against 55 hand points give -15. An entry missing
// from either list counts as 0.
int Net(const Tallowen::HandScore& hand, std::size_t entry) {
  if (entry >= hand.meldPoints.size() || entry >= hand.handPoints.size()) return 0;
  return hand.meldPoints[entry] - hand.handPoints[entry];
}

int Bonus(const Tallowen::HandScore& hand, std::size_t entry) {
  return entry < hand.bonusPoints.size() ? hand.bonusPoints[entry] : 0;
}

}  // namespace

// This sum must match what `BuildTable` places, including the 3 of the rule, because `Create`
// sizes the frame from it before the table is built.
float ScoreCardScene::TableHeight(int rows) {
  return Widgets::RowSize::kHeaderHeight + Widgets::RowSize::kHeight * static_cast<float>(rows) +
         kRuleGap + 3 + Widgets::RowSize::kTotalHeight;
}

// Handles are appended to `cells`, so it has to come in empty for the list indices to match the
// rows and seats. With three seats the four columns are equal, a quarter of the width each; with
// two, the hand column takes 30% and each seat 35%.
float ScoreCardScene::BuildTable(Engine::Node& parent, GameMode mode, int rows, float width,
                                 Cells& cells) {
  const bool three = ThreeColumns(mode);
  const std::size_t seats = three ? 3 : 2;
  Widgets::TableColumns columns;
  const float handWidth = three ? width / 4 : width * 0.3f;
  columns.widths.push_back(handWidth);
  columns.headerColors.push_back(std::nullopt);
  for (std::size_t seat = 0; seat < seats; ++seat) {
    columns.widths.push_back((width - handWidth) / static_cast<float>(seats));
    columns.headerColors.push_back(Widgets::Palette::SeatInk(static_cast<int>(seat) + 1));
  }

  float y = 0;
  // `y` is the top edge of the next row, 0 at the top and falling. A row is positioned by its
  // centre, so a first row of height 40 would sit at -20 and leave `y` at -40. Calls must follow
  // the order from top to bottom.
  auto place = [&y](Engine::Node& row, float height) {
    row.SetAnchors({0.5f, 1}, {0.5f, 1});
    row.SetAnchoredPosition({0, y - height / 2});
    y -= height;
  };
  auto take = [](const Engine::Node& row, std::size_t column) {
    return Engine::Handle<Engine::Text>(Widgets::RowCell(row, column));
  };

  Engine::Node& header =
      Widgets::TableRow(parent, "Header", columns, {"Hand"}, Widgets::RowLook::Header);
  place(header, Widgets::RowSize::kHeaderHeight);
  for (std::size_t seat = 0; seat < seats; ++seat)
    cells.nameLabels.push_back(take(header, seat + 1));

  for (int i = 0; i < rows; ++i) {
    Engine::Node& row =
        Widgets::TableRow(parent, "Row" + std::to_string(i + 1), columns, {},
                          i % 2 == 0 ? Widgets::RowLook::Striped : Widgets::RowLook::Plain);
    place(row, Widgets::RowSize::kHeight);
    cells.roundLabels.push_back(take(row, 0));
    cells.playerLabels.push_back(take(row, 1));
    cells.opponentLabels.push_back(take(row, 2));
    // In the other modes this list stays empty, and writes to it do nothing.
    if (three) cells.greenLabels.push_back(take(row, 3));
  }
  y -= kRuleGap;
  place(Widgets::TableRule(parent, "Rule", width), 3);
  Engine::Node& total =
      Widgets::TableRow(parent, "Total", columns, {"Total"}, Widgets::RowLook::Total);
  place(total, Widgets::RowSize::kTotalHeight);
  for (std::size_t seat = 0; seat < seats; ++seat)
    cells.totalLabels.push_back(take(total, seat + 1));
  return -y;
}

ScoreCardScene& ScoreCardScene::Create(Engine::Node& parent, GameMode mode) {
  ScoreCardScene* made = nullptr;
  parent.AddChild("ScoreCardScene", [&made, mode](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<ScoreCardScene>();
    Engine::Handle<ScoreCardScene> self(made);
    const float bodyWidth = kFrameWidth - 2 * Widgets::DialogLayout::kPadding;
    // The frame around the table: title, padding and the button row (see the dialog frame).
    Widgets::Dialog dialog =
        Widgets::DialogFrame(root, "Shade", "Score card",
                             {kFrameWidth, TableHeight(kRows) + TableDialogs::kFrameChrome});
    BuildTable(dialog.body, mode, kRows, bodyWidth, made->cells_);
    auto buttons = Widgets::DialogButtons(dialog, {{"Continue", "Continue"}});
    buttons[0]->Clicked.Bind(self, &ScoreCardScene::ContinueTapped);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &ScoreCardScene::DismissAnimationDone);
    made->pop_ = &pop;
    made->Clear();
  });
  return *made;
}

// The names are left alone; only hand, seat and total cells are reset.
void ScoreCardScene::Clear() {
  for (auto* list :
       {&cells_.roundLabels, &cells_.playerLabels, &cells_.opponentLabels, &cells_.greenLabels}) {
    for (const auto& label : *list) SetText(label, "");
  }
  for (const auto& label : cells_.totalLabels) SetText(label, "0");
}

// Clearing first matters on a repeated load, since `FillRows` writes only the cells it needs and
// old rows would otherwise remain. The totals come from the board and not from the visible rows,
// so they also count hands that no longer fit.
void ScoreCardScene::LoadGameProgress(Tallowen::RummyBoard& board) {
  Clear();
  const auto& players = board.Players();
  for (std::size_t i = 0; i < cells_.nameLabels.size() && i < players.size(); ++i) {
    SetText(cells_.nameLabels[i], players[i].name);
  }
  // Each load of an online board restarts the full countdown, unless `isGameOver_` is set.
  if (board.IsOnline() && !isGameOver_) {
    moveTimeLeft_ = kAutomaticContinueSeconds;
    moveTimeActive_ = true;
  }
  FillRows(board);
  const auto& totals = board.PlayerScores();
  const std::size_t shownTotals = ThreeColumns(board.Mode()) ? 3 : 2;
  for (std::size_t i = 0; i < shownTotals && i < totals.size(); ++i) {
    SetCell(cells_.totalLabels, i, std::to_string(totals[i]));
  }
}

void ScoreCardScene::FillRows(const Tallowen::RummyBoard& board) {
  const Tallowen::ScoreCard& card = board.GetScoreCard();
  const auto& hands = card.HandScores();
  const int count = std::min(card.HandCount(), static_cast<int>(hands.size()));
  const int rows = static_cast<int>(cells_.roundLabels.size());
  const bool persian = board.Mode() == GameMode::Persian;
  const bool three = ThreeColumns(board.Mode());

  // `k` is the next free row of the card and `h` the hand, and they drift apart once bonus rows
  // are added. With 9 hands and 7 rows, `h` starts at 2 and the rows are labelled 3 to 9.
  std::size_t k = 0;
  for (int h = std::max(0, count - rows); h < count; ++h) {
    const Tallowen::HandScore& hand = *hands[static_cast<std::size_t>(h)];
    SetCell(cells_.roundLabels, k, std::to_string(h + 1));
    SetCell(cells_.playerLabels, k, std::to_string(Net(hand, 0)));
    SetCell(cells_.opponentLabels, k, std::to_string(Net(hand, 1)));
    if (three) SetCell(cells_.greenLabels, k, std::to_string(Net(hand, 2)));
    ++k;
    if (!persian) continue;
    // A hand gets at most one bonus row: the second entry is looked at only when the first has no
    // bonus.
    if (Bonus(hand, 0) > 0) {
      SetCell(cells_.roundLabels, k, kBonusRow);
      SetCell(cells_.playerLabels, k, std::to_string(Bonus(hand, 0)));
      ++k;
    } else if (Bonus(hand, 1) > 0) {
      SetCell(cells_.roundLabels, k, kBonusRow);
      SetCell(cells_.opponentLabels, k, std::to_string(Bonus(hand, 1)));
      ++k;
    }
  }

  // The winning team's bonus, one row apart. A forfeited game was never scored to its end, so
  // nobody got that bonus and the card does not show it.
  if (persian && board.Stage() == Tallowen::GameStage::GameOver && !card.IsForfeit()) {
    // Two hands with a bonus row each leave `k` at 4, so row 4 stays blank and this bonus goes to
    // index 5, the sixth of the seven rows.
    const std::size_t row = k + 1;
    SetCell(cells_.roundLabels, row, kBonusRow);
    const auto bonus = std::to_string(kPersianWinBonus);
    if (card.Winner() != Tallowen::PlayerId::One) {
      SetCell(cells_.opponentLabels, row, bonus);
    } else {
      SetCell(cells_.playerLabels, row, bonus);
    }
  }
}

// Running out takes the same path as a tap, and `ContinueTapped` turns the timer off, so it fires
// once per load.
void ScoreCardScene::FixedUpdate() {
  if (!moveTimeActive_ || moveTimeLeft_ <= 0) return;
  moveTimeLeft_ -= Time().fixedDeltaTime;
  if (moveTimeLeft_ <= 0) ContinueTapped();
}

void ScoreCardScene::ContinueTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  moveTimeActive_ = false;
  SlideOut();
}

// The button can be tapped again while the card leaves; `leaving_` keeps the exit from being
// started twice.
void ScoreCardScene::SlideOut() {
  if (leaving_) return;
  leaving_ = true;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void ScoreCardScene::DismissAnimationDone() {
  DialogDone.Raise();
}

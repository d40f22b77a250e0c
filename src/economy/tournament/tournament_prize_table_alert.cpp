/*
 * Builds a dialog with a message, a fixed set of prize rows and an expiry line, then fills it with
 * data from PlayFabManager. Building only creates the nodes and stores handles to them; Start
 * loads the prizes into the rows, and Update keeps the time left current. Closing runs in two
 * steps: the Ok button starts the exit animation, and the end of that animation raises AlertDone.
 */
#include "economy/tournament/tournament_prize_table_alert.h"

#include <algorithm>
#include <string>

#include "account/playfab_manager.h"
#include "animation/pop.h"
#include "core/sound_manager.h"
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

constexpr Vec2 kFrameSize{1000, 1000};
constexpr float kRowWidth = 860;
constexpr float kFirstRowY = 220;

void BuildContent(Node& body, TournamentPrizeTableAlert& alert) {
  Paragraph(body, "Message",
            "Win chips in online games this week. The best players win:", {kRowWidth, 64},
            Palette::kTextMutedOnPaper)
      .GetNode()
      .SetAnchoredPosition({0, 296});
  for (int i = 0; i < TournamentPrizeTableAlert::kRows; ++i) {
    auto& row =
        TournamentPrizeTableRow::Create(body, "Row" + std::to_string(i), kRowWidth, i % 2 == 1);
    // Rows are 60 high and touch each other: row 0 sits at 220, row 7 at 220 - 420 = -200, and the
    // expiry line below them at 220 - 480 + 10 = -250.
    row.GetNode().SetAnchoredPosition(
        {0, kFirstRowY - static_cast<float>(i) * TournamentPrizeTableRow::kHeight});
    alert.rows.emplace_back(&row);
  }
  Engine::Text& expiry =
      Label(body, "Expiry", "", TextRole::Strong, {kRowWidth, 56}, Palette::kTextOnPaper);
  expiry.GetNode().SetAnchoredPosition(
      {0, kFirstRowY - TournamentPrizeTableAlert::kRows * TournamentPrizeTableRow::kHeight + 10});
  alert.expiryLabel = &expiry;
}

}  // namespace

TournamentPrizeTableAlert& TournamentPrizeTableAlert::Create(Engine::Node& parent) {
  TournamentPrizeTableAlert* made = nullptr;
  parent.AddChild("TournamentPrizeTableAlert", [&](Node& root) {
    root.Stretch();
    // The component must exist before the content is built, because BuildContent stores its
    // handles in it.
    made = &root.AddComponent<TournamentPrizeTableAlert>();
    Dialog dialog = DialogFrame(root, "Dialog", "Weekly prizes", kFrameSize);
    BuildContent(dialog.body, *made);
    auto buttons = DialogButtons(dialog, {{"Ok", "OK"}});
    const Engine::Handle<TournamentPrizeTableAlert> target(made);
    buttons[0]->Clicked.Bind(target, &TournamentPrizeTableAlert::OkSelected);

    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(target, &TournamentPrizeTableAlert::DismissAnimationDone);
  });
  return *made;
}

void TournamentPrizeTableAlert::Start() {
  const std::vector<Tallowen::TournamentPrizeRow> table = PlayFabManager::WeeklyTournamentPrizes();
  // With 6 prizes, rows 6 and 7 are hidden; prizes beyond the last row are not shown.
  const std::size_t filled = std::min(rows.size(), table.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TournamentPrizeTableRow* row = rows[i].Get();
    if (row == nullptr) continue;
    row->GetNode().SetActive(i < filled);
    if (i < filled) row->LoadTournamentPrize(table[i]);
  }
  Update();
}

void TournamentPrizeTableAlert::Update() {
  Engine::Text* label = expiryLabel.Get();
  if (label == nullptr) return;
  std::string left = PlayFabManager::TimeLeftForWeeklyReset();
  std::string text = left.empty() ? std::string() : "Ends in " + left;
  // The text is compared first, so the label is set only when the shown time really changes.
  if (label->GetText() != text) label->SetText(std::move(text));
}

void TournamentPrizeTableAlert::OkSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // AlertDone is not raised here, since the presenter destroys the alert on it and would cut the
  // animation short.
  if (Pop* pop = GetNode().GetComponent<Pop>()) pop->BumpOut();
}

void TournamentPrizeTableAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

/*
 * Builds a dialog with a gold Continue button on the left and three settling buttons stacked in
 * one slot on the right, of which the scores leave one on show. Create makes all of them and
 * LoadGame then picks, so LoadGame has to run before the dialog is of use. A tap goes through
 * Choose, which keeps the outcome and starts the slide-out. The end of the slide raises AlertDone,
 * and the listener reads the answer from Outcome(). Nothing is paid here: the chip amounts are
 * only text.
 */
#include "table/dialogs/disconnect_alert_dialog.h"

#include <utility>

#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "online/network_manager.h"
#include "rules/rummy_board.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

using Tallowen::OutcomeType;

constexpr Engine::Vec2 kFrameSize{940, 540};
constexpr float kAmountHeight = 56;
// The two slots of the button row: Continue, and the one way of ending the game now.
constexpr float kSlotOffset = (Widgets::ButtonSize::kWidth + Widgets::DialogLayout::kButtonGap) / 2;

void Show(const Engine::Handle<Engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// The search goes on behind the inserted text, so a name that itself contains `from` is not
// replaced again and the loop ends. With "Guest" put in for "[Player]" at position 0, the next
// search starts at 5. `from` must not be empty, since an empty string is found at every position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

// Makes one settling button and, if it pays, two hidden notes in the same place above it: chips
// for a game with a bet, friendly for one without. The button itself is left active in the slot it
// shares with the other choices, so LoadGame must hide the ones that don't apply. For a null
// `friendlyText` the other three handles stay empty.
DisconnectAlertDialog::Choice DisconnectAlertDialog::BuildChoice(
    Widgets::Dialog& dialog, Engine::Handle<DisconnectAlertDialog> self, const char* name,
    const char* label, const char* friendlyText, void (DisconnectAlertDialog::*handler)()) {
  Choice choice;
  Engine::Button& button = Widgets::SecondaryButton(dialog.buttons, name, label);
  button.GetNode().SetAnchoredPosition({kSlotOffset, 0});
  button.Clicked.Bind(std::move(self), handler);
  choice.button = &button.GetNode();
  if (!friendlyText) return choice;
  // What the choice pays, just above its button.
  auto amountSlot = [&](const std::string& slotName) -> Engine::Node& {
    Engine::Node& slot = dialog.body.AddChild(slotName);
    slot.SetAnchors({0.5f, 0}, {0.5f, 0});
    slot.SetSizeDelta({Widgets::ButtonSize::kWidth, kAmountHeight});
    slot.SetAnchoredPosition({kSlotOffset, kAmountHeight / 2});
    slot.SetActive(false);
    return slot;
  };
  Engine::Node& chips = amountSlot(std::string(name) + "Chips");
  choice.amount =
      &Widgets::Label(chips, "Amount", "", Widgets::TextRole::Strong,
                      {Widgets::ButtonSize::kWidth, kAmountHeight}, Widgets::Palette::kGold);
  choice.chips = &chips;
  Engine::Node& friendly = amountSlot(std::string(name) + "Friend");
  Widgets::Label(friendly, "Note", friendlyText, Widgets::TextRole::Caption,
                 {Widgets::ButtonSize::kWidth, kAmountHeight}, Widgets::Palette::kTextMutedOnDark);
  choice.friendly = &friendly;
  return choice;
}

DisconnectAlertDialog& DisconnectAlertDialog::Create(Engine::Node& parent) {
  DisconnectAlertDialog* made = nullptr;
  parent.AddChild("DisconnectAlertDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<DisconnectAlertDialog>();
    Engine::Handle<DisconnectAlertDialog> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Connection lost", kFrameSize,
                                                  Widgets::DialogTheme::Dark);
    Engine::Node& info = dialog.body.AddChild("Info");
    // Keeps 72 units free at the bottom, the 56 of the amount line and a gap of 16, so the text
    // doesn't run into it.
    info.Stretch(0, kAmountHeight + 16, 0, 0);
    Engine::Text& text = Widgets::Paragraph(info, "Text", std::string(kInfoText),
                                            {kFrameSize.x - 2 * Widgets::DialogLayout::kPadding, 0},
                                            Widgets::DialogText(dialog));
    text.GetNode().Stretch();
    made->infoLabel_ = &text;

    // Continue keeps the game: it is the gold one, on the left.
    Engine::Button& keepOn = Widgets::PrimaryButton(dialog.buttons, "Continue", "Keep playing");
    keepOn.GetNode().SetAnchoredPosition({-kSlotOffset, 0});
    keepOn.Clicked.Bind(self, &DisconnectAlertDialog::ContinueSelected);
    made->win_ = BuildChoice(dialog, self, "Win", "Take the win", "Counts as a win",
                             &DisconnectAlertDialog::WinSelected);
    made->draw_ = BuildChoice(dialog, self, "Draw", "Call it a draw", "Counts as a draw",
                              &DisconnectAlertDialog::DrawSelected);
    made->lose_ = BuildChoice(dialog, self, "Lose", "Take the loss", nullptr,
                              &DisconnectAlertDialog::LoseSelected);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &DisconnectAlertDialog::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void DisconnectAlertDialog::LoadGame(const Tallowen::RummyBoard& board) {
  const auto& players = board.Players();
  const auto& scores = board.GetScoreCard().PlayerScores();
  const int local = Tallowen::SeatIndex(board.Config().playerId);
  // Works for two seats: 0 gives 1 and 1 gives 0. Another seat, say 2, gives -1, which the range
  // checks below turn into a score of 0 and an empty name.
  const int opponent = 1 - local;
  auto scoreOf = [&scores](int seat) {
    return seat >= 0 && seat < static_cast<int>(scores.size()) ? scores[static_cast<size_t>(seat)]
                                                               : 0;
  };
  const std::string opponentName = opponent >= 0 && opponent < static_cast<int>(players.size())
                                       ? players[static_cast<size_t>(opponent)].name
                                       : std::string();
  const NetworkManager* session = NetworkManager::Instance();
  // Without a network session the connection counts as lost by the opponent, not by this player.
  const bool backgrounded = session && session->UserBackgrounded();
  if (infoLabel_) {
    infoLabel_->SetText(backgrounded
                            ? std::string(kBackgroundedText)
                            : ReplaceAll(std::string(kInfoText), "[Player]", opponentName));
  }

  const int level = Tallowen::SettingsAccessLayer::GetOnlineBetLevel();
  // A draw shows the stake for the bet level and a win shows the winnings. Both are filled in even
  // for a friendly game, where they stay hidden.
  if (draw_.amount)
    draw_.amount->SetText("+" + std::to_string(CurrencyManager::ChipsBetForLevel(level)));
  if (win_.amount)
    win_.amount->SetText("+" + std::to_string(CurrencyManager::ChipsWinningsForLevel(level)));

  const int mine = scoreOf(local);
  const int theirs = scoreOf(opponent);
  const bool even = mine == theirs;
  // Just one of the three buttons ends up on show. At 120 to 95 it is the win, but if this player
  // put the game in the background the same scores leave only the loss. At 80 to 80 it is the draw
  // in either case.
  const bool canWin = !even && mine > theirs && !backgrounded;
  Show(draw_.button, even);
  Show(win_.button, canWin);
  Show(lose_.button, !even && !canWin);

  // A friendly game has no bet: the choices say what they count as instead of what they pay.
  const bool friendly = level < 0;
  Show(draw_.chips, even && !friendly);
  Show(draw_.friendly, even && friendly);
  Show(win_.chips, canWin && !friendly);
  Show(win_.friendly, canWin && friendly);
}

void DisconnectAlertDialog::ContinueSelected() {
  Choose(OutcomeType::Continue);
}

void DisconnectAlertDialog::WinSelected() {
  Choose(OutcomeType::Win);
}

void DisconnectAlertDialog::DrawSelected() {
  Choose(OutcomeType::Draw);
}

void DisconnectAlertDialog::LoseSelected() {
  Choose(OutcomeType::Lose);
}

void DisconnectAlertDialog::Choose(OutcomeType outcome) {
  // A second tap while the dialog slides out must not change the choice.
  if (outcome_ != OutcomeType::None) return;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // Set before the slide-out starts, because it also locks out further taps and must be in place
  // when AlertDone is raised.
  outcome_ = outcome;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void DisconnectAlertDialog::DismissAnimationDone() {
  AlertDone.Raise();
}

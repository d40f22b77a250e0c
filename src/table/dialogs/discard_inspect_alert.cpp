/*
 * Builds a dark dialog with a caption and a centred row of cards, and closes it when Done is
 * tapped. Create comes first, then LoadCards, which asks the factory for a view of each card,
 * hands it to the fan and sets the caption. Done starts the slide-out, and the end of that raises
 * AlertDone for the owner to act on.
 */
#include "table/dialogs/discard_inspect_alert.h"

#include <string>

#include "core/sound_manager.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_factory.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1800, 620};
constexpr float kCaptionHeight = 44;

std::string CountText(int count) {
  return count == 1 ? "1 card" : std::to_string(count) + " cards, the top card on the right";
}

}  // namespace

DiscardInspectAlert& DiscardInspectAlert::Create(Engine::Node& parent) {
  DiscardInspectAlert* made = nullptr;
  parent.AddChild("DiscardInspectAlert", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<DiscardInspectAlert>();
    Engine::Handle<DiscardInspectAlert> self(made);
    Widgets::Dialog dialog =
        Widgets::DialogFrame(root, "Shade", "Discard pile", kFrameSize, Widgets::DialogTheme::Dark);
    Engine::Text& count =
        Widgets::Label(dialog.body, "Count", "", Widgets::TextRole::Body,
                       {kFrameSize.x - 2 * Widgets::DialogLayout::kPadding, kCaptionHeight},
                       Widgets::DialogMutedText(dialog));
    count.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
    count.GetNode().SetAnchoredPosition({0, -kCaptionHeight / 2});
    made->countLabel_ = &count;

    Engine::Node& box = dialog.body.AddChild("CardBox");
    // Leaves 52 units free at the top, the 44 of the caption and a gap of 8, so that the cards
    // start below the text.
    box.Stretch(0, 0, 0, kCaptionHeight + 8);
    Engine::Node& fanNode = box.AddChild("CardFan");
    // The fan compacts its spacing to its own width; the outer cards' halves need room beyond it.
    const float half = CardFactory::kCardSize.x / 2;
    fanNode.Stretch(half, 0, half, 0);
    auto& fan = fanNode.AddComponent<CardFanController>();
    fan.alignment = CardAlignment::Center;
    fan.spacing = kCardSpacing;
    fan.compactToFit = true;
    made->cardFan_ = &fan;
    made->cardBoxTransform_ = &box;

    auto buttons = Widgets::DialogButtons(dialog, {{"Done", "Done"}});
    buttons[0]->Clicked.Bind(self, &DiscardInspectAlert::ContinueSelected);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &DiscardInspectAlert::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

// Adds to whatever the fan already holds, as nothing is cleared first. The caption counts the
// views in the fan and not the collection, so a card that gets no view is missing from both the
// row and the number.
void DiscardInspectAlert::LoadCards(const CardLibrary::CardCollection& cards) {
  CardFanController* fan = cardFan_.Get();
  Engine::Node* box = cardBoxTransform_.Get();
  if (!fan || !box) return;
  for (const CardLibrary::PlayingCard& card : cards) {
    CardController* view = CardFactory::ControllerForCard(GetRuntime(), card);
    if (!view) continue;
    view->GetNode().SetParent(*box, false);
    // The view is now a child of the box, as the fan's node is, so the fan's local position means
    // the same place for both.
    view->GetNode().SetLocalPosition(fan->GetNode().LocalPosition());
    view->RevealCard();
    fan->Add(*view);
  }
  fan->RearrangeCards(false);
  if (Engine::Text* label = countLabel_.Get()) label->SetText(CountText(fan->Count()));
}

void DiscardInspectAlert::ContinueSelected() {
  // Later taps are dropped, so the slide-out starts only once.
  if (leaving_) return;
  leaving_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void DiscardInspectAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

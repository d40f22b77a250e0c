/*
 * Shows a confirmation dialog for a test purchase and reports the player's choice through a
 * callback. Create stores the callback and binds the two buttons, which both end in Reply with
 * true or false. The stored callback doubles as the sign that the sheet is still waiting for an
 * answer.
 */
#include "economy/store/sandbox_purchase_sheet.h"

#include "core/sound_manager.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1000, 620};

}  // namespace

SandboxPurchaseSheet& SandboxPurchaseSheet::Create(Engine::Node& parent, const std::string& product,
                                                   const std::string& price, Answer answer) {
  SandboxPurchaseSheet* made = nullptr;
  parent.AddChild("SandboxPurchaseSheet", [&](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<SandboxPurchaseSheet>();
    made->answer_ = std::move(answer);
    const Engine::Handle<SandboxPurchaseSheet> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Confirm purchase", kFrameSize);
    const float width = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;
    Engine::Text& name =
        Widgets::NameLabel(dialog.body, "Product", product, Widgets::TextRole::Heading, {width, 72},
                           Widgets::DialogText(dialog));
    name.GetNode().SetAnchoredPosition({0, 110});
    Engine::Text& cost = Widgets::Label(dialog.body, "Price", price, Widgets::TextRole::Score,
                                        {width, 80}, Widgets::DialogText(dialog));
    cost.GetNode().SetAnchoredPosition({0, 20});
    Engine::Text& notice =
        Widgets::Label(dialog.body, "Notice", "Test purchase: no money is charged",
                       Widgets::TextRole::Body, {width, 48}, Widgets::DialogMutedText(dialog));
    notice.GetNode().SetAnchoredPosition({0, -70});
    auto buttons =
        Widgets::DialogButtons(dialog, {{"BuyButton", "Buy"}, {"CancelButton", "Cancel"}});
    // The indexes follow the order of the list above: 0 is Buy and 1 is Cancel. Reordering the
    // list without these lines would swap the answers.
    buttons[0]->Clicked.Bind(self, &SandboxPurchaseSheet::BuySelected);
    buttons[1]->Clicked.Bind(self, &SandboxPurchaseSheet::CancelSelected);
  });
  return *made;
}

void SandboxPurchaseSheet::Reply(bool buy) {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (!answer_) return;
  // Taking the callback out empties answer_, so a second tap stops at the check above. It also
  // keeps the callback alive in a local once the sheet, which owned it, is destroyed. Destroying
  // comes before answering, so the receiver can open something else in its place.
  Answer answer = std::exchange(answer_, {});
  GetNode().Destroy();
  answer(buy);
}

/*
 * Builds and switches the overlay that tells the player how a purchase stands. Create stacks three
 * layers in one dialog body and leaves everything hidden; the Display methods fill in a text and
 * use Show to leave a single layer active. Both endings raise AlertDone, after the reward pop-up
 * on success or the done button on failure. Raising it does not hide the overlay, so whoever
 * listens has to call ClearStatus or remove it.
 */
#include "economy/store/purchase_status_alert.h"

#include "core/sound_manager.h"
#include "economy/rewards/store_confirmation_alert.h"
#include "platform/scene/image.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"

namespace {

using Engine::Node;
constexpr Engine::Vec2 kFrameSize{900, 480};
constexpr char32_t kHourglassIcon = 0xe88b;

// Each layer stretches over the same body, so they share one place and rely on Show to keep them
// from overlapping.
Node& Layer(Node& body, std::string name) {
  Node& layer = body.AddChild(std::move(name));
  layer.Stretch();
  return layer;
}

}  // namespace

PurchaseStatusAlert& PurchaseStatusAlert::Create(Node& parent) {
  PurchaseStatusAlert* made = nullptr;
  parent.AddChild("PurchaseStatusAlert", [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<PurchaseStatusAlert>();
    // Bound as a handle rather than a raw pointer, so the button does not hold on to an overlay
    // that has been destroyed.
    const Engine::Handle<PurchaseStatusAlert> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Background", "Purchase", kFrameSize);
    made->background = &dialog.shade;
    const float width = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;

    Node& progress = Layer(dialog.body, "Progress");
    Widgets::Icon(progress, "Icon", kHourglassIcon, 120, Widgets::Palette::kGold)
        .GetNode()
        .SetAnchoredPosition({0, 40});
    Widgets::Label(progress, "Label", "Waiting for the store\xe2\x80\xa6", Widgets::TextRole::Body,
                   {width, 48}, Widgets::DialogText(dialog))
        .GetNode()
        .SetAnchoredPosition({0, -70});
    made->progressTransform = &progress;

    Node& success = Layer(dialog.body, "Success");
    made->successLabel = &Widgets::Label(success, "Label", "", Widgets::TextRole::Heading,
                                         {width, 72}, Widgets::DialogText(dialog));
    made->successTransform = &success;

    Node& failed = Layer(dialog.body, "Failed");
    Engine::Text& error =
        Widgets::Paragraph(failed, "Label", "", {width, 140}, Widgets::DialogText(dialog));
    error.GetNode().SetAnchoredPosition({0, 40});
    made->errorLabel = &error;
    Engine::Button& done = Widgets::PrimaryButton(failed, "PurchaseDone", "OK");
    done.GetNode().SetAnchoredPosition({0, -100});
    done.Clicked.Bind(self, &PurchaseStatusAlert::PurchaseDoneTapped);
    made->failedTransform = &failed;
    // A new overlay starts hidden; otherwise all three layers would show at once over the store.
    made->ClearStatus();
  });
  return *made;
}

void PurchaseStatusAlert::Show(const Engine::Handle<Node>& layer) {
  if (Node* node = background.Get()) node->SetActive(true);
  // Layers are matched by the address of the handle, not by the node it refers to. The argument
  // must therefore be one of the three members itself: a copy would match none and leave the
  // dialog empty.
  for (const auto* each : {&progressTransform, &successTransform, &failedTransform}) {
    if (Node* node = each->Get()) node->SetActive(each == &layer);
  }
}

void PurchaseStatusAlert::DisplayProgress() {
  Show(progressTransform);
}

void PurchaseStatusAlert::DisplaySuccess(const Tallowen::InAppPurchase& entry,
                                         const std::string& message) {
  if (Engine::Text* label = successLabel.Get()) label->SetText(message);
  Show(successTransform);
  // Created as a child of the overlay after the dialog, so it is drawn above it and goes away with
  // it.
  StoreConfirmationAlert& alert = StoreConfirmationAlert::Create(GetNode());
  alert.LoadIAP(entry);
  const Engine::Handle<Node> node(&alert.GetNode());
  const Engine::Handle<PurchaseStatusAlert> self(this);
  // The pop-up is removed before AlertDone is raised, so listeners find it dismissed. Both are
  // reached through handles because either may be gone by the time the player closes the pop-up.
  alert.AlertDone.Bind([node, self] {
    if (Node* shown = node.Get()) shown->Destroy();
    if (PurchaseStatusAlert* overlay = self.Get()) overlay->AlertDone.Raise();
  });
}

void PurchaseStatusAlert::DisplayError(const std::string& message) {
  if (Engine::Text* label = errorLabel.Get()) label->SetText(message);
  Show(failedTransform);
}

void PurchaseStatusAlert::ClearStatus() {
  if (Node* node = background.Get()) node->SetActive(false);
  for (const auto* each : {&progressTransform, &successTransform, &failedTransform}) {
    if (Node* node = each->Get()) node->SetActive(false);
  }
}

bool PurchaseStatusAlert::Showing() const {
  const Node* node = background.Get();
  // Show and ClearStatus both switch the background, so its own active state stands for the whole
  // overlay.
  return node != nullptr && node->ActiveSelf();
}

void PurchaseStatusAlert::PurchaseDoneTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  AlertDone.Raise();
}

/*
 * Builds and drives the view of one reel symbol. Create makes the node with its picture, label and
 * a bounce that is switched off; LoadItem then fills it from a symbol, and ItemLanded plays the
 * landing sound and starts the bounce. LoadItem picks among the sprites that Create loaded, so the
 * view's type and the symbol's type should match.
 */
#include "economy/slots/slot_item_controller.h"

#include <algorithm>
#include <string>

#include "animation/bouncer.h"
#include "rules/enums.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

SlotItemController& SlotItemController::Create(Engine::Node& parent, Tallowen::SlotItemType type) {
  SlotItemController* made = nullptr;
  parent.AddChild("SlotItem", [&](Engine::Node& root) {
    root.SetSizeDelta({kSize, kSize});
    made = &root.AddComponent<SlotItemController>();
    const std::string name(Tallowen::Enums::Name(type));
    for (std::size_t size = 0; size < made->iconSprites.size(); ++size) {
      // One sprite for each picture size, for example "Slots/Coins0" to "Slots/Coins2"; LoadItem
      // uses the symbol's size as the index.
      made->iconSprites[size] = Engine::Sprite("Slots/" + name + std::to_string(size));
    }
    Engine::Node& icon = root.AddChild("Icon");
    icon.Stretch();
    auto& image = icon.AddComponent<Engine::Image>();
    image.SetRaycastTarget(false);
    made->iconImage = &image;
    Engine::Text& quantity = Widgets::Label(root, "Quantity", "", Widgets::TextRole::Strong,
                                            {kSize, 48}, Widgets::Palette::kTextOnDark);
    quantity.GetNode().SetAnchoredPosition({0, -kSize / 2 + 24});
    made->quantityLabel = &quantity;
    auto& bounce = root.AddComponent<Bouncer>();
    bounce.BounceMax = {1.5f, 1.5f, 0};
    bounce.BounceSpeed = 0.05f;
    bounce.BurstBounce = true;
    bounce.SetEnabled(false);
  });
  return *made;
}

void SlotItemController::LoadItem(const Tallowen::SlotItem& shown) {
  item_ = shown;
  if (Engine::Image* image = iconImage.Get()) {
    // Symbols read from the table already have a size of 0 to 2; the clamp keeps the array index
    // in range for one built elsewhere.
    const auto size = static_cast<std::size_t>(std::clamp(item_.size, 0, 2));
    image->SetSprite(iconSprites[size]);
  }
  if (Engine::Text* label = quantityLabel.Get()) {
    label->SetText(std::to_string(item_.quantity));
    label->GetNode().SetActive(false);
  }
}

void SlotItemController::ItemLanded() {
  // The sound manager stays silent while sounds are off.
  SoundManager::PlaySound(landingSound);
  if (Bouncer* bounce = GetNode().GetComponent<Bouncer>()) {
    // Switched off first so that a bounce still enabled from an earlier landing starts afresh.
    bounce->SetEnabled(false);
    bounce->SetEnabled(true);
  }
}

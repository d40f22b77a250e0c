#pragma once

#include <array>

#include "core/sound_manager.h"
#include "economy/slots/slot_configuration.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "platform/scene/text.h"

// One symbol on a reel: its picture by size, and a bounce and a sound when it lands on the pay
// line.
class SlotItemController : public Engine::Component {
 public:
  static constexpr float kSize = 168;

  // The template of a symbol type's view: a child of `parent` named "SlotItem" with its
  // "Icon", the three pictures of "Slots/<type><size>" and a hidden "Quantity" label.
  static SlotItemController& Create(Engine::Node& parent, Tallowen::SlotItemType type);

  // Settings given by the template; the quantity label may be absent.
  Engine::Handle<Engine::Image> iconImage;
  std::array<Engine::Sprite, 3> iconSprites;
  Engine::Handle<Engine::Text> quantityLabel;
  Tallowen::Sounds landingSound = Tallowen::Sounds::CardFlip;

  void LoadItem(const Tallowen::SlotItem& shown);
  // The symbol came to rest on the pay line.
  void ItemLanded();

  const Tallowen::SlotItem& Item() const { return item_; }

 private:
  Tallowen::SlotItem item_;
};

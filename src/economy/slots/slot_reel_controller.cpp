/*
 * Scrolls a strip of symbols down through five reused holders and stops it with the drawn symbol
 * in the middle. LoadSlotReel has to fill the strip before PrepSpin, which settles the number of
 * steps and starts the holders. FixedUpdate then drives MoveSlots, which passes a holder that has
 * arrived to ShuntSlot for its next step. The holders share index_, the last symbol handed out, so
 * whichever one re-enters at the top continues the strip's order.
 */
#include "economy/slots/slot_reel_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/canvas.h"
#include "platform/scene/runtime.h"

SlotReelController& SlotReelController::Create(Engine::Node& parent, std::string name) {
  SlotReelController* made = nullptr;
  parent.AddChild(std::move(name), [&made](Engine::Node& root) {
    // The window is 576 high and reaches 288 either way from the centre. Rows 0 and 4, centred at
    // -384 and 384, lie just outside it, so symbols change out of sight.
    root.SetSizeDelta({kSlotImageSize, kSlotImageSize * 3});
    root.AddComponent<Engine::RectMask>();
    made = &root.AddComponent<SlotReelController>();
    for (int row = 0; row < kRows; ++row) {
      Engine::Node& holder = root.AddChild("Row" + std::to_string(row));
      holder.SetSizeDelta({kSlotImageSize, kSlotImageSize});
      made->slots[static_cast<std::size_t>(row)].objSlot = &holder;
    }
  });
  return *made;
}

void SlotReelController::Awake() {
  // The reels' motion wants the smooth rate; nothing sets it back.
  GetRuntime().SetTargetFrameRate(kFrameRate);
}

void SlotReelController::LoadSlotReel(const Tallowen::SlotReel& reel,
                                      const std::vector<SlotItemController*>& views) {
  // Cleared before the old views are destroyed, so that AssignNewSlotSprite does not go on to hide
  // a view of the previous load.
  for (auto& slot : slots) slot.currentItem = {};
  for (auto& item : items_) {
    if (SlotItemController* view = item.Get()) view->GetNode().Destroy();
  }
  items_.clear();
  winTarget_ = reel.targetIndex;
  spinning_ = false;
  for (SlotItemController* view : views) {
    Engine::Node& node = view->GetNode();
    node.SetParent(GetNode(), false);
    node.SetAnchoredPosition({0, 0});
    node.SetLocalRotation({0, 0, 0});
    node.SetActive(false);
    items_.emplace_back(view);
  }
  // One before the first symbol: the increment in AssignNewSlotSprite wraps to 0, which goes to
  // the bottom row.
  index_ = static_cast<int>(items_.size()) - 1;
  for (int row = 0; row < kRows; ++row) {
    SlotReelSlot& slot = slots[static_cast<std::size_t>(row)];
    slot.Target = row;
    slot.MoveCount = 0;
    slot.Moving = false;
    if (Engine::Node* holder = slot.objSlot.Get()) {
      holder->SetAnchoredPosition({0, SlotLoc(row)});
      holder->SetActive(true);
    }
    AssignNewSlotSprite(slot);
  }
}

void SlotReelController::AssignNewSlotSprite(SlotReelSlot& slot) {
  // Hiding comes before showing because both can be the same view: with five symbols, the holder
  // that leaves with symbol 0 comes back with symbol 0.
  if (SlotItemController* shown = slot.currentItem.Get()) shown->GetNode().SetActive(false);
  if (items_.empty()) return;
  index_ = (index_ + 1) % static_cast<int>(items_.size());
  slot.Id = index_;
  slot.currentItem = items_[static_cast<std::size_t>(index_)];
  SlotItemController* view = slot.currentItem.Get();
  Engine::Node* holder = slot.objSlot.Get();
  if (view == nullptr || holder == nullptr) return;
  view->GetNode().SetParent(*holder, false);
  view->GetNode().SetAnchoredPosition({0, 0});
  view->GetNode().SetActive(true);
}

int SlotReelController::PrepSpin(int steps, float speed) {
  const int n = static_cast<int>(items_.size());
  // Without a valid target nothing is set in motion, so no ReelSpinDone follows from this call.
  if (n == 0 || winTarget_ < 0 || winTarget_ >= n) return steps;
  int middle = 0;
  for (const SlotReelSlot& slot : slots) {
    if (slot.Target == kPayRow) middle = slot.Id;
  }
  // A step brings the next symbol to the middle, so this is the symbol that `steps` steps would
  // end on. With 10 symbols, symbol 2 in the middle and 20 steps, that is 2; target 7 makes it 25
  // steps, and target 1 makes it 20 - 1 + 10 = 29.
  const int at = (steps + middle) % n;
  steps += winTarget_ - at;
  if (winTarget_ < at) steps += n;
  for (SlotReelSlot& slot : slots) {
    slot.MoveCount = steps;
    slot.SpinSpeed = speed;
    ShuntSlot(slot);
  }
  spinning_ = true;
  return steps;
}

void SlotReelController::ShuntSlot(SlotReelSlot& slot) {
  slot.Target -= 1;
  if (slot.Target < 0) {
    slot.Target = kRows - 1;
    if (Engine::Node* holder = slot.objSlot.Get()) {
      // One row above the top, so that the new symbol slides in from there like the others instead
      // of appearing in place.
      holder->SetAnchoredPosition({0, SlotLoc(kRows - 1) + kSlotImageSize});
    }
    AssignNewSlotSprite(slot);
  }
  slot.Moving = true;
}

void SlotReelController::FixedUpdate() {
  if (!spinning_) return;
  const float step = Time().deltaTime;
  bool moving = false;
  for (SlotReelSlot& slot : slots) {
    if (slot.Moving) MoveSlots(slot, step);
    // Read after the move, which may have stopped the holder. Holders can arrive on different
    // ticks, and the spin ends when the last one rests.
    moving = moving || slot.Moving;
  }
  if (moving) return;
  spinning_ = false;
  if (!ReelSpinDone.Empty()) StartRoutine(RaiseSpinDone());
}

void SlotReelController::MoveSlots(SlotReelSlot& slot, float step) {
  Engine::Node* holder = slot.objSlot.Get();
  if (holder == nullptr) {
    slot.Moving = false;
    return;
  }
  // With two steps left the aim drops 250 below the row. The next row is 192 down, so a holder
  // that stays on the strip then climbs back 58, which gives the bounce.
  slot.Nudge = slot.MoveCount == 2 ? kNudge : 0;
  const float aim = SlotLoc(slot.Target) - slot.Nudge;
  const float y = holder->AnchoredPosition().y;
  if (std::abs(aim - y) > 1) {
    const float travel = slot.SpinSpeed * step;
    // Clamped to the aim, so a long tick cannot carry the holder past it. The speed must be
    // positive, or the holder never arrives.
    const float next = aim > y ? std::min(aim, y + travel) : std::max(aim, y - travel);
    holder->SetAnchoredPosition({0, next});
    return;
  }
  slot.Moving = false;
  slot.MoveCount -= 1;
  if (slot.Target == kPayRow && slot.MoveCount <= 0) {
    if (SlotItemController* item = slot.currentItem.Get()) item->ItemLanded();
  }
  if (slot.MoveCount > 0) {
    ShuntSlot(slot);
  } else {
    holder->SetAnchoredPosition({0, SlotLoc(slot.Target)});
  }
}

Engine::Routine SlotReelController::RaiseSpinDone() {
  co_await Engine::Seconds(kDoneDelay);
  ReelSpinDone.Raise();
}

SlotItemController* SlotReelController::PayLineItem() const {
  for (const SlotReelSlot& slot : slots) {
    if (slot.Target == kPayRow && !slot.Moving) return slot.currentItem.Get();
  }
  return nullptr;
}

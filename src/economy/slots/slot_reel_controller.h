#pragma once

#include <array>
#include <vector>

#include "economy/slots/slot_configuration.h"
#include "economy/slots/slot_item_controller.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

// One reel of the slot machine: five row holders that scroll its symbols downward, new symbols
// entering at the top in the reel's order, until the target symbol rests in the middle row (the
// pay line). The reel's outcome is drawn before it moves; the reel only shows it.
class SlotReelController : public Engine::Component {
 public:
  static constexpr int kRows = 5;
  static constexpr int kPayRow = 2;
  static constexpr float kSlotImageSize = 192;
  // The overshoot of the second-to-last step, below the row it aims at.
  static constexpr float kNudge = 250;
  static constexpr double kDoneDelay = 0.6;
  static constexpr double kFrameRate = 60;

  // One row holder.
  struct SlotReelSlot {
    Engine::Handle<Engine::Node> objSlot;
    Engine::Handle<SlotItemController> currentItem;
    int Target = 0;  // the row it moves to, 0 (bottom) to 4 (top)
    int Id = 0;      // the index of the symbol it shows
    int MoveCount = 0;
    bool Moving = false;
    float SpinSpeed = 0;
    float Nudge = 0;
  };

  // A child of `parent` named `name`: a window that shows three rows, with the five holders.
  static SlotReelController& Create(Engine::Node& parent, std::string name);

  // The row positions, bottom to top, the pay line at 0.
  static float SlotLoc(int row) { return kSlotImageSize * static_cast<float>(row - kPayRow); }

  // Shows a reel: the views replace the previous load's, one per symbol in the reel's order, and
  // the rows show symbols 0 to 4.
  void LoadSlotReel(const Tallowen::SlotReel& reel, const std::vector<SlotItemController*>& views);
  // Sets every holder moving for at least `steps` steps, and as many more as needed for the
  // target to stop in the middle row; returns the steps that will be taken.
  int PrepSpin(int steps, float speed);

  bool Spinning() const { return spinning_; }
  // The view resting in the middle row, or none.
  SlotItemController* PayLineItem() const;
  const std::array<SlotReelSlot, kRows>& Slots() const { return slots; }

  Engine::Event<> ReelSpinDone;

  std::array<SlotReelSlot, kRows> slots;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void AssignNewSlotSprite(SlotReelSlot& slot);
  void ShuntSlot(SlotReelSlot& slot);
  void MoveSlots(SlotReelSlot& slot, float step);
  Engine::Routine RaiseSpinDone();

  std::vector<Engine::Handle<SlotItemController>> items_;
  int index_ = 0;
  int winTarget_ = 0;
  bool spinning_ = false;
};

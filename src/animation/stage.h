#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// Shows a list of objects one at a time: the current one is activated, and when something calls
// StageDone (typically a completion event of a behaviour on it, bound in the template) it is
// deactivated and the next one is activated a fixed step later. At the end of the list it starts
// again with loopStages; otherwise it empties the list and is spent for good.
class Stage : public Engine::Component {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): the stage record's own name
  struct ClsStage {
    ClsStage() = default;
    explicit ClsStage(Engine::Node& object) : StageEvent(&object) {}
    Engine::Handle<Engine::Node> StageEvent;
  };

  bool loopStages = false;
  std::vector<ClsStage> stage;

  // The current stage has finished; several calls before the next fixed step count once.
  void StageDone();

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  Engine::Routine LateReset();
  void Reset();

  std::size_t stageindex_ = 0;
  bool stageDone_ = false;
  bool initialized_ = false;
};

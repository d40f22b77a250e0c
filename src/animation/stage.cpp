/*
 * Steps through a list of objects: StageDone sets a flag, and FixedUpdate reads it to hide the
 * current object and move the index on, while Reset hides them all and starts from the first.
 */
#include "animation/stage.h"

#include "platform/scene/canvas.h"

void Stage::StageDone() {
  stageDone_ = true;
}

void Stage::OnEnable() {
  Reset();
  StartRoutine(LateReset());
}

Engine::Routine Stage::LateReset() {
  co_await Engine::EndOfFrame();
  // Acts just when the list was used up between the enabling and the end of the frame.
  if (!initialized_) Reset();
}

void Stage::Reset() {
  stageindex_ = 0;
  stageDone_ = false;
  initialized_ = true;
  for (const ClsStage& entry : stage) {
    Engine::Node* object = entry.StageEvent.Get();
    if (!object) continue;
    object->SetActive(false);
    if (auto* group = object->GetComponent<Engine::CanvasGroup>()) group->SetAlpha(0);
  }
}

void Stage::FixedUpdate() {
  if (stage.empty() || !initialized_) return;
  if (stageindex_ < stage.size()) {
    // Activating a stage wakes its behaviours, which may report at once.
    Engine::Node* current = stage[stageindex_].StageEvent.Get();
    if (current && !current->ActiveSelf()) current->SetActive(true);
    if (stageDone_) {
      stageDone_ = false;
      // Looked up again, because waking the stage may have destroyed its object.
      if (Engine::Node* object = stage[stageindex_].StageEvent.Get()) object->SetActive(false);
      ++stageindex_;
    }
  }
  if (stageindex_ >= stage.size()) {
    if (loopStages) {
      stageindex_ = 0;
    } else {
      stage.clear();
      initialized_ = false;
    }
  }
}

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"

// A clip player. Frames come from the template or from the sheet packaged under "Sprites/"; clips
// are comma-separated frame lists ("1,2,-0.5,3": a negative -t keeps the next frame t seconds)
// with their own speed, start, delay and looping; a strip ("2,0") chains clips; and with
// frameBlend two child images cross-fade from one frame to the next. It starts a frame after its
// first enabling; enabled again, it goes on. A bad setting is logged with "SEQUENCE " and the
// component is disabled. From the start on, each clip's clipSpeed and clipDelay count steps.
class Sequence : public Engine::Component {
 public:
  struct Clip {
    std::string clipName;  // empty: "Clip 000" for the first clip, and so on
    // Seconds to wait before the clip and after each of its loops; -N waits at random between
    // 25% and 100% of N, drawn again at each loop.
    float clipDelay = 0;
    std::string clipFrames;  // the frame list
    float clipSpeed = 0;     // seconds a frame; above 0
    int clipStart = 0;       // position where the clip starts; -1 = random for the first run
    bool clipLoop = false;
    std::vector<float> clipFrameList;  // parsed from clipFrames
    std::size_t clipIndex = 0;         // current position in the list
  };

  struct SequenceObj {
    Engine::Handle<Engine::Node> obj;
    float fadeRate = 0;  // opacity change a step; negative fades out
    float alpha = 0;     // the opacity the cross-fade last gave it
  };

  static constexpr std::string_view kSheetFolder = "Sprites/";

  bool frameBlend = false;
  bool frameRandomX = false;  // each child image mirrored horizontally with probability 1/2
  bool frameRandomY = false;  // each child image mirrored vertically with probability 1/2
  float frameRotate = 0;      // degrees about z
  // When set, the frames are the sheet "Sprites/<name>", the name being the last part of this
  // sprite's path; the sheet's frames are the images of that folder, in name order.
  std::optional<Engine::Sprite> frameSheet;
  std::vector<Engine::Sprite> frames;
  int clipActive = 0;
  bool clipRandom = false;
  std::string clipStrip;  // comma-separated clip numbers played one after another
  std::vector<Clip> clip;
  Engine::Event<> finishedAnimating;  // the last clip has ended

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // Clip 0, the first child and the first strip position become current, and it runs again; it
  // does not enable a disabled component.
  void Reset();
  // Stops for good until enabled again: the child images go and the component disables itself.
  void ShutDown();

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  Engine::Routine Begin();
  void Kick();
  void Fail(std::string_view message);
  void CreateChildren();
  void DestroyChildren();
  void ParseClips();
  void ParseStrip();
  void Restore(std::size_t index, bool everything);
  Clip* ActiveClip();
  void Animate();
  void AdvanceFrame();
  void SwitchChildren();
  void CrossFade();
  void ShowFrame(std::size_t child, float entry);
  float DrawDelay(float stored);

  std::vector<float> clipStripList_;
  std::size_t clipStripIndex_ = 0;
  std::vector<Clip> clipCopy_;
  std::vector<SequenceObj> sequenceobj_;
  float currentFps_ = 0;
  std::size_t activeSequence_ = 0;
  bool randomDelay_ = false;
  bool initialized_ = false;
  bool active_ = false;
  bool isRunning_ = false;
  bool timersCalculated_ = false;
  bool failed_ = false;
};

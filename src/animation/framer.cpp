/*
 * Shows one sprite after another by counting fixed steps. Enabling starts Begin, which a frame
 * later has Kick find or make the image, pick the first frame and convert seconds to steps.
 * FixedUpdate counts down the wait, then the frame time, and calls Advance, which picks the next
 * frame at random, from the sequences or in list order.
 */
#include "animation/framer.h"

#include <cmath>

#include "animation/steps.h"

void Framer::OnEnable() {
  StartRoutine(Begin());
}

Engine::Routine Framer::Begin() {
  co_await Engine::NextFrame();
  // Nothing resets initialized_, so a later enabling does not restart the animation or add a
  // second child image.
  if (!initialized_) Kick();
}

int Framer::RandomFrameNumber() {
  return GetRandom().Range(0, static_cast<int>(Frame.size()));
}

void Framer::Kick() {
  Engine::Random& random = GetRandom();
  seqI_.clear();
  for (std::size_t i = 0; i < Seq.size(); ++i) {
    // For (-1, 0, 1, 2, -1, 3, 4) this collects positions 0 and 4. Starting on a marker is right
    // because Advance moves forward before it reads.
    if (Seq[i] == -1) seqI_.push_back(i);
  }
  if (!seqI_.empty()) {
    seqIndex_ = seqI_[static_cast<std::size_t>(random.Range(0, static_cast<int>(seqI_.size())))];
  }

  // With fewer than two sprites img_ stays empty, and Advance stops the animation when it comes to
  // show a frame.
  if (Frame.size() >= 2) {
    Engine::Node& node = GetNode();
    if (auto* own = node.GetComponent<Engine::Image>()) {
      img_ = own;
    } else {
      Engine::Node& child = node.AddChild("animator");
      Engine::Image& image = child.AddComponent<Engine::Image>();
      image.SetRaycastTarget(false);
      image.SetColor(AnimationColor);
      child.SetPivot(node.Pivot());
      child.SetSize(node.Size());
      obj_ = &child;
      img_ = &image;
    }
    if (RandomFrame) {
      animationFrameSet_ = RandomFrameNumber();
    } else {
      animationFrameSet_ =
          CurrentFrame >= 0 && static_cast<std::size_t>(CurrentFrame) < Frame.size() ? CurrentFrame
                                                                                     : 0;
    }
    img_->SetSprite(Frame[static_cast<std::size_t>(animationFrameSet_)]);

    const float n = Animation::StepsPerSecond(*this);
    animationSpeedRestore_ = animationSpeedSet_ = n * AnimationSpeed;
    sequenceDelayRestore_ = n * SequenceDelay;
    StartWait();
    if (AnimateOnEnable) sequenceDelaySet_ = 0;
  }
  initialized_ = true;
  Active = true;
}

void Framer::StartWait() {
  sequenceDelaySet_ = RandomDelay
                          ? std::trunc(sequenceDelayRestore_ * Animation::RandomFactor(GetRandom()))
                          : sequenceDelayRestore_;
}

void Framer::FixedUpdate() {
  if (!Active) return;
  if (sequenceDelaySet_ > 0) {
    sequenceDelaySet_ -= 1;
    return;
  }
  // The old value is tested, so a count of 3 reads 3, 2, 1, 0 and the frame changes on the fourth
  // step.
  float countdown = animationSpeedSet_;
  animationSpeedSet_ -= 1;
  if (countdown > 0) return;
  animationSpeedSet_ = animationSpeedRestore_;
  Advance();
}

void Framer::Advance() {
  if (RandomFrame) {
    animationFrameSet_ = RandomFrameNumber();
  } else if (!Seq.empty()) {
    ++seqIndex_;
    // In (-1, 0, 1, 2, -1, 3, 4) a restart comes both from position 3, where the next entry is a
    // marker, and from position 6, where the list ends.
    if (seqIndex_ >= Seq.size() || Seq[seqIndex_] == -1) {
      // A restart: wait at a random -1, keeping the frame shown.
      if (!seqI_.empty()) {
        seqIndex_ =
            seqI_[static_cast<std::size_t>(GetRandom().Range(0, static_cast<int>(seqI_.size())))];
      } else {
        seqIndex_ = 0;
      }
      StartWait();
      return;
    }
    animationFrameSet_ = Seq[seqIndex_];
  } else {
    ++animationFrameSet_;
    if (static_cast<std::size_t>(animationFrameSet_) >= Frame.size()) {
      animationFrameSet_ = 0;
      if (AnimateOnce) {
        Active = false;
        // A created child takes the picture away with it. On the object's own image the code below
        // puts frame 0 back, and it stays.
        if (Engine::Node* child = obj_.Get()) {
          child->Destroy();
          obj_ = nullptr;
          img_ = nullptr;
        }
      } else {
        StartWait();
      }
    }
  }
  Engine::Image* image = img_.Get();
  bool exists =
      animationFrameSet_ >= 0 && static_cast<std::size_t>(animationFrameSet_) < Frame.size();
  if (exists && image) {
    image->SetSprite(Frame[static_cast<std::size_t>(animationFrameSet_)]);
  } else {
    Active = false;  // a frame out of range, or no image, ends the animation
  }
}

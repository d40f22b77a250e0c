#include "animation/pop.h"

#include <algorithm>

#include "animation/steps.h"
#include "platform/base/log.h"

void Pop::OnEnable() {
  StartRoutine(Begin());
}

void Pop::OnDisable() {
  // Hidden mid-slide, the object goes back to rest and the slide is dropped: shown again, it
  // enters toward the same place, and an interrupted exit does not complete after the entrance.
  if (initialized_ && busy_) {
    if (Engine::Node* slid = Slid()) slid->SetLocalPosition(posMid_);
    busy_ = bumpInActive_ = bumpOutActive_ = fadeInActive_ = fadeOutActive_ = false;
  }
  initialized_ = false;
}

Engine::Routine Pop::Begin() {
  if (!busy_) PrepareCanvasGroups();
  co_await Engine::EndOfFrame();
  if (!initialized_) {
    Kick();
    initialized_ = true;
  }
}

void Pop::PrepareCanvasGroups() {
  if (!bumpTransform) bumpTransform = &GetNode();
  bumpCanvasGroup_ = bumpTransform->GetComponent<Engine::CanvasGroup>();
  if (!bumpCanvasGroup_) Engine::Log::Warning("Pop: Missing Canvas on {}", bumpTransform->Name());
  fadeCanvasGroup_ = nullptr;
  if (Engine::Node* fade = fadeTransform.Get()) {
    fadeCanvasGroup_ = fade->GetComponent<Engine::CanvasGroup>();
    if (!fadeCanvasGroup_) Engine::Log::Warning("Pop: Missing Canvas on {}", fade->Name());
  }
  // Hidden for the rest of the frame in which it appears.
  if (auto* group = bumpCanvasGroup_.Get()) group->SetAlpha(0);
  if (auto* group = fadeCanvasGroup_.Get()) group->SetAlpha(0);
}

void Pop::Kick() {
  if (!bumpTransform) bumpTransform = &GetNode();
  Engine::Node& slid = *bumpTransform;
  Engine::Vec2 parentSize = slid.Parent() ? slid.Parent()->Size() : Engine::Vec2{};
  Engine::Vec2 ownSize = GetNode().Size();
  posStart_ = posMid_ = posEnd_ = slid.LocalPosition();

  // Positions in the parent's space that put the object just outside the parent's edge.
  float a = parentSize.y * 0.5f + ownSize.y * 0.5f;
  float c = parentSize.x * 0.5f + ownSize.x * 0.5f;
  switch (scrollInDirection) {
    case ScrollDirections::None:
      break;
    case ScrollDirections::Up:
      posStart_.y = -a;
      break;
    case ScrollDirections::Down:
      posStart_.y = a;
      break;
    case ScrollDirections::Left:
      posStart_.x = c;
      break;
    case ScrollDirections::Right:
      posStart_.x = -c;
      break;
  }
  switch (scrollOutDirection) {
    case ScrollDirections::None:
      break;
    case ScrollDirections::Up:
      posEnd_.y = a;
      break;
    case ScrollDirections::Down:
      posEnd_.y = -a;
      break;
    case ScrollDirections::Left:
      posEnd_.x = -c;
      break;
    case ScrollDirections::Right:
      posEnd_.x = c;
      break;
  }

  if (auto* group = fadeCanvasGroup_.Get()) group->SetAlpha(0);
  slid.SetLocalPosition(posStart_);
  if (auto* group = bumpCanvasGroup_.Get()) group->SetAlpha(1);
  fadeTimeSet_ = 1 / (kFadeSpeed * Animation::StepsPerSecond(*this));
  BumpIn();
}

void Pop::BumpIn() {
  currentLerpTime_ = 0;
  posTarget_ = posMid_;
  fadeInActive_ = static_cast<bool>(fadeCanvasGroup_);
  bumpInActive_ = true;
  busy_ = true;
}

void Pop::BumpOut() {
  currentLerpTime_ = 0;
  if (Engine::Node* slid = Slid()) posStart_ = slid->LocalPosition();
  posTarget_ = posEnd_;
  fadeOutActive_ = static_cast<bool>(fadeCanvasGroup_);
  bumpOutActive_ = true;
  busy_ = true;
}

bool Pop::Fading() const {
  return fadeCanvasGroup_ && (fadeInActive_ || fadeOutActive_);
}

void Pop::FixedUpdate() {
  if (!busy_) return;
  Engine::Node* slid = Slid();
  if (!slid) {  // the slid object is gone: nothing left to drive
    busy_ = false;
    return;
  }

  if (Engine::CanvasGroup* fade = fadeCanvasGroup_.Get()) {
    if (fadeInActive_) {
      if (fade->Alpha() < kDefaultAlpha) {
        fade->SetAlpha(fade->Alpha() + fadeTimeSet_);
      } else {
        fadeInActive_ = false;
      }
    } else if (fadeOutActive_) {
      if (fade->Alpha() > 0) {
        fade->SetAlpha(fade->Alpha() - fadeTimeSet_);
      } else {
        fadeOutActive_ = false;
      }
    }
  }

  if (!Animation::Arrived(slid->LocalPosition(), posTarget_)) {
    currentLerpTime_ = std::min(currentLerpTime_ + Animation::FixedStep(*this), kBumpSpeed);
    slid->SetLocalPosition(
        Animation::SineEase(posStart_, posTarget_, currentLerpTime_, kBumpSpeed));
    return;
  }
  if (Fading()) return;

  busy_ = false;
  // Decided before the entrance's handlers run, so that a BumpOut from one of them slides out
  // rather than completing at once.
  bool leaving = bumpOutActive_;
  if (bumpInActive_) {
    bumpInActive_ = false;
    bumpInComplete.Raise();
  }
  if (leaving && bumpOutActive_) {
    bumpOutActive_ = false;
    initialized_ = false;
    if (Engine::Node* node = Slid()) node->SetLocalPosition(posMid_);
    bumpOutComplete.Raise();
  }
}

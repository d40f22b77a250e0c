/*
 * Adds a bar to a scroll area's viewport and, on each update, derives its length and place from
 * the viewport's size, the content's size and the scroll position. Attach reads the direction
 * once; a later change of the area's direction is not followed. Update finds the bar by its name
 * and does nothing without a scroll area, content or bar.
 */
#include "widgets/scroll_indicator.h"

#include <algorithm>

#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "widgets/art.h"

namespace Widgets {

ScrollIndicator& ScrollIndicator::Attach(Engine::ScrollRect& scroll, Engine::Color color) {
  Engine::Node& track = scroll.Viewport().AddChild("ScrollIndicator");
  track.Stretch();
  auto& indicator = track.AddComponent<ScrollIndicator>();
  indicator.scroll_ = &scroll;
  indicator.vertical_ = scroll.vertical;
  Engine::Node& bar = track.AddChild("Bar");
  // Anchor and pivot share this corner, so Update's offsets count from the bottom right, or the
  // bottom left.
  const Engine::Vec2 corner = indicator.vertical_ ? Engine::Vec2{1, 0} : Engine::Vec2{0, 0};
  bar.SetAnchors(corner, corner);
  bar.SetPivot(corner);
  auto& image = bar.AddComponent<Engine::Image>();
  image.SetSprite(Art::Rounded());
  image.SetType(Engine::Image::Type::Sliced);
  image.SetColor(color);
  image.SetRaycastTarget(false);
  bar.SetActive(false);
  return indicator;
}

void ScrollIndicator::Update() {
  Engine::ScrollRect* scroll = scroll_.Get();
  Engine::Node* content = scroll != nullptr ? scroll->Content() : nullptr;
  Engine::Node* bar = GetNode().Find("Bar");
  if (content == nullptr || bar == nullptr) return;
  const Engine::Vec2 view = scroll->Viewport().Size();
  const float shown = vertical_ ? view.y : view.x;
  const float whole = vertical_ ? content->Size().y : content->Size().x;
  // Half a unit of slack keeps rounding from showing the bar. Past the return below, `whole` is
  // larger than `shown`, so the bar is shorter than its track.
  const bool fits = whole <= shown + 0.5f;
  if (bar->ActiveSelf() == fits) bar->SetActive(!fits);
  if (fits) return;
  const float track = shown - 2 * kInset;
  // A view of 600 on content of 1200 has a track of 588 and a bar of 294; halfway along, it starts
  // at 6 + 147 = 153. The inner minimum keeps the clamp's bounds in order when the view is under
  // 52 units.
  const float length = std::clamp(track * shown / whole, std::min(kShortest, track), track);
  const Engine::Vec2 at = scroll->NormalizedPosition();
  const float along = kInset + (track - length) * std::clamp(vertical_ ? at.y : at.x, 0.0f, 1.0f);
  const Engine::Vec2 size =
      vertical_ ? Engine::Vec2{kThickness, length} : Engine::Vec2{length, kThickness};
  const Engine::Vec2 position =
      vertical_ ? Engine::Vec2{-kInset, along} : Engine::Vec2{along, kInset};
  // Only a change is set, so that a still view draws nothing new.
  if (bar->SizeDelta() != size) bar->SetSizeDelta(size);
  if (bar->AnchoredPosition() != position) bar->SetAnchoredPosition(position);
}

}  // namespace Widgets

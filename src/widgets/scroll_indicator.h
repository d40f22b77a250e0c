#pragma once

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/scroll_rect.h"

namespace Widgets {

// A thin bar along a scroll area's edge that shows how much of the content is in view and where:
// along the right edge of a vertical area, the bottom edge of a horizontal one, and hidden while
// the content fits. It sits in the viewport, above the content, and moves only when the view does.
class ScrollIndicator final : public Engine::Component {
 public:
  static constexpr float kThickness = 8;
  static constexpr float kInset = 6;
  static constexpr float kShortest = 40;

  static ScrollIndicator& Attach(Engine::ScrollRect& scroll, Engine::Color color);

 protected:
  void Update() override;

 private:
  Engine::Handle<Engine::ScrollRect> scroll_;
  bool vertical_ = true;
};

}  // namespace Widgets

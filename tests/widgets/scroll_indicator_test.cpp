#include "widgets/scroll_indicator.h"

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/scene/driver.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Widgets {
namespace {

// A vertical area 200 units high over content of a given height, with its bar.
class ScrollIndicatorTest : public ::testing::Test {
 protected:
  Engine::ScrollRect& Area(float contentHeight) {
    Engine::Node& area = runtime_.SceneRoot().AddChild("Area");
    area.SetSizeDelta({300, 200});
    auto& scroll = area.AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    Engine::Node& content = area.AddChild("Content");
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, contentHeight});
    scroll.SetContent(&content);
    ScrollIndicator::Attach(scroll, {1, 1, 1, 1});
    driver_.Frame();
    return scroll;
  }
  Engine::Node& Bar() { return *driver_.Find("Area/ScrollIndicator/Bar"); }

  Engine::VirtualClock clock_;
  Engine::Runtime runtime_{Engine::RuntimeServices{clock_}};
  Engine::Driver driver_{runtime_, clock_};
};

TEST_F(ScrollIndicatorTest, ShowsTheShareInViewAndFollowsTheView) {
  Engine::ScrollRect& scroll = Area(800);
  ASSERT_TRUE(Bar().ActiveSelf());
  const float track = 200 - 2 * ScrollIndicator::kInset;
  EXPECT_FLOAT_EQ(Bar().SizeDelta().y, track / 4);  // a quarter of the content is in view
  // At the top of the content, the bar is at the top of its track; at the end, at the bottom.
  EXPECT_FLOAT_EQ(Bar().AnchoredPosition().y, ScrollIndicator::kInset + track * 3 / 4);
  scroll.SetVerticalNormalizedPosition(0);
  driver_.Frame();
  EXPECT_FLOAT_EQ(Bar().AnchoredPosition().y, ScrollIndicator::kInset);
}

TEST_F(ScrollIndicatorTest, IsHiddenWhileTheContentFitsAndKeepsAUsableLength) {
  Area(150);
  EXPECT_FALSE(Bar().ActiveSelf());
  runtime_.SceneRoot().Find("Area")->Destroy();
  driver_.Frame();
  Area(100000);
  ASSERT_TRUE(Bar().ActiveSelf());
  EXPECT_FLOAT_EQ(Bar().SizeDelta().y, ScrollIndicator::kShortest);
}

}  // namespace
}  // namespace Widgets

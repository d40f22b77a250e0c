/*
 * Drives the application with random input, one action and a few frames at a time. Step picks the
 * kind of action by weight, and the action notes itself in a short history before it is carried
 * out, so Recent also names an action that failed midway. All choices come from one generator, so
 * adding, removing or reordering a draw changes what every seed does from there on.
 */
#include "support/monkey.h"

#include <fmt/format.h>

#include <array>

#include "platform/scene/button.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"

namespace Testing {
namespace {

constexpr std::size_t kRecentSteps = 12;

// Window sizes a player may resize to: 4:3 to 21:9, small and large.
constexpr std::array<std::array<int, 2>, 5> kSizes{
    {{1920, 1080}, {1024, 768}, {2560, 1080}, {1280, 720}, {800, 600}}};

}  // namespace

void Monkey::Step() {
  // Zero means that the size is not read yet. After the first step only Resize changes it.
  if (width_ == 0) {
    width_ = driver_.Width();
    height_ = driver_.Height();
  }
  // The upper bound is left out for whole numbers, so the roll is 0 to 99: 45 in 100 tap a button,
  // 20 tap any point, 25 drag, 5 press Escape and 5 resize.
  const int roll = random_.Range(0, 100);
  if (roll < 45) {
    TapSomethingTappable();
  } else if (roll < 65) {
    TapAnywhere();
  } else if (roll < 90) {
    DragSomething();
  } else if (roll < 95) {
    Note("Escape");
    driver_.Press(Engine::Key::Escape);
  } else {
    Resize();
  }
  // Mostly a frame or two, sometimes long enough for an animation or a computer turn to end.
  const int frames = random_.Range(0, 10) < 8 ? random_.Range(1, 3) : random_.Range(10, 90);
  driver_.Input().Frames(frames);
}

void Monkey::TapSomethingTappable() {
  std::vector<Engine::Button*> shown;
  for (Engine::Button* button : driver_.Runtime().FindAll<Engine::Button>()) {
    if (driver_.Input().IsShown(button->GetNode()) && button->IsActiveAndEnabled()) {
      shown.push_back(button);
    }
  }
  // An empty list has no index to draw, so the step becomes a tap at any point.
  if (shown.empty()) return TapAnywhere();
  Engine::Node& node =
      shown[static_cast<std::size_t>(random_.Range(0, static_cast<int>(shown.size())))]->GetNode();
  Note(fmt::format("tap {}", node.Name()));
  driver_.Input().Tap(node);
}

void Monkey::TapAnywhere() {
  const Engine::Vec2 at = AnyPoint();
  Note(fmt::format("tap at {:.0f},{:.0f}", at.x, at.y));
  driver_.Input().TapAt(at);
}

void Monkey::DragSomething() {
  // Anything shown may be a card, a page or a carousel; a drag from nothing must be harmless too.
  std::vector<Engine::Node*> shown;
  for (Engine::Graphic* graphic : driver_.Runtime().FindAll<Engine::Graphic>()) {
    if (driver_.Input().IsShown(graphic->GetNode())) shown.push_back(&graphic->GetNode());
  }
  const Engine::Vec2 to = AnyPoint();
  // Even with things to drag, one drag in five starts at a random point.
  if (shown.empty() || random_.Range(0, 5) == 0) {
    const Engine::Vec2 from = AnyPoint();
    Note(fmt::format("drag from {:.0f},{:.0f}", from.x, from.y));
    auto& runtime = driver_.Runtime();
    runtime.HandleInput(Engine::PointerDown{Engine::kMousePointer, from.x, from.y});
    // A frame between the events lets the scene handle the press, the move and the release
    // separately.
    driver_.Frame();
    runtime.HandleInput(Engine::PointerMove{Engine::kMousePointer, to.x, to.y});
    driver_.Frame();
    runtime.HandleInput(Engine::PointerUp{Engine::kMousePointer, to.x, to.y});
    return;
  }
  Engine::Node& node =
      *shown[static_cast<std::size_t>(random_.Range(0, static_cast<int>(shown.size())))];
  Note(fmt::format("drag {}", node.Name()));
  // Drag takes an offset, not an end point: from a centre of (300, 200) to (500, 150) it is (200,
  // -50).
  driver_.Input().Drag(node, to - node.ScreenCenter(), random_.Range(1, 8));
}

void Monkey::Resize() {
  const auto& size =
      kSizes[static_cast<std::size_t>(random_.Range(0, static_cast<int>(kSizes.size())))];
  // Kept in step with the window, so that later points fall inside the new size.
  width_ = size[0];
  height_ = size[1];
  Note(fmt::format("resize {}x{}", width_, height_));
  driver_.Runtime().SetWindowSize(width_, height_);
}

Engine::Vec2 Monkey::AnyPoint() {
  // Braces evaluate from left to right, so x is drawn before y with every compiler.
  return {random_.Range(0.0f, static_cast<float>(width_)),
          random_.Range(0.0f, static_cast<float>(height_))};
}

void Monkey::Note(std::string action) {
  recent_.push_back(std::move(action));
  if (recent_.size() > kRecentSteps) recent_.erase(recent_.begin());
}

std::string Monkey::Recent() const {
  return fmt::format("{}", fmt::join(recent_, "; "));
}

}  // namespace Testing

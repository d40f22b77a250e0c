/*
 * Steps a runtime frame by frame, feeds it input events and reads back what it shows. Time moves
 * only through Frame, which the longer waits and Drag call in a loop. Taps, typing and key presses
 * go straight to the runtime and run no frame, so effects that need one show only after the next
 * Frame.
 */
#include "platform/scene/driver.h"

#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"

namespace Engine {
namespace {

// Alpha is passed by value, so a group's fade reaches its own subtree but not its siblings. A
// node's texts come before its children's.
void CollectTexts(const Node& node, float alpha, std::vector<std::string>& out) {
  if (!node.ActiveSelf() || node.IsDestroying()) return;
  for (CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
    if (group->IsActiveAndEnabled()) alpha *= group->Alpha();
  }
  if (alpha <= 0) return;
  for (Text* text : node.GetComponents<Text>()) {
    if (text->IsActiveAndEnabled() && text->GetColor().a > 0 && !text->GetText().empty()) {
      out.push_back(text->GetText());
    }
  }
  for (const auto& child : node.Children()) CollectTexts(*child, alpha, out);
}

}  // namespace

void Driver::Frame(double seconds) {
  clock_.Advance(seconds);
  runtime_.BeginFrame(seconds);
  runtime_.EndFrame();
  if (frameEnd_) frameEnd_();
}

void Driver::Frames(int count, double seconds) {
  for (int i = 0; i < count; ++i) Frame(seconds);
}

void Driver::Advance(double seconds, double frameSeconds) {
  // The tolerance absorbs rounding, so a sum just short of the target costs no extra frame. Each
  // frame must move the runtime's time forward or the loop does not end.
  double start = runtime_.Time().time;
  while (runtime_.Time().time - start < seconds - 1e-9) Frame(frameSeconds);
}

Node* Driver::Find(std::string_view path) const {
  return runtime_.Find(path);
}

Node* Driver::FindByName(std::string_view name) const {
  return runtime_.FindByName(name);
}

bool Driver::Tap(const Node& node, std::int64_t pointer) {
  Vec2 at = node.ScreenCenter();
  // Tested before the tap is sent, since handling the tap may change the tree.
  Node* hit = runtime_.HitTest(at);
  bool reached = hit && (hit == &node || hit->IsDescendantOf(node));
  TapAt(at, pointer);
  return reached;
}

void Driver::TapAt(Vec2 pixel, std::int64_t pointer) {
  runtime_.HandleInput(PointerMove{pointer, pixel.x, pixel.y});
  runtime_.HandleInput(PointerDown{pointer, pixel.x, pixel.y});
  runtime_.HandleInput(PointerUp{pointer, pixel.x, pixel.y});
}

void Driver::Drag(const Node& node, Vec2 pixels, int steps, std::int64_t pointer) {
  Vec2 from = node.ScreenCenter();
  runtime_.HandleInput(PointerDown{pointer, from.x, from.y});
  // At least one step avoids releasing at the far point without a move.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    Vec2 at = from + pixels * (static_cast<float>(i) / static_cast<float>(steps));
    runtime_.HandleInput(PointerMove{pointer, at.x, at.y});
    Frame();
  }
  Vec2 to = from + pixels;
  runtime_.HandleInput(PointerUp{pointer, to.x, to.y});
}

void Driver::Type(std::string_view utf8) {
  runtime_.HandleInput(TextInput{std::string(utf8)});
}

void Driver::Press(Key key) {
  runtime_.HandleInput(KeyDown{key});
  runtime_.HandleInput(KeyUp{key});
}

bool Driver::IsShown(const Node& node) const {
  if (!node.ActiveInHierarchy() || node.IsDestroying()) return false;
  for (const Node* n = &node; n; n = n->Parent()) {
    // One zero factor makes the whole product zero, so each group can be tested alone.
    for (CanvasGroup* group : n->GetComponents<CanvasGroup>()) {
      if (group->IsActiveAndEnabled() && group->Alpha() <= 0) return false;
    }
  }
  return true;
}

std::vector<std::string> Driver::TextsShown() const {
  std::vector<std::string> texts;
  for (Canvas* canvas : runtime_.Canvases()) CollectTexts(canvas->GetNode(), 1, texts);
  return texts;
}

}  // namespace Engine

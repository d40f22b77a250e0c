// A table in motion: 60 cards (back, face and shadow images) flying between places by tweens, and
// 30 labels, ten of which change every frame. Measures a frame's update and draw-list build with a
// backend of fixed metrics, and checks that a frame in which nothing changed asks for no redraw.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_summary.h"
#include "platform/base/clock.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"
#include "platform/scene/tweens.h"

namespace {

using namespace Engine;

// Answers from plain arithmetic, without decoding images or rasterising fonts, so the timings
// cover the engine's own work.
class FixedGraphics : public Graphics {
 public:
  // The id depends on the path's length alone: a ten-character path such as Cards/Back gives 1 +
  // 10 % 7 = 4, and Cards/Face gives the same.
  std::optional<Texture> LoadImage(std::string_view path, float) override {
    return Texture{static_cast<TextureId>(1 + path.size() % 7), 360, 504, 180, 252};
  }
  FontMetrics Metrics(FontFace, float size) override {
    return {size * 0.8f, size * 0.2f, size * 1.2f};
  }
  // Counts bytes, not characters, at half the font size each: 8 bytes at size 20 measure 80.
  // RenderText uses the same formula, so measured and rendered widths agree up to rounding.
  float MeasureText(FontFace, float size, std::string_view utf8) override {
    return static_cast<float>(utf8.size()) * size * 0.5f;
  }
  Texture RenderText(FontFace, float size, std::string_view utf8) override {
    auto width = static_cast<int>(static_cast<float>(utf8.size()) * size * 0.5f);
    // Text ids run from 100 to 1099, clear of the image ids 1 to 7.
    return {static_cast<TextureId>(100 + std::hash<std::string_view>{}(utf8) % 1000), width,
            static_cast<int>(size), static_cast<float>(width), size};
  }
};

// Keeps a card flying: a new move as soon as the last one has settled.
class Flyer : public Component {
 public:
  float phase = 0;

 protected:
  void Update() override {
    Tweens& tweens = GetRuntime().GetTweens();
    // A flight in progress is left alone; without this check every frame would start a new move
    // and no card would arrive.
    if (tweens.IsTweening(GetNode())) return;
    phase += 1.7f;
    // Targets stay within 800 units across and 400 up or down. A flight of half a second spans
    // about 30 frames of the loop in main.
    tweens.MoveLocal(GetNode(), {std::sin(phase) * 800, std::cos(phase) * 400, 0}, 0.5f);
    tweens.RotateTo(GetNode(), {0, 0, std::sin(phase) * 20});
  }
};

// The label must be set before the first update, because Update does not check the pointer. Each
// update yields a different string, so no frame can reuse the previous text.
class Counter : public Component {
 public:
  Text* text = nullptr;
  int value = 0;

 protected:
  void Update() override { text->SetText("Score " + std::to_string(++value)); }
};

// Needs at least one value. The 1140 recorded frames give index 570, the upper of the two middle
// values.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  // Simulated time moves only through Advance, so the animation does not depend on the speed of
  // the machine; the steady clock is used just for measuring.
  VirtualClock clock;
  FixedGraphics graphics;
  Runtime runtime(RuntimeServices{clock, &graphics, 1});
  runtime.SetWindowSize(2560, 1440);
  Node& canvas = runtime.SceneRoot().AddChild("Canvas");
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 60; ++i) {
    Node& card = canvas.AddChild("Card");
    card.SetSize({180, 252});
    // A different starting phase for each card keeps the cards from flying the same path.
    card.AddComponent<Flyer>().phase = static_cast<float>(i);
    for (const char* part : {"Shadow", "Back", "Face"}) {
      Node& layer = card.AddChild(part);
      layer.Stretch();
      layer.AddComponent<Image>().SetSprite({std::string("Cards/") + part});
    }
  }
  for (int i = 0; i < 30; ++i) {
    Node& label = canvas.AddChild("Label");
    label.SetSize({300, 60});
    // Five rows of six: label 7 lands in row 1, column 1, at x = -500 and y = 320.
    const int row = i / 6, column = i % 6;
    label.SetLocalPosition(
        {-800 + static_cast<float>(column) * 300, 400 - static_cast<float>(row) * 80, 0});
    auto& text = label.AddComponent<Text>();
    text.SetShrinkToFit(24);
    text.SetText("Player " + std::to_string(i));
    if (i < 10) label.AddComponent<Counter>().text = &text;
  }

  constexpr double kFrame = 1.0 / 60;
  std::vector<double> update, build;
  for (int frame = 0; frame < 1200; ++frame) {
    clock.Advance(kFrame);
    auto t0 = std::chrono::steady_clock::now();
    runtime.BeginFrame(kFrame);
    auto t1 = std::chrono::steady_clock::now();
    // Building is conditional, as in a real frame, so a frame that needs no redraw adds almost
    // nothing to the build time.
    if (runtime.NeedsRedraw()) runtime.BuildDrawList();
    auto t2 = std::chrono::steady_clock::now();
    runtime.EndFrame();
    // The first 60 frames, one simulated second, are left out so that first-time work does not
    // count.
    if (frame >= 60) {
      update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      build.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
  }
  std::vector<double> total(update.size());
  // Added frame by frame, because the median of the sums can differ from the sum of the two
  // medians.
  for (std::size_t i = 0; i < total.size(); ++i) total[i] = update[i] + build[i];

  // Stop everything: the next frames change nothing and must not ask to be drawn.
  for (Counter* counter : runtime.FindAll<Counter>()) counter->SetEnabled(false);
  // Disabling a flyer only prevents new moves; a tween already running has to be stopped as well.
  for (Flyer* flyer : runtime.FindAll<Flyer>()) {
    flyer->SetEnabled(false);
    runtime.GetTweens().Stop(flyer->GetNode());
  }
  // This frame takes in the changes still pending from the loop and the stops above. Only the
  // frame after it is judged, so leftovers are not mistaken for idle redraws.
  runtime.BeginFrame(kFrame);
  runtime.BuildDrawList();
  runtime.EndFrame();
  runtime.BeginFrame(kFrame);
  bool idleRedraw = runtime.NeedsRedraw();
  runtime.EndFrame();

  std::printf("engine: 60 moving cards and 30 labels, median over %zu frames\n", total.size());
  std::printf("  update frame      %.3f ms\n", Median(update));
  std::printf("  build draw list   %.3f ms\n", Median(build));
  std::printf("  update + build    %.3f ms   (target: at most 1 ms)\n", Median(total));
  std::printf("  idle frame redraw %s        (target: no)\n", idleRedraw ? "yes" : "no");
  Bench::Summary("Engine: 60 moving cards and 30 labels, update and draw list a frame",
                 Bench::Number(Median(total), 3, "ms"), "at most 1 ms", Median(total) <= 1.0);
  Bench::Summary("Engine: a frame in which nothing changed is redrawn", idleRedraw ? "yes" : "no",
                 "no", !idleRedraw);
  return Median(total) <= 1.0 && !idleRedraw ? 0 : 1;
}

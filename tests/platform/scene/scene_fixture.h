#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/scene/canvas.h"
#include "platform/scene/driver.h"
#include "platform/scene/graphics.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Engine::Testing {

// Fixed metrics: every code point is half the pixel size wide; a line is 1.2 sizes high.
class FakeGraphics : public Graphics {
 public:
  std::map<std::string, Texture, std::less<>> images;
  int textRenders = 0;

  std::optional<Texture> LoadImage(std::string_view path, float) override {
    auto it = images.find(path);
    if (it == images.end()) return std::nullopt;
    return it->second;
  }
  FontMetrics Metrics(FontFace, float size) override {
    return {size * 0.8f, size * 0.2f, size * 1.2f};
  }
  float MeasureText(FontFace, float size, std::string_view utf8) override {
    float count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count * size * 0.5f;
  }
  Texture RenderText(FontFace face, float size, std::string_view utf8) override {
    ++textRenders;
    auto width = static_cast<int>(MeasureText(face, size, utf8));
    auto id = static_cast<TextureId>(1000 + std::hash<std::string_view>{}(utf8) % 100000);
    return {id, width, static_cast<int>(size), static_cast<float>(width), size};
  }
};

class SceneTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  FakeGraphics graphics;
  Runtime runtime{RuntimeServices{clock, &graphics, 7}};
  Driver driver{runtime, clock};

  // A 1920 x 1080 canvas on a window of the same size: one unit is one pixel, origin at the centre.
  Node& MakeCanvas(std::string name = "Canvas") {
    Node& node = runtime.SceneRoot().AddChild(std::move(name));
    node.AddComponent<Canvas>();
    return node;
  }
};

}  // namespace Engine::Testing

#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_fixture.h"

namespace AnimationTesting {

using namespace Engine;  // NOLINT: tests read better without the prefix

// Sheets kept as folders of frames.
class SheetGraphics : public Testing::FakeGraphics {
 public:
  std::map<std::string, std::vector<std::string>, std::less<>> folders;

  std::vector<std::string> ImagesIn(std::string_view folder) override {
    auto it = folders.find(folder);
    return it == folders.end() ? std::vector<std::string>{} : it->second;
  }
  // A sheet of `count` frames, each 10 units wide a number: frame i is (10 (i + 1)) x 10.
  void AddSheet(const std::string& folder, int count) {
    for (int i = 0; i < count; ++i) {
      std::string path = folder + "/" + std::to_string(i);
      float width = 10.0f * static_cast<float>(i + 1);
      images[path] = Texture{static_cast<TextureId>(100 + i), 0, 0, width, 10};
      folders[folder].push_back(path);
    }
  }
};

// The warnings logged while it lives.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() { std::erase(spdlog::default_logger()->sinks(), sink_); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& message : sink_->last_raw()) {
      lines.emplace_back(message.payload.data(), message.payload.size());
    }
    return lines;
  }
  int Count(std::string_view line) const {
    auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// Counts the raisings of an event.
struct Counter {
  int count = 0;
  void Hit() { ++count; }
};

class AnimationTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  SheetGraphics graphics;
  Runtime runtime{RuntimeServices{clock, &graphics, 7}};
  Driver driver{runtime, clock};
  Node& canvas = MakeCanvas();

  Node& MakeCanvas() {
    Node& node = runtime.SceneRoot().AddChild("Canvas");
    node.AddComponent<Canvas>();
    return node;
  }
  // Frames of exactly one fixed step each.
  void Steps(int count = 1) { driver.Frames(count, Runtime::kFixedStep); }
  // Steps until `done` holds; the number taken, or -1 after `limit`.
  template <typename Done>
  int StepsUntil(Done&& done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      Steps();
      if (done()) return i;
    }
    return -1;
  }
};

}  // namespace AnimationTesting

#pragma once

namespace Engine {

// SDL with its image and font libraries, started for the life of this object. One exists per
// process. SDL's own SIGINT and SIGTERM handlers stay on: they only raise a flag, which becomes a
// quit event for the window loop.
class SdlSystem {
 public:
  enum class Video { Required, None };

  // Throws std::runtime_error, with SDL's reason, when SDL cannot start; with Video::Required
  // that includes having no display.
  explicit SdlSystem(Video video);
  ~SdlSystem();
  SdlSystem(const SdlSystem&) = delete;
  SdlSystem& operator=(const SdlSystem&) = delete;
};

}  // namespace Engine

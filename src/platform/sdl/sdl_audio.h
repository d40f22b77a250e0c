#pragma once

#include <future>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/resources.h"
#include "platform/scene/audio.h"
#include "platform/sdl/sdl_handles.h"

namespace Engine {

// Sound effects on SDL_mixer. Each clip has a channel of its own, so playing a clip that is still
// playing restarts it rather than layering a second voice. Without an audio device the game runs
// silent: that is logged once and every call does nothing. Clips load on first use; a missing clip
// is logged once with its path. The device opens on a worker thread, so the window need not wait
// for it; the first call that needs it waits for the opening to finish.
class SdlAudio final : public Audio {
 public:
  explicit SdlAudio(Resources resources);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Available() { return Open(); }

  // `volume` from 0 (silent) to 1 (full).
  void Play(std::string_view resourcePath, float volume) override;
  void Stop(std::string_view resourcePath) override;
  void StopAll() override;

 private:
  struct Clip {
    ChunkHandle chunk;
    int channel = 0;
  };
  Clip* Load(std::string_view resourcePath);
  // Whether the device opened, once its opening has finished.
  bool Open();

  Resources resources_;
  bool open_ = false;
  std::future<bool> opening_;
  std::map<std::string, Clip, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
};

}  // namespace Engine

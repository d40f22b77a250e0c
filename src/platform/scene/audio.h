#pragma once

#include <string_view>

namespace Engine {

// Sound effects: packaged clips by resource path ("Sounds/ButtonTap"). Each clip has one voice:
// playing a clip that is still playing restarts it.
class Audio {
 public:
  virtual ~Audio() = default;
  // `volume` from 0 to 1.
  virtual void Play(std::string_view resourcePath, float volume) = 0;
  virtual void Stop(std::string_view resourcePath) = 0;
  virtual void StopAll() = 0;
};

}  // namespace Engine

#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace Engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

// Only this object's calls and the destructor touch the audio subsystem, and all of them wait
// for the opening first.
bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no audio device ({}); the game runs silent", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
    Log::Warning("Audio: no audio device ({}); the game runs silent", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(0);
  return true;
}

}  // namespace

SdlAudio::SdlAudio(Resources resources)
    : resources_(std::move(resources)), opening_(std::async(std::launch::async, [] {
        const bool opened = OpenDevice();
        // SDL frees its per-thread data (such as the error text) only on threads it made.
        SDL_TLSCleanup();
        return opened;
      })) {}

bool SdlAudio::Open() {
  if (opening_.valid()) open_ = opening_.get();
  return open_;
}

SdlAudio::~SdlAudio() {
  if (!Open()) return;
  Mix_HaltChannel(-1);
  clips_.clear();  // chunks go before the device closes
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Clip* SdlAudio::Load(std::string_view resourcePath) {
  if (auto found = clips_.find(resourcePath); found != clips_.end()) return &found->second;
  if (missing_.contains(resourcePath)) return nullptr;
  const auto file = resources_.Find(resourcePath, ResourceKind::Sound);
  ChunkHandle chunk(file ? Mix_LoadWAV(file->c_str()) : nullptr);
  if (!chunk) {
    missing_.emplace(resourcePath);
    Log::Error("Audio: missing sound {} ({})", resourcePath,
               file ? Mix_GetError() : "no such clip");
    return nullptr;
  }
  const int channel = static_cast<int>(clips_.size());
  Mix_AllocateChannels(channel + 1);
  auto [entry, added] = clips_.emplace(std::string(resourcePath), Clip{std::move(chunk), channel});
  return &entry->second;
}

void SdlAudio::Play(std::string_view resourcePath, float volume) {
  if (!Open()) return;
  Clip* clip = Load(resourcePath);
  if (clip == nullptr) return;
  const float level = std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME;
  Mix_Volume(clip->channel, static_cast<int>(std::lround(level)));
  // Playing on the clip's own channel halts what it played: the clip starts again.
  Mix_PlayChannel(clip->channel, clip->chunk.get(), 0);
}

void SdlAudio::Stop(std::string_view resourcePath) {
  if (!Open()) return;
  if (auto found = clips_.find(resourcePath); found != clips_.end()) {
    Mix_HaltChannel(found->second.channel);
  }
}

void SdlAudio::StopAll() {
  if (Open()) Mix_HaltChannel(-1);
}

}  // namespace Engine

#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/scene/draw_list.h"
#include "platform/sdl/sdl_handles.h"

namespace Engine {

// The textures that draw lists name by id. Each remembers the last frame that used it, so that
// caches evict only what no recent frame has drawn or asked for.
class TextureStore {
 public:
  TextureId Add(TextureHandle texture);
  void Remove(TextureId id);
  // The texture of `id`, marked as used in the current frame; null for an unknown id.
  SDL_Texture* Use(TextureId id);
  std::uint64_t LastUsed(TextureId id) const;

  std::uint64_t Frame() const { return frame_; }
  void NextFrame() { ++frame_; }
  std::size_t Size() const { return textures_.size(); }

 private:
  struct Entry {
    TextureHandle texture;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<TextureId, Entry> textures_;
  TextureId nextId_ = kNoTexture + 1;
  std::uint64_t frame_ = 0;
};

}  // namespace Engine

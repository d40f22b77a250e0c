/*
 * Hands out ids by counting up, so a removed id is not given to a later texture, and stamps
 * entries with the current frame.
 */
#include "platform/sdl/texture_store.h"

namespace Engine {

TextureId TextureStore::Add(TextureHandle texture) {
  const TextureId id = nextId_++;
  textures_.emplace(id, Entry{std::move(texture), frame_});
  return id;
}

void TextureStore::Remove(TextureId id) {
  textures_.erase(id);
}

SDL_Texture* TextureStore::Use(TextureId id) {
  auto found = textures_.find(id);
  if (found == textures_.end()) return nullptr;
  found->second.lastUsed = frame_;
  return found->second.texture.get();
}

std::uint64_t TextureStore::LastUsed(TextureId id) const {
  auto found = textures_.find(id);
  // A texture last used in frame 0 answers 0 as well.
  return found == textures_.end() ? 0 : found->second.lastUsed;
}

}  // namespace Engine

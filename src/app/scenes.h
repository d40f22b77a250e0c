#pragma once

#include "platform/scene/runtime.h"

// The scenes the program can load, by name.
namespace Scenes {

// The felt the window opens on; the first scene until the menus take its place.
inline constexpr const char* kBackdrop = "Backdrop";
inline constexpr const char* kBackdropPicture = "Backdrops/Felt";

void RegisterAll(Engine::Runtime& runtime);

}  // namespace Scenes

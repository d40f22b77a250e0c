#pragma once

#include "menus/menu_scenes.h"
#include "platform/scene/runtime.h"

// The scenes the program can load, by name.
namespace Scenes {

// A plain felt, for developers' tools.
inline constexpr const char* kBackdrop = "Backdrop";
// The scene the program starts on.
inline constexpr const char* kFirstScene = MenuScenes::kLoading;
inline constexpr const char* kBackdropPicture = "Backdrops/Felt";

void RegisterAll(Engine::Runtime& runtime);

}  // namespace Scenes

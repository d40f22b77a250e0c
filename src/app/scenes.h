#pragma once

#include "menus/menu_scenes.h"
#include "platform/scene/runtime.h"

class Application;

// The scenes the program can load, by name.
namespace Scenes {

// A plain felt, for developers' tools.
inline constexpr const char* kBackdrop = "Backdrop";
// The scene the program starts on.
inline constexpr const char* kFirstScene = MenuScenes::kLoading;
inline constexpr const char* kBackdropPicture = "Backdrops/Felt";

// The table scenes need the application's managers: without an application they are left out.
void RegisterAll(Engine::Runtime& runtime, Application* application = nullptr);

}  // namespace Scenes

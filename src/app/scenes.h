#pragma once

#include "platform/scene/runtime.h"

class Application;

// The scenes the program can load, by name.
namespace Scenes {

// The felt the window opens on; the first scene until the menus take its place.
inline constexpr const char* kBackdrop = "Backdrop";
inline constexpr const char* kBackdropPicture = "Backdrops/Felt";

// The table scenes need the application's managers: without an application they are left out.
void RegisterAll(Engine::Runtime& runtime, Application* application = nullptr);

}  // namespace Scenes

#pragma once

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

// The scenes of the menus, by name, and the shell that every menu scene is built in.
namespace MenuScenes {

inline constexpr const char* kLoading = "LoadingScene";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kQuitting = "QuittingScene";
inline constexpr const char* kOnlineLobby = "OnlineLobby";
// The picture beside the title in the loading scene.
inline constexpr const char* kLoadingEmblem = "Logo";

// The loading, main menu, online lobby and quitting scenes.
void Register(Engine::Runtime& runtime);

// A themed scene: the canvas ("Canvas") with the theme's backdrop, the content to fill
// ("Canvas/Content", stretched over the canvas) and the scene transition with its fade.
struct Shell {
  Engine::Node& canvas;
  Engine::Node& content;
};
Shell BuildShell(Engine::Node& sceneRoot);

}  // namespace MenuScenes

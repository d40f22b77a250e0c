/*
 * Registers the menu scenes by name, each with a function that fills an empty scene root. The
 * builders first call BuildShell, which lays the themed backdrop, the content layer and the scene
 * transition, and then put their own controller on or under the content. The shell also links the
 * transition to the backdrop, so that a scene fades out to its own picture.
 */
#include "menus/menu_scenes.h"

#include "core/ui_manager.h"
#include "economy/theme_scene.h"
#include "menus/loading_scene_script.h"
#include "menus/main_menu_script.h"
#include "menus/network_lobby_scene.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

namespace MenuScenes {

namespace {

constexpr const char* kFelt = "Backdrops/Felt";

// The scene fades out to its own backdrop, whose picture the theme has loaded already.
class BackdropFade final : public Engine::Component {
 public:
  Engine::Handle<UIManager> manager;
  Engine::Handle<Engine::Image> backdrop;

 protected:
  // Needs both handles, which BuildShell sets right after adding the component. If either is gone,
  // or the backdrop has no picture path, the transition keeps the fade texture it has.
  void Start() override {
    UIManager* transition = manager.Get();
    Engine::Image* image = backdrop.Get();
    if (transition == nullptr || image == nullptr) return;
    const std::string& path = image->GetSprite().path;
    if (path.empty()) return;
    transition->fadeOutTexture = GetRuntime().LoadImage(path, GetRuntime().DisplayScale());
  }
};

void BuildLoading(Engine::Node& root) {
  Shell shell = BuildShell(root);
  Engine::Node& emblem = shell.content.AddChild("Emblem");
  emblem.SetSizeDelta({240, 240});
  emblem.SetAnchoredPosition({0, 120});
  emblem.AddComponent<Engine::Image>().SetSprite(Engine::Sprite(kLoadingEmblem));
  Widgets::Label(shell.content, "Title", "Tallowen", Widgets::TextRole::Display, {900, 140})
      .GetNode()
      .SetAnchoredPosition({0, -90});
  shell.content.AddComponent<LoadingSceneScript>();
}

void BuildMainMenu(Engine::Node& root) {
  Shell shell = BuildShell(root);
  MainMenuScript::Create(shell.content);
}

void BuildOnlineLobby(Engine::Node& root) {
  Shell shell = BuildShell(root);
  NetworkLobbyScene::Create(shell.content);
}

void BuildQuitting(Engine::Node& root) {
  Shell shell = BuildShell(root);
  shell.content.AddComponent<QuittingSceneScript>();
}

}  // namespace

Shell BuildShell(Engine::Node& sceneRoot) {
  Engine::Node& canvas = sceneRoot.AddChild("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  // The four layers are added back to front: felt, behind, content, in front. Theme decoration
  // goes into the second and the last, so it can lie on both sides of the content; a new layer
  // must keep this order.
  Engine::Node& felt = canvas.AddChild("Felt");
  felt.Stretch();
  auto& backdrop = felt.AddComponent<Engine::Image>();
  backdrop.SetSprite(Engine::Sprite(kFelt));
  Engine::Node& behind = canvas.AddChild("Behind");
  behind.Stretch();
  Engine::Node& content = canvas.AddChild("Content");
  content.Stretch();
  Engine::Node& inFront = canvas.AddChild("InFront");
  inFront.Stretch();
  auto& theme = canvas.AddComponent<ThemeScene>();
  theme.SetBackgroundImage(&backdrop);
  theme.SetParents(behind, inFront);
  theme.SetPosition(Tallowen::ThemePosition::Main);

  // A sibling of the canvas, not a child, so the transition is no part of the content that a scene
  // fills.
  Engine::Node& transition = sceneRoot.AddChild("SceneTransition");
  auto& manager = transition.AddComponent<UIManager>();
  auto& fade = transition.AddComponent<BackdropFade>();
  fade.manager = &manager;
  fade.backdrop = &backdrop;
  return {canvas, content};
}

void Register(Engine::Runtime& runtime) {
  runtime.RegisterScene(kLoading, BuildLoading);
  runtime.RegisterScene(kMainMenu, BuildMainMenu);
  runtime.RegisterScene(kOnlineLobby, BuildOnlineLobby);
  runtime.RegisterScene(kQuitting, BuildQuitting);
}

}  // namespace MenuScenes

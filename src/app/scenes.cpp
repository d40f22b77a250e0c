#include "app/scenes.h"

#include "app/application.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "table/scene/game_scenes.h"

namespace Scenes {

namespace {

void BuildBackdrop(Engine::Node& root) {
  Engine::Node& canvas = root.AddChild("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  Engine::Node& felt = canvas.AddChild("Felt");
  felt.Stretch();
  felt.AddComponent<Engine::Image>().SetSprite(Engine::Sprite(kBackdropPicture));
}

}  // namespace

void RegisterAll(Engine::Runtime& runtime, Application* application) {
  runtime.RegisterScene(kBackdrop, BuildBackdrop);
  MenuScenes::Register(runtime);
  if (application) {
    application->ConnectScenes(runtime);
    GameScenes::Register(runtime,
                         {application->BoardServices(), &application->ConfigurationPreferences()});
  }
}

}  // namespace Scenes

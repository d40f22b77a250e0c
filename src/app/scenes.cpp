#include "app/scenes.h"

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"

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

void RegisterAll(Engine::Runtime& runtime) {
  runtime.RegisterScene(kBackdrop, BuildBackdrop);
  MenuScenes::Register(runtime);
}

}  // namespace Scenes

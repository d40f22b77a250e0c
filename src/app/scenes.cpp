#include "app/scenes.h"

#include "advertising/ad_placeholder.h"
#include "advertising/advertising_manager.h"
#include "app/application.h"
#include "core/ui_manager.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "table/scene/game_scenes.h"

namespace Scenes {

namespace {

// Gives every scene's transition the interstitial of the advertising manager.
class InterstitialConnection final : public Engine::Component {
 protected:
  void Awake() override {
    Keep(GetRuntime().SceneLoaded.Subscribe([this](const std::string&) {
      UIManager* transition = GetRuntime().FindFirst<UIManager>(true);
      if (!transition) return;
      transition->interstitial = [](std::function<void()> done) {
        AdvertisingManager::ShowInterstitialAd([done = std::move(done)](bool) { done(); });
      };
    }));
  }
};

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
    Engine::Node& advertising = runtime.PersistentRoot().AddChild("Advertising");
    advertising.AddComponent<AdPlaceholderHost>(application->AdNetwork());
    advertising.AddComponent<InterstitialConnection>();
  }
}

}  // namespace Scenes

/*
 * Registers the program's scenes with the runtime and, when there is an application, ties
 * advertising to them. Two small components do the tying: one gives each newly loaded scene's
 * transition its interstitial, the other offers a promotion dialog to the advertising manager.
 * Both pass along a callback that continues the scene change.
 */
#include "app/scenes.h"

#include "advertising/ad_placeholder.h"
#include "advertising/advertising_manager.h"
#include "advertising/promo_ad_alert.h"
#include "app/application.h"
#include "core/ui_manager.h"
#include "menus/main_menu_script.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "table/scene/game_scenes.h"

namespace Scenes {

namespace {

// Gives every scene's transition the interstitial of the advertising manager.
class InterstitialConnection final : public Engine::Component {
 protected:
  // The UIManager is looked up again after each load, and a scene without one is skipped.
  void Awake() override {
    Keep(GetRuntime().SceneLoaded.Subscribe([this](const std::string&) {
      UIManager* transition = GetRuntime().FindFirst<UIManager>(true);
      if (!transition) return;
      transition->interstitial = [](std::function<void()> done) {
        // The result is ignored, so the transition goes on whatever the manager reports.
        AdvertisingManager::ShowInterstitialAd([done = std::move(done)](bool) { done(); });
      };
    }));
  }
};

// Shows the promotion dialog over the main menu where the advertising manager has no ad to show.
class CrossPromotionConnection final : public Engine::Component {
 protected:
  void Awake() override {
    AdvertisingManager* manager = AdvertisingManager::Shared();
    if (!manager) return;
    // The manager may keep this callback after the component is gone, so it holds a handle and
    // answers false once that is empty.
    manager->crossPromotion =
        [self = Engine::Handle<CrossPromotionConnection>(this)](std::function<void()> closed) {
          return self.Get() && self.Get()->Show(std::move(closed));
        };
  }

  void OnDestroy() override {
    if (AdvertisingManager* manager = AdvertisingManager::Shared()) manager->crossPromotion = {};
  }

 private:
  // Returns true only when a dialog was put up, and then `closed` runs on AlertDone. On false
  // `closed` is never called, so going on is left to the caller.
  bool Show(std::function<void()> closed) {
    MainMenuScript* menu = GetRuntime().FindFirst<MainMenuScript>();
    if (!menu) return false;
    // With no app to promote there is nothing to stand before the scene: it loads at once.
    PromoAdAlert* alert = PromoAdAlert::Create(menu->GetNode(), false);
    if (!alert) return false;
    alert->AlertWillDismiss.Bind([] { UIManager::UpdateFadeVisibility(true); });
    alert->AlertDone.Bind(
        [node = Engine::Handle<Engine::Node>(&alert->GetNode()), closed = std::move(closed)] {
          // The node may already be gone by now; `closed` must run either way.
          if (Engine::Node* shown = node.Get()) shown->Destroy();
          closed();
        });
    return true;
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

// The table scenes are handed the address of the application's preferences, so the application
// must outlive them.
void RegisterAll(Engine::Runtime& runtime, Application* application) {
  runtime.RegisterScene(kBackdrop, BuildBackdrop);
  MenuScenes::Register(runtime);
  if (application) {
    application->ConnectScenes(runtime);
    GameScenes::Register(runtime,
                         {application->BoardServices(), &application->ConfigurationPreferences()});
    // These sit on the persistent root, not in a scene, because InterstitialConnection has to hear
    // every later load.
    Engine::Node& advertising = runtime.PersistentRoot().AddChild("Advertising");
    advertising.AddComponent<AdPlaceholderHost>(application->AdNetwork());
    advertising.AddComponent<InterstitialConnection>();
    advertising.AddComponent<CrossPromotionConnection>();
  }
}

}  // namespace Scenes

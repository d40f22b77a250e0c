/*
 * Builds a scene with the player header and a grid of sample buttons that open level-up and reward
 * dialogs. BuildEconomySheet adds EconomyWorld first, which starts the application, then fills in
 * the guest's data, and only then creates the header and the buttons. Each button runs a small
 * function on the canvas. Those that open a dialog go through Present, which creates the alert,
 * loads its content and destroys its node once the alert reports that it is done.
 */
#include "support/economy_sheet.h"

#include <chrono>
#include <memory>
#include <string>

#include "account/player_manager.h"
#include "app/application.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/header/player_info_node.h"
#include "economy/rewards/level_up_alert.h"
#include "economy/rewards/store_confirmation_alert.h"
#include "platform/base/resources.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/storage/temporary_folder.h"
#include "widgets/buttons.h"

namespace Testing {
namespace {

using Engine::Node;

// The application the sheet's screens read, on a data folder that ends with the scene.
class EconomyWorld : public Engine::Component {
 public:
  EconomyWorld() {
    ApplicationSettings settings;
    settings.dataFolder = folder_.Path();
    if (auto resources = Engine::Resources::Locate()) settings.resourcesFolder = resources->Root();
    settings.clock = [] {
      // Each reading gives ten o'clock UTC on the same day, so nothing timed by this clock moves
      // on while the scene is open.
      return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20820 + 10));
    };
    settings.seed = 21;
    settings.keyring = Engine::CredentialStore::Keyring::Never;
    std::string refusal;
    application_ = Application::Start(std::move(settings), refusal);
  }

  // A guest a third of the way through level 4, with the coins its levels paid and some chips.
  static void SetUpPlayer() {
    PlayerManager::Initialize();
    PlayerManager::CreateGuestProfile();
    Tallowen::StatisticsAccessLayer::RecordExperience(PlayerManager::ExperienceForLevel(4) + 130);
    CurrencyManager::SetChips(1450);
  }

 private:
  // Declared before the application and so destroyed after it: the folder outlasts the application
  // that keeps its data there.
  Engine::TemporaryFolder folder_;
  std::unique_ptr<Application> application_;
};

template <typename Alert, typename Load>
void Present(Node& canvas, Load load) {
  Alert& alert = Alert::Create(canvas);
  load(alert);
  // A handle instead of a reference: if the node has gone before the alert is done, the callback
  // gets null and does nothing.
  const Engine::Handle<Node> node(alert.GetNode());
  alert.AlertDone.Bind([node] {
    if (Node* shown = node.Get()) shown->Destroy();
  });
}

// Fixing the alert's type here lets the samples' generic lambdas convert to this plain function
// pointer, which also means that they can't capture anything.
void Reward(Node& canvas, void (*load)(StoreConfirmationAlert&)) {
  Present<StoreConfirmationAlert>(canvas, load);
}

void Buttons(Node& canvas) {
  Node& grid = canvas.AddChild("Samples");
  grid.SetAnchoredPosition({0, -80});
  struct Sample {
    const char* name;
    const char* label;
    void (*tap)(Node& canvas);
  };
  const Sample samples[] = {
      {"GainLevel", "Gain a level",
       [](Node&) {
         // Into the next level by 60 percent.
         const int next = PlayerManager::GetCurrentLevel() + 1;
         const int low = PlayerManager::ExperienceForLevel(next);
         const int high = PlayerManager::ExperienceForLevel(next + 1);
         // The amount is added to the total, so it is the target less what the player already has.
         // With bounds of 1000 and 1500 and a player at 900, the target is 1000 + 500 * 3 / 5 =
         // 1300 and 400 is recorded. Multiplying first matters, as 3 / 5 alone is 0 in whole
         // numbers.
         Tallowen::StatisticsAccessLayer::RecordExperience(
             low + (high - low) * 3 / 5 - Tallowen::StatisticsAccessLayer::GetExperience());
       }},
      {"ShowLevelUp", "Level up", [](Node& c) { Present<LevelUpAlert>(c, [](LevelUpAlert&) {}); }},
      {"ShowCoins", "Coins", [](Node& c) { Reward(c, [](auto& a) { a.LoadCoinReward(2750); }); }},
      {"ShowChips", "Chips", [](Node& c) { Reward(c, [](auto& a) { a.LoadChipReward(3000); }); }},
      {"ShowTheme", "Theme", [](Node& c) { Reward(c, [](auto& a) { a.LoadTheme("Tallowen"); }); }},
      {"ShowJokers", "Jokers", [](Node& c) { Reward(c, [](auto& a) { a.LoadJokerReward(10); }); }},
      {"ShowSpecial", "Special offer",
       [](Node& c) {
         Reward(c, [](auto& a) {
           StorageManager::SetLocalValue("CurrencyManager.SpecialOfferGameMode",
                                         std::string("Partnership"));
           Tallowen::InAppPurchase offer;
           offer.id = "iap.special.small";
           offer.rewards = {
               {"", "coins", 4000}, {"", "jokers", 5}, {"", "special", 0}, {"", "mode", 0}};
           a.LoadIAP(offer);
         });
       }},
      {"ShowUnlock", "Unlock",
       [](Node& c) {
         Reward(c, [](auto& a) { a.LoadUnlock(Tallowen::UnlockType::ThreePlayers); });
       }},
      {"ShowXp", "Experience", [](Node& c) { Reward(c, [](auto& a) { a.LoadXP(240); }); }},
  };
  const Engine::Handle<Node> target(canvas);
  for (std::size_t i = 0; i < std::size(samples); ++i) {
    Engine::Button& button = Widgets::SecondaryButton(grid, samples[i].name, samples[i].label);
    const std::size_t rowIndex = i / 3;
    // Three to a row, the middle column at 0. The last sample, i = 8, gets column 1 and row 2, and
    // so the position (420, -140).
    const float column = static_cast<float>(i % 3) - 1, row = static_cast<float>(rowIndex);
    button.GetNode().SetAnchoredPosition({column * 420, 160 - row * 150});
    // The function pointer is copied, since the array it comes from is gone by the time of a tap.
    button.Clicked.Bind([target, tap = samples[i].tap] {
      if (Node* shown = target.Get()) tap(*shown);
    });
  }
}

void BuildEconomySheet(Node& root) {
  root.AddComponent<EconomyWorld>();
  EconomyWorld::SetUpPlayer();
  Node& canvas = root.AddChild("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  Node& felt = canvas.AddChild("Felt");
  felt.Stretch();
  auto& image = felt.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite("Backdrops/Felt"));
  image.SetRaycastTarget(false);
  PlayerInfoNode::Create(canvas, {.animatedUpdates = true});
  Buttons(canvas);
}

}  // namespace

void RegisterEconomySheet(Engine::Runtime& runtime) {
  runtime.RegisterScene(kEconomySheet, BuildEconomySheet);
}

}  // namespace Testing

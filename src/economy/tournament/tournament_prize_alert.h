#pragma once

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The player's result of the past week: the rank and the prizes, which it pays once when it
// starts, unless they were given already; then it asks the backend to remove the result, so it
// is shown once. Without a result it leaves at once. Its presenter destroys it on `AlertDone`.
class TournamentPrizeAlert final : public Engine::Component {
 public:
  // A full-size child of `parent` named "TournamentPrizeAlert", with the button "Ok".
  static TournamentPrizeAlert& Create(Engine::Node& parent);
  // Shown instead of the grant when a prize would take a balance past its limit.
  static constexpr const char* kNoRoomText =
      "Your balances have no room for this prize. It waits for you until they do.";

  Engine::Handle<Engine::Text> rankLabel;
  Engine::Handle<Engine::Text> coinsLabel;
  Engine::Handle<Engine::Text> chipsLabel;
  Engine::Handle<Engine::Node> coinsTransform;
  Engine::Handle<Engine::Node> chipsTransform;
  Engine::Handle<Engine::Node> warningIndicator;
  Engine::Handle<Engine::Node> playerCoins;
  Engine::Handle<Engine::Node> playerChips;
  Engine::Handle<Engine::Text> playerCoinsLabel;
  Engine::Handle<Engine::Text> playerChipsLabel;
  Engine::Handle<Engine::Node> winCoinsEffect;
  Engine::Handle<Engine::Node> winChipsEffect;
  Engine::Handle<Engine::Text> winCoinsLabel;
  Engine::Handle<Engine::Text> winChipsLabel;

  Engine::Event<> AlertDone;

  void OkSelected();
  // The end of the exit animation.
  void DismissAnimationDone();

 protected:
  void Start() override;

 private:
  void ShowBalances();
};

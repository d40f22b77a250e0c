#pragma once

#include <vector>

#include "economy/tournament/tournament_rows.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The weekly prize table: which ranks win how many coins and chips, and, while the board has
// arrived, the time left until the week ends. Its presenter destroys it on `AlertDone`.
class TournamentPrizeTableAlert final : public Engine::Component {
 public:
  static constexpr int kRows = 8;

  // A full-size child of `parent` named "TournamentPrizeTableAlert", with the button "Ok".
  static TournamentPrizeTableAlert& Create(Engine::Node& parent);

  std::vector<Engine::Handle<TournamentPrizeTableRow>> rows;
  Engine::Handle<Engine::Text> expiryLabel;

  Engine::Event<> AlertDone;

  void OkSelected();
  void DismissAnimationDone();

 protected:
  void Start() override;
  void Update() override;
};

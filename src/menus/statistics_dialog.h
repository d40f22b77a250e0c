#pragma once

#include "animation/pop.h"
#include "menus/statistics_card_view.h"
#include "menus/statistics_game_type_selector.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

class PlayerInfoNode;

// The player's statistics, one mode at a time: the mode selector on the left and the row of
// difficulty cards beside it. Its close button slides it out; the back key closes it at once.
class StatisticsDialog final : public Engine::Component {
 public:
  static constexpr Engine::Vec2 kFrameSize{1760, 900};

  // A full-size child of `parent` named "StatisticsDialog", sliding in.
  static StatisticsDialog& Create(Engine::Node& parent);

  Engine::Event<> DialogDone;

  void DismissSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();
  void GameModeSelected(Tallowen::GameMode mode);
  // Opens the account dialog over the statistics.
  void FacebookConnectTapped();

  StatisticsCardView* CardView() const { return cardView_.Get(); }
  StatisticsGameTypeSelector* Selector() const { return gameTypeSelector_.Get(); }

 protected:
  void Start() override;

 private:
  Engine::Routine PassModeAgain(Tallowen::GameMode mode);
  void ShowAccountButtons();

  Engine::Handle<Pop> pop_;
  Engine::Handle<Engine::Node> scrollArea_;
  Engine::Handle<StatisticsGameTypeSelector> gameTypeSelector_;
  Engine::Handle<StatisticsCardView> cardView_;
  Engine::Handle<PlayerInfoNode> playerInfo_;
  Engine::Handle<Engine::Node> facebookButton_;
  Engine::Handle<Engine::Node> signOutButton_;
  bool leaving_ = false;
  bool done_ = false;
};

#include "table/scene/game_scene_template.h"

#include "table/scene/joker_button.h"
#include "table/view/table_template.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/panels.h"
#include "widgets/pills.h"
#include "widgets/type.h"

namespace {

// Canvas units, on the 1920 x 1080 reference canvas.
constexpr float kEdge = 84;            // from the screen's corner to a corner button's centre
constexpr float kWaitingHeight = 340;  // from the bottom edge to the waiting text
// The round buttons at the bottom right stand in the slots that the table view keeps free, in
// line with its Sort button: Joker in the first from the right, Hint in the second.
constexpr float kSlotHeight = TableLayout::kMargin + 96;  // to a round button's centre

float SlotX(int slot) {
  return -TableLayout::kMargin - TableLayout::kButtonSlot * (0.5f + static_cast<float>(slot));
}
constexpr Engine::Vec2 kConfirmationSize{580, 250};

void PlaceAt(Engine::Node& node, Engine::Vec2 anchor, Engine::Vec2 position) {
  node.SetAnchors(anchor, anchor);
  node.SetAnchoredPosition(position);
}

// In the corner across from the count's badge, which shows beside it at a balance of 0.
Engine::Node& PlusSign(Engine::Node& button) {
  Engine::Node& plus = button.AddChild("Plus");
  plus.SetSizeDelta({44, 44});
  PlaceAt(plus, {0, 1}, {14, -14});
  Widgets::Icon(plus, "Icon", Widgets::Icons::kAdd, 40, Widgets::Palette::kGold);
  return plus;
}

}  // namespace

GameSceneObjects BuildGameSceneObjects(Engine::Node& parent) {
  GameSceneObjects objects;
  Engine::Node& controls = parent.AddChild("GameControls");
  controls.Stretch();

  Engine::Node& overlays = controls.AddChild("RummyOverlays");
  overlays.Stretch();
  objects.rummyOverlays = &overlays;

  Engine::Button& menu = Widgets::RoundButton(controls, "MenuButton", Widgets::Icons::kMenu);
  PlaceAt(menu.GetNode(), {0, 1}, {kEdge, -kEdge});
  objects.menuButton = &menu;

  Engine::Button& joker =
      Widgets::RoundButton(controls, "JokerButton", Widgets::Icons::kStar, "Joker");
  PlaceAt(joker.GetNode(), {1, 0}, {SlotX(0), kSlotHeight});
  joker.GetNode().AddComponent<JokerButton>(Widgets::Badge(joker.GetNode(), 0),
                                            PlusSign(joker.GetNode()));
  objects.jokerButton = &joker;

  Engine::Button& hint =
      Widgets::RoundButton(controls, "HintButton", Widgets::Icons::kHint, "Hint");
  PlaceAt(hint.GetNode(), {1, 0}, {SlotX(1), kSlotHeight});
  objects.hintButton = &hint;

  Engine::Node& confirmation = Widgets::Panel(controls, "JokerConfirmation", kConfirmationSize);
  confirmation.SetPivot({1, 0});
  PlaceAt(confirmation, {1, 0}, {-TableLayout::kMargin, kSlotHeight + Widgets::ButtonSize::kRound});
  Engine::Text& question =
      Widgets::Label(confirmation, "Question", "Add a joker to your hand?",
                     Widgets::TextRole::Heading, {kConfirmationSize.x - 48, 60});
  PlaceAt(question.GetNode(), {0.5f, 1}, {0, -64});
  Engine::Button& confirm =
      Widgets::PrimaryButton(confirmation, "ConfirmJoker", "Use a joker", 260);
  PlaceAt(confirm.GetNode(), {0.5f, 0}, {-136, 84});
  Engine::Button& cancel = Widgets::SecondaryButton(confirmation, "CancelJoker", "Cancel", 240);
  PlaceAt(cancel.GetNode(), {0.5f, 0}, {136, 84});
  objects.jokerConfirmation = &confirmation;
  objects.jokerConfirmButton = &confirm;
  objects.jokerCancelButton = &cancel;

  Engine::Text& waiting = Widgets::Label(controls, "WaitingLabel", "Waiting for the other player",
                                         Widgets::TextRole::Heading, {900, 60});
  PlaceAt(waiting.GetNode(), {0.5f, 0}, {0, kWaitingHeight});
  objects.waitingLabel = &waiting.GetNode();
  return objects;
}

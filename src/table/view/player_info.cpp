/*
 * Builds a seat's panel and keeps its labels and indicators up to date. Build creates the nodes
 * and stores a handle to each part it made, and the setters then write through those handles. A
 * part that a layout lacks leaves its handle empty, so the same calls work on the tall and the
 * compact panel and skip what is not there. The turn state has no field of its own: it lives in
 * the active flag of the marker node.
 */
#include "table/view/player_info.h"

#include <cmath>
#include <string>

#include "platform/scene/node.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/pills.h"
#include "widgets/type.h"

using Engine::Node;
using Engine::Vec2;
using namespace Widgets;

void PlayerInfo::Awake() {
  if (timerIndicator) timerIndicator->SetActive(false);
}

void PlayerInfo::LoadPlayer(const Tallowen::Player& player) {
  if (playerName) playerName->SetText(player.name);
  if (baseImage) {
    // Player ids count from zero and the dot art from one: id 2 takes SeatDot3. An id of -1 gives
    // 0 here and falls back to SeatDot1.
    const int seat = static_cast<int>(player.playerId) + 1;
    baseImage->SetSprite(Engine::Sprite("Widgets/SeatDot" + std::to_string(seat < 1 ? 1 : seat)));
  }
}

void PlayerInfo::UpdateScore(int score) {
  if (scoreLabel) scoreLabel->SetText(std::to_string(score));
}

void PlayerInfo::SetMeld(int points) {
  if (meldLabel) meldLabel->SetText(std::to_string(points));
}

void PlayerInfo::SetDeadwood(int points) {
  if (!deadwoodLabel) return;
  // Takes the points as a positive amount and shows them as a loss: 25 reads "-25", while zero
  // stays "0" without a sign.
  deadwoodLabel->SetText(points == 0 ? "0" : "-" + std::to_string(points));
}

void PlayerInfo::UpdateWinScore(int score) {
  if (!winScoreLabel) return;
  // Zero or less means there is no target to show, so a plain caption stands in; 500 reads "/500".
  winScoreLabel->SetText(score <= 0 ? "SCORE" : "/" + std::to_string(score));
}

void PlayerInfo::UpdateWaitingIndicator(bool active) {
  // A panel with a countdown label leaves its indicator to UpdateTimer. The two methods test
  // timerLabel in opposite ways, so they never both switch the same node.
  if (!timerIndicator || timerLabel) return;
  timerIndicator->SetActive(active);
}

void PlayerInfo::UpdateTimer(float timeLeft, bool active) {
  if (!timerIndicator || !timerLabel) return;
  timerIndicator->SetActive(active);
  // The fraction is cut off, not rounded: 9.8 seconds reads "9", and the last second reads "0".
  timerLabel->SetText(std::to_string(static_cast<int>(std::trunc(timeLeft))));
}

void PlayerInfo::SetTurn(bool current) {
  if (turnMarker) turnMarker->SetActive(current);
}

namespace {

// Adds a caption and its value on one line and returns the value only, since the caption never
// changes. For a width of 252 the caption box is 151.2 wide and the value box 76.8.
Engine::Text& Row(Node& panel, const char* name, const char* caption, float y, float width) {
  Engine::Text& label = Label(panel, std::string(name) + "Caption", caption, TextRole::Body,
                              {width * 0.6f, 36}, Palette::kTextMutedOnDark);
  label.SetAlignment(Engine::Text::Align::Left);
  label.GetNode().SetAnchoredPosition({-width * 0.2f + 4, y});
  Engine::Text& value =
      Label(panel, name, "0", TextRole::Strong, {width * 0.4f - 24, 36}, Palette::kTextOnDark);
  value.SetAlignment(Engine::Text::Align::Right);
  value.GetNode().SetAnchoredPosition({width * 0.3f - 12, y});
  return value;
}

Node& TurnFrame(Node& panel, Vec2 size) {
  Node& frame = panel.AddChild("Turn");
  // Adds 45 units on each side. With the ring 29 in from the art's edge, it shows 16 units outside
  // the panel.
  frame.SetSizeDelta(size + Vec2{90, 90});  // the art's ring lies 29 units in from its edge
  auto& glow = frame.AddComponent<Engine::Image>();
  glow.SetSprite(Art::GlowFrame());
  glow.SetType(Engine::Image::Type::Sliced);
  glow.SetColor(Palette::kGold);
  // The frame is larger than the panel, so it must not catch touches meant for what lies around
  // it.
  glow.SetRaycastTarget(false);
  frame.SetAsFirstSibling();
  frame.SetActive(false);
  return frame;
}

}  // namespace

// The reference returned is the one the setup callback stores in info, so the callback has to run
// before AddChild returns.
PlayerInfo& PlayerInfo::Build(Node& parent, std::string name, bool local) {
  const Vec2 size = local ? kLocalSize : kOtherSize;
  PlayerInfo* info = nullptr;
  Node& holder = parent.AddChild(std::move(name), [&](Node& node) {
    node.SetSizeDelta(size);
    Node& panel = Panel(node, "Panel", size);
    panel.Stretch();
    info = &node.AddComponent<PlayerInfo>();
    info->turnMarker = TurnFrame(node, size);
    const float w = size.x - 48;
    Engine::Text& seat = SeatMarker(panel, "Seat", 1, "Me", w);
    // The marker's text and its dot share this parent, so the pair is placed by moving the parent.
    // The lookup below relies on the dot's node being named "Dot".
    Node& seatNode = *seat.GetNode().Parent();
    info->playerName = seat;
    info->baseImage = seatNode.FindChild("Dot")->GetComponent<Engine::Image>();
    Node& waiting = panel.AddChild("Waiting");
    waiting.SetSizeDelta({44, 44});
    Engine::Text& sign = Icon(waiting, "Sign", 0xe88b, 40, Palette::kGold);  // an hourglass
    sign.GetNode().Stretch();
    info->timerIndicator = waiting;
    if (local) {
      // The player's own panel counts the online turn down.
      Engine::Text& count =
          Label(waiting, "Seconds", "", TextRole::Strong, {60, 40}, Palette::kGold);
      count.GetNode().SetAnchoredPosition({-56, 0});
      // Setting this handle is what hands the indicator over to UpdateTimer; the compact panel
      // leaves it empty and keeps the plain waiting sign.
      info->timerLabel = count;
      seatNode.SetAnchoredPosition({0, size.y / 2 - 40});
      waiting.SetAnchoredPosition({w / 2 - 16, size.y / 2 - 40});
      Engine::Text& score = Label(panel, "Score", "0", TextRole::Score, {150, 64}, Palette::kGold);
      score.SetAlignment(Engine::Text::Align::Left);
      score.GetNode().SetAnchoredPosition({-w / 2 + 75, 14});
      info->scoreLabel = score;
      Engine::Text& target =
          Label(panel, "Target", "/500", TextRole::Body, {110, 40}, Palette::kTextMutedOnDark);
      target.SetAlignment(Engine::Text::Align::Left);
      target.GetNode().SetAnchoredPosition({w / 2 - 55, 8});
      info->winScoreLabel = target;
      info->meldLabel = Row(panel, "Melded", "Melded", -42, w);
      info->deadwoodLabel = Row(panel, "InHand", "In hand", -80, w);
    } else {
      // This layout sets no target or deadwood label, so UpdateWinScore and SetDeadwood do nothing
      // on it.
      seatNode.SetAnchoredPosition({-50, 22});
      seat.GetNode().SetSizeDelta({w - 160, 44});
      waiting.SetAnchoredPosition({w / 2 - 120, 22});
      Engine::Text& score = Label(panel, "Score", "0", TextRole::Score, {130, 64}, Palette::kGold);
      score.SetAlignment(Engine::Text::Align::Right);
      score.GetNode().SetAnchoredPosition({w / 2 - 65, 0});
      info->scoreLabel = score;
      Engine::Text& caption = Label(panel, "MeldedCaption", "Melded", TextRole::Body, {110, 36},
                                    Palette::kTextMutedOnDark);
      caption.SetAlignment(Engine::Text::Align::Left);
      caption.GetNode().SetAnchoredPosition({-w / 2 + 55, -24});
      Engine::Text& melded =
          Label(panel, "Melded", "0", TextRole::Body, {90, 36}, Palette::kTextMutedOnDark);
      melded.SetAlignment(Engine::Text::Align::Left);
      melded.GetNode().SetAnchoredPosition({-w / 2 + 160, -24});
      info->meldLabel = melded;
    }
  });
  (void)holder;
  return *info;
}

bool PlayerInfo::IsTurn() const {
  // Reads back what SetTurn last wrote; a panel without a marker is never on turn.
  return turnMarker && turnMarker->ActiveSelf();
}

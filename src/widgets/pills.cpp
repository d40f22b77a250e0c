/*
 * Builds small pieces of interface under a given parent and returns references to the parts that
 * change later. The badge setters take only the badge's text and reach the badge through its
 * node's parent, so the text has to stay a direct child of the badge node. A progress bar has no
 * separate field for its value: SetProgress writes it into the fill's right anchor, and Progress
 * reads it back from there.
 */
#include "widgets/pills.h"

#include <algorithm>

#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace Widgets {
namespace {

constexpr float kBadgeHeight = 56;  // the picture; the badge shows 40 of it
constexpr float kDotSize = 28;

// Sliced drawing keeps the sprite's corners in shape while the node is resized. The raycast target
// is left alone; each caller here switches it off.
Engine::Image& Sliced(Engine::Node& node, const Engine::Sprite& sprite) {
  auto& image = node.AddComponent<Engine::Image>();
  image.SetSprite(sprite);
  image.SetType(Engine::Image::Type::Sliced);
  return image;
}

}  // namespace

// The references returned point into the new nodes, so they hold only as long as the pill exists.
BalancePill MakeBalancePill(Engine::Node& parent, std::string name, Currency currency,
                            std::string amount, float width) {
  Engine::Node& root = parent.AddChild(std::move(name));
  root.SetSizeDelta({width, Art::kPillArtHeight});
  Sliced(root, Art::Pill()).SetRaycastTarget(false);

  Engine::Node& icon = root.AddChild("Icon");
  icon.SetSizeDelta({48, 48});
  icon.SetAnchors({0, 0.5f}, {0, 0.5f});
  icon.SetAnchoredPosition({8 + 24 + 14, 0});
  auto& picture = icon.AddComponent<Engine::Image>();
  picture.SetSprite(Engine::Sprite(currency == Currency::Coins ? "Widgets/Coin" : "Widgets/Chip"));
  picture.SetRaycastTarget(false);

  // The amount starts 86 units from the left, past the icon, and leaves 88 for the plus: a pill
  // 280 wide gives it 280 - 88 - 86 = 106 units.
  Engine::Text& text =
      NameLabel(root, "Amount", std::move(amount), TextRole::Strong, {width - 88 - 86, 60});
  text.SetFontSize(Type::kButton);
  text.SetAlignment(Engine::Text::Align::Left);
  text.GetNode().SetAnchors({0, 0.5f}, {0, 0.5f});
  text.GetNode().SetPivot({0, 0.5f});
  text.GetNode().SetAnchoredPosition({86, 0});

  // The plus takes a full 88 units of pointer, though it shows only its glyph.
  Engine::Node& plusNode = root.AddChild("Plus");
  plusNode.SetSizeDelta({88, 88});
  plusNode.SetAnchors({1, 0.5f}, {1, 0.5f});
  plusNode.SetAnchoredPosition({-8 - 40, 0});
  // The clear image is the surface that takes the pointer, so its raycast target is not switched
  // off as it is on the pill and the icon.
  plusNode.AddComponent<Engine::Image>().SetColor(Engine::Color::Clear());
  auto& plus = plusNode.AddComponent<Engine::Button>();
  Icon(plusNode, "Icon", Icons::kAdd, 44, Palette::kGold);
  return {root, text, plus};
}

Engine::Text& Badge(Engine::Node& owner, int count) {
  Engine::Node& node = owner.AddChild("Badge");
  node.SetAnchors({1, 1}, {1, 1});
  node.SetAnchoredPosition({-14, -14});
  Sliced(node, Art::Badge()).SetRaycastTarget(false);
  Engine::Text& text = Label(node, "Count", {}, TextRole::Caption, {0, 40}, Palette::kTextOnGold);
  // Stretching replaces the size given above and ties the text to the badge, 8 units in from each
  // side, so it follows when SetBadgeText changes the width.
  text.GetNode().Stretch(8, 8, 8, 8);
  SetBadgeCount(text, count);
  return text;
}

// A count of 99 is written out, 100 and more become "99+"; 0 and below hide the badge.
void SetBadgeCount(Engine::Text& badge, int count) {
  SetBadgeText(badge, count > 99 ? "99+" : std::to_string(count));
  // Has to follow SetBadgeText, which switches the badge on for whatever text it gets; the other
  // way round a count of 0 would show.
  badge.GetNode().Parent()->SetActive(count > 0);
}

// One character asks for 28 + 15 = 43 units and gets the minimum of 56, two get 58, and "99+" gets
// 73.
void SetBadgeText(Engine::Text& badge, std::string text) {
  Engine::Node& node = *badge.GetNode().Parent();
  node.SetActive(true);
  // Grows with its characters, a circle for one.
  float width = std::max(kBadgeHeight, 28 + 15 * static_cast<float>(text.size()));
  node.SetSizeDelta({width, kBadgeHeight});
  // Moved from only here, after the width has been taken from its size.
  badge.SetText(std::move(text));
}

Engine::Text& SeatMarker(Engine::Node& parent, std::string name, int seat, std::string player,
                         float width) {
  Engine::Node& root = parent.AddChild(std::move(name));
  root.SetSizeDelta({width, 44});
  Engine::Node& dot = root.AddChild("Dot");
  dot.SetSizeDelta({kDotSize, kDotSize});
  dot.SetAnchors({0, 0.5f}, {0, 0.5f});
  dot.SetAnchoredPosition({kDotSize / 2, 0});
  auto& image = dot.AddComponent<Engine::Image>();
  // The clamp keeps the name within SeatDot1 to SeatDot4: seat 0 takes the first picture, seat 7
  // the fourth.
  image.SetSprite(Engine::Sprite("Widgets/SeatDot" + std::to_string(std::clamp(seat, 1, 4))));
  image.SetRaycastTarget(false);
  Engine::Text& text =
      NameLabel(root, "Name", std::move(player), TextRole::Strong, {width - kDotSize - 12, 44});
  text.SetFontSize(Type::kBody + 2);
  text.SetAlignment(Engine::Text::Align::Left);
  text.GetNode().SetAnchors({0, 0.5f}, {0, 0.5f});
  text.GetNode().SetPivot({0, 0.5f});
  text.GetNode().SetAnchoredPosition({kDotSize + 12, 0});
  return text;
}

ProgressBar MakeProgressBar(Engine::Node& parent, std::string name, Engine::Vec2 size) {
  Engine::Node& root = parent.AddChild(std::move(name));
  root.SetSizeDelta(size);
  Engine::Image& track = Sliced(root, Art::Rounded());
  track.SetColor(Palette::kTrack);
  track.SetRaycastTarget(false);
  Engine::Node& fill = root.AddChild("Fill");
  fill.SetPivot({0, 0.5f});
  Engine::Image& bar = Sliced(fill, Art::Rounded());
  bar.SetColor(Palette::kGold);
  bar.SetRaycastTarget(false);
  ProgressBar made{root, fill};
  // Gives the fill its anchors and hides it, so a new bar starts empty and Progress returns 0.
  SetProgress(made, 0);
  return made;
}

// The fill spans its parent from the left edge to the share `amount`: 0.25 of a bar 400 wide
// covers 100 units, and the share holds if the bar is resized.
void SetProgress(ProgressBar& bar, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  bar.fill.SetAnchors({0, 0}, {amount, 1});
  // With no extra size and no offset, the anchors alone decide the rectangle.
  bar.fill.SetSizeDelta({0, 0});
  bar.fill.SetAnchoredPosition({0, 0});
  bar.fill.SetActive(amount > 0);
}

// Returns the clamped value, so a bar set to 1.7 reads 1. A hidden fill counts as 0.
float Progress(const ProgressBar& bar) {
  return bar.fill.ActiveSelf() ? bar.fill.AnchorMax().x : 0;
}

}  // namespace Widgets

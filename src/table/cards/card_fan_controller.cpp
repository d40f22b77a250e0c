/*
 * Holds an ordered list of card views and lays them out as a centred row, a row or column from one
 * side, or a deck. The list keeps handles, so views destroyed elsewhere are skipped by `Cards` and
 * dropped by `Prune`. Adding, removing and sorting change the order; `RearrangeCards` then asks
 * `LayoutScale` for one common scale and `PositionForCardAtIndex` for each place. Positions and
 * frames are in the space of the fan's parent, so hit and overlap tests compare them directly with
 * the cards' own frames.
 */
#include "table/cards/card_fan_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tweens.h"
#include "table/cards/card_controller.h"

using CardLibrary::Rectangle;
using Engine::Vec3;

// Outside debug mode a fan that has an image of its own switches its node off; its position and
// size still serve the layout.
void CardFanController::Start() {
  if (debugModeEnabled) return;
  if (GetNode().GetComponent<Engine::Image>()) GetNode().SetActive(false);
}

void CardFanController::Prune() {
  std::erase_if(cards_, [](const Engine::Handle<CardController>& card) {
    return !card || card->IsDestroying() || card->GetNode().IsDestroying();
  });
}

// Filters without changing `cards_`, so that const methods can use it. The indices used for layout
// count these live views, not the entries of `cards_`.
std::vector<CardController*> CardFanController::Cards() const {
  std::vector<CardController*> live;
  live.reserve(cards_.size());
  for (const auto& card : cards_) {
    if (card && !card->GetNode().IsDestroying()) live.push_back(card.Get());
  }
  return live;
}

int CardFanController::IndexOf(const CardController& card) const {
  auto live = Cards();
  auto it = std::find(live.begin(), live.end(), &card);
  return it == live.end() ? -1 : static_cast<int>(it - live.begin());
}

// A view already held is ignored. A new one goes to the end and gets its scale at once, but it is
// placed, and the others rescaled, only by `RearrangeCards`.
void CardFanController::Add(CardController& card) {
  Prune();
  if (Contains(card)) return;
  cards_.emplace_back(card);
  const float scale = LayoutScale();
  card.GetNode().SetLocalScale({scale, scale, scale});
}

// Only lets go of the view, which lives on; `Clear` destroys the views it drops.
void CardFanController::Remove(const CardController& card) {
  std::erase_if(cards_, [&card](const Engine::Handle<CardController>& c) { return c == &card; });
}

void CardFanController::Clear() {
  for (CardController* card : Cards()) card->Destroy();
  cards_.clear();
}

void CardFanController::SetCardsActive(bool active) {
  for (CardController* card : Cards()) card->GetNode().SetActive(active);
}

bool CardFanController::Contains(const CardController& card) const {
  return IndexOf(card) >= 0;
}

// Matches the card's identifier, so two cards of equal suit and rank stay distinct.
CardController* CardFanController::ControllerForCard(const CardLibrary::PlayingCard& card) const {
  for (CardController* view : Cards()) {
    if (view->Card().UniqueId() == card.UniqueId()) return view;
  }
  return nullptr;
}

// Searches from the last card back, because `RearrangeCards` stacks later cards over earlier ones
// and the topmost should be hit.
CardController* CardFanController::ControllerForLocation(float x, float y) const {
  auto live = Cards();
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    if ((*it)->ContainsPoint(x, y)) return *it;
  }
  return nullptr;
}

CardController* CardFanController::LastCard() const {
  auto live = Cards();
  return live.empty() ? nullptr : live.back();
}

// Takes the node's size without its scale, unlike `CardController::ComputeFrame`.
Rectangle CardFanController::ComputeFrame() const {
  const Vec3 p = GetNode().LocalPosition();
  const Engine::Vec2 size = GetNode().Size();
  return {static_cast<double>(p.x - size.x / 2), static_cast<double>(p.y - size.y / 2),
          static_cast<double>(size.x), static_cast<double>(size.y)};
}

// Gives the centre of the card at `index`, computed from the present number of live cards, so
// adding or removing one shifts the others' places too. The steps below first settle the spacing
// `s`, then place the card.
Vec3 CardFanController::PositionForCardAtIndex(int index) const {
  const auto live = Cards();
  const int n = static_cast<int>(live.size());
  const Vec3 origin = GetNode().LocalPosition();
  const Rectangle frame = ComputeFrame();
  const auto fw = static_cast<float>(frame.width), fh = static_cast<float>(frame.height);
  const auto fx = static_cast<float>(frame.x), fy = static_cast<float>(frame.y);
  float cw = 0, ch = 0;
  if (n > 0 && readableStrip > 0) {
    // The cards take the layout's scale when they are arranged: measure them at it already.
    const float scale = LayoutScale();
    cw = live.front()->GetNode().Size().x * scale;
    ch = live.front()->GetNode().Size().y * scale;
  } else if (n > 0) {
    const Rectangle first = live.front()->ComputeFrame();
    cw = static_cast<float>(first.width);
    ch = static_cast<float>(first.height);
  }
  const auto nf = static_cast<float>(n);
  float s = spacing;
  // Past `maxCardCount` the first cards share the first place and only the last ones spread.
  auto shifted = [&] {
    // With 7 cards and a `maxCardCount` of 5, indices 0 to 2 share place 0, index 3 takes place 1
    // and index 6 takes place 4.
    if (maxCardCount >= 1 && n > maxCardCount) return std::max(0, index - (n - maxCardCount));
    return index;
  };
  // A single card of a compacted row or column stands at the start.
  auto compacted = [n](float room) { return n > 1 ? room / static_cast<float>(n - 1) : 0.0f; };

  switch (alignment) {
    case CardAlignment::Center: {
      // Five cards at spacing 60 want 360; in a frame of 300 the spacing drops to 50.
      if (compactToFit && fw < s * (nf + 1)) s = fw / (nf + 1);
      // Kept in its frame, a row still too wide at the smallest scale closes up.
      if (keepInFrame && readableStrip > 0 && n > 1 && s * (nf - 1) + cw > fw) {
        // The outer cards then touch the frame's edges: with a frame of 300, cards 180 wide and 5
        // of them, the spacing is 30, and 4 x 30 + 180 = 300.
        s = std::max(0.0f, fw - cw) / (nf - 1);
      }
      // Spreads the row evenly about the origin: three cards at spacing 40 stand at -40, 0 and 40
      // from it.
      const float x = origin.x + s * (static_cast<float>(index) - (nf - 1) / 2);
      return {x, origin.y, origin.z};
    }
    case CardAlignment::Deck: {
      // The first cards lie farthest from the origin. With a `maxCardCount` of 3, index 0 is
      // offset by three steps of `deckSpacing`, index 2 by one, and index 3 onwards lies on the
      // origin.
      const int k = maxCardCount - index;
      if (k <= 0) return origin;
      const auto kf = static_cast<float>(k);
      return {origin.x + deckSpacing.x * kf, origin.y + deckSpacing.y * kf, origin.z};
    }
    case CardAlignment::Left:
    case CardAlignment::Right: {
      // A compacted left row runs from edge to edge: the room besides one whole card is shared
      // among the n - 1 gaps.
      if (compactToFit && fw < s * (nf + 1)) s = compacted(fw - cw);
      const auto i = static_cast<float>(shifted());
      const float x = alignment == CardAlignment::Left ? fx + cw / 2 + s * i
                                                       : fx + fw - cw / 2 - s * nf + s * i;
      return {x, origin.y, origin.z};
    }
    case CardAlignment::Top:
    case CardAlignment::Bottom: {
      if (compactToFit && (fh - ch) < s * nf) s = compacted(fh - ch);
      const auto i = static_cast<float>(shifted());
      const float y =
          alignment == CardAlignment::Top ? fy + fh - ch / 2 - s * i : fy + ch / 2 - s * nf + s * i;
      return {origin.x, y, origin.z};
    }
  }
  return origin;
}

// Finds the largest scale, at most `cardScale`, at which the row meets its limits. Columns, decks,
// empty fans and fans without a `readableStrip` simply use `cardScale`. Cards are measured by
// their unscaled size, so the result does not depend on the scale they have now.
float CardFanController::LayoutScale() const {
  const bool row = alignment == CardAlignment::Center || alignment == CardAlignment::Left ||
                   alignment == CardAlignment::Right;
  const auto live = Cards();
  if (readableStrip <= 0 || !row || live.empty()) return cardScale;
  const Engine::Vec2 card = live.front()->GetNode().Size();
  if (card.x <= 0 || card.y <= 0) return cardScale;
  const auto n = static_cast<float>(live.size());
  const Engine::Vec2 frame = GetNode().Size();
  float scale = cardScale;
  if (alignment == CardAlignment::Center) {
    // The centred row's spacing does not depend on the cards' size.
    const float s = compactToFit && frame.x < spacing * (n + 1) ? frame.x / (n + 1) : spacing;
    // Each card but the last shows a strip as wide as the spacing. With a spacing of 30 and a
    // `readableStrip` of 50 the scale may be at most 0.6.
    if (live.size() > 1) scale = std::min(scale, s / readableStrip);
    if (keepInFrame) scale = std::min(scale, (frame.x - s * (n - 1)) / card.x);
  } else if (compactToFit && live.size() > 1) {
    // Compacted, the row fills the frame: strips of readableStrip × scale and one whole card.
    const float fitted = frame.x / (readableStrip * (n - 1) + card.x);
    if (frame.x < spacing * (n + 1)) scale = std::min(scale, fitted);
  }
  if (keepInFrame) scale = std::min(scale, frame.y / card.y);
  // The lower bound wins over the limits above, unless `cardScale` is smaller still. A centred row
  // kept in its frame that is then too wide is closed up in `PositionForCardAtIndex`.
  return std::max(scale, std::min(cardScale, kSmallestScale));
}

void CardFanController::RearrangeCards(bool animated) {
  Prune();
  const auto live = Cards();
  auto& tweens = GetRuntime().GetTweens();
  const float scale = LayoutScale();
  for (std::size_t i = 0; i < live.size(); ++i) {
    CardController& card = *live[i];
    // Called in list order, so each card ends up above the one before it; `ControllerForLocation`
    // relies on this.
    card.BringToFront();
    card.GetNode().SetLocalScale({scale, scale, scale});
    const Vec3 target = PositionForCardAtIndex(static_cast<int>(i));
    if (animated) {
      tweens.MoveLocal(card.GetNode(), target, cardSpeed);
    } else {
      // A move still running would carry the card away from its new place.
      tweens.Stop(card.GetNode());
      card.GetNode().SetLocalPosition(target);
    }
  }
}

void CardFanController::SortFromCollection(const CardLibrary::CardCollection& collection,
                                           bool animated) {
  // The comparison below dereferences the handles, so dead ones have to go first. Views with equal
  // indices keep their present order.
  Prune();
  std::stable_sort(cards_.begin(), cards_.end(), [&collection](const auto& a, const auto& b) {
    return collection.IndexOfCard(a->Card()) < collection.IndexOfCard(b->Card());
  });
  RearrangeCards(animated);
}

// True when the card overlaps the fan's own frame or any single other card. The card itself is
// left out, since it may belong to this fan and would overlap itself.
bool CardFanController::OverlapsCard(const CardController& card) const {
  const Rectangle frame = card.ComputeFrame();
  if (ComputeFrame().OverlapsRectangle(frame)) return true;
  for (CardController* other : Cards()) {
    if (other != &card && other->ComputeFrame().OverlapsRectangle(frame)) return true;
  }
  return false;
}

// Unlike the other overload, this merges the fan's frame and the other cards into one area and
// tests the card once against it, with the threshold.
bool CardFanController::OverlapsCard(const CardController& card, float threshold) const {
  Rectangle area = ComputeFrame();
  for (CardController* other : Cards()) {
    if (other != &card) area.MergeWith(other->ComputeFrame());
  }
  return area.OverlapsRectangle(card.ComputeFrame(), threshold);
}

// Covers the cards only, not the fan's frame; an empty fan gives a default rectangle.
Rectangle CardFanController::ComputeCardArea() const {
  Rectangle area;
  for (CardController* card : Cards()) area.MergeWith(card->ComputeFrame());
  return area;
}

std::string CardFanController::ToString() const {
  std::string text = "[CardFanController: Cards=";
  bool first = true;
  for (CardController* card : Cards()) {
    if (!first) text += ",";
    text += card->Card().ToShortString();
    first = false;
  }
  return text + "]";
}

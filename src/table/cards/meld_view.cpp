/*
 * Moves card views onto its own surface, has the fan arrange them in the sorted meld's order and
 * updates the badges. The meld must already hold the new cards when `AddCards` runs, since order
 * and value are read from it and not from the views. Badges are placed after the fan's layout,
 * from the positions it computes, so they don't follow cards that are still moving.
 */
#include "table/cards/meld_view.h"

#include <string>

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tweens.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"

void MeldView::Start() {
  // Cards may have been added before this runs; the badges that `AddCards` set then stay as they
  // are.
  const bool empty = meld_.Count() == 0 || !cardFan || cardFan->Count() == 0;
  if (!empty) return;
  if (doubleImage) doubleImage->SetActive(false);
  if (scoreImage) scoreImage->SetActive(false);
}

CardLibrary::Rectangle MeldView::ComputeFrame() const {
  const Engine::Vec3 p = GetNode().LocalPosition();
  const Engine::Vec2 size = GetNode().Size();
  return {static_cast<double>(p.x - size.x / 2), static_cast<double>(p.y - size.y / 2),
          static_cast<double>(size.x), static_cast<double>(size.y)};
}

bool MeldView::ContainsPoint(float x, float y) const {
  return ComputeFrame().ContainsPoint(x, y);
}

void MeldView::AddCards(const std::vector<CardController*>& cards, bool animated) {
  if (!cardFan || !cardSurface) return;
  auto& tweens = GetRuntime().GetTweens();
  for (CardController* card : cards) {
    if (!card) continue;
    Engine::Node& node = card->GetNode();
    // A flight still running would keep pulling the card towards a target in its old parent's
    // space.
    tweens.Stop(node);
    node.SetLocalPosition({0, 0, 0});
    node.SetParent(*cardSurface, false);
    node.SetAsLastSibling();
    cardFan->Add(*card);
  }
  meld_.SortMeld();
  cardFan->SortFromCollection(meld_.Cards(), animated);
  if (doubleImage) doubleImage->SetActive(meld_.Multiplier() > 1);
  const int value = meld_.ComputeMeldValueForPlayer(static_cast<int>(meldPlayer));
  // Without points the badge is hidden below, so the old text can stay.
  if (value > 0 && scoreLabel) scoreLabel->SetText(std::to_string(value));
  if (scoreImage) scoreImage->SetActive(value > 0);
  PlaceBadges();
}

// The badges sit on the top corners of the cards where they will come to rest.
void MeldView::PlaceBadges() {
  if (!cardFan) return;
  const int count = cardFan->Count();
  if (count == 0) return;
  // Only the size is used from this frame, as the card itself may still be moving.
  const CardLibrary::Rectangle card = cardFan->Cards().front()->ComputeFrame();
  const auto halfW = static_cast<float>(card.width / 2),
             halfH = static_cast<float>(card.height / 2);
  const Engine::Vec3 first = cardFan->PositionForCardAtIndex(0);
  const Engine::Vec3 last = cardFan->PositionForCardAtIndex(count - 1);
  constexpr float kInset = 12;
  // With the last card resting at x = 72 and a half width of 40, the badge's x is 72 + 40 - 12 =
  // 100.
  if (scoreImage)
    scoreImage->SetLocalPosition({last.x + halfW - kInset, last.y + halfH - kInset, 0});
  if (doubleImage) {
    doubleImage->SetLocalPosition({first.x - halfW + kInset, first.y + halfH - kInset, 0});
  }
}

void MeldView::RearrangeCards(bool animated) {
  if (!cardFan) return;
  cardFan->RearrangeCards(animated);
  PlaceBadges();
}

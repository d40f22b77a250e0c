/*
 * Builds a sideways scrolling row of four difficulty cards and eases it to a resting place after a
 * drag. Create makes the scroll area and the cards, while Start sizes the content, spaces the
 * cards and moves to the stored difficulty. When a drag ends, OnEndDrag starts SnapRect, which
 * waits for the row to slow down, asks SnapTarget for the place and glides there. Positions are
 * fractions of the scrollable width, from 0 to 1.
 */
#include "menus/statistics_card_view.h"

#include <algorithm>
#include <cmath>

#include "core/stored_configuration.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "widgets/palette.h"
#include "widgets/scroll_indicator.h"

using Tallowen::Difficulty;

namespace {

// The row is laid out so that each resting place of a drag centres one card, its neighbours
// peeking in at the sides.
constexpr float kSlot = 520;
constexpr float kTravel = 2400;  // the content's width beyond the viewport's
constexpr float kFirstRest = 0.15f;

}  // namespace

StatisticsCardView& StatisticsCardView::Create(Engine::Node& parent) {
  StatisticsCardView* made = nullptr;
  parent.AddChild("StatisticsCardView", [&made](Engine::Node& root) {
    root.Stretch();
    root.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0});
    root.AddComponent<Engine::RectMask>();
    auto& scroll = root.AddComponent<Engine::ScrollRect>();
    scroll.vertical = false;
    made = &root.AddComponent<StatisticsCardView>();
    made->scrollRect_ = &scroll;
    Engine::Node& content = root.AddChild("Content");
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    scroll.SetContent(&content);
    // The order of this list is the order from left to right, because Start places the cards as
    // they stand in cards_.
    for (Difficulty difficulty :
         {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::Expert}) {
      made->cards_.emplace_back(&StatisticsCard::Create(content, difficulty));
    }
    Widgets::ScrollIndicator::Attach(scroll, Widgets::Palette::kTextMutedOnPaper);
  });
  return *made;
}

void StatisticsCardView::Start() {
  Engine::ScrollRect* scroll = scrollRect_.Get();
  if (scroll == nullptr) return;
  Engine::Node* content = scroll->Content();
  // The content's width and the cards' places depend on the viewport's size, so they are set here
  // and not in Create.
  const float viewport = scroll->Viewport().Size().x;
  content->SetSizeDelta({viewport + kTravel, 0});
  // At the first rest, 0.15 of 2400, the row has moved 360 units, which brings the first card to
  // the viewport's middle. The fourth is three slots further, at 1920 units, which is 0.8 of the
  // travel and the last rest in SnapTarget.
  float x = viewport / 2 + kFirstRest * kTravel;
  for (const auto& handle : cards_) {
    if (StatisticsCard* card = handle.Get()) {
      card->GetNode().SetAnchors({0, 0.5f}, {0, 0.5f});
      card->GetNode().SetAnchoredPosition({x, 0});
    }
    // The place advances even for a card that has gone, so the others keep their slots.
    x += kSlot;
  }
  Keep(scroll->DragEnded.Subscribe([this](const Engine::PointerEvent&) { OnEndDrag(); }));
  // This comes after the content has its width, since the position is a fraction of that width.
  DifficultySelected(Tallowen::StoredConfiguration::StoredDifficulty());
}

float StatisticsCardView::DifficultyPosition(Difficulty difficulty, std::size_t cards) {
  if (cards == 3) {
    switch (difficulty) {
      case Difficulty::Easy:
        return 0.34f;
      case Difficulty::Medium:
        return 0.5f;
      case Difficulty::Hard:
        return 0.66f;
      case Difficulty::Expert:
        return 0;
    }
    return 0;
  }
  switch (difficulty) {
    case Difficulty::Easy:
      return 0.292f;
    case Difficulty::Medium:
      return 0.43f;
    case Difficulty::Hard:
      return 0.565f;
    case Difficulty::Expert:
      return 0.7f;
  }
  return 0;
}

void StatisticsCardView::DifficultySelected(Difficulty difficulty) {
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) {
    scroll->SetHorizontalNormalizedPosition(DifficultyPosition(difficulty, cards_.size()));
  }
}

void StatisticsCardView::GameModeSelected(Tallowen::GameMode mode) {
  for (const auto& handle : cards_) {
    // Each card is handed its own difficulty back, so only the mode changes.
    if (StatisticsCard* card = handle.Get()) card->DifficultySelected(mode, card->Difficulty());
  }
}

float StatisticsCardView::SnapTarget(float start, std::size_t cards) {
  if (cards == 3) {
    if (start <= 0.3f) return 0.19f;
    if (start >= 0.7f) return 0.79f;
    return 0.5f;
  }
  if (start <= 0.28f) return 0.15f;
  if (start >= 0.73f) return 0.8f;
  if (start <= 0.5f) return 0.38f;
  return 0.61f;
}

void StatisticsCardView::OnEndDrag() {
  StartRoutine(SnapRect());
}

Engine::Routine StatisticsCardView::SnapRect() {
  // The row may be destroyed while this routine is suspended, so the handle is tested again after
  // each wait.
  Engine::Handle<Engine::ScrollRect> scroll = scrollRect_;
  while (scroll && std::abs(scroll->Velocity().x) > kSnapSpeedLimit) {
    co_await Engine::NextFrame();
  }
  if (!scroll) co_return;
  // Left-over speed would otherwise go on moving the row while the glide below sets its position.
  scroll->SetVelocity({});
  const float start = scroll->HorizontalNormalizedPosition();
  const float target = SnapTarget(start, cards_.size());
  // The time grows with the distance up to a limit: from 0.45 to 0.38 takes 0.14 seconds, and any
  // distance of 0.15 or more takes 0.3.
  const float duration = std::min(std::abs(target - start) * kSnapTimeFactor, kMaximumSnapTime);
  float progress = 0;
  while (scroll) {
    // A row already at its target has a duration of 0 and finishes at once, without dividing by
    // it. The cap at 1 makes the last step land on the target instead of passing it.
    progress = duration > 0 ? std::min(progress + Time().deltaTime / duration, 1.0f) : 1.0f;
    scroll->SetHorizontalNormalizedPosition(start + (target - start) * progress);
    if (progress >= 1) break;
    co_await Engine::EndOfFrame();
  }
}

/*
 * Keeps a view for each meld, lays the views out around the table's centre and brings their cards
 * in. `AddMeld` makes and places a view, re-flows the others and starts an append, which either
 * adds the cards at once or flies them towards the meld in a routine and hands them over after a
 * fixed lead. Views, cards and highlights are held through handles and checked before use, because
 * they can be destroyed between calls or during the wait. The hit tests first subtract the table's
 * position, since view frames are in the table's own space.
 */
#include "table/cards/meld_table_view.h"

#include <algorithm>

#include "core/settings_access_layer.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"
#include "platform/scene/tweens.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/meld_view.h"
#include "widgets/art.h"
#include "widgets/palette.h"
#include "widgets/type.h"

using Engine::Node;
using Engine::Vec3;
using Tallowen::RummyMeld;

namespace {

// Shows the default highlight while any of its animation flags is set.
class FlagGlow : public Engine::Component {
 protected:
  // The flags are polled, so whoever sets or clears one on the node needs no reference to this
  // component.
  void Update() override {
    auto* image = GetNode().GetComponent<Engine::Image>();
    if (!image) return;
    const Node& node = GetNode();
    image->SetEnabled(node.Flag("Present") || node.Flag("Active") || node.Flag("Enabled"));
  }
};

// Views in the top row for a table of `count` melds; every view when there is one row.
int TopRowCount(int count) {
  // Up to 4 melds share one row. From 7 to 16 the top row takes half, rounded up (9 splits 5 + 4),
  // while 5 and 6 fill the top row with 4 first (5 splits 4 + 1).
  if (count <= 4) return count;
  if (count <= 8) return 4;
  if (count <= 10) return 5;
  if (count <= 12) return 6;
  if (count <= 14) return 7;
  return 8;
}

constexpr int kMaxColumns = 8;
constexpr float kGap = 10;

}  // namespace

MeldTableView::MeldTableView()
    : meldViewTemplate(&MeldTableView::BuildDefaultMeldView),
      highlightTemplate(&MeldTableView::BuildDefaultHighlight) {}

// The fan node only computes the layout, and the card views live under the separate "Cards" node.
// Both stretch over the view, so a position the fan computes in its parent's space also fits the
// cards.
MeldView& MeldTableView::BuildDefaultMeldView(Node& view) {
  view.SetSizeDelta({260, 200});
  auto& meldView = view.AddComponent<MeldView>();
  Node& fanNode = view.AddChild("Fan");
  fanNode.Stretch();
  auto& fan = fanNode.AddComponent<CardFanController>();
  fan.alignment = CardAlignment::Center;
  fan.spacing = 36;
  fan.cardScale = 0.55f;
  fan.compactToFit = true;
  // A crowded table shrinks its melds' cards rather than let them cover their neighbours.
  fan.readableStrip = 60;
  fan.keepInFrame = true;
  Node& surface = view.AddChild("Cards");
  surface.Stretch();
  // The badges are added after the card node, so that they lie over the cards.
  Node& badge = view.AddChild("Score");
  badge.SetSizeDelta({64, 56});
  auto& badgeImage = badge.AddComponent<Engine::Image>();
  badgeImage.SetSprite(Widgets::Art::Badge());
  badgeImage.SetType(Engine::Image::Type::Sliced);
  Node& label = badge.AddChild("Points");
  label.Stretch();
  auto& text = label.AddComponent<Engine::Text>();
  text.SetFace(Widgets::Type::kTitleFace);
  text.SetFontSize(Widgets::Type::kCaption);
  text.SetColor(Widgets::Palette::kTextOnGold);
  text.SetAlignment(Engine::Text::Align::Center);
  Node& doubled = view.AddChild("Double");
  doubled.SetSizeDelta({64, 56});
  auto& doubleImage = doubled.AddComponent<Engine::Image>();
  doubleImage.SetSprite(Widgets::Art::Badge());
  doubleImage.SetType(Engine::Image::Type::Sliced);
  auto& doubleText = doubled.AddChild("Times").AddComponent<Engine::Text>();
  doubleText.GetNode().Stretch();
  doubleText.SetFace(Widgets::Type::kTitleFace);
  doubleText.SetFontSize(Widgets::Type::kCaption);
  doubleText.SetColor(Widgets::Palette::kTextOnGold);
  doubleText.SetAlignment(Engine::Text::Align::Center);
  doubleText.SetText("x2");
  meldView.cardFan = fan;
  meldView.cardSurface = surface;
  meldView.scoreLabel = text;
  meldView.scoreImage = badge;
  meldView.doubleImage = doubled;
  return meldView;
}

void MeldTableView::BuildDefaultHighlight(Node& highlight) {
  auto& image = highlight.AddComponent<Engine::Image>();
  image.SetSprite(Widgets::Art::GlowFrame());
  image.SetType(Engine::Image::Type::Sliced);
  // The glow must not take pointer input from what it surrounds. It starts disabled and stays so
  // until `FlagGlow` finds a flag set.
  image.SetRaycastTarget(false);
  image.SetEnabled(false);
  highlight.AddComponent<FlagGlow>();
}

void MeldTableView::Start() {
  if (debugImage && !debugModeEnabled) debugImage->SetActive(false);
}

void MeldTableView::Prune() {
  std::erase_if(meldViews_, [](const Engine::Handle<MeldView>& view) {
    return !view || view->GetNode().IsDestroying();
  });
}

std::vector<MeldView*> MeldTableView::MeldViews() const {
  std::vector<MeldView*> live;
  for (const auto& view : meldViews_) {
    if (view && !view->GetNode().IsDestroying()) live.push_back(view.Get());
  }
  return live;
}

float MeldTableView::FlightSeconds(Tallowen::GameSpeed gameSpeed) {
  switch (gameSpeed) {
    case Tallowen::GameSpeed::Normal:
      return 0.8f;
    case Tallowen::GameSpeed::Fast:
      return 0.5f;
    case Tallowen::GameSpeed::Zippy:
      return 0.3f;
  }
  // Reached only by a value outside the cases above, which then flies at the `Fast` time.
  return 0.5f;
}

void MeldTableView::AddMeld(const RummyMeld& meld, const std::vector<CardController*>& cards,
                            bool animated) {
  // The new view's index comes from the size of `meldViews_`, while the layout counts only live
  // views. Stale entries would make the two disagree and put the view in the wrong place.
  Prune();
  MeldView* view = nullptr;
  // `view` is set inside the callback, and the code below relies on that having run before
  // `AddChild` returns.
  GetNode().AddChild("Meld " + std::to_string(meld.UniqueId()), [&](Node& node) {
    view = &meldViewTemplate(node);
    view->SetMeld(meld);
    view->meldPlayer = meldPlayer;
  });
  meldViews_.emplace_back(*view);
  // Placed without a tween, because the append reads the view's position as the target of the
  // flight. A view still on its way would send the cards to the wrong spot.
  PositionMeldForIndex(static_cast<int>(meldViews_.size()) - 1, *view, false);
  RearrangeMeldViews(animated);
  StartAppend(*view, cards, animated);
}

void MeldTableView::AddMeldMove(const Tallowen::MeldMove& move,
                                const std::vector<CardController*>& cards, bool animated) {
  if (move.meld.Type() != Tallowen::MeldType::Layoff) {
    AddMeld(move.meld, cards, animated);
    return;
  }
  // The view's copy of the meld takes the cards now, while their card views join the fan only
  // after the flight. Until then `CanAddCard` and the meld's value already count them. When no
  // view has the id, nothing happens.
  for (MeldView* view : MeldViews()) {
    if (view->Meld().UniqueId() != move.layoffId) continue;
    for (const auto& card : move.meld) view->Meld().AppendCard(card);
    StartAppend(*view, cards, animated);
  }
}

void MeldTableView::StartAppend(MeldView& view, const std::vector<CardController*>& cards,
                                bool animated) {
  if (!animated) {
    view.AddCards(cards, false);
    return;
  }
  // The routine outlives this call, and a card may be destroyed while it waits, so it gets handles
  // and not plain pointers.
  std::vector<Engine::Handle<CardController>> handles(cards.begin(), cards.end());
  // A hidden table runs no sequences; its cards then land at once rather than never.
  const Engine::RoutineId id = StartRoutine(AppendCardsToMeld(view, std::move(handles), animated));
  if (id == 0) {
    view.AddCards(cards, false);
    return;
  }
  // Finished routines are dropped here, which keeps the list from growing with each append.
  std::erase_if(appends_, [this](Engine::RoutineId append) {
    return !GetRuntime().GetRoutines().IsRunning(append);
  });
  appends_.push_back(id);
}

bool MeldTableView::IsBringingCardsIn() const {
  // Asking the runtime also covers a routine that ended early because its view was gone.
  return std::any_of(appends_.begin(), appends_.end(), [this](Engine::RoutineId append) {
    return GetRuntime().GetRoutines().IsRunning(append);
  });
}

Engine::Routine MeldTableView::AppendCardsToMeld(Engine::Handle<MeldView> view,
                                                 std::vector<Engine::Handle<CardController>> cards,
                                                 bool /*animated*/) {
  if (!view) co_return;
  // Cards fly in the space the table itself is placed in, so the table's offset is added: a meld
  // at (100, 50) on a table at (0, -200) gives the target (100, -150). The depth is the meld's
  // own.
  const Vec3 meldPosition = view->GetNode().LocalPosition();
  const Vec3 table = GetNode().LocalPosition();
  const Vec3 target{meldPosition.x + table.x, meldPosition.y + table.y, meldPosition.z};
  const float seconds = FlightSeconds(Tallowen::SettingsAccessLayer::GetSpeed());
  for (const auto& card : cards) {
    if (!card) continue;
    card->RevealCard();
    GetRuntime().GetTweens().MoveLocal(card->GetNode(), target, seconds);
  }
  // The lead doesn't depend on the game speed. At `Normal` a flight takes 0.8 s and is still under
  // way after 0.4 s; `AddCards` then stops it and the fan takes over. At `Zippy` the cards arrive
  // after 0.3 s and wait 0.1 s.
  co_await Engine::Seconds(kFlightLead);
  // The view and single cards may have gone during the wait, so each handle is tested again.
  if (!view) co_return;
  std::vector<CardController*> live;
  for (const auto& card : cards) {
    if (card && !card->GetNode().IsDestroying()) live.push_back(card.Get());
  }
  view->AddCards(live, true);
}

bool MeldTableView::ContainsMeld(int meldId) const {
  const auto views = MeldViews();
  return std::any_of(views.begin(), views.end(),
                     [meldId](const MeldView* view) { return view->UniqueId() == meldId; });
}

// An unknown id is ignored. A highlight that this view already has is used again, so no second one
// is stacked on it.
void MeldTableView::HighlightMeld(int meldId, bool animated) {
  MeldView* view = nullptr;
  for (MeldView* candidate : MeldViews()) {
    if (candidate->UniqueId() == meldId) {
      view = candidate;
      break;
    }
  }
  if (!view) return;
  const Vec3 position = view->GetNode().LocalPosition();
  for (auto& [owner, highlight] : highlights_) {
    if (owner != view || !highlight) continue;
    const Vec3 at = highlight->LocalPosition();
    // An exact comparison works here because the highlight's position was copied from the view's.
    if (at.x == position.x && at.y == position.y && at.z == position.z) {
      highlight->SetFlag("Enabled", true);
    }
    return;
  }
  Node* created = nullptr;
  GetNode().AddChild("Highlight", [&](Node& node) {
    highlightTemplate(node);
    created = &node;
  });
  created->SetLocalPosition(position);
  // As the first sibling the glow lies behind the melds.
  created->SetAsFirstSibling();
  // The padding is added to the whole width and height: 20 widens the glow by 10 on each side of
  // the view.
  created->SetSizeDelta(view->GetNode().Size() + highlightPadding);
  // The default glow treats the three flags alike; another template can use them to tell an
  // entrance from a plain showing.
  if (animated) {
    created->SetFlag("Present", true);
    created->SetFlag("Active", true);
  } else {
    created->SetFlag("Enabled", true);
  }
  highlights_.emplace_back(*view, *created);
}

// The nodes stay in the list with their flags off, so that `HighlightMeld` can show them again.
// `ClearAllHighlights` is what destroys them.
void MeldTableView::HideHighlights() {
  for (auto& [owner, highlight] : highlights_) {
    if (!highlight || !highlight->ActiveInHierarchy()) continue;
    for (const char* flag : {"Present", "Active", "Enabled"}) highlight->SetFlag(flag, false);
  }
}

void MeldTableView::ClearAllHighlights() {
  for (auto& [owner, highlight] : highlights_) {
    if (highlight) highlight->Destroy();
  }
  highlights_.clear();
}

std::optional<RummyMeld> MeldTableView::GetMeldAtCardLocation(const CardController& card) const {
  CardLibrary::Rectangle frame = card.ComputeFrame();
  const Vec3 table = GetNode().LocalPosition();
  // View frames are relative to the table: a card frame at x = 150 on a table at x = 100 is tested
  // at x = 50.
  frame.x -= static_cast<double>(table.x);
  frame.y -= static_cast<double>(table.y);
  for (MeldView* view : MeldViews()) {
    if (view->ComputeFrame().OverlapsRectangle(frame) && view->Meld().CanAddCard(card.Card())) {
      return view->Meld();
    }
  }
  return std::nullopt;
}

std::optional<RummyMeld> MeldTableView::GetMeldAtLocation(float x, float y, float /*z*/) const {
  const Vec3 table = GetNode().LocalPosition();
  for (MeldView* view : MeldViews()) {
    if (view->ContainsPoint(x - table.x, y - table.y)) return view->Meld();
  }
  return std::nullopt;
}

void MeldTableView::ClearAllCards() {
  for (MeldView* view : MeldViews()) view->GetNode().Destroy();
  meldViews_.clear();
}

void MeldTableView::PositionMeldForIndex(int index, MeldView& view, bool animated) {
  // `index` must be a position in the live list, because the row and column are worked out from
  // that list's count.
  const int count = static_cast<int>(MeldViews().size());
  const Engine::Vec2 area = GetNode().Size();
  const int top = TopRowCount(count);
  const bool twoRows = count > 4;
  const bool inTop = index < top;
  const int inRow = inTop ? top : count - top;
  const int place = inTop ? index : index - top;
  float y = 0;
  // Each of two rows is centred in its half of the area: with a height of 400 they sit at 100 and
  // -100.
  if (twoRows) y = inTop ? area.y / 4 : -area.y / 4;
  const auto n = static_cast<float>(inRow);
  float x = 0;
  if (inRow <= kMaxColumns) {
    // The row is split into n equal columns, and x is the centre of column `place`. With a width
    // of 900 and n = 3, place 0 gives 900 * (0 - 3 + 1) / 6 = -300, place 1 gives 0 and place 2
    // gives 300.
    x = area.x * (2 * static_cast<float>(place) - n + 1) / (2 * n);
  }
  // From the size the view was made with, so that a table that grows lets its melds grow back.
  if (!view.madeSize) view.madeSize = view.GetNode().Size();
  Engine::Vec2 size = *view.madeSize;
  // Width only shrinks from the made size: at 900 wide, three views have room for 290 and keep
  // 260, while four get 215. With two rows the height is set by the area alone and can exceed the
  // made height.
  size.x = std::min(area.x / n - kGap, size.x);
  size.y = twoRows ? area.y / 2 - kGap : std::min(size.y, area.y);
  view.GetNode().SetSize(size);
  const Vec3 target{x, y, 0};
  if (animated) {
    GetRuntime().GetTweens().MoveLocal(view.GetNode(), target, kLayoutSeconds);
  } else {
    // A re-flow tween still running would pull the view away from the place set here.
    GetRuntime().GetTweens().Stop(view.GetNode());
    view.GetNode().SetLocalPosition(target);
  }
  // The view's size may have changed, and its fan lays the cards out from that size.
  view.RearrangeCards(animated);
}

void MeldTableView::RearrangeMeldViews(bool animated) {
  // Indexes come from the live views, so the gap a destroyed view leaves closes up.
  const auto views = MeldViews();
  for (std::size_t i = 0; i < views.size(); ++i) {
    PositionMeldForIndex(static_cast<int>(i), *views[i], animated);
  }
}

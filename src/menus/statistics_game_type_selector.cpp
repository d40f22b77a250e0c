/*
 * Builds a stack of mode cards and glides them from place to place. Create makes a box for each
 * place and a card for each mode; Start fills the tables of position, scale, opacity and speed,
 * which are indexed by place. A card's place follows from its index and current_: MoveToIndex puts
 * the cards there at once, while HandleCycle gives them targets that FixedUpdate approaches step
 * by step. Both end by raising GameTypeChanged with the new index.
 */
#include "menus/statistics_game_type_selector.h"

#include <algorithm>
#include <cmath>

#include "menus/card_look.h"
#include "menus/main_menu_card.h"
#include "menus/mode_names.h"
#include "platform/scene/runtime.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"

using Tallowen::GameMode;

namespace {

constexpr Engine::Vec2 kCardSize{400, 130};
constexpr char32_t kNextIcon = 0xe5cf;
// The order here sets each card's index in card_, and so the meaning of current_ and of the number
// GameTypeChanged carries: 2 is Partnership, whatever value the enum gives it.
constexpr std::array kModes{GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                            GameMode::Persian, GameMode::DealerGambit, GameMode::Speed};
// Drawing order of the places, back to front: the hidden ones, top and bottom, then the middle.
constexpr std::array kDrawOrder{5, 4, 3, 0, 2, 1};

}  // namespace

StatisticsGameTypeSelector& StatisticsGameTypeSelector::Create(Engine::Node& parent,
                                                               Engine::Vec2 size) {
  StatisticsGameTypeSelector* made = nullptr;
  parent.AddChild("StatisticsGameTypeSelector", [&](Engine::Node& root) {
    root.SetSizeDelta(size);
    made = &root.AddComponent<StatisticsGameTypeSelector>();
    Engine::Handle<StatisticsGameTypeSelector> self(made);
    Engine::Node& container = root.AddChild("Container");
    // Shorter by 140 and raised by half of that, which frees the bottom for the button and its
    // caption.
    container.SetSizeDelta({size.x, size.y - 140});
    container.SetAnchoredPosition({0, 70});
    made->container_ = &container;
    for (int place : kDrawOrder) {
      Engine::Node& box = container.AddChild("Place" + std::to_string(place));
      box.SetSizeDelta({0, 0});
      made->boxes_[static_cast<std::size_t>(place)] = &box;
    }
    for (GameMode mode : kModes) {
      Widgets::MenuCardFace face =
          Widgets::MakeMenuCard(container, "Mode" + std::to_string(static_cast<int>(mode)),
                                ModeCardColor(mode), MenuWords::ModeName(mode), kCardSize);
      CardLook::Finish(face, ModeCardColor(mode));
      CardLook::ShowOnly(face);
      face.title.GetNode().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      face.title.GetNode().SetPivot({0.5f, 0.5f});
      face.title.GetNode().SetAnchoredPosition({0, 0});
      cCard card;
      card.Obj = &face.root;
      card.Cg = &face.root.AddComponent<Engine::CanvasGroup>();
      made->card_.push_back(card);
    }
    Engine::Button& next = Widgets::RoundButton(root, "NextMode", kNextIcon);
    next.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    next.GetNode().SetAnchoredPosition({0, 100});
    // On paper, so in ink rather than as the round button's own caption.
    Engine::Text& caption =
        Widgets::Label(root, "NextModeCaption", "Next mode", Widgets::TextRole::Caption,
                       {size.x, 36}, Widgets::Palette::kTextMutedOnPaper);
    caption.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    caption.GetNode().SetAnchoredPosition({0, 24});
    next.Clicked.Bind(self, &StatisticsGameTypeSelector::HandleCycle);
  });
  return *made;
}

void StatisticsGameTypeSelector::Start() {
  const float h = container_ ? container_->Size().y * kSpacing : 0;
  // Top, middle and bottom, then the three hidden places at the centre. A container 500 high gives
  // h = 90.
  positions_ = {Engine::Vec2{0, h}, {0, 0}, {0, -h}, {0, 0}, {0, 0}, {0, 0}};
  scales_ = {0.75f, 1, 0.75f, 0.75f, 0.75f, 0.75f};
  alphas_ = {0.25f, 1, 0.25f, 0.25f, 0.25f, 0.25f};
  speeds_ = {15, 15, 10, 10, 10, 10};
  constexpr std::array kStartCycles{0, 1, 2, 3, 3, 3};
  for (std::size_t i = 0; i < card_.size(); ++i) card_[i].Cycle = kStartCycles[i];
  // Must be set before MoveToIndex, which otherwise only records the index and raises the event
  // without placing a card.
  isInitialized_ = true;
  MoveToIndex(current_);
}

int StatisticsGameTypeSelector::PositionOf(std::size_t i) const {
  const int count = static_cast<int>(card_.size());
  // With current_ 0 and six cards, card 0 gets 1 (middle), card 1 gets 0 (top) and card 5 gets (-4
  // % 6 + 6) % 6 = 2 (bottom). Adding count is needed because % keeps the sign of a negative left
  // side.
  return ((current_ + 1 - static_cast<int>(i)) % count + count) % count;
}

void StatisticsGameTypeSelector::MoveToIndex(int type) {
  current_ = type;
  if (isInitialized_) {
    for (std::size_t i = 0; i < card_.size(); ++i) PlaceCard(i, PositionOf(i));
  }
  GameTypeChanged.Raise(current_);
}

void StatisticsGameTypeSelector::PlaceCard(std::size_t i, int cycle) {
  cCard& card = card_[i];
  card.Cycle = cycle;
  Engine::Node* node = card.Obj.Get();
  if (node == nullptr) return;
  // Outside callers can pass any cycle, so the table index is held within 0 to 5.
  const auto place = static_cast<std::size_t>(std::clamp(cycle, 0, kPositions - 1));
  if (Engine::CanvasGroup* group = card.Cg.Get()) group->SetAlpha(alphas_[place]);
  node->SetLocalScale({scales_[place], scales_[place], scales_[place]});
  node->SetLocalPosition({positions_[place].x, positions_[place].y, 0});
  if (Engine::Node* box = boxes_[place].Get()) node->SetParent(*box, true);
}

void StatisticsGameTypeSelector::Aim(std::size_t i, int position) {
  cCard& card = card_[i];
  const auto place = static_cast<std::size_t>(position);
  card.Cycle = position;
  card.Target = positions_[place];
  card.TAlpha = alphas_[place];
  card.TScale = {scales_[place], scales_[place], scales_[place]};
  card.Moving = true;
}

void StatisticsGameTypeSelector::HandleCycle() {
  current_ = (current_ + 1) % static_cast<int>(card_.size());
  for (std::size_t i = 0; i < card_.size(); ++i) {
    // A press during a glide first snaps the card to the place it was heading for, so that the new
    // glide starts from a settled place.
    if (card_[i].Moving) PlaceCard(i, card_[i].Cycle);
    Aim(i, PositionOf(i));
  }
  GameTypeChanged.Raise(current_);
}

void StatisticsGameTypeSelector::FixedUpdate() {
  const float dt = Time().deltaTime;
  for (std::size_t i = 0; i < card_.size(); ++i) {
    cCard& card = card_[i];
    Engine::Node* node = card.Obj.Get();
    if (!card.Moving || node == nullptr) continue;
    const auto place = static_cast<std::size_t>(card.Cycle);
    const float s = speeds_[place];
    // The share of the remaining way covered in this step, capped at 1 so that a long step cannot
    // overshoot. Speed 15 over 0.02 s gives 0.3.
    const float k = std::clamp(s * dt, 0.0f, 1.0f);
    const float scale = node->LocalScale().x + (card.TScale.x - node->LocalScale().x) * k;
    node->SetLocalScale({scale, scale, scale});
    if (Engine::CanvasGroup* group = card.Cg.Get()) {
      const float before = group->Alpha();
      group->SetAlpha(before + (card.TAlpha - before) * k);
      // A card bound for the middle changes box once it has begun to brighten. From 0.25 the first
      // step finds it too dim and takes it to 0.475 (share 0.3); the second moves it in front.
      if (before > 0.25f && card.Cycle == kMid) {
        if (Engine::Node* box = boxes_[kMid].Get(); box && node->Parent() != box) {
          node->SetParent(*box, true);
        }
      }
    }
    float factor = s;
    // Position has its own pace: over 0.02 s the card going down covers 10 * 2.5 * 0.02 = half of
    // its remaining way, the one coming to the middle only 0.15.
    if (card.Cycle == kBot) factor = s * 2.5f;
    if (card.Cycle == kMid) factor = s * 0.5f;
    const Engine::Vec3 at = node->LocalPosition();
    const float m = std::clamp(factor * dt, 0.0f, 1.0f);
    const Engine::Vec2 step{(card.Target.x - at.x) * m, (card.Target.y - at.y) * m};
    node->SetLocalPosition({at.x + step.x, at.y + step.y, 0});
    // The shares shrink with the distance and would hardly ever reach the target, so PlaceCard
    // sets the exact end values and the final box.
    if (std::abs(step.x) < kSettled && std::abs(step.y) < kSettled) {
      card.Moving = false;
      PlaceCard(i, card.Cycle);
    }
  }
}

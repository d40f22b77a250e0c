/*
 * Builds the challenge banner as two alternative panels under one stretched root, fills both from
 * the active challenge and lets the player swipe the visible one away. Create builds the nodes and
 * keeps handles to the labels. Start fills them through UpdateChallenge, and Update calls it again
 * once the challenge reports its view outdated, then rewrites the time left. The drag handlers
 * share the state of one pointer: the begin records it, the moves add to it and the end decides. A
 * timed exit and a swiped one both end in BumpOutCompleted, which raises AlertDone once.
 */
#include "engagement/challenge_notification.h"

#include <cmath>
#include <utility>

#include "animation/bump.h"
#include "engagement/challenge_manager.h"
#include "platform/scene/canvas.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

namespace {

constexpr Engine::Vec2 kBannerSize{1040, 250};
constexpr float kTopMargin = 40;
constexpr float kTravel = 320;
constexpr float kEnterSeconds = 0.4f;
constexpr float kLeaveSeconds = 0.3f;
constexpr float kPadding = 40;
constexpr float kIconSize = 96;
constexpr float kProgressWidth = 340;
// 1040 - 80 - 96 - 340 - 40 leaves 484. The text starts at 168, so it ends at 652, just before the
// progress column that spans 660 to 1000.
constexpr float kTextWidth = kBannerSize.x - 2 * kPadding - kIconSize - kProgressWidth - 40;

void SetText(const Engine::Handle<Engine::Text>& label, std::string text) {
  if (Engine::Text* found = label.Get()) found->SetText(std::move(text));
}

Engine::Node& BannerPanel(Engine::Node& root, std::string name,
                          Engine::Handle<ChallengeNotification> self) {
  Engine::Node& panel = Widgets::Panel(root, std::move(name), kBannerSize);
  panel.SetAnchors({0.5f, 1}, {0.5f, 1});
  // The anchor is the middle of the top edge, so the banner's centre sits 40 + 125 = 165 below it.
  panel.SetAnchoredPosition({0, -kTopMargin - kBannerSize.y / 2});
  Widgets::Icon(panel, "Icon", Widgets::Icons::kTrophy, kIconSize, Widgets::Palette::kGold)
      .GetNode()
      .SetAnchors({0, 0.5f}, {0, 0.5f});
  panel.FindChild("Icon")->SetAnchoredPosition({kPadding + kIconSize / 2, 0});
  panel.AddComponent<Engine::CanvasGroup>();
  Bump& bump = panel.AddComponent<Bump>();
  // The travel of 320 exceeds the 290 from the top edge to the banner's lower side, so the banner
  // starts and ends its move out of view.
  bump.bump.BumpInOffset = {0, kTravel};
  bump.bump.BumpOutOffset = {0, kTravel};
  bump.bump.BumpSpeed = kEnterSeconds;
  bump.bump.FadeIn = kEnterSeconds;
  bump.bump.FadeOut = kLeaveSeconds;
  bump.bump.BumpPause = ChallengeNotification::kShownSeconds;
  // Both panels report to the same method, so whichever one leaves ends the notification.
  bump.bump.BumpOutComplete.Bind(std::move(self), &ChallengeNotification::BumpOutCompleted);
  return panel;
}

Engine::Text& TextAt(Engine::Node& panel, std::string name, Widgets::TextRole role, float width,
                     float height, Engine::Vec2 at, Engine::Color color) {
  Engine::Text& label =
      Widgets::NameLabel(panel, std::move(name), "", role, {width, height}, color);
  label.SetAlignment(Engine::Text::Align::Left);
  label.GetNode().SetAnchors({0, 0.5f}, {0, 0.5f});
  // With the pivot on the left, the position gives the label's left end whatever its width.
  label.GetNode().SetPivot({0, 0.5f});
  label.GetNode().SetAnchoredPosition(at);
  return label;
}

}  // namespace

ChallengeNotification& ChallengeNotification::Create(Engine::Node& parent) {
  ChallengeNotification* made = nullptr;
  // The builder has to run before AddChild returns, because `made` is dereferenced right after it.
  parent.AddChild("ChallengeNotification", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<ChallengeNotification>();
    made->panels_.timerPrefix = "Time left ";
    Engine::Handle<ChallengeNotification> self(made);
    const float textX = kPadding + kIconSize + 32;

    Engine::Node& progress = BannerPanel(root, "Progress", self);
    made->descriptionLabel_ = &TextAt(progress, "Description", Widgets::TextRole::Heading,
                                      kTextWidth, 64, {textX, 36}, Widgets::Palette::kTextOnDark);
    made->panels_.timer = &TextAt(progress, "BannerTimeLeft", Widgets::TextRole::Body, kTextWidth,
                                  44, {textX, -40}, Widgets::Palette::kTextMutedOnDark);
    Engine::Text& count = Widgets::Label(progress, "ProgressText", "", Widgets::TextRole::Score,
                                         {kProgressWidth, 150}, Widgets::Palette::kGold);
    count.GetNode().SetAnchors({1, 0.5f}, {1, 0.5f});
    count.GetNode().SetAnchoredPosition({-kPadding - kProgressWidth / 2, 22});
    made->progresLabel_ = &count;
    Engine::Text& unit = Widgets::Label(progress, "ProgressType", "", Widgets::TextRole::Body,
                                        {kProgressWidth, 40}, Widgets::Palette::kTextMutedOnDark);
    unit.GetNode().SetAnchors({1, 0.5f}, {1, 0.5f});
    unit.GetNode().SetAnchoredPosition({-kPadding - kProgressWidth / 2, -80});
    made->progressTypeLabel_ = &unit;
    made->panels_.progress = &progress;

    Engine::Node& completed = BannerPanel(root, "Completed", self);
    TextAt(completed, "Title", Widgets::TextRole::Heading, kBannerSize.x - textX - kPadding, 64,
           {textX, 36}, Widgets::Palette::kGold)
        .SetText("Challenge complete!");
    made->completedDescriptionLabel_ =
        &TextAt(completed, "Description", Widgets::TextRole::Body, kBannerSize.x - textX - kPadding,
                44, {textX, -40}, Widgets::Palette::kTextMutedOnDark);
    // The wait handle stays empty here, so a waiting challenge shows neither panel and
    // UpdateChallenge hides the whole root.
    made->panels_.completed = &completed;
  });
  return *made;
}

void ChallengeNotification::Start() {
  UpdateChallenge();
}

// Fetches the active challenge afresh and writes the texts of both panels before one is chosen, so
// either can be shown without further work. With no challenge the root is switched off and the old
// texts stay.
void ChallengeNotification::UpdateChallenge() {
  active_ = ChallengeManager::ActiveChallenge();
  if (!active_) {
    GetNode().SetActive(false);
    return;
  }
  const auto now = ChallengeManager::Now();
  SetText(descriptionLabel_, active_->Description());
  SetText(completedDescriptionLabel_,
          active_->Description() + " \xc2\xb7 claim your prize in the menu");
  const std::string text = active_->ProgressText();
  if (Engine::Text* label = progresLabel_.Get()) {
    // The length counts bytes: a text of five gets size 125, one of six gets 90.
    label->SetFontSize(text.size() < kLargeProgressLength ? kLargeProgress : kSmallProgress);
  }
  SetText(progresLabel_, text);
  SetText(progressTypeLabel_, active_->ProgressTypeText());
  // Hidden for the rest of the scene while the next challenge waits.
  GetNode().SetActive(panels_.Show(*active_, now) != Tallowen::ChallengePanel::Wait);
}

void ChallengeNotification::Update() {
  if (!active_) return;
  const auto now = ChallengeManager::Now();
  if (active_->ViewOutdated(now, panels_.showsWait)) {
    UpdateChallenge();
    // UpdateChallenge replaces active_ and may leave it null.
    if (!active_) return;
  }
  panels_.ShowTimeLeft(*active_, now);
}

// Converts to the parent's space, or to this node's own when it has no parent. Press, moves and
// release all go through here, so their distances compare, and the swipe threshold is in local
// units, not pixels. Empty when the conversion fails.
std::optional<Engine::Vec2> ChallengeNotification::LocalPoint(Engine::Vec2 pixel) const {
  const Engine::Node* parent = GetNode().Parent();
  return (parent ? *parent : GetNode()).ScreenToLocal(pixel);
}

void ChallengeNotification::OnBeginDrag(const Engine::PointerEvent& event) {
  // A drag is recognised some way from the press: the swipe is measured from the press.
  std::optional<Engine::Vec2> start = LocalPoint(event.pressPosition);
  std::optional<Engine::Vec2> point = LocalPoint(event.position);
  // One pointer owns the swipe until it ends; a second finger is ignored.
  if (!start || !point || isPointerPressed_) return;
  isPointerPressed_ = true;
  pointerId_ = event.pointer;
  startLocation_ = *start;
  // The way covered before the drag was recognised counts too: a press at (0, 0) recognised at (6,
  // 8) starts with 10, which already meets the threshold.
  moveDelta_ = std::hypot(point->x - start->x, point->y - start->y);
  prevLocation_ = *point;
}

void ChallengeNotification::OnDrag(const Engine::PointerEvent& event) {
  if (!isPointerPressed_ || event.pointer != pointerId_) return;
  std::optional<Engine::Vec2> point = LocalPoint(event.position);
  if (!point) return;
  // Adds up the length of the path, not the distance from the start: 6 up and 6 back make 12.
  moveDelta_ += std::hypot(point->x - prevLocation_.x, point->y - prevLocation_.y);
  prevLocation_ = *point;
}

void ChallengeNotification::OnEndDrag(const Engine::PointerEvent& event) {
  if (event.pointer != pointerId_) return;
  std::optional<Engine::Vec2> point = LocalPoint(event.position);
  // Cleared before the checks below, since a release that cannot be converted would otherwise
  // block every later drag.
  isPointerPressed_ = false;
  // Local y grows upwards, so the release must lie above the press. With a path of 12 from y 100,
  // a release at 104 dismisses the banner and one at 98 leaves it.
  if (!point || moveDelta_ < kDragThreshold || point->y <= startLocation_.y) return;
  Engine::Node* progress = panels_.progress.Get();
  // The completed panel is the fallback when the progress panel is gone or switched off.
  Engine::Node* visible = progress && progress->ActiveSelf() ? progress : panels_.completed.Get();
  if (!visible) return;
  if (Bump* bump = visible->GetComponent<Bump>()) bump->TriggerBumpOut();
}

void ChallengeNotification::BumpOutCompleted() {
  if (done_) return;
  // Set before raising, because a listener may destroy the banner; nothing here may touch a member
  // after Raise.
  done_ = true;
  AlertDone.Raise();
}

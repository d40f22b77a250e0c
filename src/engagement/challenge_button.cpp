/*
 * Draws a one-line pill with three overlaid layers and keeps it in step with the manager's active
 * challenge. Create lays out the columns, Refresh copies the challenge's texts and picks the
 * layer, and Update polls every frame for a first challenge, a stale view and the time left. The
 * tap is left to whoever binds the button returned by GetButton.
 */
#include "engagement/challenge_button.h"

#include "engagement/challenge_manager.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace {

// Horizontal positions and widths inside the pill, measured from its left edge.
constexpr float kIconX = 64;
constexpr float kTextX = 112;
constexpr float kTimerWidth = 170;
constexpr float kProgressWidth = 130;
constexpr float kGap = 24;

void SetText(const Engine::Handle<Engine::Text>& label, std::string text) {
  if (Engine::Text* found = label.Get()) found->SetText(std::move(text));
}

Engine::Node& Layer(Engine::Node& root, std::string name) {
  Engine::Node& layer = root.AddChild(std::move(name));
  layer.Stretch();
  return layer;
}

// A one-line text of the pill, from `x` (its left edge) with `width`.
Engine::Text& Item(Engine::Node& layer, std::string name, float x, float width,
                   Widgets::TextRole role, Engine::Color color, Engine::Text::Align align) {
  Engine::Text& text = Widgets::NameLabel(layer, std::move(name), "", role, {width, 56}, color);
  text.SetAlignment(align);
  text.GetNode().SetAnchors({0, 0.5f}, {0, 0.5f});
  // The pivot sits on the left edge for right-aligned texts too, so those end at x + width;
  // alignment moves only the glyphs within the box.
  text.GetNode().SetPivot({0, 0.5f});
  text.GetNode().SetAnchoredPosition({x, 0});
  return text;
}

}  // namespace

ChallengeButton& ChallengeButton::Create(Engine::Node& parent) {
  ChallengeButton* made = nullptr;
  parent.AddChild("ChallengeButton", [&made](Engine::Node& root) {
    root.SetSizeDelta(kSize);
    auto& art = root.AddComponent<Engine::Image>();
    art.SetSprite(Widgets::Art::Pill());
    art.SetType(Engine::Image::Type::Sliced);
    made = &root.AddComponent<ChallengeButton>();
    made->button_ = &root.AddComponent<Engine::Button>();
    Widgets::Icon(root, "Icon", Widgets::Icons::kTrophy, 48, Widgets::Palette::kGold)
        .GetNode()
        .SetAnchors({0, 0.5f}, {0, 0.5f});
    root.FindChild("Icon")->SetAnchoredPosition({kIconX, 0});

    // Columns are worked out from the right: 820 - 48 = 772 is the end, the timer starts at 602
    // and the progress at 602 - 24 - 130 = 448. That leaves the task 448 - 24 - 112 = 312, so
    // widening either column narrows the task.
    const float end = kSize.x - 48;
    const float timerX = end - kTimerWidth;
    const float progressX = timerX - kGap - kProgressWidth;
    const auto left = Engine::Text::Align::Left;
    const auto right = Engine::Text::Align::Right;

    Engine::Node& progress = Layer(root, "Progress");
    made->descriptionLabel_ = &Item(progress, "ChallengeTask", kTextX, progressX - kGap - kTextX,
                                    Widgets::TextRole::Strong, Widgets::Palette::kTextOnDark, left);
    made->progressLabel_ = &Item(progress, "ChallengeProgress", progressX, kProgressWidth,
                                 Widgets::TextRole::Strong, Widgets::Palette::kGold, right);
    made->panels_.timer = &Item(progress, "ChallengeTimeLeft", timerX, kTimerWidth,
                                Widgets::TextRole::Body, Widgets::Palette::kTextMutedOnDark, right);
    made->panels_.progress = &progress;

    Engine::Node& loading = Layer(root, "Loading");
    // The wait has no progress column, so its title may run up to the timer: 602 - 24 - 112 = 466
    // wide.
    Item(loading, "ChallengeWaitTitle", kTextX, timerX - kGap - kTextX, Widgets::TextRole::Strong,
         Widgets::Palette::kTextOnDark, left)
        .SetText("Next challenge in");
    made->panels_.waitTimer =
        &Item(loading, "ChallengeWaitLeft", timerX, kTimerWidth, Widgets::TextRole::Body,
              Widgets::Palette::kTextMutedOnDark, right);
    made->panels_.wait = &loading;

    Engine::Node& completed = Layer(root, "Completed");
    made->completedDescriptionLabel_ =
        &Item(completed, "ChallengeDoneTask", kTextX, progressX - kGap - kTextX,
              Widgets::TextRole::Strong, Widgets::Palette::kTextOnDark, left);
    // The claim text takes over both the progress and timer columns, 772 - 448 = 324 wide.
    Item(completed, "ChallengeClaim", progressX, end - progressX, Widgets::TextRole::Strong,
         Widgets::Palette::kGold, right)
        .SetText("Claim prize");
    made->panels_.completed = &completed;
    // Progress stays active with empty texts until Refresh finds a challenge and chooses the
    // layer.
    loading.SetActive(false);
    completed.SetActive(false);
  });
  return *made;
}

void ChallengeButton::Start() {
  Refresh();
}

// Takes a fresh pointer from the manager, since a replaced challenge is a new object and the old
// pointer would never show it. Without a challenge it returns early and leaves layers and texts
// untouched.
void ChallengeButton::Refresh() {
  active_ = ChallengeManager::ActiveChallenge();
  if (!active_) return;
  const auto now = ChallengeManager::Now();
  SetText(descriptionLabel_, active_->Description());
  SetText(completedDescriptionLabel_, active_->Description());
  if (panels_.Show(*active_, now) == Tallowen::ChallengePanel::Progress) {
    SetText(progressLabel_, active_->ProgressText());
  }
}

void ChallengeButton::Update() {
  if (!active_) {
    // Challenges unlocked after the menu started bring their first challenge.
    if (ChallengeManager::ActiveChallenge()) Refresh();
    return;
  }
  const auto now = ChallengeManager::Now();
  // Catches changes made elsewhere, such as a claim or skip in the dialog, as no event announces
  // them to the pill.
  if (active_->ViewOutdated(now, panels_.showsWait)) {
    Refresh();
    // Refresh may have emptied `active_`, which the time-left call dereferences.
    if (!active_) return;
  }
  panels_.ShowTimeLeft(*active_, now);
}

/*
 * Lays an invisible full-size button over the table and, on top of it, a band that animates by
 * itself. The tap and the end of the band's animation are separate callbacks that both lead to
 * `Finish`, where `done_` lets only the first of them raise the event.
 */
#include "table/dialogs/round_over_notification.h"

#include "animation/bump.h"
#include "platform/scene/button.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kBandSize{900, 220};
constexpr float kTravel = 120;

}  // namespace

RoundOverNotification& RoundOverNotification::Create(Engine::Node& parent) {
  RoundOverNotification* made = nullptr;
  parent.AddChild("RoundOverNotification", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<RoundOverNotification>();
    Engine::Handle<RoundOverNotification> self(made);

    // The whole table takes the tap that skips the notice; nothing under it is reached meanwhile.
    auto& catcher = root.AddComponent<Engine::Image>();
    catcher.SetColor(Engine::Color::Clear());
    root.AddComponent<Engine::Button>().Clicked.Bind(self,
                                                     &RoundOverNotification::DoneButtonTapped);

    Engine::Node& band = Widgets::Panel(root, "Band", kBandSize);
    // If both labels are placed by their centres, the title covers -19 to 71 and the caption -72
    // to -28, which leaves 9 between them inside a band 220 high. A change to one height or offset
    // has to keep that gap.
    Widgets::Label(band, "Title", "Hand over", Widgets::TextRole::Title,
                   {kBandSize.x - 2 * Widgets::DialogLayout::kPadding, 90}, Widgets::Palette::kGold)
        .GetNode()
        .SetAnchoredPosition({0, 26});
    Widgets::Label(band, "Caption", "The score card is next", Widgets::TextRole::Body,
                   {kBandSize.x - 2 * Widgets::DialogLayout::kPadding, 44},
                   Widgets::Palette::kTextMutedOnDark)
        .GetNode()
        .SetAnchoredPosition({0, -50});
    band.AddComponent<Engine::CanvasGroup>();
    Bump& bump = band.AddComponent<Bump>();
    bump.bump.BumpInOffset = {0, -kTravel};
    bump.bump.BumpOutOffset = {0, kTravel};
    // The three phases last 0.4, 1.2 and 0.4 seconds, so an untouched notice takes about 2
    // seconds.
    bump.bump.BumpSpeed = kEnterSeconds;
    bump.bump.FadeIn = kEnterSeconds;
    bump.bump.FadeOut = kLeaveSeconds;
    bump.bump.BumpPause = kHoldSeconds;
    bump.bump.BumpOutComplete.Bind(self, &RoundOverNotification::DismissAnimationDone);
  });
  return *made;
}

void RoundOverNotification::DoneButtonTapped() {
  Finish();
}

void RoundOverNotification::DismissAnimationDone() {
  Finish();
}

// A tap does not stop the band's animation, so its completion can still arrive afterwards; the
// flag, set before the raise, turns that later call into nothing.
void RoundOverNotification::Finish() {
  if (done_) return;
  done_ = true;
  NotificationDone.Raise();
}

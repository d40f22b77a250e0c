/*
 * Stands in for a real ad with a full-screen panel that counts down and then reports back. The
 * host registers a presenter with the network; a request through it hides the scene fade, builds
 * the panel under the host's node and hands over `finished`. The panel's frame updates run the
 * countdown, and at zero it restores the fade, destroys its node and calls `finished` once.
 */
#include "advertising/ad_placeholder.h"

#include <cmath>
#include <string>

#include "advertising/placeholder_ad_network.h"
#include "core/ui_manager.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

namespace {

// Above every scene's canvases and dialogs.
constexpr int kSortingOrder = 1000;

}  // namespace

// `finished` must not be empty: `Update` takes an empty one as already done, so the countdown
// would not run. `format` changes the message alone.
AdPlaceholder& AdPlaceholder::Create(Engine::Node& parent, Engine::AdNetwork::Format format,
                                     std::function<void()> finished) {
  // Set inside the callback below, so AddChild has to run that callback before it returns.
  AdPlaceholder* made = nullptr;
  parent.AddChild("AdPlaceholder", [&](Engine::Node& root) {
    root.AddComponent<Engine::Canvas>().SetSortingOrder(kSortingOrder);
    Engine::Node& panel = root.AddChild("Panel");
    panel.Stretch();
    panel.AddComponent<Engine::Image>().SetColor(Widgets::Palette::kPanel);
    const bool rewarded = format == Engine::AdNetwork::Format::Rewarded;
    Widgets::Label(panel, "Title", "Advertisement", Widgets::TextRole::Title, {1200, 96})
        .GetNode()
        .SetAnchoredPosition({0, 160});
    Widgets::Label(
        panel, "Message",
        rewarded ? "Your reward comes when this video ends" : "The game goes on when this ad ends",
        Widgets::TextRole::Body, {1200, 60}, Widgets::Palette::kTextMutedOnDark)
        .GetNode()
        .SetAnchoredPosition({0, 40});
    Engine::Text& countdown = Widgets::Label(panel, "Countdown", "", Widgets::TextRole::Score,
                                             {400, 160}, Widgets::Palette::kGold);
    countdown.GetNode().SetAnchoredPosition({0, -140});
    made = &root.AddComponent<AdPlaceholder>();
    made->countdown_ = &countdown;
    made->finished_ = std::move(finished);
    made->ShowCountdown();
  });
  return *made;
}

// Rounds up, so 4.2 seconds left reads 5. The floor at zero stops a long frame from showing a
// negative number, such as -1 for -1.5 seconds.
void AdPlaceholder::ShowCountdown() {
  if (Engine::Text* text = countdown_.Get()) {
    text->SetText(std::to_string(static_cast<int>(std::ceil(std::max(secondsLeft_, 0.0f)))));
  }
}

void AdPlaceholder::Update() {
  if (!finished_) return;
  secondsLeft_ -= Time().deltaTime;
  ShowCountdown();
  if (secondsLeft_ > 0) return;
  // The callback moves to a local and the member is emptied, so a later `Update` returns at once
  // and the last call needs nothing from this destroyed component.
  std::function<void()> finished = std::move(finished_);
  finished_ = nullptr;
  UIManager::UpdateFadeVisibility(true);
  GetNode().Destroy();
  finished();
}

void AdPlaceholderHost::OnEnable() {
  // The presenter holds a handle, not `this`, so a call after the host is gone gets false and
  // shows nothing.
  Engine::Handle<AdPlaceholderHost> self(this);
  network_.SetPresenter(
      [self](Engine::AdNetwork::Format format, std::function<void()> finished) -> bool {
        AdPlaceholderHost* host = self.Get();
        if (!host) return false;
        // The scene transition's fade lies over every canvas: the ad shows over it.
        UIManager::UpdateFadeVisibility(false);
        AdPlaceholder::Create(host->GetNode(), format, std::move(finished));
        return true;
      });
}

void AdPlaceholderHost::OnDestroy() {
  network_.SetPresenter({});
}

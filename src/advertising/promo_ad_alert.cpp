#include "advertising/promo_ad_alert.h"

#include <string>

#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/scene/canvas.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1240, 760};
constexpr Engine::Vec2 kScreenSize{640, 360};
constexpr Engine::Vec2 kIconSize{160, 160};
constexpr Engine::Vec2 kLogoSize{420, 105};
constexpr float kColumnGap = 48;
constexpr float kButtonWidth = 360;

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

Engine::Image& Picture(Engine::Node& parent, std::string name, Engine::Vec2 size,
                       const std::string& path) {
  Engine::Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  auto& image = node.AddComponent<Engine::Image>();
  image.SetRaycastTarget(false);
  if (!path.empty()) image.SetSprite(Engine::Sprite(path));
  return image;
}

// An app's logo: its plate, with its name set on it in the title face.
Engine::Node& PromoLogo(Engine::Node& parent, const Tallowen::PromoAppInfo& app,
                        Engine::Vec2 size) {
  Engine::Node& logo = Picture(parent, "Logo", size, app.label).GetNode();
  // The plate's ends carry the app's emblems; the name takes the room between them.
  constexpr float kNameShare = 0.62f;
  constexpr float kNameHeight = 0.7f;
  Widgets::NameLabel(logo, "Name", app.name, Widgets::TextRole::Heading,
                     {size.x * kNameShare, size.y * kNameHeight}, Widgets::Palette::kTextOnDark);
  return logo;
}

// The countdown stands where the close button will, in the same round look, with the seconds
// left in place of the cross.
Engine::Node& Timer(Engine::Node& frame, const Engine::Node& close, Engine::Text*& count) {
  Engine::Node& timer = frame.AddChild("Timer");
  timer.SetAnchors({1, 1}, {1, 1});
  timer.SetAnchoredPosition(close.AnchoredPosition());
  timer.SetSizeDelta(close.SizeDelta());
  auto& back = timer.AddComponent<Engine::Image>();
  back.SetSprite(Engine::Sprite("Buttons/Round"));
  back.SetRaycastTarget(false);
  count = &Widgets::Label(timer, "Count", std::to_string(PromoAdAlert::kCountdownSeconds),
                          Widgets::TextRole::Heading, {80, 60}, Widgets::Palette::kTextOnDark);
  count->GetNode().SetAnchoredPosition({0, 2});
  return timer;
}

}  // namespace

PromoAdAlert* PromoAdAlert::Create(Engine::Node& parent, bool isLaunchPromo) {
  std::optional<Tallowen::PromoAppInfo> app;
  if (isLaunchPromo && Tallowen::PromoManager::HasLaunchFeature()) {
    app = Tallowen::PromoManager::GetLaunchFeatureApp();
  } else {
    app = Tallowen::PromoManager::GetRandomPromoApp();
  }
  if (!app) {
    Engine::Log::Info("PromoAdAlert: no app to promote; the dialog is skipped");
    return nullptr;
  }
  if (!app->dialog.empty()) {
    Engine::Log::Warning("PromoAdAlert: no layout {} here; {} shows in the standard one",
                         app->dialog, app->name);
  }
  PromoAdAlert* made = nullptr;
  parent.AddChild("PromoAdAlert", [&](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<PromoAdAlert>();
    made->isLaunchPromo_ = isLaunchPromo;
    made->appInfo_ = std::move(*app);
    Engine::Handle<PromoAdAlert> self(made);
    const Tallowen::PromoAppInfo& shown = made->appInfo_;
    Widgets::Dialog dialog = Widgets::DialogFrame(
        root, "Shade", isLaunchPromo ? "Just launched" : "More from our table", kFrameSize);

    Engine::Node& screen = Picture(dialog.body, "Screen", kScreenSize, shown.screen).GetNode();
    screen.SetAnchors({0, 0.5f}, {0, 0.5f});
    screen.SetPivot({0, 0.5f});
    Engine::Node& side = dialog.body.AddChild("Side");
    side.Stretch(kScreenSize.x + kColumnGap, 0, 0, 0);
    Picture(side, "Icon", kIconSize, shown.icon).GetNode().SetAnchoredPosition({0, 90});
    PromoLogo(side, shown, kLogoSize).SetAnchoredPosition({0, -60});
    Widgets::Label(side, "Pitch", "Free to play", Widgets::TextRole::Body, {420, 44},
                   Widgets::DialogMutedText(dialog))
        .GetNode()
        .SetAnchoredPosition({0, -150});

    Widgets::PrimaryButton(dialog.buttons, "PlayNow", "Play now", kButtonWidth)
        .Clicked.Bind(self, &PromoAdAlert::PlayNowSelected);
    Engine::Button& close = Widgets::DialogCloseButton(dialog);
    close.Clicked.Bind(self, &PromoAdAlert::CloseSelected);
    made->closeButton_ = &close;
    Engine::Text* count = nullptr;
    Engine::Node& timer = Timer(dialog.frame, close.GetNode(), count);
    made->timerTransform_ = &timer;
    made->timerLabel_ = count;
    // Standing in for an ad, the dialog is closed only once the countdown is over.
    close.GetNode().SetActive(isLaunchPromo);
    timer.SetActive(!isLaunchPromo);

    dialog.frame.AddComponent<Engine::CanvasGroup>();
    dialog.shade.AddComponent<Engine::CanvasGroup>();
    Pop& pop = root.AddComponent<Pop>();
    pop.bumpTransform = &dialog.frame;
    pop.fadeTransform = &dialog.shade;
    pop.scrollInDirection = Pop::ScrollDirections::Up;
    pop.scrollOutDirection = Pop::ScrollDirections::Down;
    pop.bumpOutComplete.Bind(self, &PromoAdAlert::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return made;
}

void PromoAdAlert::Start() {
  if (!isLaunchPromo_) StartRoutine(CountDown());
}

Engine::Routine PromoAdAlert::CountDown() {
  for (int left = kCountdownSeconds; left > 0; --left) {
    if (Engine::Text* label = timerLabel_.Get()) label->SetText(std::to_string(left));
    co_await Engine::Seconds(1);
  }
  if (Engine::Button* close = closeButton_.Get()) close->GetNode().SetActive(true);
  if (Engine::Node* timer = timerTransform_.Get()) timer->SetActive(false);
}

void PromoAdAlert::CloseSelected() {
  Tap();
  Dismiss();
}

void PromoAdAlert::PlayNowSelected() {
  Tap();
  // The button leads on even for an app without a link for this device: it then only closes.
  if (leaving_) return;
  if (std::optional<std::string> link = appInfo_.AppLink()) {
    Tallowen::OutgoingLinks::OpenCatalogueLink(*link);
  } else {
    Engine::Log::Warning("PromoAdAlert: {} has no link for this device", appInfo_.name);
  }
  Dismiss();
}

void PromoAdAlert::Dismiss() {
  // A second tap while the dialog leaves changes nothing.
  if (leaving_) return;
  leaving_ = true;
  if (Engine::Button* close = closeButton_.Get()) close->SetInteractable(false);
  AlertWillDismiss.Raise();
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void PromoAdAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

#include "advertising/promo_ad_alert.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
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

// The standard layout: the screenshot on the left, the icon, logo and pitch beside it.
void StandardLayout(Engine::Node& layout, const Tallowen::PromoAppInfo& app, Engine::Color muted) {
  Engine::Node& screen = Picture(layout, "Screen", kScreenSize, app.screen).GetNode();
  screen.SetAnchors({0, 0.5f}, {0, 0.5f});
  screen.SetPivot({0, 0.5f});
  Engine::Node& side = layout.AddChild("Side");
  side.Stretch(kScreenSize.x + kColumnGap, 0, 0, 0);
  Picture(side, "Icon", kIconSize, app.icon).GetNode().SetAnchoredPosition({0, 90});
  PromoLogo(side, app, kLogoSize).SetAnchoredPosition({0, -60});
  Widgets::Label(side, "Pitch", "Free to play", Widgets::TextRole::Body, {420, 44}, muted)
      .GetNode()
      .SetAnchoredPosition({0, -150});
}

// A feature card: the screenshot in the middle, the icon on its lower corner and the logo on its
// lower edge, the pitch beside it.
void PosterLayout(Engine::Node& layout, const Tallowen::PromoAppInfo& app, Engine::Color muted) {
  const float edgeY = -kScreenSize.y;
  Engine::Node& poster = Picture(layout, "Screen", kScreenSize, app.screen).GetNode();
  poster.SetAnchors({0.5f, 1}, {0.5f, 1});
  poster.SetPivot({0.5f, 1});
  Engine::Node& icon = Picture(layout, "Icon", kIconSize, app.icon).GetNode();
  icon.SetAnchors({0.5f, 1}, {0.5f, 1});
  icon.SetAnchoredPosition({-kScreenSize.x / 2, edgeY});
  Engine::Node& logo = PromoLogo(layout, app, kLogoSize);
  logo.SetAnchors({0.5f, 1}, {0.5f, 1});
  logo.SetAnchoredPosition({kIconSize.x / 4, edgeY});
  constexpr Engine::Vec2 kPitchSize{200, 44};
  Engine::Text& pitch =
      Widgets::Label(layout, "Pitch", "Free to play", Widgets::TextRole::Body, kPitchSize, muted);
  pitch.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
  pitch.GetNode().SetAnchoredPosition(
      {kScreenSize.x / 2 + kColumnGap / 2 + kPitchSize.x / 2, edgeY + kPitchSize.y});
}

using Layout = void (*)(Engine::Node&, const Tallowen::PromoAppInfo&, Engine::Color);

// The layouts of their own that a catalogue entry may name in place of the standard one.
constexpr std::pair<std::string_view, Layout> kOwnLayouts[] = {
    {"Promo/Layouts/Poster", PosterLayout},
};

Layout OwnLayout(std::string_view path) {
  for (const auto& [name, layout] : kOwnLayouts) {
    if (name == path) return layout;
  }
  return nullptr;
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
  const Layout own = app->dialog.empty() ? nullptr : OwnLayout(app->dialog);
  if (!app->dialog.empty() && !own) {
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

    // An entry's layout of its own takes the place of the standard one, which stays hidden.
    Engine::Node& layout = dialog.body.AddChild("Layout");
    layout.Stretch();
    StandardLayout(layout, shown, Widgets::DialogMutedText(dialog));
    if (own) {
      layout.SetActive(false);
      Engine::Node& replaced = dialog.body.AddChild("OwnLayout");
      replaced.Stretch();
      own(replaced, shown, Widgets::DialogMutedText(dialog));
    }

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

    Pop& pop = Widgets::AddSlide(root, dialog);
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

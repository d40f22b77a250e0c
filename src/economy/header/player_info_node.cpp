/*
 * Builds the header strip in code and then keeps it in step with the player profile, the balances
 * and the special offer. Create lays out the nodes and stores handles to them on the component;
 * Start fills them and subscribes, and OnDestroy ends the subscriptions. Profile changes go
 * through UpdatePlayerInfo, which either writes level and bar at once or starts a routine that
 * tweens the bar, while currentLevel_ and currentFill_ remember what was last settled. Balance
 * notifications lead to UpdateCurrency, and Update runs the offer's countdown while
 * specialOfferDisplayed_ is set.
 */
#include "economy/header/player_info_node.h"

#include <string>

#include "account/player_manager.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "platform/scene/button.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tweens.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/pills.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Engine::Vec2;
using namespace Widgets;

constexpr float kProfileWidth = 460;
constexpr float kPictureSize = 88;
constexpr float kPillWidth = 280;
constexpr float kPillGap = 32;
constexpr float kBarWidth = 200;
constexpr float kBarHeight = 16;
constexpr float kTagWidth = 260;
constexpr float kTagHeight = 56;

// Raycasts are off so that a picture leaves taps to the area it sits on; TapArea turns them on
// where they are wanted.
Engine::Image& Picture(Node& parent, std::string name, Vec2 size, Engine::Sprite sprite) {
  Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  auto& image = node.AddComponent<Engine::Image>();
  image.SetSprite(std::move(sprite));
  image.SetRaycastTarget(false);
  return image;
}

// With the pivot on the left edge, `position` is where the text begins, whatever the width of its
// box.
Engine::Text& LeftLabel(Engine::Text& text, Vec2 position) {
  text.SetAlignment(Engine::Text::Align::Left);
  text.GetNode().SetPivot({0, 0.5f});
  text.GetNode().SetAnchoredPosition(position);
  return text;
}

// The whole area takes the pointer: a clear raycast target under its pictures.
Engine::Button& TapArea(Node& node) {
  // A node that already draws an image keeps it with its colour; the clear one is added only where
  // there is none.
  auto* image = node.GetComponent<Engine::Image>();
  if (image == nullptr) {
    image = &node.AddComponent<Engine::Image>();
    image->SetColor(Engine::Color::Clear());
  }
  image->SetRaycastTarget(true);
  return node.AddComponent<Engine::Button>();
}

void BuildProfile(Node& strip, PlayerInfoNode& header) {
  Node& panel = Panel(strip, "PlayerInfo", {kProfileWidth, PlayerInfoNode::kHeight});
  panel.SetAnchors({0, 0.5f}, {0, 0.5f});
  panel.SetAnchoredPosition({PlayerInfoNode::kEdge + kProfileWidth / 2, 0});
  // The art must not take the pointer in place of the panel's own tap area. The lookup is used
  // unchecked, so Panel has to supply a child "Art" with an Image.
  panel.FindChild("Art")->GetComponent<Engine::Image>()->SetRaycastTarget(false);
  TapArea(panel).Clicked.Bind(Engine::Handle<PlayerInfoNode>(header),
                              &PlayerInfoNode::PlayerInfoTapped);

  // Positions count from the panel's centre, so its left edge is -230. The picture's centre falls
  // at -230 + 12 + 44 = -174, and the texts begin at -230 + 12 + 88 + 20 = -110.
  const float left = -kProfileWidth / 2;
  Engine::Image& picture = Picture(panel, "Picture", {kPictureSize, kPictureSize},
                                   Engine::Sprite(std::string(PlayerManager::kDefaultCameo)));
  picture.GetNode().SetAnchoredPosition({left + 12 + kPictureSize / 2, 0});
  Engine::Image& overlay =
      Picture(panel, "Overlay", {kPictureSize, kPictureSize}, Engine::Sprite());
  overlay.GetNode().SetAnchoredPosition(picture.GetNode().AnchoredPosition());
  overlay.GetNode().SetActive(false);

  const float textX = left + 12 + kPictureSize + 20;
  // The name may run to 16 short of the panel's right edge: 230 + 110 - 16 = 324 wide.
  Engine::Text& name =
      NameLabel(panel, "Name", {}, TextRole::Strong, {kProfileWidth / 2 - textX - 16, 44});
  name.SetFontSize(Type::kBody + 2);
  LeftLabel(name, {textX, 22});
  Engine::Text& level = Label(panel, "Level", {}, TextRole::Caption, {120, 36}, Palette::kGold);
  LeftLabel(level, {textX, -24});

  Node& track = panel.AddChild("Experience");
  track.SetSizeDelta({kBarWidth, kBarHeight});
  track.SetPivot({0, 0.5f});
  // The track's left end is at 230 - 22 - 200 = 8, so the bar stops 22 before the panel's right
  // edge.
  track.SetAnchoredPosition({kProfileWidth / 2 - 22 - kBarWidth, -24});
  auto& trackImage = track.AddComponent<Engine::Image>();
  trackImage.SetSprite(Art::Rounded());
  trackImage.SetType(Engine::Image::Type::Sliced);
  trackImage.SetColor(Palette::kTrack);
  trackImage.SetRaycastTarget(false);
  // Scaled along x from its left end: the fraction of the level completed.
  Engine::Image& fill = Picture(track, "Fill", {kBarWidth, kBarHeight}, Art::Rounded());
  fill.SetType(Engine::Image::Type::Sliced);
  fill.SetColor(Palette::kGold);
  // Anchor and pivot both sit on the track's left end, which keeps that end still while the x
  // scale changes; a centred pivot would make the bar grow both ways.
  fill.GetNode().SetAnchors({0, 0.5f}, {0, 0.5f});
  fill.GetNode().SetPivot({0, 0.5f});
  fill.GetNode().SetLocalScale({0, 1, 1});

  header.playerImage = &picture;
  header.overlayImage = &overlay;
  header.nameLabel = &name;
  header.levelLabel = &level;
  header.fillImage = &fill;
}

// Places the parts from the right edge inwards: chips, coins, then the offer tag. With the default
// margin of 342 their centres are at -342 - 140 = -482, -342 - 280 - 32 - 140 = -794 and -794 -
// 140 - 20 - 130 = -1084.
void BuildBalances(Node& strip, PlayerInfoNode& header, float rightMargin) {
  const Engine::Handle<PlayerInfoNode> target(header);
  BalancePill chips = MakeBalancePill(strip, "Chips", Currency::Chips, "0", kPillWidth);
  chips.root.SetAnchors({1, 0.5f}, {1, 0.5f});
  chips.root.SetAnchoredPosition({-rightMargin - kPillWidth / 2, 0});
  // The pill and its plus button share one handler, so a tap on either raises the same event.
  TapArea(chips.root).Clicked.Bind(target, &PlayerInfoNode::ChipsButtonTapped);
  chips.plus.Clicked.Bind(target, &PlayerInfoNode::ChipsButtonTapped);

  BalancePill coins = MakeBalancePill(strip, "Coins", Currency::Coins, "0", kPillWidth);
  coins.root.SetAnchors({1, 0.5f}, {1, 0.5f});
  const float coinsX = -rightMargin - kPillWidth - kPillGap - kPillWidth / 2;
  coins.root.SetAnchoredPosition({coinsX, 0});
  TapArea(coins.root).Clicked.Bind(target, &PlayerInfoNode::CurrencyButtonTapped);
  coins.plus.Clicked.Bind(target, &PlayerInfoNode::CurrencyButtonTapped);

  // The offer tag beside the coins, which the coin store sells it from.
  Node& tag = strip.AddChild("SpecialOffer");
  tag.SetSizeDelta({kTagWidth, kTagHeight});
  tag.SetAnchors({1, 0.5f}, {1, 0.5f});
  tag.SetAnchoredPosition({coinsX - kPillWidth / 2 - 20 - kTagWidth / 2, 0});
  auto& tagImage = tag.AddComponent<Engine::Image>();
  tagImage.SetSprite(Art::Rounded());
  tagImage.SetType(Engine::Image::Type::Sliced);
  tagImage.SetColor(Palette::kRed);
  tagImage.SetRaycastTarget(false);
  Icon(tag, "Icon", Icons::kStar, 36, Palette::kTextOnRed)
      .GetNode()
      .SetAnchoredPosition({-kTagWidth / 2 + 34, 0});
  Engine::Text& expiry = Label(tag, "Expiry", "00:00:00", TextRole::Strong,
                               {kTagWidth - 76, kTagHeight - 8}, Palette::kTextOnRed);
  LeftLabel(expiry, {-kTagWidth / 2 + 62, 0});
  tag.SetActive(false);

  header.currencyElement = &coins.root;
  header.currencyLabel = &coins.amount;
  header.chipsElement = &chips.root;
  header.chipsLabel = &chips.amount;
  header.specialOfferTag = &tag;
  header.specialOfferExpiry = &expiry;
}

}  // namespace

// AddChild has to run the callback before it returns, because `made` is dereferenced right after
// it. The right margin only shapes the layout and is not kept on the component, unlike the other
// two options.
PlayerInfoNode& PlayerInfoNode::Create(Engine::Node& parent, const Options& options) {
  PlayerInfoNode* made = nullptr;
  parent.AddChild("PlayerInfoNode", [&](Node& strip) {
    strip.SetAnchors({0, 1}, {1, 1});
    strip.SetPivot({0.5f, 1});
    strip.SetSizeDelta({0, kHeight});
    strip.SetAnchoredPosition({0, -kEdge});
    made = &strip.AddComponent<PlayerInfoNode>();
    made->animatedUpdates = options.animatedUpdates;
    made->applyUpdatesAutomatically = options.applyUpdatesAutomatically;
    BuildProfile(strip, *made);
    BuildBalances(strip, *made, options.rightMargin);
  });
  return *made;
}

void PlayerInfoNode::Start() {
  if (Node* tag = specialOfferTag.Get()) {
    if (CurrencyManager::IsSpecialOfferAvailable()) {
      tag->SetActive(true);
      specialOfferDisplayed_ = true;
    } else {
      tag->SetActive(false);
      NotificationManager::AddObserver(observer_, CurrencyManager::SpecialOfferStartedNotification,
                                       [this](const Notification&) { SpecialOfferStarted(); });
    }
  }
  if (applyUpdatesAutomatically) {
    UpdatePlayerInfo(false);
    UpdateCurrency();
    // The event may be null; the header then follows the profile only through direct calls to
    // UpdatePlayerInfo.
    if (auto* updated = PlayerManager::PlayerInfoUpdated()) {
      profileUpdated_ = updated->Subscribe([this] { OnPlayerInfoUpdated(); });
    }
  }
  // Registered even when applyUpdatesAutomatically is off, so such a header still shows the
  // balances from the first balance notification onwards.
  NotificationManager::AddObserver(observer_, CurrencyManager::BalanceUpdatedNotification,
                                   [this](const Notification&) { UpdateCurrency(); });
}

// The callbacks registered in Start capture a bare `this`, so they must be released before the
// component goes away.
void PlayerInfoNode::OnDestroy() {
  profileUpdated_.Reset();
  NotificationManager::RemoveObserver(observer_);
}

// Rewrites the countdown on each call while the offer runs. The first call after it ends hides the
// tag and clears the flag, so that later calls return at once.
void PlayerInfoNode::Update() {
  if (!specialOfferDisplayed_) return;
  if (CurrencyManager::IsSpecialOfferAvailable()) {
    if (Engine::Text* expiry = specialOfferExpiry.Get()) {
      expiry->SetText(CurrencyManager::TimeLeftForSpecialOffer());
    }
    return;
  }
  if (Node* tag = specialOfferTag.Get()) tag->SetActive(false);
  specialOfferDisplayed_ = false;
}

void PlayerInfoNode::UpdatePlayerInfo(bool animated) {
  if (!nameLabel) return;
  const PlayerManager::State state = PlayerManager::GetCurrentState();
  if (state == PlayerManager::State::Started) {
    nameLabel->SetText("Loading...");
    ShowPicture();
    ShowOverlay(kOfflineCameoTimer);
    // Initialisation may finish after the header is destroyed, so the callback holds a handle
    // instead of `this`. It refreshes only once signed in; after another outcome the loading text
    // and timer overlay stay until the next update.
    const Engine::Handle<PlayerInfoNode> self(this);
    PlayerManager::Initialize([self, animated] {
      PlayerInfoNode* header = self.Get();
      if (header != nullptr && PlayerManager::GetCurrentState() == PlayerManager::State::SignedIn) {
        header->UpdatePlayerInfo(animated);
      }
    });
    return;
  }
  // With no account the name, picture, overlay, level and bar all stay as they were.
  if (PlayerManager::GetAccountType() == PlayerManager::AccountType::None) return;

  nameLabel->SetText(PlayerManager::GetPlayerName());
  ShowPicture();
  const int level = PlayerManager::GetCurrentLevel();
  const float fill = PlayerManager::GetLevelCompletionPercent();
  if (state == PlayerManager::State::Loading) {
    ShowOverlay(kOfflineCameoTimer);
  } else if (state == PlayerManager::State::Offline) {
    ShowOverlay(kConnectionLost);
  } else {
    ShowOverlay(nullptr);
  }

  // An update that brings neither a new level nor a new fraction stops here, after refreshing
  // name, picture and overlay, so it doesn't restart the bar's animation.
  if (level == currentLevel_ && fill == currentFill_) return;
  // From level 4 at 0.3, an animated update to level 4 at 0.6 slides the bar to 0.6. One to level
  // 5 at 0.2 fills it to 1, restarts it at 0.01 and slides it to 0.2. The routines record the new
  // values themselves, after their waits.
  if (animated && level == currentLevel_) {
    StartRoutine(AnimateToFill(fill));
  } else if (animated) {
    StartRoutine(AnimateLevelUp());
  } else {
    SetLevelText(level);
    SetFill(fill);
    currentFill_ = fill;
    currentLevel_ = level;
  }
}

void PlayerInfoNode::UpdateCurrency() {
  if (Node* coins = currencyElement.Get()) {
    // The coins stay hidden until the currency is unlocked, but their text is kept current
    // meanwhile. The chips have no such condition.
    coins->SetActive(CurrencyManager::IsCurrencyUnlocked());
    if (Engine::Text* label = currencyLabel.Get()) {
      label->SetText(std::to_string(CurrencyManager::CurrentBalance()));
    }
  }
  if (chipsElement) {
    if (Engine::Text* label = chipsLabel.Get()) {
      label->SetText(std::to_string(CurrencyManager::CurrentChipsBalance()));
    }
  }
  if (Node* tag = specialOfferTag.Get()) tag->SetActive(CurrencyManager::IsSpecialOfferAvailable());
}

void PlayerInfoNode::SpecialOfferStarted() {
  if (Node* tag = specialOfferTag.Get()) tag->SetActive(true);
  // Without this flag Update returns early, and the tag would keep its initial "00:00:00".
  specialOfferDisplayed_ = true;
}

void PlayerInfoNode::PlayerInfoTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PlayerInfoSelected.Raise();
}

void PlayerInfoNode::CurrencyButtonTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PlayerInfoStoreSelected.Raise();
}

void PlayerInfoNode::ChipsButtonTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PlayerInfoChipsStoreSelected.Raise();
}

// The wait matches the tween's length, so CurrentFill() reports the old fraction until the bar has
// arrived.
Engine::Routine PlayerInfoNode::AnimateToFill(float fill) {
  TweenFill(fill);
  co_await Engine::Seconds(kFillSeconds);
  currentFill_ = fill;
}

// Several levels gained at once play this once and show the final level.
Engine::Routine PlayerInfoNode::AnimateLevelUp() {
  TweenFill(1);
  co_await Engine::Seconds(kFillSeconds);
  currentFill_ = 1;

  // Read after the first wait, so that progress made while the bar was filling is included.
  const int level = PlayerManager::GetCurrentLevel();
  SetLevelText(level);
  PlayerInfoLevelUp.Raise();
  // The tween towards 1 must be stopped before the scale is set directly, or a last step of it
  // could overwrite the restart value.
  if (Engine::Image* bar = fillImage.Get()) GetRuntime().GetTweens().Stop(bar->GetNode());
  SetFill(kLevelUpStartFill);

  // Read only after the level-up event, so anything its listeners changed counts too.
  const float fill = PlayerManager::GetLevelCompletionPercent();
  TweenFill(fill);
  co_await Engine::Seconds(kFillSeconds);
  currentFill_ = fill;
  // Records the level that was put on the label. A level gained during the second wait therefore
  // still differs at the next update.
  currentLevel_ = level;
}

void PlayerInfoNode::TweenFill(float fill) {
  if (Engine::Image* bar = fillImage.Get()) {
    GetRuntime().GetTweens().ScaleX(bar->GetNode(), fill, kFillSeconds);
  }
}

void PlayerInfoNode::SetFill(float fill) {
  if (Engine::Image* bar = fillImage.Get()) bar->GetNode().SetLocalScale({fill, 1, 1});
}

void PlayerInfoNode::SetLevelText(int level) {
  if (Engine::Text* label = levelLabel.Get()) label->SetText("Level " + std::to_string(level));
}

// A null picture hides the overlay and leaves its last sprite in place; the next non-null one
// replaces it.
void PlayerInfoNode::ShowOverlay(const char* picture) {
  Engine::Image* overlay = overlayImage.Get();
  if (overlay == nullptr) return;
  overlay->GetNode().SetActive(picture != nullptr);
  if (picture != nullptr) overlay->SetSprite(Engine::Sprite(picture));
}

// Without a profile there is no picture to show, rather than a blank square.
void PlayerInfoNode::ShowPicture() {
  Engine::Image* picture = playerImage.Get();
  if (picture == nullptr) return;
  std::string path = PlayerManager::GetPlayerImage();
  // The emptiness test has to come before the path is moved into the sprite.
  picture->GetNode().SetActive(!path.empty());
  picture->SetSprite(Engine::Sprite(std::move(path)));
}

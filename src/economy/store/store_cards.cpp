/*
 * Builds the cards of the store pages and fills them from the catalogue and the currency tables.
 * StoreCard::Make lays out the parts common to them all, and each Create adds its own component,
 * colour and title. The load methods then set quantity, price and picture; a card whose product
 * cannot be sold hides itself. A tap on any card plays the sound and raises Tapped, leaving the
 * purchase to the page that listens.
 */
#include "economy/store/store_cards.h"

#include <algorithm>

#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/price_text.h"
#include "economy/store_catalogue.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Widgets::MenuCardSize;
using Widgets::Palette;
using Widgets::TextRole;

constexpr char32_t kVideoIcon = 0xe04b;
constexpr char32_t kOfferIcon = 0xe8f6;  // a gift tag

Engine::Vec2 SizeOf(StoreCard::Size size) {
  return {MenuCardSize::kWidth,
          size == StoreCard::Size::Big ? MenuCardSize::kHeight : MenuCardSize::kHalfHeight};
}

// Lets Make, which is not a template, add the right derived component through a plain function
// pointer. The casts in the Create methods rely on it: the type attached must be the type cast to.
template <typename Card>
StoreCard& AttachCard(Node& node) {
  return node.AddComponent<Card>();
}

}  // namespace

StoreCard& StoreCard::Make(Node& parent, std::string name, Size size, Engine::Color color,
                           std::string title, StoreCard& (*attach)(Node&)) {
  const Engine::Vec2 extent = SizeOf(size);
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, std::move(name), color, std::move(title), extent);
  StoreCard& card = attach(face.root);
  card.button_ = &face.button;
  const bool big = size == Size::Big;
  // A big card stacks its picture, amount, name and price; a small one has its picture at the
  // left and the words beside it.
  const float textX = big ? 0 : 70;
  const float textWidth = big ? extent.x - 48 : extent.x - 190;
  Node& art = face.art;
  art.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  art.SetSizeDelta({big ? 200.0f : 130.0f, big ? 200.0f : 130.0f});
  art.SetAnchoredPosition({big ? 0.0f : -140.0f, big ? 120.0f : 0.0f});
  card.art_ = &art;
  Engine::Text& quantity =
      Widgets::Label(face.root, "Quantity", "", big ? TextRole::Score : TextRole::Heading,
                     {textWidth, big ? 72.0f : 56.0f}, Palette::kTextOnCard);
  quantity.GetNode().SetAnchoredPosition({textX, big ? -40.0f : 60.0f});
  // Long amounts shrink towards body size instead of running out of the card.
  quantity.SetShrinkToFit(Widgets::Type::kBody);
  card.quantityLabel_ = &quantity;
  Engine::Node& heading = face.title.GetNode();
  // The title comes placed by the menu card, so its anchors and pivot are moved to the centre
  // before the offsets below, which count from there.
  heading.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  heading.SetPivot({0.5f, 0.5f});
  heading.SetSizeDelta({textWidth, 48});
  heading.SetAnchoredPosition({textX, big ? -105.0f : 8.0f});
  face.title.SetFontSize(Widgets::Type::kBody);
  // The price on a dark pill, where gold reads on any card colour.
  Node& pill = face.root.AddChild("PricePill");
  pill.SetSizeDelta({big ? 260.0f : 200.0f, 64});
  pill.SetAnchoredPosition({textX, big ? -200.0f : -66.0f});
  auto& pillArt = pill.AddComponent<Engine::Image>();
  pillArt.SetSprite(Widgets::Art::Rounded());
  pillArt.SetType(Engine::Image::Type::Sliced);
  pillArt.SetColor(Palette::kPanel);
  // The pill lies over the card's button, so it must let taps through to it.
  pillArt.SetRaycastTarget(false);
  Engine::Text& price = Widgets::Label(pill, "Price", "", TextRole::Strong,
                                       {big ? 240.0f : 190.0f, 56}, Palette::kGold);
  card.priceLabel_ = &price;
  const Engine::Handle<StoreCard> self(&card);
  face.button.Clicked.Bind(self, &StoreCard::CardTapped);
  return card;
}

void StoreCard::CardTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  Tapped.Raise();
}

void StoreCard::SetQuantity(const std::string& text) {
  if (Engine::Text* label = quantityLabel_.Get()) label->SetText(text);
}

void StoreCard::SetPrice(const std::string& text) {
  if (Engine::Text* label = priceLabel_.Get()) label->SetText(text);
}

// Call it after SetPrice, since the layout is measured from the label's current text, and once per
// card, since every call adds another coin.
void StoreCard::SetPriceCurrency(std::string_view sprite) {
  Engine::Text* label = priceLabel_.Get();
  if (label == nullptr) return;
  // The label's parent is the pill that Make put it in.
  Node& pill = *label->GetNode().Parent();
  // The coin before the digits, the pair centred on the pill.
  constexpr float kCoin = 40;
  // Digits are about 0.6 of the type size wide.
  const float digits =
      std::min(static_cast<float>(label->GetText().size()) * label->FontSize() * 0.6f,
               pill.SizeDelta().x - kCoin - 40);
  Node& coin = pill.AddChild("Currency");
  coin.SetSizeDelta({kCoin, kCoin});
  // With three digits at type size 40 the width is 72: the coin is centred at -40 and the label at
  // 24. Coin, gap of 8 and digits then span -60 to 60, evenly about the middle.
  coin.SetAnchoredPosition({-(digits + 8) / 2, 0});
  auto& image = coin.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite(std::string(sprite)));
  image.SetRaycastTarget(false);
  label->GetNode().SetAnchoredPosition({(kCoin + 8) / 2, 0});
}

// The icon is drawn when no sprite is named, which is why callers with a sprite pass 0 for it. The
// picture is added as a new child, so a card should get it once.
void StoreCard::SetPicture(std::string_view sprite, char32_t icon) {
  Node* art = art_.Get();
  if (art == nullptr) return;
  const float side = art->SizeDelta().y;
  if (!sprite.empty()) {
    Node& picture = art->AddChild("Picture");
    picture.SetSizeDelta({side, side});
    auto& image = picture.AddComponent<Engine::Image>();
    image.SetSprite(Engine::Sprite(std::string(sprite)));
    image.SetRaycastTarget(false);
  } else {
    Widgets::Icon(*art, "Picture", icon, side, Palette::kGold);
  }
}

CoinMenuCard& CoinMenuCard::Create(Node& parent, Size size) {
  return static_cast<CoinMenuCard&>(
      Make(parent, "CoinMenuCard", size, Palette::kCards[0], "Coins", &AttachCard<CoinMenuCard>));
}

bool CoinMenuCard::LoadIAP(std::string_view iapId, int index) {
  // Named after the product before the checks, so a hidden card can still be found by its
  // identifier.
  GetNode().SetName(std::string(iapId));
  coins_ = CurrencyManager::CoinQuantityForIAP(iapId);
  const std::string price = PriceText(iapId);
  // Without an amount or a price there is nothing to sell: the card hides, and false tells the
  // caller that it takes no place.
  if (coins_ <= 0 || price.empty()) {
    GetNode().SetActive(false);
    return false;
  }
  SetQuantity(GroupedDigits(coins_));
  SetPrice(price);
  // There are five pictures for any number of products: an index of 7 shows the last one, and a
  // negative index the first.
  SetPicture(coinSprites[static_cast<std::size_t>(std::clamp(index, 0, 4))], 0);
  return true;
}

ChipMenuCard& ChipMenuCard::Create(Node& parent, Size size) {
  return static_cast<ChipMenuCard&>(
      Make(parent, "ChipMenuCard", size, Palette::kCards[2], "Chips", &AttachCard<ChipMenuCard>));
}

bool ChipMenuCard::LoadIAP(std::string_view iapId, int /*index*/) {
  GetNode().SetName(std::string(iapId));
  chips_ = CurrencyManager::ChipsQuantityForIAP(iapId);
  const std::string price = PriceText(iapId);
  // The same rule as for coins: a product without chips or a price is hidden and reported as
  // false.
  if (chips_ <= 0 || price.empty()) {
    GetNode().SetActive(false);
    return false;
  }
  SetQuantity(GroupedDigits(chips_));
  SetPrice(price);
  SetPicture("Widgets/Chip", 0);
  return true;
}

VideoMenuCard& VideoMenuCard::Create(Node& parent) {
  auto& card =
      static_cast<VideoMenuCard&>(Make(parent, "VideoMenuCard", Size::Big, Palette::kCards[4],
                                       "Watch a video", &AttachCard<VideoMenuCard>));
  card.SetPicture({}, kVideoIcon);
  // No catalogue price is involved, so the card shows a word in place of an amount.
  card.SetPrice("Free");
  return card;
}

void VideoMenuCard::UpdateRewardType(std::string_view rewardName) {
  SetQuantity("Free " + std::string(rewardName));
}

PowerupMenuCard& PowerupMenuCard::Create(Node& parent, Size size) {
  return static_cast<PowerupMenuCard&>(Make(parent, "PowerupMenuCard", size, Palette::kCards[1],
                                            "Jokers", &AttachCard<PowerupMenuCard>));
}

void PowerupMenuCard::LoadPurchase(Tallowen::UnlockType pack) {
  // Any pack other than the first two counts as the pack of 20, here and in the picture choice
  // below.
  const char* quantity = pack == Tallowen::UnlockType::JokerPack1   ? "5"
                         : pack == Tallowen::UnlockType::JokerPack2 ? "10"
                                                                    : "20";
  GetNode().SetName(std::string("JokerPack") + quantity);
  SetQuantity(quantity);
  // Joker packs are paid for in coins, so the price comes from the currency manager and gets a
  // coin beside it, not a store price text.
  const std::optional<int> cost = CurrencyManager::CostForPurchase(pack);
  if (!cost) {
    GetNode().SetActive(false);
    return;
  }
  SetPrice(std::to_string(*cost));
  SetPriceCurrency("Widgets/Coin");
  const int picture = pack == Tallowen::UnlockType::JokerPack1   ? 0
                      : pack == Tallowen::UnlockType::JokerPack2 ? 1
                                                                 : 2;
  SetPicture(iconSprites[static_cast<std::size_t>(picture)], 0);
}

StoreOfferCard& StoreOfferCard::Create(Node& parent) {
  auto& card =
      static_cast<StoreOfferCard&>(Make(parent, "SpecialOfferCard", Size::Big, Palette::kCards[1],
                                        "Special offer", &AttachCard<StoreOfferCard>));
  card.SetPicture({}, kOfferIcon);
  Engine::Text& expiry = Widgets::Label(card.GetNode(), "Expiry", "", TextRole::Caption,
                                        {MenuCardSize::kWidth - 48, 36}, Palette::kTextOnCard);
  // Anchor and pivot both sit at the top centre, so the line stays 24 below the card's upper edge.
  expiry.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
  expiry.GetNode().SetPivot({0.5f, 1});
  expiry.GetNode().SetAnchoredPosition({0, -24});
  card.expiry_ = &expiry;
  return card;
}

// Reads the offer once; without one the card keeps its default title and empty texts.
void StoreOfferCard::Start() {
  const Tallowen::InAppPurchase* offer = CurrencyManager::GetCurrentSpecialOffer();
  if (offer == nullptr) return;
  SetQuantity(GroupedDigits(offer->RewardTotal("coins")) + " coins");
  std::string more;
  if (const int jokers = offer->RewardTotal("jokers"); jokers > 0) {
    more = "+ " + std::to_string(jokers) + " jokers";
  }
  const bool mode = std::any_of(offer->rewards.begin(), offer->rewards.end(),
                                [](const auto& reward) { return reward.type == "mode"; });
  // Ten jokers with a mode read "+ 10 jokers, a new mode", and a mode alone reads "+ a new mode".
  // With neither, the title stays as Create set it.
  if (mode) more += more.empty() ? "+ a new mode" : ", a new mode";
  if (Engine::Text* title = GetNode().FindChild("Title")->GetComponent<Engine::Text>()) {
    if (!more.empty()) title->SetText(more);
  }
  SetPrice(PriceText(offer->id));
}

void StoreOfferCard::Update() {
  // Once the offer has ended the label is left alone and keeps its last text.
  if (!CurrencyManager::IsSpecialOfferAvailable()) return;
  if (Engine::Text* label = expiry_.Get()) {
    label->SetText("Ends in " + CurrencyManager::TimeLeftForSpecialOffer());
  }
}

Node& DualMenuCard(Node& parent, std::string name) {
  Node& dual = parent.AddChild(std::move(name));
  dual.SetSizeDelta({MenuCardSize::kWidth, MenuCardSize::kHeight});
  return dual;
}

// Anchor and pivot share the same edge, so a zero offset sets the card flush with the top or
// bottom of the pair, whatever its height. Meant for half-height cards, since two big ones would
// cover each other.
void PlaceInDual(Node& dual, Node& card, bool top) {
  card.SetParent(dual, false);
  card.SetAnchors({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f});
  card.SetPivot({0.5f, top ? 1.0f : 0.0f});
  card.SetAnchoredPosition({0, 0});
}

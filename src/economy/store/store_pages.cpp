/*
 * Builds the five pages of the store and handles the taps on them. Create makes a page; the coin,
 * chip and joker pages get an empty row there and fill it with cards in Start, while the offer and
 * unlock pages lay out fixed labels and one button. Coin packs, chip packs and the special offer
 * are sold through StorePage::StartPurchase, whereas joker packs and unlocks are paid from the
 * coin balance at once and report through events. Pages that show the offer poll CurrencyManager
 * in Update, because it can end while they are open.
 */
#include "economy/store/store_pages.h"

#include "analytics/analytics_manager.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/price_text.h"
#include "economy/store/purchase_manager.h"
#include "economy/store/store_cards.h"
#include "economy/unlock_text.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "rules/enums.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

namespace {

using Engine::Node;
using Tallowen::UnlockType;
using Widgets::Palette;
using Widgets::TextRole;

// These index the iapIds of their own page and must follow its order: entry 4 of the coin page is
// the jumbo pack, entry 2 of the chip page the medium one.
constexpr int kCoinJumbo = 4;
constexpr int kChipMedium = 2;
constexpr float kPageWidth = 1300;
constexpr char32_t kOfferIcon = 0xe8f6;  // a gift

// Adds a full-size child to `parent` with the page component on it. AddChild has to run the
// callback before it returns, since `made` is dereferenced right after.
template <typename Page>
Page& MakePage(Node& parent, const char* name) {
  Page* made = nullptr;
  parent.AddChild(name, [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<Page>();
  });
  return *made;
}

}  // namespace

// The coin page -------------------------------------------------------------------------------

CurrencyStoreDialog& CurrencyStoreDialog::Create(Node& parent) {
  CurrencyStoreDialog& page = MakePage<CurrencyStoreDialog>(parent, "CurrencyStoreDialog");
  page.BuildRow(page.GetNode());
  return page;
}

void CurrencyStoreDialog::Start() {
  LoadPurchasePrices();
  if (Engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0);
}

// Cards take slots from a running count, so a pair or an offer that is not there leaves no gap.
// With the full catalogue and a running offer the jumbo pack is in slot 0, the pairs in 1 and 2
// and the offer in 3, and SetRowWidth gets 4.
void CurrencyStoreDialog::LoadPurchasePrices() {
  Node* content = contentTransform.Get();
  if (content == nullptr) return;
  const Engine::Handle<CurrencyStoreDialog> self(this);
  int slot = 0;
  CoinMenuCard& jumbo = CoinMenuCard::Create(*content, StoreCard::Size::Big);
  if (jumbo.LoadIAP(iapIds[kCoinJumbo], kCoinJumbo)) {
    // The amount the card loaded is kept for the success text that PackSelected builds.
    coins_[kCoinJumbo] = jumbo.Coins();
    jumbo.Tapped.Bind([self] {
      if (auto* page = self.Get()) page->PackSelected(kCoinJumbo);
    });
    PlaceCard(jumbo.GetNode(), slot++);
  }
  // The others in pairs: large over small, medium over tiny. A pack the catalogue lacks is left
  // out.
  Node* dual = nullptr;
  bool top = true;
  // A new pair is opened only when a card needs one, and it is closed after its lower card.
  // Indices 0 to 3 are large, small, medium and tiny. If small is missing, `top` does not change
  // on the skipped turn, so medium goes under large and tiny opens the second pair alone, on top.
  for (int index = 0; index < kCoinJumbo; ++index) {
    CoinMenuCard& card = CoinMenuCard::Create(*content, StoreCard::Size::Small);
    if (!card.LoadIAP(iapIds[static_cast<std::size_t>(index)], index)) {
      card.GetNode().Destroy();
      continue;
    }
    coins_[static_cast<std::size_t>(index)] = card.Coins();
    card.Tapped.Bind([self, index] {
      if (auto* page = self.Get()) page->PackSelected(index);
    });
    if (dual == nullptr) {
      dual = &DualMenuCard(*content, "DualMenuCard");
      PlaceCard(*dual, slot++);
      top = true;
    }
    PlaceInDual(*dual, card.GetNode(), top);
    if (!top) dual = nullptr;
    top = !top;
  }
  if (CurrencyManager::IsSpecialOfferAvailable()) {
    StoreOfferCard& offer = StoreOfferCard::Create(*content);
    offer.Tapped.Bind(self, &CurrencyStoreDialog::SpecialOfferSelected);
    PlaceCard(offer.GetNode(), slot++);
    specialOfferDisplayed_ = true;
    specialOfferCard_ = &offer.GetNode();
  }
  SetRowWidth(slot, 0);
}

// Hides the offer card once when the offer ends; after that the cleared flag stops the check. The
// card is only made inactive, so the row keeps its width and the other cards do not move.
void CurrencyStoreDialog::Update() {
  if (specialOfferDisplayed_ && !CurrencyManager::IsSpecialOfferAvailable()) {
    specialOfferDisplayed_ = false;
    if (Node* card = specialOfferCard_.Get()) card->SetActive(false);
  }
}

// `index` must lie within iapIds, 0 to 4, as neither array checks it. With 500 coins loaded for
// the pack the overlay says "Coins Purchased: 500".
void CurrencyStoreDialog::PackSelected(int index) {
  const auto at = static_cast<std::size_t>(index);
  StartPurchase(iapIds[at], false, "CurrencyStore",
                "Coins Purchased: " + std::to_string(coins_[at]));
}

void CurrencyStoreDialog::SpecialOfferSelected() {
  // The id is left empty because ProcessPurchase fills in the running offer's own just before
  // buying.
  StartPurchase({}, true, "CurrencyStore", "Special Offer Purchased!");
}

// Finish calls this for packs too, and those leave the offer card alone. Clearing the flag here
// keeps Update from handling the same card again.
void CurrencyStoreDialog::Purchased(bool offer) {
  if (!offer) return;
  specialOfferDisplayed_ = false;
  if (Node* card = specialOfferCard_.Get()) card->SetActive(false);
}

// The chip page -------------------------------------------------------------------------------

ChipsStoreDialog& ChipsStoreDialog::Create(Node& parent) {
  ChipsStoreDialog& page = MakePage<ChipsStoreDialog>(parent, "ChipsStoreDialog");
  page.BuildRow(page.GetNode());
  return page;
}

// The medium pack comes first, then the pair, then the video card if the purchase manager has
// rewarded videos at this moment. Videos connected later do not add a card to a page that has
// already started.
void ChipsStoreDialog::Start() {
  Node* content = contentTransform.Get();
  if (content == nullptr) return;
  const Engine::Handle<ChipsStoreDialog> self(this);
  int slot = 0;
  ChipMenuCard& big = ChipMenuCard::Create(*content, StoreCard::Size::Big);
  if (big.LoadIAP(iapIds[kChipMedium], kChipMedium)) {
    chips_[kChipMedium] = big.Chips();
    big.Tapped.Bind([self] {
      if (auto* page = self.Get()) page->PackSelected(kChipMedium);
    });
    PlaceCard(big.GetNode(), slot++);
  }
  Node& dual = DualMenuCard(*content, "DualMenuCard");
  PlaceCard(dual, slot++);
  // Index 1, small, takes the upper half of the pair and index 0, tiny, the lower. The index picks
  // the half, so a missing pack does not move the other one.
  for (int index : {1, 0}) {
    ChipMenuCard& card = ChipMenuCard::Create(*content, StoreCard::Size::Small);
    if (!card.LoadIAP(iapIds[static_cast<std::size_t>(index)], index)) continue;
    chips_[static_cast<std::size_t>(index)] = card.Chips();
    card.Tapped.Bind([self, index] {
      if (auto* page = self.Get()) page->PackSelected(index);
    });
    PlaceInDual(dual, card.GetNode(), index == 1);
  }
  if (PurchaseManager::GetRewardedVideo() != nullptr) {
    VideoMenuCard& video = VideoMenuCard::Create(*content);
    video.UpdateRewardType("Chips");
    video.Tapped.Bind(self, &ChipsStoreDialog::VideoButtonTapped);
    PlaceCard(video.GetNode(), slot++);
  }
  SetRowWidth(slot, 0);
}

void ChipsStoreDialog::PackSelected(int index) {
  const auto at = static_cast<std::size_t>(index);
  StartPurchase(iapIds[at], false, "ChipsStore", "Chips Purchased: " + std::to_string(chips_[at]));
}

// Raises DisplayNoVideos when there is no video service, when it cannot tell whether it has a
// video, or when it has none ready. The service is looked up again here, since it may have changed
// after Start made the card.
void ChipsStoreDialog::VideoButtonTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  const PurchaseManager::RewardedVideo* video = PurchaseManager::GetRewardedVideo();
  if (video == nullptr || !video->hasVideo || !video->hasVideo()) {
    DisplayNoVideos.Raise();
    return;
  }
  // The buttons are disabled before the call to show, so that an answer given within that call
  // still leaves them enabled. They come back whether or not the video was watched.
  UpdateButtons(false);
  const Engine::Handle<ChipsStoreDialog> self(this);
  video->show([self](bool watched) {
    // A video that ends after the page closed still pays, once.
    if (watched) CurrencyManager::AddChips(kVideoChips, true);
    if (ChipsStoreDialog* page = self.Get()) {
      if (watched) page->ChipsAwarded.Raise(kVideoChips);
      page->UpdateButtons(true);
    }
  });
}

// The joker page ------------------------------------------------------------------------------

PowerupStoreDialog& PowerupStoreDialog::Create(Node& parent) {
  PowerupStoreDialog& page = MakePage<PowerupStoreDialog>(parent, "PowerupStoreDialog");
  page.BuildRow(page.GetNode());
  return page;
}

// Joker packs cost coins and need no catalogue entry, so the big card and the pair are placed
// without a check, in slots 0 and 1. A running special offer takes slot 2.
void PowerupStoreDialog::Start() {
  Node* content = contentTransform.Get();
  if (content == nullptr) return;
  const Engine::Handle<PowerupStoreDialog> self(this);
  int slot = 0;
  PowerupMenuCard& big = PowerupMenuCard::Create(*content, StoreCard::Size::Big);
  big.LoadPurchase(UnlockType::JokerPack3);
  big.Tapped.Bind([self] {
    if (auto* page = self.Get()) page->PowerupSelected(UnlockType::JokerPack3, 3);
  });
  PlaceCard(big.GetNode(), slot++);
  Node& dual = DualMenuCard(*content, "DualMenuCard");
  PlaceCard(dual, slot++);
  for (auto [pack, index] : {std::pair{UnlockType::JokerPack2, 2}, {UnlockType::JokerPack1, 1}}) {
    PowerupMenuCard& card = PowerupMenuCard::Create(*content, StoreCard::Size::Small);
    card.LoadPurchase(pack);
    card.Tapped.Bind([self, pack, index] {
      if (auto* page = self.Get()) page->PowerupSelected(pack, index);
    });
    PlaceInDual(dual, card.GetNode(), index == 2);
  }
  if (CurrencyManager::IsSpecialOfferAvailable()) {
    StoreOfferCard& offer = StoreOfferCard::Create(*content);
    offer.Tapped.Bind(self, &PowerupStoreDialog::SpecialOfferSelected);
    PlaceCard(offer.GetNode(), slot++);
    specialOfferDisplayed_ = true;
    specialOfferCard_ = &offer.GetNode();
  }
  SetRowWidth(slot, static_cast<int>(StoreCard::kSlot));
  if (Engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0);
}

void PowerupStoreDialog::Update() {
  if (specialOfferDisplayed_ && !CurrencyManager::IsSpecialOfferAvailable()) {
    specialOfferDisplayed_ = false;
    if (Node* card = specialOfferCard_.Get()) card->SetActive(false);
  }
}

// Pays for a joker pack on the spot, without the purchase overlay. The checks for a price, the
// funds and room for the jokers all come before the spending, so a refused tap changes no balance.
// Too few coins raises DisplayCoinStore, while a missing price or no room for the jokers just ends
// the tap. `index` serves only the analytics name, such as "Jokers.Pack3"; the number of jokers
// follows from `pack`.
void PowerupStoreDialog::PowerupSelected(UnlockType pack, int index) {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  const std::optional<int> cost = CurrencyManager::CostForPurchase(pack);
  if (!cost) return;
  const int count = pack == UnlockType::JokerPack2 ? 10 : pack == UnlockType::JokerPack3 ? 20 : 5;
  if (!CurrencyManager::HasSufficientFunds(*cost)) {
    DisplayCoinStore.Raise();
    return;
  }
  if (!CurrencyManager::CanAddJokers(count)) return;
  CurrencyManager::SpendCurrency(*cost, false);
  CurrencyManager::AddJokers(count, true);
  AnalyticsManager::LogSpentCredits("Jokers.Pack" + std::to_string(index), *cost, "Jokers");
  AnalyticsManager::LogStorePowerUpEvent(true, count);
  // Raised last, when the coins are spent and the jokers added, so a listener that reads the
  // balances finds the new ones.
  PurchaseSucceeded.Raise(count);
}

void PowerupStoreDialog::SpecialOfferSelected() {
  StartPurchase({}, true, "PowerupStore", "Special Offer Purchased!");
}

void PowerupStoreDialog::Purchased(bool offer) {
  if (!offer) return;
  specialOfferDisplayed_ = false;
  if (Node* card = specialOfferCard_.Get()) card->SetActive(false);
}

// The special-offer page ----------------------------------------------------------------------

SpecialOfferDialog& SpecialOfferDialog::Create(Node& parent) {
  // This page has no row and does not call BuildRow. The root itself stands in as the content, so
  // that UpdateButtons finds the buy button and can disable it during a purchase.
  SpecialOfferDialog& page = MakePage<SpecialOfferDialog>(parent, "SpecialOfferDialog");
  Node& root = page.GetNode();
  page.contentTransform = &root;
  // The gift beside the discount, which may take two lines.
  Widgets::Icon(root, "Gift", kOfferIcon, 160, Palette::kGold)
      .GetNode()
      .SetAnchoredPosition({-170, 150});
  page.percentage_ = &Widgets::Label(root, "Percentage", "Best\nvalue", TextRole::Score, {300, 150},
                                     Palette::kGold);
  page.percentage_->GetNode().SetAnchoredPosition({80, 150});
  page.rewards_ = &Widgets::Label(root, "Rewards", "", TextRole::Heading, {kPageWidth, 72});
  page.rewards_->GetNode().SetAnchoredPosition({0, 10});
  page.price_ = &Widgets::Label(root, "Price", "", TextRole::Heading, {600, 64});
  page.price_->GetNode().SetAnchoredPosition({0, -75});
  // The time left is the store's own label over the page; the page has none of its own.
  Engine::Button& buy = Widgets::PrimaryButton(root, "BuyOffer", "Buy now");
  buy.GetNode().SetAnchoredPosition({0, -250});
  buy.Clicked.Bind(Engine::Handle<SpecialOfferDialog>(&page),
                   &SpecialOfferDialog::SpecialOfferSelected);
  page.buyButton_ = &buy;
  return page;
}

// Starts the countdown if no offer is running, then fills the labels from the current one. If
// there is still no offer, the labels keep the texts given in Create.
void SpecialOfferDialog::Start() {
  Engine::Log::Info("Initializing Special Offer");
  if (!CurrencyManager::IsSpecialOfferAvailable()) CurrencyManager::StartSpecialOfferCountDown();
  const Tallowen::InAppPurchase* offer = CurrencyManager::GetCurrentSpecialOffer();
  if (offer == nullptr) return;
  // The discount is read from the offer's id: one containing "small" shows 75% and one containing
  // "large" 60%. With neither, the label keeps its "Best value".
  if (Engine::Text* label = percentage_.Get()) {
    if (offer->id.find("small") != std::string::npos) label->SetText("75%\nOFF");
    if (offer->id.find("large") != std::string::npos) label->SetText("60%\nOFF");
  }
  Engine::Log::Info("Current Offer: {}", offer->ToString());
  if (Engine::Text* label = price_.Get()) label->SetText(PriceText(offer->id));
  // The reward line is put together in order: an offer of 900 coins, 3 jokers and a mode reads
  // "900 coins, 3 jokers and " followed by the unlock's title. With no jokers that part is left
  // out.
  std::string words = GroupedDigits(offer->RewardTotal("coins")) + " coins";
  if (const int jokers = offer->RewardTotal("jokers"); jokers > 0) {
    words += ", " + std::to_string(jokers) + " jokers";
  }
  for (const Tallowen::PurchaseReward& reward : offer->rewards) {
    if (reward.type == "mode") {
      words += " and " + std::string(UnlockTextOf(CurrencyManager::GetSpecialOfferUnlock()).title);
    }
  }
  if (Engine::Text* label = rewards_.Get()) label->SetText(words);
}

void SpecialOfferDialog::Update() {
  if (!CurrencyManager::IsSpecialOfferAvailable()) {
    // Once ended the page says so and sells nothing more.
    if (Engine::Text* label = price_.Get()) label->SetText(kEndedText);
    // Repeated each frame on purpose: Finish enables every button again after a purchase, and a
    // single call here would be undone if the offer ended in the meantime.
    if (Engine::Button* buy = buyButton_.Get()) buy->SetInteractable(false);
    return;
  }
  if (Engine::Text* label = expiry_.Get()) {
    label->SetText("Ends in " + CurrencyManager::TimeLeftForSpecialOffer());
  }
}

void SpecialOfferDialog::SpecialOfferSelected() {
  StartPurchase({}, true, "SpecialOfferDialog", "Special Offer Purchased!");
}

// The unlock page -----------------------------------------------------------------------------

UnlockStoreDialog& UnlockStoreDialog::Create(Node& parent, UnlockType type) {
  UnlockStoreDialog& page = MakePage<UnlockStoreDialog>(parent, "UnlockStoreDialog");
  // Set after the component was added, so the page holds its default type until this line;
  // BuyNowTapped passes the stored value on to the purchase.
  page.type_ = type;
  Node& root = page.GetNode();
  page.contentTransform = &root;
  const UnlockText text = UnlockTextOf(type);
  Widgets::Icon(root, "Lock", Widgets::Icons::kLock, 140, Palette::kGold)
      .GetNode()
      .SetAnchoredPosition({0, 200});
  Widgets::Label(root, "Title", text.title, TextRole::Title, {kPageWidth, 96})
      .GetNode()
      .SetAnchoredPosition({0, 70});
  Widgets::Paragraph(root, "ItemInfo", text.description, {900, 100})
      .GetNode()
      .SetAnchoredPosition({0, -40});
  // Without a price the label is empty, the coin hidden and the button disabled, so the page can
  // still describe an unlock that has no cost to pay.
  const std::optional<int> cost = CurrencyManager::CostForPurchase(type);
  // The price in plain digits after the coin.
  Engine::Text& price = Widgets::Label(root, "Cost", cost ? std::to_string(*cost) : "",
                                       TextRole::Heading, {300, 64}, Palette::kGold);
  price.GetNode().SetAnchoredPosition({30, -140});
  Node& coin = root.AddChild("CostCoin");
  coin.SetSizeDelta({56, 56});
  // Moves the coin left as the price grows, by 0.3 of the font size per digit, about half a
  // digit's width in a centred label. At a font size of 40, "250" puts the coin at -25 - 36 = -61
  // and "1000" at -73. The byte count equals the digit count only because the price has no
  // grouping marks.
  coin.SetAnchoredPosition(
      {-25.0f - 0.3f * price.FontSize() * static_cast<float>(price.GetText().size()), -140});
  auto& coinImage = coin.AddComponent<Engine::Image>();
  coinImage.SetSprite(Engine::Sprite("Widgets/Coin"));
  coinImage.SetRaycastTarget(false);
  coin.SetActive(cost.has_value());
  Engine::Button& buy = Widgets::PrimaryButton(root, "BuyNow", "Unlock");
  buy.GetNode().SetAnchoredPosition({0, -250});
  buy.SetInteractable(cost.has_value());
  buy.Clicked.Bind(Engine::Handle<UnlockStoreDialog>(&page), &UnlockStoreDialog::BuyNowTapped);
  return page;
}

// The coins are spent within UnlockPurchase, so its result decides the event: PurchaseDone carries
// the unlocked type, and a refusal asks for the store instead. StartPurchase and the overlay take
// no part in this.
void UnlockStoreDialog::BuyNowTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (CurrencyManager::UnlockPurchase(type_, true)) {
    PurchaseDone.Raise(type_);
  } else {
    DisplayStore.Raise(0);
  }
}

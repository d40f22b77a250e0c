/*
 * Builds the store dialog and switches its pages, with navigation driven by three remembered
 * pages: the one the store was opened on, the one on show and the one Back leads to. A tap handler
 * may first reset the current page to None, then calls LoadStore or LoadUnlockStore, which create
 * the new page, hand it to ShowPage and let UpdateMenuOptions work out title, Back button and
 * tabs. Setting the current page to None is the signal for "arrive without a Back button", so the
 * order of reset, load and menu update matters. Purchases report through events bound to handles
 * of the store, and end in a reward pop-up whose dismissal closes the store. Closing slides the
 * dialog out and then raises AlertDone, on which the presenter functions at the end destroy the
 * node.
 */
#include "economy/store/store_manager.h"

#include <utility>

#include "advertising/no_videos_alert.h"
#include "analytics/analytics_manager.h"
#include "animation/pop.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/rewards/store_confirmation_alert.h"
#include "economy/store/price_text.h"
#include "economy/store/store_pages.h"
#include "economy/store/theme_purchase_alert.h"
#include "economy/store/theme_store_dialog.h"
#include "economy/theme_backdrop.h"
#include "platform/scene/canvas.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/pills.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Widgets::Palette;

constexpr Engine::Vec2 kFrameSize{1480, 980};
constexpr float kTabWidth = 220;
constexpr float kHalfOpacity = 0.5f;

// Indexed by StorePageType value, as are kTabNames and tabs_, so a new page needs its entry at the
// same position in each. The same words serve as the dialog's title and as the tab's label.
constexpr std::array<const char*, StoreManager::kPageCount> kTitles{
    "Coins", "Chips", "Themes", "Jokers", "Special offer", "Unlock"};
constexpr std::array<const char*, StoreManager::kPageCount> kTabNames{
    "CoinsTab", "ChipsTab", "ThemesTab", "JokersTab", "SpecialTab", "UnlocksTab"};
// By `ThemeCategory` value.
constexpr std::array<const char*, StoreManager::kCategoryCount> kCategoryTitles{
    "Seasons", "Holidays", "Games", "Unique"};
// The tab at index i selects the ThemeCategory with value i, so this order must follow the enum as
// the titles do.
constexpr std::array<const char*, StoreManager::kCategoryCount> kCategoryTabNames{
    "SeasonsTab", "HolidaysTab", "GamesTab", "UniqueTab"};

// The page must be a real one: None is -1, which turns into a huge index here.
std::size_t At(StorePageType page) {
  return static_cast<std::size_t>(page);
}

// The open page's tab cannot be tapped; its label turns gold, so that it reads as the one open.
void MarkOpenInGold(Engine::Button& tab) {
  // Set once when the tab is built; from then on ShowTab and UpdateMenuOptions only need to switch
  // off interaction for the gold to show.
  if (auto* look = tab.GetNode().GetComponent<Widgets::ButtonLabelLook>()) {
    look->SetDisabledColour(Palette::kGold);
  }
}

}  // namespace

// Builds the whole dialog inside the AddChild callback, which has to run before AddChild returns
// because `made` is dereferenced afterwards. The result shows no page and no tabs until LoadStore
// or LoadUnlockStore is called.
StoreManager& StoreManager::Create(Node& parent) {
  StoreManager* made = nullptr;
  parent.AddChild("StoreManager", [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<StoreManager>();
    // Callbacks hold this handle instead of a raw pointer, so the lambdas below can test whether
    // the store still exists before they use it.
    const Engine::Handle<StoreManager> self(made);
    Widgets::Dialog dialog =
        Widgets::DialogFrame(root, "Dialog", "Store", kFrameSize, Widgets::DialogTheme::Dark);
    AddThemeBackdrop(dialog.shade);
    made->title_ = &dialog.title;
    Widgets::DialogCloseButton(dialog).Clicked.Bind(self, &StoreManager::AlertDoneTapped);

    Engine::Button& back = Widgets::RoundButton(dialog.frame, "BackButton", Widgets::Icons::kBack);
    back.GetNode().SetAnchors({0, 1}, {0, 1});
    back.GetNode().SetAnchoredPosition({90, -80});
    back.Clicked.Bind(self, &StoreManager::BackSelected);
    made->backButton_ = &back;

    // The balances, which lead to their pages.
    Widgets::BalancePill coins =
        Widgets::MakeBalancePill(dialog.frame, "CoinsButton", Widgets::Currency::Coins, "0");
    coins.root.SetAnchors({0, 1}, {0, 1});
    coins.root.SetAnchoredPosition({330, -80});
    coins.plus.Clicked.Bind(self, &StoreManager::CoinsSelected);
    made->coinButton_ = &coins.plus;
    made->coinAmount_ = &coins.amount;
    Widgets::BalancePill chips =
        Widgets::MakeBalancePill(dialog.frame, "ChipsButton", Widgets::Currency::Chips, "0");
    chips.root.SetAnchors({1, 1}, {1, 1});
    chips.root.SetAnchoredPosition({-330, -80});
    chips.plus.Clicked.Bind(self, &StoreManager::ChipsSelected);
    made->chipButton_ = &chips.plus;
    made->chipAmount_ = &chips.amount;

    Node& tabs = dialog.frame.AddChild("Tabs");
    tabs.SetAnchors({0.5f, 1}, {0.5f, 1});
    tabs.SetAnchoredPosition({0, -200});
    tabs.SetSizeDelta({kFrameSize.x, 120});
    // In page order, so that index i fits kTabNames[i] and tabs_[i]. Chips and Themes start as
    // null and are filled in just below, before the loop binds them.
    void (StoreManager::*handlers[kPageCount])() = {&StoreManager::CoinsSelected,
                                                    nullptr,
                                                    nullptr,
                                                    &StoreManager::JokersSelected,
                                                    &StoreManager::SpecialSelected,
                                                    &StoreManager::UnlockSelected};
    handlers[1] = &StoreManager::ChipsSelected;
    handlers[2] = &StoreManager::ThemesSelected;
    for (std::size_t i = 0; i < kPageCount; ++i) {
      Engine::Button& tab = Widgets::SecondaryButton(tabs, kTabNames[i], kTitles[i], kTabWidth);
      // ShowTab dims a tab through this group's alpha; without it the tab would still work but
      // look the same whether open or not.
      tab.GetNode().AddComponent<Engine::CanvasGroup>();
      MarkOpenInGold(tab);
      if (handlers[i] != nullptr) tab.Clicked.Bind(self, handlers[i]);
      made->tabs_[i] = &tab;
    }
    for (std::size_t i = 0; i < kCategoryCount; ++i) {
      Engine::Button& tab =
          Widgets::SecondaryButton(tabs, kCategoryTabNames[i], kCategoryTitles[i], kTabWidth);
      tab.GetNode().AddComponent<Engine::CanvasGroup>();
      MarkOpenInGold(tab);
      // Copied into the lambda, so each tab keeps its own category after the loop has moved on.
      const auto category = static_cast<Tallowen::ThemeCategory>(i);
      tab.Clicked.Bind([self, category] {
        if (StoreManager* store = self.Get()) store->CategorySelected(category);
      });
      made->categoryTabs_[i] = &tab;
    }
    made->tabGroup_ = &tabs;

    Node& pages = dialog.frame.AddChild("Pages");
    pages.Stretch(30, 40, 30, 280);
    made->pageParent_ = &pages;

    Engine::Text& jokers = Widgets::Label(
        dialog.frame, "JokerInformation", "A joker added to your hand stands in for any card.",
        Widgets::TextRole::Body, {kFrameSize.x - 200, 44}, Palette::kTextMutedOnDark);
    jokers.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    jokers.GetNode().SetAnchoredPosition({0, 50});
    made->jokerInfo_ = &jokers.GetNode();

    Engine::Text& left = Widgets::Label(dialog.frame, "TimeLeft", "", Widgets::TextRole::Strong,
                                        {400, 44}, Palette::kGold);
    left.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
    left.GetNode().SetAnchoredPosition({0, -190});
    left.GetNode().SetActive(false);
    made->timeLeft_ = &left;

    ThemePurchaseAlert& themeAlert = ThemePurchaseAlert::Create(root);
    themeAlert.PurchaseDone.Bind([self](const std::string& themeId) {
      if (StoreManager* store = self.Get()) store->LoadConfirmationAlert().LoadTheme(themeId);
    });
    // The alert passes the page as a plain int, which has to be a StorePageType value: 0 opens the
    // coin page, for example.
    themeAlert.DisplayStore.Bind([self](int page) {
      if (StoreManager* store = self.Get()) store->LoadStore(static_cast<StorePageType>(page));
    });
    made->themePurchaseAlert_ = &themeAlert;

    // Over everything of the store, so nothing is tapped while a purchase runs.
    PurchaseStatusAlert& overlay = PurchaseStatusAlert::Create(root);
    overlay.AlertDone.Bind(self, &StoreManager::PurchaseAlertDone);
    made->purchaseAlert_ = &overlay;

    // Close looks this Pop up again on the store's own node and starts the slide out; its
    // completion leads to DismissAnimationDone.
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &StoreManager::DismissAnimationDone);

    // Everything that depends on the page starts hidden, because the page isn't known yet. The
    // load methods turn on what their page needs.
    made->SetHeaderButtons(false, false);
    back.GetNode().SetActive(false);
    jokers.GetNode().SetActive(false);
    for (auto& tab : made->tabs_) tab->GetNode().SetActive(false);
    made->ShowCategoryTabs(false);
    tabs.SetActive(false);
  });
  return *made;
}

// Reads the balances and the offer's time afresh on each update, so no purchase or reward has to
// tell the header that an amount has changed.
void StoreManager::Update() {
  // The text is refreshed even while the label is hidden, so it is already current when the
  // Special page shows it. Once the offer is over, the branch below hides a label that page had
  // turned on.
  if (Engine::Text* label = timeLeft_.Get(); label && CurrencyManager::IsSpecialOfferAvailable()) {
    label->SetText("Ends in " + CurrencyManager::TimeLeftForSpecialOffer());
  } else if (label != nullptr && label->GetNode().ActiveSelf()) {
    label->GetNode().SetActive(false);  // ended: no time left to show
  }
  if (Engine::Text* amount = coinAmount_.Get()) {
    amount->SetText(GroupedDigits(CurrencyManager::CurrentBalance()));
  }
  if (Engine::Text* amount = chipAmount_.Get()) {
    amount->SetText(GroupedDigits(CurrencyManager::CurrentChipsBalance()));
  }
}

// Works on the plus buttons of the balance pills, which are the links to the coin and chip pages.
// A page turns off the link to itself; the amounts go on being updated by Update.
void StoreManager::SetHeaderButtons(bool coins, bool chips) {
  if (Engine::Button* button = coinButton_.Get()) {
    button->SetInteractable(coins);
    button->GetNode().SetActive(coins);
  }
  if (Engine::Button* button = chipButton_.Get()) {
    button->SetInteractable(chips);
    button->GetNode().SetActive(chips);
  }
}

// The new page is created by the caller beforehand, so old and new exist together for a moment and
// the old one goes here. A page with a StorePage component also gets the store's shared purchase
// overlay, so this has to run for each page shown.
void StoreManager::ShowPage(Node& page) {
  if (Node* shown = currentStore_.Get()) shown->Destroy();
  currentStore_ = &page;
  if (StorePage* store = page.GetComponent<StorePage>()) store->purchaseAlert = purchaseAlert_;
}

// Clears what the last page left behind (joker text, overlay, time left, theme alert), then
// creates the requested page. The pages' events are bound after ShowPage, and mainPage_ is set
// only while it is None, so it keeps the first page that claimed it.
void StoreManager::LoadStore(StorePageType page) {
  // Loading the joker page again is not leaving it, so nothing is logged then and the flag stays
  // set.
  if (page != StorePageType::Jokers) LeaveJokerPage();
  if (Node* info = jokerInfo_.Get()) info->SetActive(false);
  Node* parent = pageParent_.Get();
  if (parent == nullptr) return;
  parent->SetActive(true);
  if (PurchaseStatusAlert* overlay = purchaseAlert_.Get()) overlay->ClearStatus();
  if (Engine::Text* label = timeLeft_.Get()) label->GetNode().SetActive(false);
  HideThemeAlert();
  const Engine::Handle<StoreManager> self(this);
  switch (page) {
    case StorePageType::Coins: {
      // In a store opened on an unlock, the link to the chip page stays hidden here too, which
      // matches the tabs UpdateMenuOptions picks for that case.
      SetHeaderButtons(false, mainPage_ != StorePageType::Unlocks);
      if (mainPage_ == StorePageType::None) mainPage_ = StorePageType::Coins;
      ShowPage(CurrencyStoreDialog::Create(*parent).GetNode());
      UpdateMenuOptions(page);
      break;
    }
    case StorePageType::Chips: {
      SetHeaderButtons(true, false);
      if (mainPage_ == StorePageType::None) mainPage_ = StorePageType::Chips;
      ChipsStoreDialog& chips = ChipsStoreDialog::Create(*parent);
      ShowPage(chips.GetNode());
      chips.ChipsAwarded.Bind([self](int count) {
        if (StoreManager* store = self.Get()) store->LoadConfirmationAlert().LoadChipReward(count);
      });
      chips.DisplayNoVideos.Bind(self, &StoreManager::DisplayNoVideos);
      UpdateMenuOptions(page);
      break;
    }
    case StorePageType::Jokers: {
      SetHeaderButtons(true, true);
      // Makes UpdateMenuOptions hide Back and leave previousPage_ alone. This page does not claim
      // mainPage_ either: a store opened on Jokers that moves on to Coins gets Coins as its main
      // page.
      currentPage_ = StorePageType::None;
      UpdateMenuOptions(page);
      if (Node* info = jokerInfo_.Get()) info->SetActive(true);
      PowerupStoreDialog& jokers = PowerupStoreDialog::Create(*parent);
      jokerPageShown_ = true;
      ShowPage(jokers.GetNode());
      jokers.DisplayCoinStore.Bind([self] {
        if (StoreManager* store = self.Get()) store->LoadStore(StorePageType::Coins);
      });
      jokers.AlertDone.Bind(self, &StoreManager::Close);
      // The pop-up is loaded with the count bought; dismissing it closes the store without the log
      // entry for leaving the joker page.
      jokers.PurchaseSucceeded.Bind([self](int count) {
        if (StoreManager* store = self.Get()) store->LoadConfirmationAlert().LoadJokerReward(count);
      });
      break;
    }
    case StorePageType::Special: {
      SetHeaderButtons(false, false);
      SpecialOfferDialog& offer = SpecialOfferDialog::Create(*parent);
      ShowPage(offer.GetNode());
      UpdateMenuOptions(page);
      break;
    }
    case StorePageType::Unlocks:
      // Reopens the unlock last passed to LoadUnlockStore, which stays UnlockType::None until that
      // has been called once.
      LoadUnlockStore(currentUnlock_);
      break;
    case StorePageType::Themes: {
      SetHeaderButtons(true, true);
      if (mainPage_ == StorePageType::None) {
        mainPage_ = StorePageType::Themes;
        currentPage_ = StorePageType::None;
      }
      ThemeStoreDialog& themes = ThemeStoreDialog::Create(*parent);
      // The alert belongs to the store and outlives the page, so each new theme page has to be
      // given it.
      themes.themePurchaseAlert = themePurchaseAlert_;
      ShowPage(themes.GetNode());
      themes.ThemeSelected.Bind(self, &StoreManager::Close);
      UpdateMenuOptions(page);
      break;
    }
    // Creates no page, so the one on show stays, though the clearing above has already been done.
    case StorePageType::None:
      break;
  }
}

void StoreManager::HideThemeAlert() {
  if (ThemePurchaseAlert* alert = themePurchaseAlert_.Get()) alert->ClearStatus();
}

// Opens the page of one unlock and remembers it, so that the Unlock tab, Back and LoadStore can
// return to the same one without being told which.
void StoreManager::LoadUnlockStore(Tallowen::UnlockType unlock) {
  if (mainPage_ == StorePageType::None) mainPage_ = StorePageType::Unlocks;
  SetHeaderButtons(true, false);
  currentUnlock_ = unlock;
  // Resetting this before UpdateMenuOptions keeps Back hidden on the unlock page, from wherever it
  // was reached.
  currentPage_ = StorePageType::None;
  Node* parent = pageParent_.Get();
  if (parent == nullptr) return;
  if (Node* info = jokerInfo_.Get()) info->SetActive(false);
  UnlockStoreDialog& page = UnlockStoreDialog::Create(*parent, unlock);
  ShowPage(page.GetNode());
  const Engine::Handle<StoreManager> self(this);
  page.PurchaseDone.Bind([self](Tallowen::UnlockType type) {
    if (StoreManager* store = self.Get()) store->LoadConfirmationAlert().LoadUnlock(type);
  });
  page.DisplayStore.Bind([self](int shown) {
    if (StoreManager* store = self.Get()) store->LoadStore(static_cast<StorePageType>(shown));
  });
  if (PurchaseStatusAlert* overlay = purchaseAlert_.Get()) overlay->ClearStatus();
  UpdateMenuOptions(StorePageType::Unlocks);
}

// The current tab is opaque but can't be tapped; the others are tappable at half opacity. A hidden
// tab gets the same settings, which don't matter until it is shown again.
void StoreManager::ShowTab(StorePageType tab, bool shown, bool current) {
  Engine::Button* button = tabs_[At(tab)].Get();
  if (button == nullptr) return;
  button->GetNode().SetActive(shown);
  button->SetInteractable(!current);
  if (auto* group = button->GetNode().GetComponent<Engine::CanvasGroup>()) {
    group->SetAlpha(current ? 1 : kHalfOpacity);
  }
}

// Updates title, Back and tabs for the page just loaded. Example: a store opened on Themes has
// mainPage_ Themes and no Back; tapping Coins stores Themes in previousPage_ and shows Back;
// tapping Back sets currentPage_ to None and loads Themes, which hides Back again.
void StoreManager::UpdateMenuOptions(StorePageType page) {
  if (Engine::Text* title = title_.Get()) title->SetText(kTitles[At(page)]);
  Engine::Button* back = backButton_.Get();
  const bool changed = page != currentPage_;
  // Reloading the same page, as a category tab does, must not touch previousPage_, or Back would
  // lead to the page already on show.
  if (!changed) {
    if (page == mainPage_ && back != nullptr) back->GetNode().SetActive(false);
  } else {
    if (Node* group = tabGroup_.Get()) group->SetActive(false);
    if (currentPage_ == StorePageType::None || page == mainPage_) {
      if (back != nullptr) back->GetNode().SetActive(false);
    } else {
      // Once Back leads to the unlock page it keeps doing so, however many pages are visited after
      // it. Since a real page is stored before Back is shown, Back has somewhere to go whenever it
      // is visible.
      if (previousPage_ != StorePageType::Unlocks) previousPage_ = currentPage_;
      if (back != nullptr) back->GetNode().SetActive(true);
    }
  }
  // Has to come after the comparisons above, which still need the page being left.
  currentPage_ = page;
  // All tabs are hidden first, so the cases below only name those to show. Special shows none,
  // which hides the whole row at the end.
  for (std::size_t i = 0; i < kPageCount; ++i) ShowTab(static_cast<StorePageType>(i), false, false);
  ShowCategoryTabs(page == StorePageType::Themes);
  switch (page) {
    case StorePageType::Special:
      if (Engine::Text* label = timeLeft_.Get()) label->GetNode().SetActive(true);
      break;
    case StorePageType::Unlocks:
      ShowTab(StorePageType::Coins, true, false);
      ShowTab(StorePageType::Unlocks, true, true);
      break;
    case StorePageType::Coins:
    case StorePageType::Chips:
    case StorePageType::Jokers:
      for (std::size_t i = 0; i < kPageCount; ++i) {
        const auto tab = static_cast<StorePageType>(i);
        bool shown = false;
        // The tabs follow the page the store was opened on, not the one on show. Opened on Themes
        // it offers Coins, Chips and Themes; opened on an unlock only Coins remains, as the check
        // below drops Unlocks; otherwise Coins, Chips, Themes and, once unlocked, Jokers.
        if (mainPage_ == StorePageType::Themes) {
          shown = tab == StorePageType::Coins || tab == StorePageType::Chips ||
                  tab == StorePageType::Themes;
        } else if (mainPage_ == StorePageType::Unlocks) {
          shown = tab == StorePageType::Coins || tab == StorePageType::Unlocks;
        } else {
          shown = tab != StorePageType::Special &&
                  (tab != StorePageType::Jokers || CurrencyManager::IsJokerUnlocked());
        }
        // The unlock page is reached by its own tab only from itself.
        if (tab == StorePageType::Unlocks) shown = false;
        ShowTab(tab, shown, tab == page);
      }
      break;
    case StorePageType::Themes:
      // CategorySelected saves the category before it loads the page, so the tab just tapped is
      // the one marked here. A stored value outside 0 to 3 marks none, and all four stay tappable.
      currentCategory_ = Tallowen::SettingsAccessLayer::GetThemeCategory();
      for (std::size_t i = 0; i < kCategoryCount; ++i) {
        Engine::Button* button = categoryTabs_[i].Get();
        if (button == nullptr) continue;
        const bool current = static_cast<std::size_t>(currentCategory_) == i;
        button->SetInteractable(!current);
        if (auto* group = button->GetNode().GetComponent<Engine::CanvasGroup>()) {
          group->SetAlpha(current ? 1 : kHalfOpacity);
        }
      }
      break;
    case StorePageType::None:
      break;
  }
  // Laid out again for the tabs shown, centred in the row.
  if (Node* group = tabGroup_.Get()) {
    std::vector<Engine::Button*> shown;
    for (auto& tab : tabs_) {
      // Relies on the button's own active flag, because the row around it may have been switched
      // off further up. Page tabs and category tabs are not shown together, so the two loops fill
      // one row.
      if (Engine::Button* button = tab.Get(); button && button->GetNode().ActiveSelf()) {
        shown.push_back(button);
      }
    }
    for (auto& tab : categoryTabs_) {
      if (Engine::Button* button = tab.Get(); button && button->GetNode().ActiveSelf()) {
        shown.push_back(button);
      }
    }
    const float gap = 24;
    // Centre of the leftmost tab, with the row centred on 0. Three tabs take 3 * 244 - 24 = 708,
    // so x starts at -354 + 110 = -244 and the tabs sit at -244, 0 and 244.
    float x = -(static_cast<float>(shown.size()) * (kTabWidth + gap) - gap) / 2 + kTabWidth / 2;
    for (Engine::Button* button : shown) {
      button->GetNode().SetAnchoredPosition({x, 0});
      x += kTabWidth + gap;
    }
    group->SetActive(!shown.empty());
  }
}

// Coins counts as a sideways move without Back when the store was opened on Coins or has no main
// page yet. Opened on Chips, Themes or an unlock, currentPage_ is kept, so UpdateMenuOptions can
// record it and offer the way back.
void StoreManager::CoinsSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (mainPage_ == StorePageType::None || mainPage_ == StorePageType::Coins ||
      mainPage_ == StorePageType::Jokers) {
    currentPage_ = StorePageType::None;
  }
  LoadStore(StorePageType::Coins);
}

// Follows the same rule as CoinsSelected. In a store opened on Chips, returning here hides Back as
// well, because the page then equals mainPage_.
void StoreManager::ChipsSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (mainPage_ == StorePageType::None || mainPage_ == StorePageType::Coins ||
      mainPage_ == StorePageType::Jokers) {
    currentPage_ = StorePageType::None;
  }
  LoadStore(StorePageType::Chips);
}

void StoreManager::JokersSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  currentPage_ = StorePageType::None;
  LoadStore(StorePageType::Jokers);
}

void StoreManager::SpecialSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  currentPage_ = StorePageType::None;
  LoadStore(StorePageType::Special);
}

// Unlike the other page handlers this one doesn't reset currentPage_, so going from Coins to
// Themes in a store opened on Coins shows Back, leading to Coins.
void StoreManager::ThemesSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  LoadStore(StorePageType::Themes);
}

void StoreManager::CategorySelected(Tallowen::ThemeCategory category) {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // Must be saved before the load, since UpdateMenuOptions reads the setting back to decide which
  // category tab is the open one.
  Tallowen::SettingsAccessLayer::UpdateThemeCategory(category);
  LoadStore(StorePageType::Themes);
}

void StoreManager::ShowCategoryTabs(bool shown) {
  for (auto& tab : categoryTabs_) {
    if (Engine::Button* button = tab.Get()) button->GetNode().SetActive(shown);
  }
}

void StoreManager::UnlockSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  LoadUnlockStore(currentUnlock_);
}

void StoreManager::BackSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // Stops UpdateMenuOptions from storing the page being left as the new Back target, which would
  // let Back bounce between two pages.
  currentPage_ = StorePageType::None;
  if (previousPage_ == StorePageType::Unlocks) {
    LoadUnlockStore(currentUnlock_);
  } else {
    LoadStore(previousPage_);
  }
}

void StoreManager::AlertDoneTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  LeaveJokerPage();
  Close();
}

void StoreManager::LeaveJokerPage() {
  // The player leaves the joker page by a tab, Back or the close button; after a purchase the
  // reward closes the store instead.
  if (!std::exchange(jokerPageShown_, false)) return;
  AnalyticsManager::LogStorePowerUpEvent(false, 0);
}

void StoreManager::Close() {
  // Not while a purchase waits for its answer; the overlay covers the close button then anyway.
  if (closing_) return;
  if (PurchaseStatusAlert* overlay = purchaseAlert_.Get(); overlay && overlay->Showing()) return;
  closing_ = true;
  if (Pop* pop = GetNode().GetComponent<Pop>()) {
    pop->BumpOut();
  } else {
    DismissAnimationDone();
  }
}

// Reached when the slide out has finished, or directly from Close when there is no Pop. The
// presenter destroys the store's node in answer, so nothing should be added after the raise.
void StoreManager::DismissAnimationDone() {
  AlertDone.Raise();
}

// Replaces any pop-up still on show and returns the new one empty; the caller must load its reward
// at once.
StoreConfirmationAlert& StoreManager::LoadConfirmationAlert() {
  if (Node* shown = confirmationAlert_.Get()) shown->Destroy();
  StoreConfirmationAlert& alert = StoreConfirmationAlert::Create(GetNode());
  confirmationAlert_ = &alert.GetNode();
  const Engine::Handle<StoreManager> self(this);
  // The handler destroys the alert it was bound to through its own handle, not whatever
  // confirmationAlert_ refers to by then.
  const Engine::Handle<Node> node(&alert.GetNode());
  alert.AlertDone.Bind([self, node] {
    if (Node* shown = node.Get()) shown->Destroy();
    if (StoreManager* store = self.Get()) store->Close();
  });
  return alert;
}

// Dismissing this alert removes only the alert; the store stays open on the chip page, unlike
// after a reward.
void StoreManager::DisplayNoVideos() {
  NoVideosAlert& alert = NoVideosAlert::Create(GetNode());
  const Engine::Handle<Node> node(&alert.GetNode());
  alert.AlertDone.Bind([node] {
    if (Node* shown = node.Get()) shown->Destroy();
  });
}

void StoreManager::PurchaseAlertDone() {
  // Has to come before Close, which returns without closing while the overlay is showing.
  if (PurchaseStatusAlert* overlay = purchaseAlert_.Get()) overlay->ClearStatus();
  // With no earlier page the store was opened just for this purchase page, so it closes; otherwise
  // the player returns to where they came from, for instance to Themes after buying coins for one.
  if (previousPage_ == StorePageType::None) {
    Close();
  } else {
    LoadStore(previousPage_);
  }
}

namespace {

// Shared by both presenters. AlertDone is bound before `open` runs, so a store that finishes while
// opening is still cleaned up. `closed` may be empty, and runs after Destroy has been called on
// the store's node.
StoreManager& Present(Engine::Node& parent, const std::function<void(StoreManager&)>& open,
                      std::function<void()> closed) {
  StoreManager& store = StoreManager::Create(parent);
  const Engine::Handle<Node> node(&store.GetNode());
  store.AlertDone.Bind([node, closed = std::move(closed)] {
    if (Node* shown = node.Get()) shown->Destroy();
    if (closed) closed();
  });
  open(store);
  return store;
}

}  // namespace

StoreManager& PresentStore(Node& parent, StorePageType page, std::function<void()> closed) {
  return Present(
      parent, [page](StoreManager& store) { store.LoadStore(page); }, std::move(closed));
}

// Separate from PresentStore because the unlock has to be named: a new store asked for the Unlocks
// page through LoadStore would open it with UnlockType::None.
StoreManager& PresentUnlockStore(Node& parent, Tallowen::UnlockType unlock,
                                 std::function<void()> closed) {
  return Present(
      parent, [unlock](StoreManager& store) { store.LoadUnlockStore(unlock); }, std::move(closed));
}

/*
 * Lays a store page's cards out in slots along a scrolled row and runs at most one real-money
 * purchase at a time for the page. A page with a row calls BuildRow first, since the other layout
 * methods return early while the handles are empty, then PlaceCard for its cards and SetRowWidth
 * last. A purchase passes from StartPurchase through the ProcessPurchase routine and Buy to
 * Finish, and purchasing_ stays set from the tap until Finish clears it.
 */
#include "economy/store/store_page.h"

#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/purchase_manager.h"
#include "economy/store/store_cards.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"

void StorePage::BuildRow(Engine::Node& root) {
  Engine::Node& row = root.AddChild("Cards");
  row.Stretch();
  row.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0});
  row.AddComponent<Engine::RectMask>();
  auto& scroll = row.AddComponent<Engine::ScrollRect>();
  scroll.vertical = false;
  Engine::Node& content = row.AddChild("Content");
  content.SetAnchors({0, 0}, {0, 1});
  content.SetPivot({0, 0.5f});
  scroll.SetContent(&content);
  contentTransform = &content;
  scrollRect = &scroll;
}

void StorePage::PlaceCard(Engine::Node& card, int slot) {
  Engine::Node* content = contentTransform.Get();
  if (content == nullptr) return;
  card.SetParent(*content, false);
  card.SetAnchors({0, 0.5f}, {0, 0.5f});
  // The middle of the slot, measured from the row's left edge: if kSlot were 300, slot 0 would be
  // at 150 and slot 1 at 450.
  card.SetAnchoredPosition({StoreCard::kSlot * (static_cast<float>(slot) + 0.5f), 0});
}

void StorePage::SetRowWidth(int slots, int less) {
  Engine::Node* content = contentTransform.Get();
  Engine::ScrollRect* scroll = scrollRect.Get();
  if (content == nullptr || scroll == nullptr) return;
  const int width = slots * static_cast<int>(StoreCard::kSlot) - less;
  const float shown = std::max(static_cast<float>(width), scroll->Viewport().Size().x);
  // The cards stand in the middle of a row narrower than the view.
  const float inset = (shown - static_cast<float>(slots) * StoreCard::kSlot) / 2;
  content->SetSizeDelta({shown, content->SizeDelta().y});
  for (std::size_t i = 0; i < content->ChildCount(); ++i) {
    Engine::Node& card = content->Child(i);
    // The inset is added to where the card already is, so SetRowWidth comes after the last
    // PlaceCard and runs once per layout. With kSlot at 300, three slots and `less` at 0, a view
    // of 1300 gives an inset of 200, and the first card moves from 150 to 350. A large `less` can
    // make the inset negative; the cards then stay where they are.
    card.SetAnchoredPosition({card.AnchoredPosition().x + std::max(inset, 0.0f), 0});
  }
}

void StorePage::UpdateButtons(bool interactable) {
  Engine::Node* content = contentTransform.Get();
  if (content == nullptr) return;
  for (Engine::Button* button : content->GetComponentsInChildren<Engine::Button>(true)) {
    button->SetInteractable(interactable);
  }
}

void StorePage::StartPurchase(std::string id, bool offer, std::string source, std::string success) {
  // A second tap while one runs buys nothing more.
  if (purchasing_) return;
  purchasing_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  UpdateButtons(false);
  if (PurchaseStatusAlert* alert = purchaseAlert.Get()) alert->DisplayProgress();
  StartRoutine(ProcessPurchase(std::move(id), offer, std::move(source), std::move(success)));
}

// The strings are taken by value because the coroutine goes on after its caller has returned;
// references would dangle after the first co_await.
Engine::Routine StorePage::ProcessPurchase(std::string id, bool offer, std::string source,
                                           std::string success) {
  co_await Engine::NextFrame();
  if (offer) {
    const Tallowen::InAppPurchase* running = CurrencyManager::GetCurrentSpecialOffer();
    if (running == nullptr) {
      // The offer ended between the tap and now: nothing to buy.
      Finish(false, std::nullopt, id, offer, success);
      co_return;
    }
    id = running->id;
  }
  Buy(id, source, offer, success);
}

void StorePage::Buy(const std::string& id, const std::string& source, bool offer,
                    const std::string& success) {
  // The answer may come after this page is gone, so the callback holds a handle and its own copies
  // of the strings.
  const Engine::Handle<StorePage> self(this);
  PurchaseManager::PurchaseItem(
      id, source, "Purchase",
      [self, id, offer, success](bool purchased, const std::optional<std::string>& error) {
        // A page closed meanwhile shows nothing; the purchase itself was granted all the same.
        if (StorePage* page = self.Get()) page->Finish(purchased, error, id, offer, success);
      });
}

// A missing error or the exact text "Cancelled" clears the overlay without a message; other errors
// are shown. The buttons come back on each path, or the page would stay locked.
void StorePage::Finish(bool purchased, const std::optional<std::string>& error,
                       const std::string& id, bool offer, const std::string& success) {
  purchasing_ = false;
  PurchaseStatusAlert* alert = purchaseAlert.Get();
  const Tallowen::InAppPurchase* entry = PurchaseManager::GetIAP(id);
  if (purchased && entry != nullptr) {
    Purchased(offer);
    if (alert != nullptr) alert->DisplaySuccess(*entry, success);
  } else if (!error || *error == "Cancelled") {
    if (alert != nullptr) alert->ClearStatus();
  } else if (alert != nullptr) {
    alert->DisplayError("Error: " + *error);
  }
  UpdateButtons(true);
}

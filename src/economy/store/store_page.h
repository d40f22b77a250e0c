#pragma once

#include <string>

#include "economy/store/purchase_status_alert.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/scroll_rect.h"

// What the store's pages share: a horizontally scrolled row of cards, the store's purchase
// overlay handed over before the page starts, and the real-money purchase that disables every
// card from the tap to the answer.
class StorePage : public Engine::Component {
 public:
  // Set by the store before the page starts.
  Engine::Handle<PurchaseStatusAlert> purchaseAlert;

  // Every button in the page's content.
  void UpdateButtons(bool interactable);

 protected:
  // The scrolled row, a full-size child of `root` named "Cards".
  void BuildRow(Engine::Node& root);
  // Places the card in the row at the given slot.
  void PlaceCard(Engine::Node& card, int slot);
  // Sets the row's width: `slots` cards less `less`, or the view's own width when that is larger.
  void SetRowWidth(int slots, int less);
  // Buys a catalogue entry (the running special offer's, looked up at that moment, when `offer`):
  // progress, one frame, the purchase, then `success` on the overlay or the error. A special offer
  // that has ended meanwhile buys nothing and clears the overlay.
  void StartPurchase(std::string id, bool offer, std::string source, std::string success);
  // After a successful purchase, before the overlay's success.
  virtual void Purchased(bool /*offer*/) {}

  Engine::Handle<Engine::Node> contentTransform;
  Engine::Handle<Engine::ScrollRect> scrollRect;

 private:
  Engine::Routine ProcessPurchase(std::string id, bool offer, std::string source,
                                  std::string success);
  // Asks for the purchase; the answer reaches Finish while the page lives.
  void Buy(const std::string& id, const std::string& source, bool offer,
           const std::string& success);
  void Finish(bool purchased, const std::optional<std::string>& error, const std::string& id,
              bool offer, const std::string& success);

  bool purchasing_ = false;
};

#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/node.h"

// The sheet of the app stores' stand-in: it names the product and its price, says that no money
// is charged, and asks Buy or Cancel. The answer comes once, and the sheet then removes itself.
class SandboxPurchaseSheet final : public Engine::Component {
 public:
  using Answer = std::function<void(bool buy)>;

  // A full-size child of `parent` named "SandboxPurchaseSheet".
  static SandboxPurchaseSheet& Create(Engine::Node& parent, const std::string& product,
                                      const std::string& price, Answer answer);

  void BuySelected() { Reply(true); }
  void CancelSelected() { Reply(false); }

 private:
  void Reply(bool buy);

  Answer answer_;
};

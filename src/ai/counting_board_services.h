#pragma once

#include <memory>

#include "ai/known_cards.h"
#include "rules/board_services.h"

namespace Tallowen {

// Services that record nothing but give the board its card counter: for the developer tools and
// the tests, where the computer opponent plays without the rest of the application.
class CountingBoardServices : public NullBoardServices {
 public:
  std::unique_ptr<CardCounter> NewCardCounter(int playerCount) const override {
    return std::make_unique<KnownCards>(playerCount);
  }
};

}  // namespace Tallowen

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/runtime.h"

namespace Testing {

// A developer's table: the table view of one scene kind with a board at a chosen stage, the
// player's turn open, and stand-ins where the scene's controller puts its own buttons (the menu,
// hint and joker), so that a picture shows the whole screen. One scene per table below.
struct TableSheet {
  static constexpr std::string_view kDraw = "TableSheet.Draw";
  static constexpr std::string_view kMeld = "TableSheet.Meld";
  static constexpr std::string_view kThree = "TableSheet.Three";
  static constexpr std::string_view kFour = "TableSheet.Four";
  static constexpr std::string_view kDealer = "TableSheet.Dealer";
  static constexpr std::string_view kCrowded = "TableSheet.Crowded";
  // The dealer's mode when the other side deals and splits the pile.
  static constexpr std::string_view kDealerTheirs = "TableSheet.DealerTheirs";
  static std::vector<std::string_view> All() {
    return {kDraw, kMeld, kThree, kFour, kDealer, kCrowded, kDealerTheirs};
  }
};

void RegisterTableSheets(Engine::Runtime& runtime);

}  // namespace Testing

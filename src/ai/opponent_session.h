#pragma once

namespace Tallowen {

// What the computer opponent reads of the online session: whether the lobby seated a computer
// opponent presented as an online player. Single play gives none.
class OpponentSession {
 public:
  virtual ~OpponentSession() = default;
  virtual bool IsBotOpponent() const = 0;
};

}  // namespace Tallowen

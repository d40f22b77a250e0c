#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/shared_instance.h"

namespace Tallowen {
class DataTables;
}

// Keeps offensive words out of player names. A text is tested forwards and backwards, with two
// digit-to-letter readings and without its digits, against a block list; words of the allow list
// that hold a blocked word are taken out before the rest is tested and put back after. Entries are
// lower case, one a line; empty lines are skipped.
class CensorManager : public Tallowen::SharedInstance<CensorManager> {
 public:
  static constexpr std::string_view kBlockList = "Dictionaries/profanity-blacklist";
  static constexpr std::string_view kAllowList = "Dictionaries/profanity-whitelist";

  CensorManager(std::string_view blockList, std::string_view allowList);
  // The packaged lists; a missing one is logged and left empty.
  static CensorManager FromTables(const Tallowen::DataTables& tables);

  // Each blocked word replaced by as many asterisks as it has letters.
  std::string CensorText(const std::string& text) const;
  // Whether censoring leaves the text as it was, apart from letter case.
  bool VerifyText(const std::string& text) const;

  std::string checkThisText(const std::string& text) const;
  std::string checkForLeet(const std::string& input) const;
  std::string checkForInterspersedNumbers(const std::string& input) const;
  static std::string Reverse(const std::string& text);

  const std::vector<std::string>& CensoredWords() const { return censoredWords_; }
  const std::vector<std::string>& OKWords() const { return okWords_; }

 private:
  std::vector<std::string> censoredWords_;
  std::vector<std::string> okWords_;
};

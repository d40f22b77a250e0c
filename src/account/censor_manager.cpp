/*
 * Finds block-list entries in a text and replaces them with asterisks. CensorText chains three
 * passes, each fed with the result of the one before: the text as it stands, the text with digits
 * read as letters, and the text without digits. All three rest on checkThisText, which also
 * searches the reversed text and sets allow-list words aside. Matching relies on list entries
 * being lower case, as only the text is folded. The lists are fixed at construction and the checks
 * are const.
 */
#include "account/censor_manager.h"

#include <re2/re2.h>
#include <utf8.h>

#include <algorithm>

#include "core/data_tables.h"
#include "platform/base/log.h"

namespace {

constexpr std::string_view kDigits = "0123456789";

// Changes ASCII letters only and keeps every byte in place, so a position found in the lowered
// text is valid in the original as well.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// The lines of a list, ending at CR LF, CR or LF; empty lines are no entries.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    // CR LF is skipped as one line end of two characters, a lone CR or LF as one.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The search resumes at the same position because erasing moves the rest down to it. The word must
// not be empty, or the loop would never end; Lines guarantees that for list entries.
void RemoveAll(std::string& text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
    text.erase(at, word.size());
  }
}

// Every case-insensitive match of the entry, read as a pattern, becomes asterisks.
void Blank(std::string& text, const std::string& word) {
  RE2::Options options;
  options.set_case_sensitive(false);
  options.set_log_errors(false);
  const RE2 pattern(word, options);
  // An entry that does not compile as a pattern is logged and skipped, so one bad line does not
  // stop the others.
  if (!pattern.ok()) {
    Engine::Log::Warning("CensorManager: the entry {} is no pattern", word);
    return;
  }
  RE2::GlobalReplace(
      &text, pattern,
      std::string(static_cast<std::size_t>(utf8::distance(word.begin(), word.end())), '*'));
}

// Digit 1 can stand for "i" or "l", so the caller chooses: "he110" becomes "hello" with 'l' and
// "heiio" with 'i'. The other readings are fixed; 2 and 6 stay digits.
std::string Substituted(std::string text, char one) {
  static constexpr std::pair<char, char> kReadings[] = {
      {'0', 'o'}, {'3', 'e'}, {'4', 'a'}, {'5', 's'}, {'7', 't'}, {'8', 'b'}, {'9', 'g'}};
  for (char& c : text) {
    if (c == '1') {
      c = one;
      continue;
    }
    for (auto [digit, letter] : kReadings) {
      if (c == digit) c = letter;
    }
  }
  return text;
}

bool Starred(const std::string& text) {
  return text.find('*') != std::string::npos;
}

}  // namespace

CensorManager::CensorManager(std::string_view blockList, std::string_view allowList)
    : censoredWords_(Lines(blockList)), okWords_(Lines(allowList)) {}

CensorManager CensorManager::FromTables(const Tallowen::DataTables& tables) {
  std::optional<std::string> block = tables.ReadText(kBlockList);
  std::optional<std::string> allow = tables.ReadText(kAllowList);
  if (!block) Engine::Log::Error("The word list {} is missing", kBlockList);
  if (!allow) Engine::Log::Error("The word list {} is missing", kAllowList);
  // A missing list counts as empty: without a block list nothing is censored, without an allow
  // list nothing is exempt.
  return CensorManager(block.value_or(""), allow.value_or(""));
}

std::string CensorManager::Reverse(const std::string& text) {
  // Broken bytes are replaced first, because the conversion to code points throws on them.
  // Reversing code points instead of bytes keeps characters of several bytes whole.
  std::string valid = utf8::replace_invalid(text);
  std::vector<char32_t> points;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(points));
  std::reverse(points.begin(), points.end());
  std::string reversed;
  utf8::utf32to8(points.begin(), points.end(), std::back_inserter(reversed));
  return reversed;
}

std::string CensorManager::checkThisText(const std::string& text) const {
  const std::string lower = Lower(text);
  const std::string reversed = Reverse(text);
  const std::string lowerReversed = Lower(reversed);
  std::vector<const std::string*> forward, backward, allowed;
  for (const std::string& word : censoredWords_) {
    if (lower.find(word) != std::string::npos) {
      forward.push_back(&word);
    } else if (lowerReversed.find(word) != std::string::npos) {
      backward.push_back(&word);
    }
  }
  for (const std::string& word : okWords_) {
    if (lower.find(word) != std::string::npos) allowed.push_back(&word);
  }
  if (!allowed.empty()) {
    for (const std::string* word : allowed) {
      // A text that is itself an allowed word passes unchanged, letter case included.
      if (*word == lower) return text;
    }
    std::string result = text;
    for (const std::string* word : allowed) {
      std::size_t at = Lower(result).find(*word);
      if (at == std::string::npos) continue;
      std::string rest = lower;
      RemoveAll(rest, *word);
      // The recursion ends because the rest has lost at least one non-empty word and is shorter
      // each time. It works on the lowered text, so a result from this branch is in lower case.
      result = checkThisText(rest);
      // The rest may have come back shorter than where the word stood: it goes at the end then,
      // and never inside a character.
      at = std::min(at, result.size());
      while (at > 0 && (static_cast<unsigned char>(result[at]) & 0xC0) == 0x80) --at;
      result.insert(at, *word);
    }
    return result;
  }
  if (forward.empty() && backward.empty()) return text;
  std::string result = text;
  for (const std::string* word : forward) Blank(result, *word);
  // Backward words are blanked in the reversed text, where they read forwards, and the last
  // Reverse restores the order.
  std::string turned = Reverse(result);
  for (const std::string* word : backward) Blank(turned, *word);
  return Reverse(turned);
}

// Returns the substituted text only if it contains an asterisk; otherwise the input keeps its
// digits, so "Anna1" does not turn into "Annai".
std::string CensorManager::checkForLeet(const std::string& input) const {
  std::string a = checkThisText(Substituted(input, 'i'));
  if (Starred(a)) return a;
  std::string b = checkThisText(Substituted(input, 'l'));
  if (Starred(b)) return b;
  return input;
}

// Catches words split by digits: "d1a2r3n" is tested as "darn". When nothing is starred the digits
// are kept.
std::string CensorManager::checkForInterspersedNumbers(const std::string& input) const {
  std::string bare = input;
  std::erase_if(bare, [](char c) { return kDigits.find(c) != std::string_view::npos; });
  std::string result = checkThisText(bare);
  return Starred(result) ? result : input;
}

std::string CensorManager::CensorText(const std::string& text) const {
  return checkForInterspersedNumbers(checkForLeet(checkThisText(text)));
}

bool CensorManager::VerifyText(const std::string& text) const {
  // Both sides are lowered because the allow-list branch returns lower case; otherwise a harmless
  // name with capitals could fail.
  return Lower(CensorText(text)) == Lower(text);
}

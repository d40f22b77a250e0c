/*
 * Creates daily challenges from table rows or saved text, moves them through their states by the
 * clock, and counts game events towards a target. OfType picks the class for a type number; a
 * table row then sets its goal through Configure, while a saved text restores goal and count
 * through ReadFields. The time-based steps happen inside State, which callers reach directly or
 * through PanelAt and ViewOutdated. The event methods of each kind change the count and then use
 * Check, which alone moves a challenge to Completed.
 */
#include "engagement/challenge.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "analytics/analytics_manager.h"
#include "core/stored_date.h"
#include "economy/currency_manager.h"
#include "platform/base/log.h"
#include "rules/enums.h"

namespace Tallowen {

namespace {

using Json = TypedJson::Json;

constexpr std::string_view kReminderBody = "New Daily Challenge available!";
constexpr std::string_view kReminderAction = "Come back for a chance to earn coins!";

// The packed form keeps the UTC ticks in the low 62 bits and marks a local time in bit 63.
constexpr std::int64_t kTickMask = (std::int64_t{1} << 62) - 1;
// Unsigned, because bit 63 is the sign bit of the stored 64-bit number.
constexpr std::uint64_t kLocalMarker = std::uint64_t{1} << 63;
// From 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;

// Counts ticks from year 1 rather than from 1970. The offset assumes ten million ticks a second,
// so one second past the 1970 epoch gives 621355968010000000.
std::int64_t UtcTicks(Challenge::Clock::time_point time) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, StoredDate::kTicksPerSecond>>;
  return std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count() + kEpochTicks;
}

int ParseInteger(const Challenge::Parameters& parameters, std::string_view key) {
  auto found = parameters.find(key);
  if (found == parameters.end()) throw std::invalid_argument("no \"" + std::string(key) + "\"");
  const std::string& text = found->second;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits an int: "12" and "-3" pass, while "12x", " 12",
  // "+12" and an empty text throw. FromRow catches the exception and skips the row.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("\"" + std::string(key) + "\" is not a whole number: " + text);
  }
  return value;
}

void ScheduleReminder(std::int64_t seconds) {
  // Clearing first leaves only the newest reminder pending, so the end of a wait and the end of a
  // day do not both notify.
  LocalNotificationManager::ClearNotifications();
  LocalNotificationManager::SetupNotification(seconds, kReminderBody, kReminderAction);
}

// A side's score of one hand.
int HandPoints(const HandScore& hand, std::size_t entry) {
  auto at = [entry](const std::vector<int>& points) {
    return entry < points.size() ? points[entry] : 0;
  };
  // Cards left in hand count against the side: 50 melded, 10 bonus and 15 in hand give 45. An
  // entry absent from a list counts as 0.
  return at(hand.meldPoints) + at(hand.bonusPoints) - at(hand.handPoints);
}

}  // namespace

int LocalEntry(const RummyBoard& board) {
  return SeatIndex(board.Config().playerId);
}

// Takes the wide integer as read, so an out-of-range number reaches the default case instead of
// being cut down to a valid type.
std::unique_ptr<Challenge> Challenge::OfType(std::int64_t kind) {
  switch (kind) {
    case static_cast<std::int64_t>(ChallengeType::PlayGames):
    case static_cast<std::int64_t>(ChallengeType::WinGames):
      return std::make_unique<GameChallenge>();
    case static_cast<std::int64_t>(ChallengeType::WinHands):
      return std::make_unique<HandChallenge>();
    case static_cast<std::int64_t>(ChallengeType::GameScore):
    case static_cast<std::int64_t>(ChallengeType::HandScore):
      return std::make_unique<ScoreChallenge>();
    case static_cast<std::int64_t>(ChallengeType::MeldSuit):
    case static_cast<std::int64_t>(ChallengeType::MeldRank):
    case static_cast<std::int64_t>(ChallengeType::MeldSeries):
      return std::make_unique<MeldChallenge>();
    default:
      return nullptr;
  }
}

std::unique_ptr<Challenge> Challenge::FromRow(const Json& row) {
  try {
    std::unique_ptr<Challenge> made = OfType(row.at("type").get<std::int64_t>());
    if (!made)
      throw std::invalid_argument("no kind of challenge has the type " + row.at("type").dump());
    made->name = row.at("name").get<std::string>();
    made->description = row.at("description").get<std::string>();
    // The type must be set before Configure, because MeldChallenge reads it to decide which
    // parameters it needs.
    made->type = static_cast<ChallengeType>(row.at("type").get<std::int32_t>());
    Parameters parameters;
    // Missing or null parameters give an empty map. Configure then throws for the absent "n", so
    // such a row is skipped like other unreadable ones. A row that passes keeps the state None
    // until a start method is called.
    if (row.contains("parameters") && !row.at("parameters").is_null()) {
      parameters = row.at("parameters").get<Parameters>();
    }
    made->Configure(parameters);
    return made;
  } catch (const std::exception& failure) {
    Engine::Log::Warning("ChallengeManager: a challenge row is skipped: {}", failure.what());
    return nullptr;
  }
}

std::unique_ptr<Challenge> Challenge::FromSaved(std::string_view text) {
  try {
    const Json json = TypedJson::Parse(text);
    std::unique_ptr<Challenge> made = OfType(json.at("type").get<std::int64_t>());
    if (!made) return nullptr;
    made->name = json.at("name").get<std::string>();
    made->description = json.at("description").get<std::string>();
    made->type = static_cast<ChallengeType>(json.at("type").get<std::int32_t>());
    const auto stored = json.at("state").get<std::int32_t>();
    // Checked before the cast, so that no number outside the accepted states becomes a
    // ChallengeState.
    if (stored < 0 || stored > static_cast<std::int32_t>(ChallengeState::Loading)) {
      throw std::invalid_argument("no state has the number " + std::to_string(stored));
    }
    made->state = static_cast<ChallengeState>(stored);
    made->challengeEndTime = json.at("challengeEndTime").get<std::int64_t>();
    // The kind's fields are read as saved instead of going through Configure, which would set the
    // count back to 0.
    made->ReadFields(json);
    return made;
  } catch (const std::exception& failure) {
    Engine::Log::Warning("ChallengeManager: the saved challenge is unreadable: {}", failure.what());
    return nullptr;
  }
}

std::string Challenge::ToSaved() const {
  // TypeName and WriteFields are virtual, so the record carries the name and fields of the actual
  // kind. A field added to WriteFields needs its match in ReadFields, where a missing key makes
  // the whole saved text unreadable.
  Json json = TypedJson::Record(TypeName());
  json["name"] = name;
  json["description"] = description;
  json["type"] = static_cast<std::int32_t>(type);
  json["parameters"] = nullptr;
  json["state"] = static_cast<std::int32_t>(state);
  json["challengeEndTime"] = challengeEndTime;
  WriteFields(json);
  return TypedJson::Dump(json);
}

Challenge::Clock::time_point Challenge::EndTime() const {
  // The marker bit is masked off first; what remains is UTC ticks, so no time zone shift is
  // applied.
  const std::int64_t ticks = challengeEndTime & kTickMask;
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, StoredDate::kTicksPerSecond>>;
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(ticks - kEpochTicks)));
}

std::int64_t Challenge::PackTime(Clock::time_point time) {
  std::int64_t ticks = UtcTicks(time);
  if (ticks < 0) ticks += std::int64_t{1} << 62;
  // With the marker in the sign bit the packed value is negative. Packed times must therefore go
  // through EndTime before they are compared with a clock.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks & kTickMask) | kLocalMarker);
}

void Challenge::SetEndTime(Clock::time_point end) {
  challengeEndTime = PackTime(end);
}

// Applies at most one change per call. The new day runs from `now`, not from the end of the wait:
// a player who returns three days late still gets the full 24 hours. Expiry is logged once,
// because the state is no longer Active on the next call.
ChallengeState Challenge::State(Clock::time_point now) {
  if (state == ChallengeState::Loading && now >= EndTime()) {
    StartChallenge(now);
  } else if (state == ChallengeState::Active && now >= EndTime()) {
    state = ChallengeState::Expired;
    AnalyticsManager::LogChallengeExpired(name);
  }
  return state;
}

std::string Challenge::TimeLeftForChallengeProgress(Clock::time_point now) const {
  return StoredDate::TimeLeftText(UtcTicks(now), UtcTicks(EndTime()));
}

ChallengePanel Challenge::PanelAt(Clock::time_point now) {
  switch (State(now)) {
    case ChallengeState::Completed:
      return ChallengePanel::Completed;
    case ChallengeState::Loading:
      return ChallengePanel::Wait;
    // Active, Expired and None all show the progress panel; ViewOutdated is what tells a view to
    // replace an expired one.
    default:
      return ChallengePanel::Progress;
  }
}

bool Challenge::ViewOutdated(Clock::time_point now, bool showsWait) {
  const ChallengeState current = State(now);
  // State may have turned Loading into Active in the call just above. A view still showing the
  // wait is then outdated, while one already showing progress is not.
  return current == ChallengeState::Expired || (current == ChallengeState::Active && showsWait);
}

// Sets a new end time and reminder but leaves the count as it is; the count is zeroed by
// Configure.
void Challenge::StartChallenge(Clock::time_point now) {
  SetEndTime(now + kDay);
  ScheduleReminder(std::chrono::seconds(kDay).count());
  AnalyticsManager::LogChallengeStarted(name);
  state = ChallengeState::Active;
}

void Challenge::StartLoadingTimer(Clock::time_point now) {
  SetEndTime(now + kWait);
  ScheduleReminder(std::chrono::seconds(kWait).count());
  state = ChallengeState::Loading;
}

int CountedChallenge::Progress() const {
  // Whole-number division rounds down, so 2 of 3 gives 66. The result is not capped: a score of
  // 120 against a target of 100 gives 120. A target of 0 gives 0 instead of dividing by zero.
  return target == 0 ? 0 : 100 * count / target;
}

std::string CountedChallenge::ProgressText() const {
  return std::to_string(count) + " / " + std::to_string(target);
}

void CountedChallenge::WriteFields(Json& json) const {
  json["count"] = count;
  json["target"] = target;
}

void CountedChallenge::ReadFields(const Json& json) {
  count = json.at("count").get<std::int32_t>();
  target = json.at("target").get<std::int32_t>();
}

void CountedChallenge::Configure(const Parameters& parameters) {
  count = 0;
  target = ParseInteger(parameters, "n");
}

void CountedChallenge::Check() {
  // The state test keeps a challenge that is waiting, expired or already completed from completing
  // here. Completion also stays when a later event lowers the count.
  if (state == ChallengeState::Active && count >= target) state = ChallengeState::Completed;
}

std::string GameChallenge::ProgressTypeText() const {
  return type == ChallengeType::WinGames ? "Wins" : "Games";
}

void GameChallenge::RecordGameEvent(const RummyBoard& board) {
  const bool won = board.Winner() == SeatAt(LocalEntry(board));
  // PlayGames counts a finished game whoever won it, WinGames only when the winner is the local
  // side; a forfeit adds to neither.
  if (!board.GetScoreCard().IsForfeit() && (type == ChallengeType::PlayGames || won)) ++count;
  Check();
}

void HandChallenge::RecordHandEvent(const RummyBoard& board, const HandScore& hand) {
  const std::size_t entries = hand.meldPoints.size();
  const auto local = static_cast<std::size_t>(LocalEntry(board));
  bool beatsAll = true;
  for (std::size_t entry = 0; entry < entries; ++entry) {
    // A tie is not a win: 45 against 45 and 20 leaves the count unchanged.
    if (entry != local && HandPoints(hand, local) <= HandPoints(hand, entry)) beatsAll = false;
  }
  // With fewer than two entries there is no other side to compare with, and the hand counts.
  if (entries < 2 || beatsAll) ++count;
  Check();
}

void ScoreChallenge::RecordGameStartEvent(const RummyBoard& /*board*/) {
  // A game total belongs to one game, so it restarts here. HandScore needs no reset, as each hand
  // overwrites its count.
  if (type == ChallengeType::GameScore) count = 0;
}

void ScoreChallenge::RecordHandEvent(const RummyBoard& board, const HandScore& hand) {
  const auto local = static_cast<std::size_t>(LocalEntry(board));
  if (type == ChallengeType::HandScore) {
    // The score replaces the count and is not added to it: hands of 60 and 45 do not complete a
    // target of 100.
    count = HandPoints(hand, local);
    Check();
    return;
  }
  const std::vector<int>& totals = board.PlayerScores();
  // Shows the running total without a Check, because GameScore is decided by the final total. A
  // side that passes the target in one hand and drops below it by the end does not complete.
  if (local < totals.size()) count = totals[local];
}

void ScoreChallenge::RecordGameEvent(const RummyBoard& board) {
  if (type != ChallengeType::GameScore) return;
  const std::vector<int>& totals = board.PlayerScores();
  const auto local = static_cast<std::size_t>(LocalEntry(board));
  // The final total is taken again before the Check, so the result does not depend on the last
  // hand event having been recorded.
  if (local < totals.size()) count = totals[local];
  Check();
}

void MeldChallenge::Configure(const Parameters& parameters) {
  CountedChallenge::Configure(parameters);
  // These go back to neutral values first, since each type sets only those it uses. A suit is
  // required for MeldSuit and a rank for MeldRank; length is optional, and 0 means that none was
  // given.
  suit = CardLibrary::PlayingCardSuit::None;
  rank = 0;
  length = 0;
  if (type == ChallengeType::MeldSuit) {
    auto found = parameters.find("suit");
    if (found == parameters.end()) throw std::invalid_argument("no \"suit\"");
    suit = Enums::Parse<CardLibrary::PlayingCardSuit>(found->second);
  }
  if (type == ChallengeType::MeldRank) rank = ParseInteger(parameters, "rank");
  if (parameters.contains("length")) length = ParseInteger(parameters, "length");
}

void MeldChallenge::WriteFields(Json& json) const {
  CountedChallenge::WriteFields(json);
  json["suit"] = static_cast<std::int32_t>(suit);
  json["rank"] = rank;
  json["length"] = length;
}

void MeldChallenge::ReadFields(const Json& json) {
  CountedChallenge::ReadFields(json);
  suit = static_cast<CardLibrary::PlayingCardSuit>(json.at("suit").get<std::int32_t>());
  rank = json.at("rank").get<std::int32_t>();
  length = json.at("length").get<std::int32_t>();
}

void MeldChallenge::RecordMeldEvent(const MeldMove& move) {
  const RummyMeld& meld = move.meld;
  switch (type) {
    case ChallengeType::MeldSuit:
      for (const CardLibrary::PlayingCard& card : meld) {
        // A joker standing for a card counts by its own suit, Jokers.
        const CardLibrary::PlayingCardSuit own =
            card.Type() == CardLibrary::CardType::Commited ? card.PreviousSuit() : card.Suit();
        if (own == suit) ++count;
      }
      break;
    case ChallengeType::MeldRank:
      // Without a length, MeldRank counts cards: for rank 7, a meld of three sevens and a joker
      // standing for the fourth adds 3. With a length, a whole rank meld of at least that many
      // cards adds 1.
      if (length == 0) {
        for (const CardLibrary::PlayingCard& card : meld) {
          if (card.Rank() == rank && card.Type() != CardLibrary::CardType::Commited) ++count;
        }
      } else if (meld.Type() == MeldType::Rank && meld.Rank() == rank && meld.Count() >= length) {
        ++count;
      }
      break;
    case ChallengeType::MeldSeries:
      // With a length of 0, a series of any size adds 1.
      if (meld.Type() == MeldType::Series && meld.Count() >= length) ++count;
      break;
    default:
      break;
  }
  Check();
}

}  // namespace Tallowen

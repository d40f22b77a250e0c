/*
 * Builds the JSON requests of the backend's calls, hands them to a subclass's Transport(), and
 * reads the answers into typed outcomes for the caller's callbacks. Session calls pass through
 * SendSession(), which adds the held token; sign-ins pass through Login(), which stores it; server
 * functions pass through Function(). A finished request only lands in the mutex-guarded inbox,
 * from whatever thread it ended on, and Poll() later runs its handler. The token and the epoch
 * have no lock, so the calls and Poll() must share one thread. Calls refused locally also go
 * through the inbox, so their callbacks wait for Poll() too.
 */
#include "platform/services/backend_client_base.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/base/log.h"

namespace Engine {

namespace {

using json = nlohmann::json;

constexpr std::string_view kNoAnswer = "The server could not be reached.";
constexpr std::string_view kBadAnswer = "The server's answer was not understood.";
constexpr std::string_view kNoSession = "Not signed in.";
constexpr std::string_view kSignedOut = "Signed out before the sign-in completed.";

// Makes the error for an answer that is no usable success: the transport's reason when no answer
// came, the server's code and message when the body carries both, and otherwise a Transport error
// with a fixed text.
BackendError ErrorOf(const BackendReply& reply) {
  if (reply.status == 0) {
    return {BackendErrorCode::Transport,
            reply.failure.empty() ? std::string(kNoAnswer) : reply.failure};
  }
  // With exceptions switched off, a body that is not JSON gives a discarded value, which is no
  // object and so ends at the fixed text below.
  json body = json::parse(reply.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_object()) {
    const json& error = body["error"];
    // A code of 0 counts the same as a missing one: {"code":0,"message":"x"} ends as kBadAnswer.
    if (error.value("code", 0) != 0 && error.contains("message") && error["message"].is_string()) {
      return {static_cast<BackendErrorCode>(error["code"].get<int>()),
              error["message"].get<std::string>()};
    }
  }
  return {BackendErrorCode::Transport, std::string(kBadAnswer)};
}

// The answer's object when the call succeeded; none otherwise.
std::optional<json> SuccessOf(const BackendReply& reply) {
  // Only 200 counts as success; a 201 or 204 goes on to ErrorOf().
  if (reply.status != 200) return std::nullopt;
  json body = json::parse(reply.body, nullptr, false);
  // An empty body or a bare [] stops here even with status 200, and ErrorOf() then reports it as
  // not understood.
  if (!body.is_object()) return std::nullopt;
  return body;
}

// Turns an answer into an outcome with `read`, which throws on a malformed answer.
template <class T, class Read>
BackendOutcome<T> Outcome(const BackendReply& reply, Read read) {
  auto body = SuccessOf(reply);
  if (!body) return ErrorOf(reply);
  // at() throws on a missing key, get() on a wrong type and UtcOf() on a bad time. All of these
  // derive from std::exception, so a reader needs no checks of its own and the callback still gets
  // an outcome.
  try {
    return read(*body);
  } catch (const std::exception& failure) {
    Log::Warning("A backend answer was not understood: {}", failure.what());
    // The code is the one for an unreachable server, so only the message tells the two apart.
    return BackendError{BackendErrorCode::Transport, std::string(kBadAnswer)};
  }
}

// For calls without a result: a 200 with a JSON object is enough, and its content is ignored.
BackendDone ReadDone(const json&) {
  return {};
}

// The entries of the object `key` that `keep` reads; one of another type is logged and skipped,
// so that one bad value leaves the rest of the answer. A missing or non-object `key` throws.
template <class T, class Keep>
std::map<std::string, T> EntriesOf(const json& body, const char* key, Keep keep) {
  const json& object = body.at(key);
  // Thrown by hand because items() also walks arrays and plain values, which would then pass as
  // entries.
  if (!object.is_object()) throw json::type_error::create(302, "not an object", &object);
  std::map<std::string, T> entries;
  for (const auto& [name, value] : object.items()) {
    // With WholeNumber as `keep`, {"a":1,"b":"x"} keeps a and logs b.
    if (std::optional<T> kept = keep(value)) {
      entries.emplace(name, std::move(*kept));
    } else {
      Log::Warning("A backend answer's {} \"{}\" was skipped: {}", key, name, value.dump());
    }
  }
  return entries;
}

// Reads through 64 bits so that the range can be tested before narrowing: 2147483648 gives none
// instead of turning into another number. 5.0 is a floating-point value to the parser and gives
// none as well.
std::optional<std::int32_t> WholeNumber(const json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  const auto number = value.get<std::int64_t>();
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(number);
}

// Numbers are not converted: "5" is kept, a bare 5 gives none.
std::optional<std::string> Text(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// The values are required, the version is not. A missing "data" throws and fails the whole answer,
// while a missing or non-integer "version" is logged, leaves data.version untouched and still
// delivers the values.
BackendData ReadData(const json& body) {
  BackendData data;
  data.values = EntriesOf<std::string>(body, "data", Text);
  if (const auto version = body.find("version");
      version != body.end() && version->is_number_integer()) {
    data.version = version->get<std::int64_t>();
  } else {
    Log::Warning("A backend answer's data version was not a number");
  }
  return data;
}

// A moment in the form "2027-01-03T00:00:00Z".
std::chrono::system_clock::time_point UtcOf(const std::string& text) {
  // A 0 in the form stands for any digit; the other characters must match exactly.
  constexpr std::string_view kForm = "0000-00-00T00:00:00Z";
  // The length comes first so that text[i] stays inside the string; the loop ends at the first
  // mismatch.
  bool matches = text.size() == kForm.size();
  for (std::size_t i = 0; matches && i < kForm.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    matches = kForm[i] == '0' ? digit : text[i] == kForm[i];
  }
  if (!matches) throw std::invalid_argument("not a UTC time: " + text);
  // The field of `length` digits at `at`, all digits by now.
  auto field = [&text](std::size_t at, std::size_t length) {
    int value = 0;
    // Built from the left: "2027" goes through 2, 20 and 202 to 2027.
    for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  // The offsets follow kForm: the month starts at 5, the day at 8, the hour at 11, each after one
  // separator.
  const int year = field(0, 4);
  const auto month = static_cast<unsigned>(field(5, 2));
  const auto day = static_cast<unsigned>(field(8, 2));
  const int hour = field(11, 2);
  const int minute = field(14, 2);
  const int second = field(17, 2);
  std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                   std::chrono::day{day}};
  // Matching digits do not make a date: 2027-02-30 fits the form and is refused here.
  if (!date.ok()) throw std::invalid_argument("not a date: " + text);
  // sys_days counts from the start of 1970 in UTC, so the machine's time zone plays no part in the
  // sum.
  return std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
         std::chrono::seconds{second};
}

// One key "a" gives {"keys":["a"]}; an empty vector gives an empty list, not a missing key.
json Keys(const std::vector<std::string>& keys) {
  return {{"keys", keys}};
}

// Turns the map into a list of objects, in the order of the names: {"wins": 2} becomes
// [{"name":"wins","value":2}]. Starting from json::array() makes an empty map give [] and not
// null.
json NamedValues(const std::map<std::string, std::int32_t>& values) {
  json list = json::array();
  for (const auto& [name, value] : values) list.push_back({{"name", name}, {"value", value}});
  return list;
}

// The callback may be empty, for a caller that does not care about the outcome; calling an empty
// std::function would throw.
template <class T>
void Answer(const BackendClient::Callback<T>& done, const BackendOutcome<T>& outcome) {
  if (done) done(outcome);
}

}  // namespace

BackendClientBase::BackendClientBase() = default;

// Destruction drops life_, which is how a running Poll() learns that a callback deleted the
// client. Requests in flight hold their own share of the inbox, so their completions can still
// write to it.
BackendClientBase::~BackendClientBase() = default;

// Passes the request to the transport unless it carries a secret that the transport refuses.
// Either way `handle` ends in the inbox and runs from a later Poll(), not inside this call.
void BackendClientBase::Send(BackendRequest request, Handler handle) {
  if (request.carriesSecret) {
    if (auto refusal = SecretRefusal()) {
      BackendReply refused;
      // A negative status marks a local refusal, as HTTP statuses are positive and 0 means no
      // answer. Poll() turns it back, which needs the error codes used here to be above 0.
      refused.status = -static_cast<int>(BackendErrorCode::InsecureTransport);
      refused.failure = *refusal;
      Deliver(std::move(refused), std::move(handle));
      return;
    }
  }
  Transport(std::move(request),
            [inbox = inbox_, handle = std::move(handle)](BackendReply reply) mutable {
              // This may run on the transport's thread after the client is gone, so it touches
              // only the shared inbox and not `this`. The handler is moved out, which relies on
              // the completion running once.
              std::lock_guard lock(inbox->mutex);
              inbox->ready.emplace_back(std::move(reply), std::move(handle));
            });
}

// Queues a reply made on this side, under the same lock as the transport's completions.
void BackendClientBase::Deliver(BackendReply reply, Handler handle) {
  std::lock_guard lock(inbox_->mutex);
  inbox_->ready.emplace_back(std::move(reply), std::move(handle));
}

// Sends a call with the held token. Without one, nothing reaches the transport and the handler
// gets a NotSignedIn error from Poll().
void BackendClientBase::SendSession(std::string call, std::string body, Handler handle) {
  if (token_.empty()) {
    BackendReply refused;
    refused.status = -static_cast<int>(BackendErrorCode::NotSignedIn);
    refused.failure = std::string(kNoSession);
    Deliver(std::move(refused), std::move(handle));
    return;
  }
  // The token is remembered because token_ may have changed by the time the answer arrives.
  std::string tokenUsed = token_;
  Send({std::move(call), std::move(body), token_, true},
       [this, tokenUsed, handle = std::move(handle)](const BackendReply& reply) {
         // Runs before the handler, so that a callback told of the refusal already sees
         // HasSession() as false and may sign in again.
         NoteRefusal(reply, tokenUsed);
         handle(reply);
       });
}

void BackendClientBase::NoteRefusal(const BackendReply& reply, const std::string& tokenUsed) {
  // Only the token that was refused is dropped. If call A went out with token 1 and a new sign-in
  // has since stored token 2, a late 401 for A leaves token 2 in place.
  if (reply.status == 401 && token_ == tokenUsed) token_.clear();
}

// Runs the handlers of the replies that have arrived, in order of arrival, on the calling thread.
void BackendClientBase::Poll() {
  std::vector<std::pair<BackendReply, Handler>> ready;
  {
    std::lock_guard lock(inbox_->mutex);
    // The lock covers only this swap. Handlers may send further calls, which lock the same mutex,
    // and holding it while they run would deadlock; what they queue waits for the next Poll().
    ready.swap(inbox_->ready);
  }
  // A callback may delete the client. The weak pointer and `ready` are locals, so they remain
  // usable after that, while members do not.
  std::weak_ptr<int> alive = life_;
  for (auto& [reply, handle] : ready) {
    // The handlers left over may hold a dangling `this`, so they are dropped without being called.
    if (alive.expired()) return;
    if (reply.status < 0) {
      // Refused here, before anything was sent.
      BackendReply local = reply;
      BackendErrorCode code = static_cast<BackendErrorCode>(-reply.status);
      // The refusal is dressed as a server error so that ErrorOf() reads it like any other: a
      // status of -7 becomes a 400 whose body holds code 7 and the reason. With 400 and not 401,
      // NoteRefusal() keeps the session.
      local.status = 400;
      json error = {{"error", {{"code", static_cast<int>(code)}, {"message", reply.failure}}}};
      local.body = error.dump();
      handle(local);
      continue;
    }
    handle(reply);
  }
}

// The common path of the sign-ins: sends without a token, then keeps the session token from the
// answer to itself and passes on only the player's id and whether the account is new.
void BackendClientBase::Login(std::string call, std::string body, Callback<BackendLogin> done) {
  // Logout() raises the epoch, so a different value when the answer arrives means that the player
  // signed out in between. Sent at 0 and answered at 1, the sign-in is reported as NotSignedIn.
  std::uint64_t epoch = sessionEpoch_;
  Send({std::move(call), std::move(body), "", true},
       [this, epoch, done = std::move(done)](const BackendReply& reply) {
         std::string token;
         auto outcome = Outcome<BackendLogin>(reply, [&](const json& answer) {
           // Kept in a local until the whole answer is read: if "playerId" is missing, the outcome
           // is an error and token_ stays as it was.
           token = answer.at("sessionToken").get<std::string>();
           return BackendLogin{answer.at("playerId").get<std::string>(),
                               answer.at("newlyCreated").get<bool>()};
         });
         if (std::holds_alternative<BackendLogin>(outcome)) {
           if (epoch != sessionEpoch_) {
             // Signed out meanwhile: end the session that this sign-in opened, and hold none.
             Send({"logout", "{}", token, true}, [](const BackendReply&) {});
             outcome = BackendError{BackendErrorCode::NotSignedIn, std::string(kSignedOut)};
           } else {
             // Stored before the callback runs, so that the callback can make session calls at
             // once.
             token_ = token;
           }
         }
         // Comes last because the callback may delete the client; no member is used after it.
         Answer(done, outcome);
       });
}

// The sign-ins differ only in the call's name and body. Login() marks them all as carrying a
// secret, so an unprotected transport refuses them before anything is sent.
void BackendClientBase::RegisterEmail(const std::string& email, const std::string& password,
                                      Callback<BackendLogin> done) {
  Login("register", json{{"email", email}, {"password", password}}.dump(), std::move(done));
}

void BackendClientBase::LoginEmail(const std::string& email, const std::string& password,
                                   Callback<BackendLogin> done) {
  Login("login/email", json{{"email", email}, {"password", password}}.dump(), std::move(done));
}

void BackendClientBase::LoginSocial(const std::string& token, bool createAccount,
                                    Callback<BackendLogin> done) {
  Login("login/social", json{{"token", token}, {"createAccount", createAccount}}.dump(),
        std::move(done));
}

void BackendClientBase::LoginOpenId(const std::string& idToken, const std::string& connectionId,
                                    Callback<BackendLogin> done) {
  Login("login/openid", json{{"idToken", idToken}, {"connectionId", connectionId}}.dump(),
        std::move(done));
}

// Adds to the session already held, so it goes through SendSession() and leaves token_ as it is on
// success.
void BackendClientBase::LinkSocial(const std::string& token, Callback<BackendDone> done) {
  SendSession("link/social", json{{"token", token}}.dump(),
              [done = std::move(done)](const BackendReply& reply) {
                Answer(done, Outcome<BackendDone>(reply, ReadDone));
              });
}

// Ends the session on this side at once, without waiting for the server; the answer to the request
// is ignored.
void BackendClientBase::Logout() {
  // Raised even when no token is held, since a sign-in may still be under way and must not open a
  // session afterwards.
  ++sessionEpoch_;
  if (token_.empty()) return;
  // The exchange moves the token into the request and empties token_ in one step, so the next
  // session call is already refused.
  Send({"logout", "{}", std::exchange(token_, {}), true}, [](const BackendReply&) {});
}

void BackendClientBase::GetProfile(Callback<BackendProfile> done) {
  SendSession("profile/get", "{}", [done = std::move(done)](const BackendReply& reply) {
    Answer(done, Outcome<BackendProfile>(reply, [](const json& answer) {
             return BackendProfile{answer.at("playerId").get<std::string>(),
                                   answer.at("displayName").get<std::string>()};
           }));
  });
}

void BackendClientBase::UpdateDisplayName(const std::string& displayName,
                                          Callback<BackendDone> done) {
  SendSession("profile/display-name", json{{"displayName", displayName}}.dump(),
              [done = std::move(done)](const BackendReply& reply) {
                Answer(done, Outcome<BackendDone>(reply, ReadDone));
              });
}

void BackendClientBase::GetStatistics(Callback<BackendStatistics> done) {
  SendSession("statistics/get", "{}", [done = std::move(done)](const BackendReply& reply) {
    Answer(done, Outcome<BackendStatistics>(reply, [](const json& answer) {
             // A statistic that is not a 32-bit integer is left out, and the others still arrive.
             return EntriesOf<std::int32_t>(answer, "statistics", WholeNumber);
           }));
  });
}

void BackendClientBase::GetInventory(Callback<BackendInventory> done) {
  SendSession("inventory/get", "{}", [done = std::move(done)](const BackendReply& reply) {
    Answer(done, Outcome<BackendInventory>(reply, [](const json& answer) {
             BackendInventory inventory;
             // An item that is not a string is skipped with a warning, but a missing "items" or
             // "currencies" fails the whole answer.
             for (const json& item : answer.at("items")) {
               if (item.is_string()) {
                 inventory.items.push_back(item.get<std::string>());
               } else {
                 Log::Warning("A backend answer's item was skipped: {}", item.dump());
               }
             }
             inventory.currencies = EntriesOf<std::int32_t>(answer, "currencies", WholeNumber);
             return inventory;
           }));
  });
}

void BackendClientBase::GetReadOnlyData(const std::vector<std::string>& keys,
                                        Callback<BackendData> done) {
  SendSession("read-only-data/get", Keys(keys).dump(),
              [done = std::move(done)](const BackendReply& reply) {
                Answer(done, Outcome<BackendData>(reply, ReadData));
              });
}

void BackendClientBase::GetUserData(const std::vector<std::string>& keys,
                                    Callback<BackendData> done) {
  SendSession("user-data/get", Keys(keys).dump(),
              [done = std::move(done)](const BackendReply& reply) {
                Answer(done, Outcome<BackendData>(reply, ReadData));
              });
}

// The answer is read as for GetUserData(), so it too must hold a "data" object, even if an empty
// one.
void BackendClientBase::RemoveUserData(const std::vector<std::string>& keys,
                                       Callback<BackendData> done) {
  SendSession("user-data/remove", Keys(keys).dump(),
              [done = std::move(done)](const BackendReply& reply) {
                Answer(done, Outcome<BackendData>(reply, ReadData));
              });
}

// Needs a session like the player's own data, but its answer is read without a version.
void BackendClientBase::GetTitleData(const std::vector<std::string>& keys,
                                     Callback<std::map<std::string, std::string>> done) {
  SendSession(
      "title-data/get", Keys(keys).dump(), [done = std::move(done)](const BackendReply& reply) {
        Answer(done, Outcome<std::map<std::string, std::string>>(reply, [](const json& answer) {
                 return EntriesOf<std::string>(answer, "data", Text);
               }));
      });
}

void BackendClientBase::GetLeaderboardAroundPlayer(const std::string& statistic,
                                                   Callback<BackendLeaderboard> done) {
  SendSession("leaderboard/around-player", json{{"statistic", statistic}}.dump(),
              [done = std::move(done)](const BackendReply& reply) {
                Answer(done, Outcome<BackendLeaderboard>(reply, [](const json& answer) {
                         BackendLeaderboard board;
                         // Stricter than EntriesOf(): one entry with a missing or mistyped field
                         // throws and fails the whole board, so the caller does not get a ranking
                         // with gaps.
                         for (const json& entry : answer.at("entries")) {
                           board.entries.push_back({entry.at("playerId").get<std::string>(),
                                                    entry.at("displayName").get<std::string>(),
                                                    entry.at("value").get<std::int32_t>(),
                                                    entry.at("position").get<std::int32_t>()});
                         }
                         // Also required: without a readable time the entries are not delivered
                         // either.
                         board.nextReset = UtcOf(answer.at("nextReset").get<std::string>());
                         return board;
                       }));
              });
}

// Runs a named function on the server under the held session. `arguments` must be JSON text, as
// parsing it throws here, in the caller, and not in the outcome.
void BackendClientBase::Function(const std::string& name, const std::string& arguments,
                                 const std::string& publicationId,
                                 std::function<void(const BackendOutcome<std::string>&)> done) {
  // Parsed so that the arguments nest as an object; passed as they are, they would arrive as one
  // quoted string.
  json body = {{"name", name}, {"arguments", json::parse(arguments)}};
  // Left out altogether when empty, rather than sent as "".
  if (!publicationId.empty()) body["publicationId"] = publicationId;
  SendSession("function", body.dump(), [done = std::move(done)](const BackendReply& reply) {
    // The result object's text, for the caller to read its keys from.
    Answer(done, Outcome<std::string>(
                     reply, [](const json& answer) { return answer.at("result").dump(); }));
  });
}

namespace {

// The decimal text of `key` in a result object's text.
BackendOutcome<std::string> VersionOf(const BackendOutcome<std::string>& outcome, const char* key) {
  // Errors pass through unchanged, so the caller sees the server's code and message.
  if (const auto* error = std::get_if<BackendError>(&outcome)) return *error;
  // The text is the dump of whatever "result" held, so it can also be null or a number, which is
  // refused next.
  json result = json::parse(std::get<std::string>(outcome), nullptr, false);
  if (!result.is_object())
    return BackendError{BackendErrorCode::Transport, std::string(kBadAnswer)};
  // The server has applied the call; without a version the caller reads everything again.
  if (!result.contains(key) || !result[key].is_string()) {
    Log::Warning("A backend answer's {} was missing or not a text", key);
    // An empty text is a success without a version, and must be told apart from an error, after
    // which the change may not have been made.
    return std::string();
  }
  return result[key].get<std::string>();
}

// Drops the result's text unread, so even a null result counts as done.
BackendOutcome<BackendDone> DoneOf(const BackendOutcome<std::string>& outcome) {
  if (const auto* error = std::get_if<BackendError>(&outcome)) return *error;
  return BackendDone{};
}

}  // namespace

// Sends the changes under the caller's publication id and answers with the new version's text. The
// arguments are dumped here and parsed again by Function().
void BackendClientBase::UpdatePlayerStatistics(const std::string& publicationId,
                                               const BackendStatistics& deltas,
                                               Callback<std::string> done) {
  Function("updatePlayerStatistics", json{{"statistics", NamedValues(deltas)}}.dump(),
           publicationId, [done = std::move(done)](const BackendOutcome<std::string>& outcome) {
             Answer(done, VersionOf(outcome, "Statistics.Version"));
           });
}

// Takes the same form as UpdatePlayerStatistics(); only the function's name tells the server that
// these are values and not changes.
void BackendClientBase::ResetPlayerStatistics(const std::string& publicationId,
                                              const BackendStatistics& values,
                                              Callback<std::string> done) {
  Function("resetPlayerStatistics", json{{"statistics", NamedValues(values)}}.dump(), publicationId,
           [done = std::move(done)](const BackendOutcome<std::string>& outcome) {
             Answer(done, VersionOf(outcome, "Statistics.Version"));
           });
}

// Items and currency changes travel in one call, so a single version answers for both.
void BackendClientBase::UpdatePlayerItems(const std::string& publicationId,
                                          const std::vector<std::string>& items,
                                          const std::map<std::string, std::int32_t>& currencyDeltas,
                                          Callback<std::string> done) {
  json arguments = {{"items", items}, {"currencies", NamedValues(currencyDeltas)}};
  Function("updatePlayerItems", arguments.dump(), publicationId,
           [done = std::move(done)](const BackendOutcome<std::string>& outcome) {
             Answer(done, VersionOf(outcome, "Inventory.Version"));
           });
}

// The empty publication id keeps that field out of the request.
void BackendClientBase::SetPaidStatus(Callback<BackendDone> done) {
  Function("setPaidStatus", "{}", "",
           [done = std::move(done)](const BackendOutcome<std::string>& outcome) {
             Answer(done, DoneOf(outcome));
           });
}

void BackendClientBase::DeleteUser(Callback<BackendDone> done) {
  // Taken before sending, for the same comparison as in NoteRefusal(): a sign-in made while the
  // deletion was under way keeps its token.
  std::string tokenUsed = token_;
  Function("deleteUser", "{}", "",
           [this, tokenUsed, done = std::move(done)](const BackendOutcome<std::string>& outcome) {
             // The server ended the session with the account.
             if (std::holds_alternative<std::string>(outcome) && token_ == tokenUsed) {
               token_.clear();
             }
             Answer(done, DoneOf(outcome));
           });
}

void BackendClientBase::ClearLeaderboardResults(Callback<BackendDone> done) {
  Function("clearLeaderboardResults", "{}", "",
           [done = std::move(done)](const BackendOutcome<std::string>& outcome) {
             Answer(done, DoneOf(outcome));
           });
}

// Needs no session and carries no password or token, so it is sent even over a transport that
// refuses secrets.
void BackendClientBase::SendRecoveryEmail(const std::string& email, Callback<BackendDone> done) {
  Send({"recovery", json{{"email", email}}.dump(), "", false},
       [done = std::move(done)](const BackendReply& reply) {
         Answer(done, Outcome<BackendDone>(reply, ReadDone));
       });
}

// Also works before sign-in. Each value keeps its JSON type where a setting has one for it.
void BackendClientBase::GetRemoteSettings(Callback<BackendSettings> done) {
  Send({"remote-settings", "{}", "", false}, [done = std::move(done)](const BackendReply& reply) {
    Answer(done, Outcome<BackendSettings>(reply, [](const json& answer) {
             BackendSettings settings;
             for (const auto& [key, value] : answer.at("settings").items()) {
               if (value.is_boolean()) {
                 settings[key] = value.get<bool>();
               } else if (value.is_number_integer()) {
                 settings[key] = value.get<std::int64_t>();
               } else if (value.is_number()) {
                 settings[key] = value.get<double>();
               } else if (value.is_string()) {
                 settings[key] = value.get<std::string>();
               } else {
                 // A null, list or object is kept as its JSON text, so that no setting is lost.
                 settings[key] = value.dump();
               }
             }
             return settings;
           }));
  });
}

}  // namespace Engine

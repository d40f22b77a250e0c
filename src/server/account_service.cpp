/*
 * Answers the game's account calls from one SQLite database. Handle parses the JSON body and
 * Dispatch picks the method: the sign-in and recovery calls lock mutex_ themselves, around their
 * database work, while the calls that need a session run wholly under a lock taken in Dispatch,
 * after an ended week is settled and the session checked. The methods return JSON or throw a
 * Refusal, and Handle turns either into a reply. ResetPage serves the password form to a browser
 * from the same tables and attempt counters. Changes that belong together share a transaction,
 * which an exception rolls back.
 */
#include "server/account_service.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sodium.h>
#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/services/backend_client.h"
#include "server/account_fields.h"
#include "server/mail_program.h"
#include "server/weekly_tournament.h"

namespace Server {

namespace {

using json = nlohmann::json;
using Code = Engine::BackendErrorCode;

// Written as hex, so an identifier has 16 characters.
constexpr std::size_t kPlayerIdBytes = 8;
constexpr std::size_t kMaxSecretBytes = 512;
constexpr std::size_t kMinSocialTokenBytes = 32;
// The password and name limits count UTF-16 units, not bytes: a character beyond U+FFFF counts as
// 2. The texts shown to the player repeat these numbers and must change with them.
constexpr std::size_t kMinPasswordUnits = 6;
constexpr std::size_t kMaxPasswordUnits = 20;
constexpr std::size_t kMaxDisplayNameUnits = 25;
// Above this many keys Attempt sweeps out the idle ones. It starts a sweep and is no hard limit,
// since keys still inside the window stay.
constexpr std::size_t kMaxAttemptKeys = 100'000;

// One text for both causes, so that the answer does not tell whether the address has an account.
constexpr std::string_view kWrongCredentials = "The e-mail address or the password is wrong.";
constexpr std::string_view kNotSignedIn = "Not signed in, or the session has ended.";

// The account's tables. Every row of a player's hangs on `players`, so that deleting the player
// removes all of it.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY, created INTEGER NOT NULL, display_name TEXT UNIQUE COLLATE NOCASE,
  statistics_version INTEGER NOT NULL DEFAULT 0, inventory_version INTEGER NOT NULL DEFAULT 0,
  read_only_version INTEGER NOT NULL DEFAULT 0, user_data_version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS email_logins(
  email TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_logins(
  token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS password_resets(
  token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS statistics(
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, name TEXT NOT NULL,
  value INTEGER NOT NULL, PRIMARY KEY(player_id, name));
CREATE TABLE IF NOT EXISTS items(
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, item TEXT NOT NULL,
  PRIMARY KEY(player_id, item));
CREATE TABLE IF NOT EXISTS currencies(
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, code TEXT NOT NULL,
  balance INTEGER NOT NULL, PRIMARY KEY(player_id, code));
CREATE TABLE IF NOT EXISTS read_only_data(
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, key TEXT NOT NULL,
  value TEXT NOT NULL, PRIMARY KEY(player_id, key));
CREATE TABLE IF NOT EXISTS user_data(
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, key TEXT NOT NULL,
  value TEXT NOT NULL, PRIMARY KEY(player_id, key));
CREATE TABLE IF NOT EXISTS publications(
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, id TEXT NOT NULL,
  result TEXT NOT NULL, PRIMARY KEY(player_id, id));
CREATE TABLE IF NOT EXISTS waiting_prizes(
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, week TEXT NOT NULL,
  value TEXT NOT NULL, PRIMARY KEY(player_id, week));
CREATE TABLE IF NOT EXISTS tournament(
  id INTEGER PRIMARY KEY CHECK(id = 1), week_end INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player_id);
)";

constexpr int kDefaultLeaderboardEntries = 10;
constexpr int kMaxLeaderboardEntries = 100;

// Tells a statistic that holds a best from one that adds up, by its name. With 80 stored, an
// update of 60 leaves a best at 80 but brings a sum to 140.
bool KeepsHigher(const std::string& statistic) {
  return statistic.find("HighScore") != std::string::npos ||
         statistic.find("BestHand") != std::string::npos;
}

}  // namespace

// Both sections are optional, and a missing one leaves its default. An unreadable file, malformed
// JSON or a section of the wrong type throws, with the file's name in the message.
BackendConfiguration LoadBackendConfiguration(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // the next test catches it as well.
  json document = json::parse(in, nullptr, false);
  if (!document.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
  BackendConfiguration configuration;
  if (document.contains("remoteSettings")) {
    if (!document["remoteSettings"].is_object()) {
      throw std::runtime_error("\"remoteSettings\" in " + file.string() + " is not an object");
    }
    configuration.settingsJson = document["remoteSettings"].dump();
  }
  if (document.contains("titleData")) {
    if (!document["titleData"].is_object()) {
      throw std::runtime_error("\"titleData\" in " + file.string() + " is not an object");
    }
    for (const auto& [key, value] : document["titleData"].items()) {
      // A list or object is kept as its JSON text, the form in which the game reads it.
      configuration.titleData[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
  return configuration;
}

// One connection serves all threads, so db_ is used under mutex_. That mutex is not recursive: a
// helper that does not lock expects its caller to hold it, and must not call a method that locks.
// The constructor needs no lock, as no other thread has the object yet.
class AccountService::Impl {
 public:
  Impl(AccountSettings settings, const Engine::Clock& clock)
      : settings_(std::move(settings)),
        clock_(clock),
        settingsJson_(json::parse(settings_.configuration.settingsJson)),
        prizeTable_(PrizeTableOf(settings_.configuration.titleData)),
        db_(settings_.databaseFile.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
    // sodium_init gives 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    std::error_code ignored;
    // Leaves the file to its owner before WAL mode starts, because SQLite gives the extra files of
    // that mode the permissions of the main one. A failure here does not stop the start.
    std::filesystem::permissions(
        settings_.databaseFile,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
    db_.exec("PRAGMA journal_mode=WAL");
    // SQLite leaves foreign keys off for a new connection. Without this line ON DELETE CASCADE
    // would do nothing, and a deleted player's rows would stay behind.
    db_.exec("PRAGMA foreign_keys=ON");
    // Deleted content is overwritten with zeros, so that removed hashes and player data do not
    // linger in free pages of the file.
    db_.exec("PRAGMA secure_delete=ON");
    // Waits up to 5 seconds for a lock that another process holds on the file, before the
    // statement fails.
    db_.setBusyTimeout(5000);
    db_.exec(kSchema);
    // A week that ended while the server was down is settled before anyone is answered.
    SettleEndedWeek();
  }

  AccountReply Handle(const AccountRequest& request) {
    try {
      // Malformed JSON gives a discarded value here, not an exception, so it ends as a bad request
      // and not as a server failure.
      json body = json::parse(request.body, nullptr, false);
      if (!body.is_object()) throw BadRequest();
      return Reply(Dispatch(request, body));
    } catch (const Refusal& refusal) {
      // Refusal does not derive from std::exception, so it needs a handler of its own. Other
      // failures reach the caller as a plain 500, with the details kept to the log.
      return ReplyOf(refusal);
    } catch (const std::exception& failure) {
      Engine::Log::Error("Backend call {} failed: {}", request.call, failure.what());
      return ReplyOf({500, Code::ServerError, "The server failed. Try again later."});
    }
  }

  // A GET shows the form and a POST sets the password. The token travels from the link's query
  // into a hidden field and comes back in the posted body, which is why its source depends on the
  // method.
  AccountReply ResetPage(bool post, std::string_view query, std::string_view body,
                         const std::string& peer) {
    AccountReply reply{200, "", "text/html; charset=utf-8"};
    std::string token = FormValue(post ? body : query, "token");
    // Nothing but hex digits passes, so the token can be written into the form below without
    // escaping.
    if (!IsHexToken(token)) {
      reply.status = 400;
      reply.body = HtmlPage("Link not valid", "<p>This link is not valid.</p>");
      return reply;
    }
    // A GET neither looks up nor spends the token, so a program that merely previews the link
    // leaves it usable.
    if (!post) {
      reply.body =
          HtmlPage("New password",
                   fmt::format("<form method=\"post\" action=\"reset\">\n"
                               "<input type=\"hidden\" name=\"token\" value=\"{}\">\n"
                               "<p><label>New password (6 to 20 characters)<br>"
                               "<input type=\"password\" name=\"password\" required></label></p>\n"
                               "<p><label>The same again<br>"
                               "<input type=\"password\" name=\"confirm\" required></label></p>\n"
                               "<p><button type=\"submit\">Set the password</button></p>\n</form>",
                               token));
      return reply;
    }
    std::string password = FormValue(body, "password");
    // Counted before the costly hashing, under the same key as the sign-in calls, so both draw on
    // one allowance for the peer.
    if (!Attempt("peer:" + peer, settings_.attemptsPerPeer)) {
      reply.status = 429;
      reply.body = HtmlPage("Too many attempts", "<p>Wait a few minutes and try again.</p>");
      return reply;
    }
    // The validity test has to stand before Utf16Units, which throws on invalid UTF-8.
    if (password != FormValue(body, "confirm") ||
        !utf8::is_valid(password.begin(), password.end()) ||
        Utf16Units(password) < kMinPasswordUnits || Utf16Units(password) > kMaxPasswordUnits) {
      reply.status = 400;
      reply.body = HtmlPage("Try again",
                            "<p>The two passwords must be the same, of 6 to 20 characters. "
                            "Go back and try again.</p>");
      return reply;
    }
    // Hashing is slow by design, so it is done before the lock is taken; inside it, the other
    // calls would wait for it.
    std::string hash = HashPassword(password);
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(db_);
    // Finds and spends the token in one statement, so that a second post of the same link finds no
    // row. If a later step throws, the rollback makes the link usable again.
    SQLite::Statement find(db_,
                           "DELETE FROM password_resets WHERE token_hash = ? AND expires > ? "
                           "RETURNING player_id");
    find.bind(1, TokenHash(token));
    find.bind(2, Now());
    if (!find.executeStep()) {
      reply.status = 400;
      reply.body = HtmlPage("Link not valid",
                            "<p>This link has been used or is more than an hour old. Ask the game "
                            "for a new one.</p>");
      return reply;
    }
    std::string player = find.getColumn(0).getString();
    // SQLite refuses to commit while a writing statement is still active, and this one has been
    // stepped only to its first row.
    find.reset();
    Exec("UPDATE email_logins SET password_hash = ? WHERE player_id = ?", hash, player);
    // The old password's sessions end with it.
    Exec("DELETE FROM sessions WHERE player_id = ?", player);
    transaction.commit();
    Engine::Log::Info("Player {} set a new password", player);
    reply.body = HtmlPage("Password changed",
                          "<p>Your password has been changed. Sign in with it in the game.</p>");
    return reply;
  }

 private:
  // The calls down to "recovery" come before the lock because they take it themselves, and
  // "remote-settings" needs neither session nor database. A new call that needs a player belongs
  // below Authenticate.
  json Dispatch(const AccountRequest& request, const json& body) {
    const std::string& call = request.call;
    if (call == "register") return Register(request, body);
    if (call == "login/email") return LoginEmail(request, body);
    if (call == "login/social") return LoginSocial(request, body);
    if (call == "login/openid") {
      throw Refusal{501, Code::OpenIdUnavailable,
                    "Sign-in with OpenID Connect is not available: this server has no provider "
                    "configured."};
    }
    if (call == "recovery") return Recovery(request, body);
    if (call == "remote-settings") return json{{"settings", settingsJson_}};

    std::lock_guard lock(mutex_);
    // Settled before the call is carried out, so that a score arriving after the week's end counts
    // for the new week and not for the ended one.
    SettleEndedWeek();
    std::string player = Authenticate(request, body);
    if (call == "logout") {
      // Ends the session of this request alone; the player's other devices stay signed in.
      Exec("DELETE FROM sessions WHERE token_hash = ?", TokenHash(request.token));
      return json::object();
    }
    if (call == "link/social") return LinkSocial(player, body);
    if (call == "profile/get") {
      return {{"playerId", player},
              {"displayName", Scalar("SELECT coalesce(display_name, '') "
                                     "FROM players WHERE id = ?",
                                     player)}};
    }
    if (call == "profile/display-name") return SetDisplayName(player, body);
    if (call == "statistics/get") return {{"statistics", Statistics(player)}};
    if (call == "inventory/get") return Inventory(player);
    if (call == "read-only-data/get") return ReadOnlyData(player, KeysField(body));
    if (call == "user-data/get") return UserData(player, KeysField(body));
    if (call == "user-data/remove") return RemoveUserData(player, KeysField(body));
    if (call == "title-data/get") return TitleData(KeysField(body));
    if (call == "leaderboard/around-player") return LeaderboardAroundPlayer(player, body);
    if (call == "function") return Function(player, body);
    throw Refusal{404, Code::UnknownCall, "This server has no such call."};
  }

  // --- sign-in -------------------------------------------------------------------------------

  json Register(const AccountRequest& request, const json& body) {
    std::string email = EmailField(body);
    std::string password = TextField(body, "password", kMaxSecretBytes);
    // Counted before hashing, so that refused attempts cost little work.
    LimitAttempts(request.peer, email);
    std::size_t units = Utf16Units(password);
    if (units < kMinPasswordUnits || units > kMaxPasswordUnits) {
      throw Refusal{400, Code::InvalidPassword, "The password must have 6 to 20 characters."};
    }
    // Made before the lock is taken, since hashing is slow. The price is a wasted hash when the
    // address turns out to be taken.
    std::string hash = HashPassword(password);
    std::lock_guard lock(mutex_);
    // The lock is held from this test to the insert, so two registrations of one address cannot
    // both pass it.
    if (Exists("SELECT 1 FROM email_logins WHERE email = ?", email)) {
      throw Refusal{409, Code::EmailTaken, "An account with this e-mail address already exists."};
    }
    // The player, the login and the first session are stored together or not at all; otherwise a
    // failure could leave a player whom nobody can sign in to.
    SQLite::Transaction transaction(db_);
    std::string player = NewPlayer();
    Exec("INSERT INTO email_logins(email, player_id, password_hash) VALUES(?, ?, ?)", email, player,
         hash);
    json answer = OpenSession(player, true);
    transaction.commit();
    Engine::Log::Info("Player {} registered with an e-mail address", player);
    return answer;
  }

  // Works in three steps: read the stored hash under the lock, verify the password without it,
  // then lock again to open the session. The slow verification thus holds up no other call.
  json LoginEmail(const AccountRequest& request, const json& body) {
    std::string email = EmailField(body);
    std::string password = TextField(body, "password", kMaxSecretBytes);
    LimitAttempts(request.peer, email);
    std::optional<std::pair<std::string, std::string>> login;
    {
      std::lock_guard lock(mutex_);
      SQLite::Statement find(db_,
                             "SELECT player_id, password_hash FROM email_logins WHERE email = ?");
      find.bind(1, email);
      if (find.executeStep()) {
        login.emplace(find.getColumn(0).getString(), find.getColumn(1).getString());
      }
    }
    const std::string& hash = login ? login->second : Decoy();
    // The verification stands first so that it runs for an unknown address too. The test of
    // `login` after it refuses such a sign-in whatever the decoy gives, and makes the use of
    // `login` below valid.
    bool matches =
        crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0 && login;
    if (!matches) throw Refusal{400, Code::InvalidCredentials, std::string(kWrongCredentials)};
    // If the player was deleted between the two locks, the foreign key refuses the new session row
    // and the call ends as a server failure.
    std::lock_guard lock(mutex_);
    json answer = OpenSession(login->first, false);
    Engine::Log::Info("Player {} signed in with an e-mail address", login->first);
    return answer;
  }

  // The token itself is the credential: its hash leads to the player. An unknown token makes a new
  // player when createAccount is true and is refused otherwise.
  json LoginSocial(const AccountRequest& request, const json& body) {
    std::string token = TextField(body, "token", kMaxSecretBytes);
    if (token.size() < kMinSocialTokenBytes) throw BadRequest("The sign-in token is too short.");
    bool create = body.value("createAccount", false);
    // The empty address means that the attempt counts against the peer alone.
    LimitAttempts(request.peer, "");
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(db_);
    std::string hash = TokenHash(token);
    std::string player = Scalar("SELECT player_id FROM social_logins WHERE token_hash = ?", hash);
    bool created = false;
    // Player identifiers are never empty, so empty text means that no row was found.
    if (player.empty()) {
      if (!create) throw Refusal{400, Code::InvalidCredentials, "No account has this sign-in."};
      player = NewPlayer();
      Exec("INSERT INTO social_logins(token_hash, player_id) VALUES(?, ?)", hash, player);
      created = true;
    }
    json answer = OpenSession(player, created);
    transaction.commit();
    Engine::Log::Info("Player {} signed in with the social sign-in{}", player,
                      created ? " (new account)" : "");
    return answer;
  }

  // Runs under the lock of Dispatch. Linking a sign-in that the player already has succeeds and
  // changes nothing, so the call can be repeated. One player may have several linked sign-ins, as
  // the table is keyed by token.
  json LinkSocial(const std::string& player, const json& body) {
    std::string token = TextField(body, "token", kMaxSecretBytes);
    if (token.size() < kMinSocialTokenBytes) throw BadRequest("The sign-in token is too short.");
    std::string hash = TokenHash(token);
    std::string owner = Scalar("SELECT player_id FROM social_logins WHERE token_hash = ?", hash);
    if (!owner.empty() && owner != player) {
      throw Refusal{409, Code::LinkedAccountAlreadyClaimed,
                    "This sign-in is already linked to another player."};
    }
    if (owner.empty()) {
      Exec("INSERT INTO social_logins(token_hash, player_id) VALUES(?, ?)", hash, player);
    }
    return json::object();
  }

  json Recovery(const AccountRequest& request, const json& body) {
    std::string email = EmailField(body);
    // Tested before the address is looked up, so this refusal is the same for known and unknown
    // addresses.
    if (!settings_.sendmailProgram) {
      throw Refusal{503, Code::MailUnavailable,
                    "This server cannot send mail, so it cannot reset a password."};
    }
    LimitAttempts(request.peer, email);
    // The token goes out in the mail alone. The database gets its hash, from which the link cannot
    // be rebuilt.
    std::string token = RandomHex(kTokenBytes);
    std::string player;
    {
      // The lock ends with this block, before the mail program runs, because that may take many
      // seconds.
      std::lock_guard lock(mutex_);
      player = Scalar("SELECT player_id FROM email_logins WHERE email = ?", email);
      if (player.empty()) return json::object();  // the same answer as for a known address
      Exec("DELETE FROM password_resets WHERE expires <= ?", Now());
      Exec("INSERT INTO password_resets(token_hash, player_id, expires) VALUES(?, ?, ?)",
           TokenHash(token), player, Now() + static_cast<std::int64_t>(settings_.resetLinkSeconds));
    }
    std::string link = settings_.publicUrl + "/reset?token=" + token;
    // EmailField has refused control characters, so the address cannot add header lines. The hour
    // is written out here and on the reset page, so both texts must change with resetLinkSeconds.
    std::string message = fmt::format(
        "To: {}\r\nSubject: Your Tallowen password\r\nContent-Type: text/plain; charset=utf-8\r\n"
        "\r\nSomeone asked to reset the password of the Tallowen account of this address.\r\n"
        "To choose a new password, open this link within an hour:\r\n\r\n{}\r\n\r\n"
        "The link works once. If you did not ask for it, ignore this mail.\r\n",
        email, link);
    std::string failure;
    if (!RunMailProgram(*settings_.sendmailProgram, email, message, settings_.mailSeconds,
                        failure)) {
      Engine::Log::Error("The recovery mail for player {} was not sent: {}", player, failure);
      // The first lock is long released, so it is taken again to withdraw the link that was not
      // delivered.
      std::lock_guard lock(mutex_);
      Exec("DELETE FROM password_resets WHERE token_hash = ?", TokenHash(token));
      throw Refusal{500, Code::ServerError, "The mail could not be sent. Try again later."};
    }
    Engine::Log::Info("Sent a recovery mail for player {}", player);
    return json::object();
  }

  // The caller's player; a refusal without a live session, or when the call names another player.
  std::string Authenticate(const AccountRequest& request, const json& body) {
    // Overlong tokens are turned away before any hashing or lookup.
    if (request.token.empty() || request.token.size() > kMaxSecretBytes) {
      throw Refusal{401, Code::NotSignedIn, std::string(kNotSignedIn)};
    }
    SQLite::Statement find(db_,
                           "SELECT player_id FROM sessions WHERE token_hash = ? AND expires > ?");
    find.bind(1, TokenHash(request.token));
    find.bind(2, Now());
    if (!find.executeStep()) throw Refusal{401, Code::NotSignedIn, std::string(kNotSignedIn)};
    std::string player = find.getColumn(0).getString();
    // The field is optional. A value that is not text also differs from the player's identifier
    // and is refused.
    if (body.contains("playerId") && body["playerId"] != player) {
      throw Refusal{403, Code::NotAllowed, "A player may read and change only their own account."};
    }
    return player;
  }

  // The caller must hold mutex_. The token is returned once and stored as a hash, so a lost token
  // cannot be read back and the player has to sign in again.
  json OpenSession(const std::string& player, bool created) {
    std::string token = RandomHex(kTokenBytes);
    // Clears the ended sessions of all players, which keeps the table from growing without a
    // separate cleaning job.
    Exec("DELETE FROM sessions WHERE expires <= ?", Now());
    Exec("INSERT INTO sessions(token_hash, player_id, expires) VALUES(?, ?, ?)", TokenHash(token),
         player, Now() + static_cast<std::int64_t>(settings_.sessionSeconds));
    return {{"playerId", player},
            {"sessionToken", token},
            {"expiresInSeconds", static_cast<std::int64_t>(settings_.sessionSeconds)},
            {"newlyCreated", created}};
  }

  // Adds a bare player without a name; many may lack one, since UNIQUE does not apply to NULL.
  // Callers add the login within the same transaction. Should an identifier come up twice, the
  // primary key makes the insert throw.
  std::string NewPlayer() {
    std::string player = RandomHex(kPlayerIdBytes);
    Exec("INSERT INTO players(id, created) VALUES(?, ?)", player, Now());
    return player;
  }

  // Compared against when an address is unknown, so that a wrong address takes as long as a
  // wrong password. Made at the first need, on a thread of the calls.
  const std::string& Decoy() {
    // One thread makes the decoy while others that need it wait. If hashing throws, the flag stays
    // unset and the next call tries again.
    std::call_once(decoyMade_, [this] { decoy_ = HashPassword(RandomHex(kTokenBytes)); });
    return decoy_;
  }

  std::string HashPassword(const std::string& password) const {
    // The result is zero-terminated text that holds the salt and the cost limits as well, so a
    // stored hash can still be verified after the limits here are changed.
    char hash[crypto_pwhash_STRBYTES];
    auto ops = settings_.cheapPasswordHashing ? crypto_pwhash_OPSLIMIT_MIN
                                              : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    auto memory = settings_.cheapPasswordHashing ? crypto_pwhash_MEMLIMIT_MIN
                                                 : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), ops, memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
      throw std::runtime_error("out of memory while hashing a password");
    }
    return hash;
  }

  // Counts the attempt against the peer and, if given, the address. The peer's limit holds back
  // one source trying many addresses, the address's limit many sources trying one.
  void LimitAttempts(const std::string& peer, const std::string& email) {
    bool allowed = Attempt("peer:" + peer, settings_.attemptsPerPeer);
    // Attempt stands before `allowed` so that it runs, and counts, even when the peer is already
    // over its limit.
    if (!email.empty()) allowed = Attempt("email:" + email, settings_.attemptsPerEmail) && allowed;
    if (!allowed) {
      throw Refusal{429, Code::TooManyAttempts,
                    "Too many attempts. Wait a few minutes and try again."};
    }
  }

  // Counts an attempt under `key`; false when the window already holds `limit` of them.
  bool Attempt(const std::string& key, int limit) {
    // A mutex of its own, so that counting does not wait for the database.
    std::lock_guard lock(attemptsMutex_);
    double now = static_cast<double>(Now());
    if (attempts_.size() > kMaxAttemptKeys) {
      // The newest time stands last, so a key whose last time is past the window has no attempt
      // left that counts.
      std::erase_if(attempts_, [&](const auto& entry) {
        return entry.second.empty() || now - entry.second.back() > settings_.attemptWindowSeconds;
      });
    }
    auto& times = attempts_[key];
    // The window slides. With a limit of 5 and a window of 600 seconds, attempts at 0, 10, 20, 30
    // and 40 block one at 599; at 600 the first drops out and the next is allowed.
    while (!times.empty() && now - times.front() >= settings_.attemptWindowSeconds) {
      times.pop_front();
    }
    // A refused attempt is not recorded, so trying again too early does not lengthen the wait.
    if (static_cast<int>(times.size()) >= limit) return false;
    times.push_back(now);
    return true;
  }

  // --- the player's data ---------------------------------------------------------------------

  json SetDisplayName(const std::string& player, const json& body) {
    // 25 UTF-16 units take at most 75 bytes of UTF-8, so the byte limit refuses no name of an
    // allowed length.
    std::string name = TextField(body, "displayName", kMaxNameBytes);
    bool control = std::any_of(name.begin(), name.end(),
                               [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (name.empty() || control || Utf16Units(name) > kMaxDisplayNameUnits) {
      throw BadRequest("A display name has 1 to 25 characters.");
    }
    // The column compares without regard to ASCII case, so "Ann" and "ANN" are the same name.
    // Leaving out the player's own row lets them change the case of their name.
    if (Exists("SELECT 1 FROM players WHERE display_name = ? AND id != ?", name, player)) {
      throw Refusal{409, Code::NameNotAvailable, "This name is not available."};
    }
    Exec("UPDATE players SET display_name = ? WHERE id = ?", name, player);
    return json::object();
  }

  json Statistics(const std::string& player) {
    json statistics = json::object();
    SQLite::Statement rows(db_, "SELECT name, value FROM statistics WHERE player_id = ?");
    rows.bind(1, player);
    while (rows.executeStep()) {
      statistics[rows.getColumn(0).getString()] = rows.getColumn(1).getInt64();
    }
    return statistics;
  }

  json Inventory(const std::string& player) {
    json items = json::array();
    // Items come in the order in which they were added, since later rows get higher rowids.
    SQLite::Statement rows(db_, "SELECT item FROM items WHERE player_id = ? ORDER BY rowid");
    rows.bind(1, player);
    while (rows.executeStep()) items.push_back(rows.getColumn(0).getString());
    json currencies = json::object();
    SQLite::Statement balances(db_, "SELECT code, balance FROM currencies WHERE player_id = ?");
    balances.bind(1, player);
    while (balances.executeStep()) {
      currencies[balances.getColumn(0).getString()] = balances.getColumn(1).getInt64();
    }
    return {{"items", items}, {"currencies", currencies}};
  }

  // Both names are put into the SQL text, as identifiers cannot be bound, so they must be
  // constants of the code and never come from a request. `values` holds entries to start from; a
  // stored row with the same key replaces one.
  json Data(const char* table, const char* versionColumn, const std::string& player,
            const std::vector<std::string>& keys, json values) {
    SQLite::Statement rows(db_,
                           fmt::format("SELECT key, value FROM {} WHERE player_id = ?", table));
    rows.bind(1, player);
    while (rows.executeStep())
      values[rows.getColumn(0).getString()] = rows.getColumn(1).getString();
    // No keys means all entries. A requested key without an entry is left out of the answer, not
    // sent as null.
    json chosen = keys.empty() ? values : json::object();
    for (const auto& key : keys) {
      if (values.contains(key)) chosen[key] = values[key];
    }
    // The player's row exists, because the session that admitted the call refers to it; for a
    // missing row stoll would throw on the empty text.
    std::int64_t version = std::stoll(
        Scalar(fmt::format("SELECT {} FROM players WHERE id = ?", versionColumn).c_str(), player));
    return {{"data", chosen}, {"version", version}};
  }

  json ReadOnlyData(const std::string& player, const std::vector<std::string>& keys) {
    // The versions of the statistics and the inventory appear among the data as if they were
    // stored keys, as text. A client can thus ask for them by name and learn with one call whether
    // either has changed.
    json versions = {{"Statistics.Version",
                      Scalar("SELECT statistics_version FROM players WHERE id = ?", player)},
                     {"Inventory.Version",
                      Scalar("SELECT inventory_version FROM players WHERE id = ?", player)}};
    return Data("read_only_data", "read_only_version", player, keys, versions);
  }

  json UserData(const std::string& player, const std::vector<std::string>& keys) {
    return Data("user_data", "user_data_version", player, keys, json::object());
  }

  json RemoveUserData(const std::string& player, const std::vector<std::string>& keys) {
    SQLite::Transaction transaction(db_);
    int removed = 0;
    for (const auto& key : keys) {
      // Exec gives the number of deleted rows, so a key that is not there, or is named twice, adds
      // nothing.
      removed += Exec("DELETE FROM user_data WHERE player_id = ? AND key = ?", player, key);
    }
    // The version rises once for the whole call, and not at all when nothing was removed.
    if (removed > 0) {
      Exec("UPDATE players SET user_data_version = user_data_version + 1 WHERE id = ?", player);
    }
    transaction.commit();
    // The empty list asks for everything, so the answer holds all data that remains, with the new
    // version.
    return UserData(player, {});
  }

  // Reads the configuration alone, so it takes no player: the answer is the same for everyone.
  json TitleData(const std::vector<std::string>& keys) const {
    json data = json::object();
    for (const auto& [key, value] : settings_.configuration.titleData) {
      if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) data[key] = value;
    }
    return {{"data", data}};
  }

  // --- the weekly tournament -----------------------------------------------------------------

  // Once the stored week's end has passed, ranks that week's "Tournament.Weekly", gives each
  // player within the prize table a "Weekly.Prize" and starts the board again, all in one
  // transaction with the next week's end, so that a week is settled exactly once. The weeks that
  // passed while the server was down had no scores, so they settle into nothing.
  void SettleEndedWeek() {
    // Opens its own transaction, and SQLite does not nest them, so it must not be called inside
    // another one.
    std::int64_t now = Now();
    std::string stored = Scalar("SELECT week_end FROM tournament WHERE id = 1");
    // The end itself belongs to the new week: at exactly the stored second the old one is settled.
    if (!stored.empty() && now < std::stoll(stored)) return;
    SQLite::Transaction transaction(db_);
    // A new database has no stored end yet; then there is nothing to settle, and the first end is
    // only written.
    if (!stored.empty()) SettleWeek(std::stoll(stored));
    // Reckoned from now and not from the stored end, so after a long stop one step leads to the
    // current week. The fixed id of 1 keeps the table at a single row.
    Exec(
        "INSERT INTO tournament(id, week_end) VALUES(1, ?) "
        "ON CONFLICT(id) DO UPDATE SET week_end = excluded.week_end",
        NextWeekEnd(now));
    transaction.commit();
  }

  void SettleWeek(std::int64_t weekEnd) {
    std::vector<std::string> ranked;
    for (const auto& [player, value] : WeeklyStandings()) ranked.push_back(player);
    int prized = 0;
    for (std::size_t index = 0; index < ranked.size(); ++index) {
      // Ranks start at 1 while the index starts at 0. A rank without a prize is skipped but still
      // counts as ranked in the log.
      std::string prize = PrizeText(static_cast<std::int64_t>(index) + 1);
      if (prize.empty()) continue;
      // The week in the result tells one week's prize from the same prize of another week.
      const std::string week = UtcText(weekEnd - kSecondsPerWeek).substr(0, 10);
      // All the values are text, the rank and the flag too: the first player gets "1" and "false".
      json result = {{"rank", std::to_string(index + 1)},
                     {"prize", prize},
                     {"rewarded", "false"},
                     {"week", week}};
      // An earlier week's prize not yet collected stays; this one waits its turn behind it.
      if (Exists("SELECT 1 FROM read_only_data WHERE player_id = ? AND key = ?", ranked[index],
                 std::string(kWeeklyPrizeKey))) {
        // Keyed by player and week, so prizes of several weeks can wait side by side.
        Exec("INSERT OR REPLACE INTO waiting_prizes(player_id, week, value) VALUES(?, ?, ?)",
             ranked[index], week, result.dump());
      } else {
        SetReadOnly(ranked[index], kWeeklyPrizeKey, result.dump());
      }
      ++prized;
    }
    // Removes the rows of all players, including those without a prize or with a value of 0 or
    // less, so the new week starts from an empty board.
    Exec("DELETE FROM statistics WHERE name = ?", std::string(kWeeklyStatistic));
    Engine::Log::Info("Settled the week ending {}: {} players ranked, {} prizes", UtcText(weekEnd),
                      ranked.size(), prized);
  }

  // "CO:5000,CH:200" for a rank of the prize table; empty when the rank wins nothing.
  std::string PrizeText(std::int64_t rank) const {
    // The bounds of a row are inclusive, and the first row that holds the rank decides.
    for (const PrizeRow& row : prizeTable_) {
      if (rank < row.min || rank > row.max) continue;
      std::string text;
      if (row.coins > 0) text = fmt::format("CO:{}", row.coins);
      // The comma is written only after coins: 0 coins and 200 chips give "CH:200". A row with
      // neither gives empty text, which counts as no prize.
      if (row.chips > 0) text += fmt::format("{}CH:{}", text.empty() ? "" : ",", row.chips);
      return text;
    }
    return {};
  }

  // The players with a score this week, best first; of equal scores, the first to score.
  std::vector<std::pair<std::string, std::int64_t>> WeeklyStandings() {
    std::vector<std::pair<std::string, std::int64_t>> standings;
    // The rowid settles ties, and it is fixed when a player's row for the week is first inserted.
    // This relies on SetStatistic updating the row in place: a REPLACE would give it a new rowid
    // and move the player behind others with the same score.
    SQLite::Statement rows(db_,
                           "SELECT player_id, value FROM statistics WHERE name = ? AND value > 0 "
                           "ORDER BY value DESC, rowid");
    rows.bind(1, std::string(kWeeklyStatistic));
    while (rows.executeStep()) {
      standings.emplace_back(rows.getColumn(0).getString(), rows.getColumn(1).getInt64());
    }
    return standings;
  }

  // The part of the week's board around the caller, who is listed last, with 0, before scoring.
  json LeaderboardAroundPlayer(const std::string& player, const json& body) {
    if (TextField(body, "statistic", kMaxNameBytes) != kWeeklyStatistic) {
      throw BadRequest("There is no leaderboard of that statistic.");
    }
    int wanted = kDefaultLeaderboardEntries;
    if (body.contains("maxResults")) {
      if (!body["maxResults"].is_number_integer()) throw BadRequest();
      auto asked = body["maxResults"].get<std::int64_t>();
      if (asked < 1 || asked > kMaxLeaderboardEntries) throw BadRequest();
      wanted = static_cast<int>(asked);
    }
    auto standings = WeeklyStandings();
    auto own = std::find_if(standings.begin(), standings.end(),
                            [&](const auto& entry) { return entry.first == player; });
    // The insertion invalidates iterators, so `own` takes the one that insert returns. The added
    // entry lives in this list alone and is not stored.
    if (own == standings.end()) own = standings.insert(standings.end(), {player, 0});
    auto count = static_cast<std::int64_t>(standings.size());
    std::int64_t at = own - standings.begin();
    // Puts the caller in the middle and shifts the part at either end of the board. With 30
    // entries and 10 wanted, a caller at 2 gets 0 to 9, one at 15 gets 10 to 19 and one at 27 gets
    // 20 to 29. With 4 entries count - wanted is negative, the start becomes 0 and all 4 are
    // listed.
    std::int64_t first = std::max<std::int64_t>(0, std::min(at - wanted / 2, count - wanted));
    std::int64_t last = std::min(count, first + wanted);
    json entries = json::array();
    for (std::int64_t index = first; index < last; ++index) {
      const auto& [id, value] = standings[static_cast<std::size_t>(index)];
      // The position counts from 0, unlike the rank in a prize, which counts from 1. A player
      // without a name gets empty text.
      entries.push_back(
          {{"playerId", id},
           {"displayName",
            Scalar("SELECT coalesce(display_name, '') FROM players WHERE id = ?", id)},
           {"value", value},
           {"position", index}});
    }
    // The row is there, because the constructor has stored the first week's end.
    return {{"entries", entries},
            {"nextReset", UtcText(std::stoll(Scalar("SELECT week_end FROM tournament")))}};
  }

  // --- server functions ----------------------------------------------------------------------

  json Function(const std::string& player, const json& body) {
    std::string name = TextField(body, "name", kMaxNameBytes);
    json arguments = body.value("arguments", json::object());
    if (!arguments.is_object()) throw BadRequest();
    // These functions add to stored values or raise a version, so carrying one out twice would
    // change the result. Each needs an identifier by which a repetition is recognised.
    bool publishes = name == "updatePlayerStatistics" || name == "resetPlayerStatistics" ||
                     name == "updatePlayerItems";
    std::string publication;
    if (publishes) {
      publication = TextField(body, "publicationId", kMaxNameBytes);
      if (publication.empty()) throw BadRequest("A publication needs an identifier.");
    }
    // Covers the function and the record of its publication, so that neither is stored without the
    // other. A refusal thrown anywhere below undoes what was already written.
    SQLite::Transaction transaction(db_);
    if (publishes) {
      // Looked up by player and identifier alone: neither the function's name nor its arguments
      // are compared, so a new publication needs a new identifier. A stored result is at least
      // "{}", so empty text means none.
      std::string earlier = Scalar("SELECT result FROM publications WHERE player_id = ? AND id = ?",
                                   player, publication);
      // Sent again after a lost answer: applied already, so only answered.
      if (!earlier.empty()) return {{"result", json::parse(earlier)}};
    }
    json result = json::object();
    if (name == "updatePlayerStatistics") {
      result = UpdateStatistics(player, NamedValues(arguments.value("statistics", json::array())));
    } else if (name == "resetPlayerStatistics") {
      result = ResetStatistics(player, NamedValues(arguments.value("statistics", json::array())));
    } else if (name == "updatePlayerItems") {
      result = UpdateItems(player, arguments);
    } else if (name == "setPaidStatus") {
      // Setting the same value again leaves the data as it was and raises only the version, so
      // this needs no publication identifier.
      SetReadOnly(player, "PAID_USER", "true");
    } else if (name == "clearLeaderboardResults") {
      // Exec gives the number of deleted rows; without a prize nothing changes, not even the
      // version. The key is written out here and must stay the same as kWeeklyPrizeKey.
      if (Exec("DELETE FROM read_only_data WHERE player_id = ? AND key = 'Weekly.Prize'", player)) {
        Exec("UPDATE players SET read_only_version = read_only_version + 1 WHERE id = ?", player);
        // The oldest prize that waited behind it comes forward.
        std::string week = Scalar(
            "SELECT week FROM waiting_prizes WHERE player_id = ? ORDER BY week LIMIT 1", player);
        if (!week.empty()) {
          // Moved, not copied: the prize takes the free key and its waiting row is deleted, all in
          // the one transaction. The weeks are compared as text, so their form must sort by time.
          SetReadOnly(player, kWeeklyPrizeKey,
                      Scalar("SELECT value FROM waiting_prizes WHERE player_id = ? AND week = ?",
                             player, week));
          Exec("DELETE FROM waiting_prizes WHERE player_id = ? AND week = ?", player, week);
        }
      }
    } else if (name == "deleteUser") {
      // The foreign keys take the player's logins, sessions and data along, so the token of this
      // very request stops working. A publication could not be recorded afterwards, as its player
      // is gone.
      Exec("DELETE FROM players WHERE id = ?", player);
      Engine::Log::Info("Player {} deleted their account", player);
    } else {
      throw Refusal{404, Code::UnknownCall, "This server has no such function."};
    }
    if (publishes) {
      Exec("INSERT INTO publications(player_id, id, result) VALUES(?, ?, ?)", player, publication,
           result.dump());
    }
    transaction.commit();
    return {{"result", result}};
  }

  json UpdateStatistics(const std::string& player,
                        const std::vector<std::pair<std::string, std::int32_t>>& deltas) {
    // A name listed twice is applied twice, in order, since each round reads the value that the
    // one before it stored.
    for (const auto& [name, delta] : deltas) {
      std::string old =
          Scalar("SELECT value FROM statistics WHERE player_id = ? AND name = ?", player, name);
      std::int64_t value = delta;
      if (!old.empty()) {
        std::int64_t before = std::stoll(old);
        // The first value of a statistic is the delta itself, even a negative one. The sum of two
        // 32-bit values fits in 64 bits, so it cannot overflow before it is clamped: 2147483600
        // plus 100 is stored as 2147483647.
        value = KeepsHigher(name) ? std::max<std::int64_t>(before, delta) : before + delta;
      }
      SetStatistic(player, name, ClampToInt32(value));
    }
    // One step for the whole list, and also for an empty one. The version goes out as text.
    return {{"Statistics.Version", RaiseVersion(player, "statistics_version")}};
  }

  json ResetStatistics(const std::string& player,
                       const std::vector<std::pair<std::string, std::int32_t>>& values) {
    // Sets the given values instead of adding them, so a best can go down here. Statistics that
    // are not named keep their values.
    for (const auto& [name, value] : values) SetStatistic(player, name, value);
    return {{"Statistics.Version", RaiseVersion(player, "statistics_version")}};
  }

  json UpdateItems(const std::string& player, const json& arguments) {
    json items = arguments.value("items", json::array());
    if (!items.is_array() || items.size() > kMaxListEntries) throw BadRequest();
    for (const auto& item : items) {
      if (!item.is_string() || item.get<std::string>().empty() ||
          item.get<std::string>().size() > kMaxNameBytes) {
        // Items before the bad one are already inserted by now; the open transaction of Function
        // takes them back.
        throw BadRequest();
      }
      // An item that the player already owns is passed over without an error.
      Exec("INSERT OR IGNORE INTO items(player_id, item) VALUES(?, ?)", player,
           item.get<std::string>());
    }
    for (const auto& [code, delta] : NamedValues(arguments.value("currencies", json::array()))) {
      std::string old =
          Scalar("SELECT balance FROM currencies WHERE player_id = ? AND code = ?", player, code);
      std::int64_t balance = (old.empty() ? 0 : std::stoll(old)) + delta;
      // The balance stays between 0 and the 32-bit maximum: 30 with a delta of -50 becomes 0, and
      // the call still succeeds.
      balance = std::clamp<std::int64_t>(balance, 0, std::numeric_limits<std::int32_t>::max());
      Exec(
          "INSERT INTO currencies(player_id, code, balance) VALUES(?, ?, ?) "
          "ON CONFLICT(player_id, code) DO UPDATE SET balance = excluded.balance",
          player, code, balance);
    }
    return {{"Inventory.Version", RaiseVersion(player, "inventory_version")}};
  }

  // Updates an existing row in place, which keeps its rowid and with it the order of equal scores
  // in WeeklyStandings.
  void SetStatistic(const std::string& player, const std::string& name, std::int64_t value) {
    Exec(
        "INSERT INTO statistics(player_id, name, value) VALUES(?, ?, ?) "
        "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value",
        player, name, value);
  }

  void SetReadOnly(const std::string& player, const std::string& key, const std::string& value) {
    Exec(
        "INSERT INTO read_only_data(player_id, key, value) VALUES(?, ?, ?) "
        "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value",
        player, key, value);
    // Raised here with each write, so callers of this method must not raise it again.
    Exec("UPDATE players SET read_only_version = read_only_version + 1 WHERE id = ?", player);
  }

  // The version after raising it by 1, as decimal text.
  std::string RaiseVersion(const std::string& player, const char* column) {
    // The column goes into the SQL text and must be a constant of the code. Reading it back in a
    // second statement gives the raised value, because the caller holds mutex_.
    Exec(fmt::format("UPDATE players SET {0} = {0} + 1 WHERE id = ?", column).c_str(), player);
    return Scalar(fmt::format("SELECT {} FROM players WHERE id = ?", column).c_str(), player);
  }

  // --- SQL with bound parameters only --------------------------------------------------------

  template <class... Values>
  static void BindAll(SQLite::Statement& statement, const Values&... values) {
    // SQLite numbers its parameters from 1, and the fold over the comma runs from left to right,
    // so the values fill the question marks in the order of the arguments.
    int index = 0;
    (statement.bind(++index, values), ...);
  }

  // Gives the number of rows changed. The statement must not return rows, for which SQLiteCpp
  // throws.
  template <class... Values>
  int Exec(const char* sql, const Values&... values) {
    SQLite::Statement statement(db_, sql);
    BindAll(statement, values...);
    return statement.exec();
  }

  // For statements whose text is built with a column name.
  template <class... Values>
  int Exec(const std::string& sql, const Values&... values) {
    return Exec(sql.c_str(), values...);
  }

  // The first column of the first row as text; empty when there is no row.
  template <class... Values>
  std::string Scalar(const char* sql, const Values&... values) {
    SQLite::Statement statement(db_, sql);
    BindAll(statement, values...);
    // An empty text in the column looks the same as a missing row, so this suits columns where the
    // two may be treated alike.
    if (!statement.executeStep()) return {};
    return statement.getColumn(0).getString();
  }

  template <class... Values>
  bool Exists(const char* sql, const Values&... values) {
    SQLite::Statement statement(db_, sql);
    BindAll(statement, values...);
    return statement.executeStep();
  }

  // Whole seconds since the epoch, from the clock that was passed in. Expiry times, the attempt
  // windows and the week's end are all measured with it, so they stay comparable.
  std::int64_t Now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(clock_.UtcNow().time_since_epoch())
        .count();
  }

  // Members are initialised in the order of declaration. This one must stay ahead of
  // settingsJson_, prizeTable_ and db_, which are built from it.
  AccountSettings settings_;
  // Held by reference, so the clock must outlive the service.
  const Engine::Clock& clock_;
  json settingsJson_;
  std::vector<PrizeRow> prizeTable_;
  std::mutex mutex_;  // guards db_
  SQLite::Database db_;
  std::once_flag decoyMade_;
  std::string decoy_;
  // Guards attempts_. Attempt releases it before returning, so it is never held together with
  // mutex_.
  std::mutex attemptsMutex_;
  // The times of the counted attempts under each key, oldest first.
  std::unordered_map<std::string, std::deque<double>> attempts_;
};

AccountService::AccountService(AccountSettings settings, const Engine::Clock& clock)
    : impl_(std::make_unique<Impl>(std::move(settings), clock)) {}

// Defined here, where Impl is complete, because destroying the unique_ptr needs the whole type.
AccountService::~AccountService() = default;

AccountReply AccountService::Handle(const AccountRequest& request) {
  return impl_->Handle(request);
}

AccountReply AccountService::ResetPage(bool post, std::string_view query, std::string_view body,
                                       const std::string& peer) {
  return impl_->ResetPage(post, query, body, peer);
}

}  // namespace Server

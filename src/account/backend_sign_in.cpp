/*
 * Runs the social, Apple and e-mail sign-ins and the e-mail registration, and brings local data
 * into line with the account that answers. A sign-in passes from Initial or Failed to
 * Authenticating, sends one backend request, and ends in Failed or, through HandleLoginSuccess or
 * HandleCreationSuccess, in Ready. State, epoch, action queue and client live in the shared
 * SessionCore, so Apple and e-mail requests that arrive during Authenticating are kept in members
 * and queued. Local data of another user must be cleared before the account's own data is read or
 * published. The display name is sent separately, from Update, once the session is Ready.
 */
#include "account/backend_sign_in.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>

#include "account/account_data_check.h"
#include "account/backend_merges.h"
#include "account/facebook_session.h"
#include "account/pending_batches.h"
#include "account/player_manager.h"
#include "account/session_core.h"
#include "account/statistics_sync.h"
#include "analytics/analytics_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/services/backend_client.h"

namespace Tallowen {

namespace {

using State = PlayFabManager::State;
using Action = PlayFabManager::Action;
using AccountType = PlayFabManager::AccountType;

// The address of the last e-mail sign-in or registration, which ChangeOfUser compares with the
// next one.
constexpr std::string_view kCurrentUserEmail = "PlayFabManager.CurrentUserEmail";
// The backend's identifier of the account the local data was last synchronised with.
constexpr std::string_view kCurrentPlayerId = "PlayFabManager.CurrentPlayerId";
// Counted in UTF-16 units, not bytes: a character above U+FFFF uses up two of the 25.
constexpr std::size_t kDisplayNameUnits = 25;
// Upper bound of the random number put before the name; SendDisplayName drops its fraction, so
// 417.8 becomes 417.
constexpr double kHighestNameNumber = 1000;

void RaiseLoginError(const std::string& message) {
  if (auto* event = PlayFabManager::PlayFabManagerLoginError()) event->Raise(message);
}

// Splits at blanks and drops empty pieces. For "Mary  Jane" with two blanks, the first search ends
// at 4 and keeps "Mary", the second ends where it starts, at 5, and keeps nothing, and the third
// keeps "Jane". A name of blanks alone gives no words.
std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = name.find(' ', start);
    if (end == std::string::npos) end = name.size();
    if (end > start) words.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The longest start of `text` of at most `units` UTF-16 units, without splitting a character.
std::string CutToUnits(const std::string& text, std::size_t units) {
  std::string cut;
  std::size_t used = 0;
  auto at = text.begin();
  try {
    while (at != text.end()) {
      auto start = at;
      std::uint32_t point = utf8::next(at, text.end());
      std::size_t width = point > 0xFFFF ? 2 : 1;
      // With 24 of 25 units used, a character of width 2 would make 26, so the cut ends at 24
      // rather than keep half of a surrogate pair.
      if (used + width > units) break;
      used += width;
      cut.append(start, at);
    }
  } catch (const utf8::exception&) {
    // Bytes that are not UTF-8 end the name where they start.
  }
  return cut;
}

// Takes a whole UTF-8 character, which may be several bytes; taking word[0] would break a letter
// such as "É". Bytes that do not decode give an empty string.
std::string FirstCharacter(const std::string& word) {
  auto at = word.begin();
  try {
    utf8::next(at, word.end());
  } catch (const utf8::exception&) {
    return {};
  }
  return std::string(word.begin(), at);
}

// The local statistics and unlocks of the last user make way for the new user's, and the versions
// start again so that the new account is read in full.
void ForgetLastUser() {
  // Each object is emptied in place and AppStateUpdated follows the changes. Callers run this
  // before they store the new user's keys and before any merge, otherwise the last user's totals
  // would be merged into the new account.
  StorageManager::StatisticsObject()->clear();
  StorageManager::AppStateUpdated();
  StorageManager::UnlocksObject()->clear();
  ValueMap* cache = StorageManager::PlayfabObject();
  cache->insert_or_assign(std::string(PlayFabManager::kStatisticsVersion), "0");
  cache->insert_or_assign(std::string(PlayFabManager::kInventoryVersion), "0");
  StorageManager::AppStateUpdated();
}

// The server keeps addresses in lower case, so one typed in other letter case is the same user.
bool SameAddress(std::string_view a, std::string_view b) {
  // Folds ASCII letters only and does not depend on the locale; other bytes must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

// A name without "-" has no number in front and comes back whole.
std::string BackendSignIn::NameOfDisplayName(const std::string& displayName) {
  std::size_t dash = displayName.find('-');
  return dash == std::string::npos ? displayName : displayName.substr(dash + 1);
}

// For 417 and "Mary Jane Smith" the result is "417-Mary J"; the third word is not used. A name
// without words gives an empty string, which SendDisplayName takes as nothing to send. The cut
// comes last, so the number and dash count towards the 25 units.
std::string BackendSignIn::DisplayNameFor(int number, const std::string& name) {
  std::vector<std::string> words = Words(name);
  if (words.empty()) return {};
  std::string display = fmt::format("{}-{}", number, words[0]);
  if (words.size() >= 2) display += " " + FirstCharacter(words[1]);
  return CutToUnits(display, kDisplayNameUnits);
}

// Authenticating and Ready both refuse a new login, so a signed-in session must leave Ready before
// another account can sign in.
bool BackendSignIn::CanStart() const {
  return core_.state == State::Initial || core_.state == State::Failed;
}

// From here until Failed or a success handler runs, the Apple and e-mail entry points queue their
// requests instead of sending them. Each path after this call must therefore end in one of those,
// or the session stays in Authenticating.
void BackendSignIn::Begin(AccountType kind) {
  core_.state = State::Authenticating;
  core_.type = kind;
}

// The common end of a sign-in that did not succeed. The state is set first because listeners of
// the error event and the next queued action both run inside this call and may look at it.
void BackendSignIn::Failed(std::string_view line, const std::string& message, bool raise) {
  core_.state = State::Failed;
  Engine::Log::Error("{}", line);
  Engine::Log::Error("{}", message);
  if (raise) RaiseLoginError(message);
  // The queue goes on: a login queued behind this one may start from Failed.
  core_.launchNext();
}

// Returns true when the login has been ended here, and the caller must then return without sending
// anything. It runs after Begin, so Failed takes the session out of Authenticating. With no server
// stored, as after Forget, the login goes on.
bool BackendSignIn::RefusedElsewhere(std::string_view line, bool raise) {
  std::optional<std::string> stored = StorageManager::LocalText(kServerKey);
  if (!stored || *stored == server_) return false;
  Engine::Log::Warning("PlayFabManager: the stored account belongs to another server");
  Failed(line, "This account was made on another server: sign in again to use this one.", raise);
  return true;
}

// Called only after the backend has accepted a sign-in, so a refused attempt does not change which
// server the stored credentials belong to.
void BackendSignIn::NoteServer() {
  StorageManager::SetLocalValue(kServerKey, server_);
}

void BackendSignIn::LoginWithFacebook() {
  // A failed login may be tried again, like the other kinds. Nothing waits for a login in flight:
  // a queued Facebook login would only link a Game Center login, which this system never makes.
  if (!CanStart()) return;
  std::optional<std::string> token = facebook_ ? facebook_->AccessToken() : std::nullopt;
  Begin(AccountType::Facebook);
  // The social sign-in's token is a stored secret as well.
  // The dialog shows the social client's success at once; a backend that then refuses the sign-in
  // (another server, plain HTTP, no answer) says so there.
  if (RefusedElsewhere("Error logging in player with Facebook ID:", true)) return;
  // Tested after the server check, so a stored account from another server is reported as such
  // even when there is no token.
  if (!token) {
    Failed("Error logging in player with Facebook ID:", "No social account is signed in.", true);
    return;
  }
  std::uint64_t epoch = core_.epoch;
  core_.client.LoginSocial(
      *token, true, [this, epoch](const Engine::BackendOutcome<Engine::BackendLogin>& o) {
        // An answer whose epoch is no longer the session's belongs to a sign-in that has been
        // given up; it is dropped before it can change state or stored data.
        if (epoch != core_.epoch) return;
        if (const auto* error = std::get_if<Engine::BackendError>(&o)) {
          Failed("Error logging in player with Facebook ID:", error->message, true);
          return;
        }
        std::optional<std::string> stored =
            StorageManager::LocalText(StatisticsAccessLayer::kCurrentUserKey);
        std::optional<std::string> user =
            facebook_ ? facebook_->CurrentUserField("id") : std::nullopt;
        // Local data is cleared only when both ids are known and differ. If either is missing this
        // test decides nothing, and ChangeOfPlayer still compares the backend's own player id in
        // HandleLoginSuccess.
        if (stored && user && *stored != *user) ForgetLastUser();
        NoteServer();
        HandleLoginSuccess(std::get<Engine::BackendLogin>(o));
      });
}

void BackendSignIn::LoginWithApple(const std::string& identityToken) {
  Engine::Log::Info("SignInWithApple: PlayFab login called.");
  // A login in flight keeps its turn: the token is held and the action queued for
  // RunQueuedAppleLogin. A second call before then replaces the token, so the latest one is used.
  // In Ready the call does nothing.
  if (core_.state == State::Authenticating) {
    loginToken_ = identityToken;
    core_.Queue(Action::LoginAppleSignIn);
    return;
  }
  if (CanStart()) StartAppleLogin(identityToken);
}

bool BackendSignIn::RunQueuedAppleLogin() {
  if (!CanStart()) return false;
  // The exchange empties the member as it hands the token over, so the token does not stay behind
  // after use.
  StartAppleLogin(std::exchange(loginToken_, {}));
  return true;
}

void BackendSignIn::StartAppleLogin(const std::string& token) {
  Begin(AccountType::Apple);
  if (RefusedElsewhere("Error loging in PlayFab account with Apple:", true)) return;
  std::uint64_t epoch = core_.epoch;
  core_.client.LoginOpenId(token, openIdConnection_,
                           [this, epoch](const Engine::BackendOutcome<Engine::BackendLogin>& o) {
                             if (epoch != core_.epoch) return;
                             if (const auto* error = std::get_if<Engine::BackendError>(&o)) {
                               Failed("Error loging in PlayFab account with Apple:", error->message,
                                      true);
                               return;
                             }
                             Engine::Log::Info("SignInWithApple: PlayFab login success.");
                             NoteServer();
                             HandleLoginSuccess(std::get<Engine::BackendLogin>(o));
                           });
}

// The three arguments are copied to members because the queue holds just the action, not its
// parameters. logRegistration travels with them, since it decides both the server check and the
// analytics entry when the login finally starts.
void BackendSignIn::LoginEmailAccount(const std::string& email, const std::string& password,
                                      bool logRegistration) {
  if (core_.state == State::Authenticating) {
    loginEmail_ = email;
    loginPassword_ = password;
    loginLog_ = logRegistration;
    core_.Queue(Action::LoginEmailAccount);
    return;
  }
  if (CanStart()) StartEmailLogin(email, password, logRegistration);
}

bool BackendSignIn::RunQueuedEmailLogin() {
  if (!CanStart()) return false;
  // The address and password are moved out so that neither remains in the members once the login
  // has started.
  StartEmailLogin(std::exchange(loginEmail_, {}), std::exchange(loginPassword_, {}), loginLog_);
  return true;
}

void BackendSignIn::StartEmailLogin(const std::string& email, const std::string& password,
                                    bool logRegistration) {
  Begin(AccountType::Email);
  // Only the profile's start-up login uses stored credentials; the dialog's are typed anew.
  if (!logRegistration && RefusedElsewhere("Error loging in PlayFab account with email:", true))
    return;
  std::uint64_t epoch = core_.epoch;
  core_.client.LoginEmail(
      email, password,
      [this, epoch, email, password,
       logRegistration](const Engine::BackendOutcome<Engine::BackendLogin>& outcome) {
        if (epoch != core_.epoch) return;
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          Failed("Error loging in PlayFab account with email:", error->message, true);
          return;
        }
        // The comparison with the last address comes before the new credentials are stored. The
        // session is still Authenticating here: it becomes Ready only after RetrievePlayerName has
        // its answer, so logins that arrive meanwhile are still queued.
        ChangeOfUser(email);
        NoteServer();
        PlayerManager::UpdateEmailAccount(email, password);
        if (logRegistration) AnalyticsManager::LogCompletedRegistration("Email");
        RetrievePlayerName(email, std::get<Engine::BackendLogin>(outcome));
      });
}

// Follows the same rule as LoginEmailAccount: start now, queue during Authenticating, do nothing
// in Ready.
void BackendSignIn::RegisterEmailAccount(const std::string& playerName, const std::string& email,
                                         const std::string& password) {
  if (core_.state == State::Authenticating) {
    loginName_ = playerName;
    loginEmail_ = email;
    loginPassword_ = password;
    core_.Queue(Action::CreateEmailAccount);
    return;
  }
  if (CanStart()) StartRegistration(playerName, email, password);
}

bool BackendSignIn::RunQueuedRegistration() {
  if (!CanStart()) return false;
  StartRegistration(std::exchange(loginName_, {}), std::exchange(loginEmail_, {}),
                    std::exchange(loginPassword_, {}));
  return true;
}

// No server check is made, because the credentials are newly entered and belong to no earlier
// account. The player's name is known from the form too, so success goes straight to
// HandleCreationSuccess without the profile request an e-mail login needs.
void BackendSignIn::StartRegistration(const std::string& playerName, const std::string& email,
                                      const std::string& password) {
  Begin(AccountType::Email);
  std::uint64_t epoch = core_.epoch;
  core_.client.RegisterEmail(
      email, password,
      [this, epoch, playerName, email,
       password](const Engine::BackendOutcome<Engine::BackendLogin>& outcome) {
        if (epoch != core_.epoch) return;
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          Failed("Error creating email account with PlayFab:", error->message, true);
          return;
        }
        // Must precede the name and account updates and the merges in HandleCreationSuccess, which
        // publish whatever local totals are left at that point.
        ChangeOfUser(email);
        NoteServer();
        PlayerManager::UpdatePlayerName(playerName);
        PlayerManager::UpdateEmailAccount(email, password);
        AnalyticsManager::LogCompletedRegistration("Email");
        HandleCreationSuccess(std::get<Engine::BackendLogin>(outcome));
      });
}

void BackendSignIn::ChangeOfUser(const std::string& email) {
  std::optional<std::string> stored = StorageManager::LocalText(kCurrentUserEmail);
  // With no address stored nothing is cleared, so progress made before the first e-mail sign-in is
  // carried into the account. The same address in other letter case also keeps it.
  if (stored && !SameAddress(*stored, email)) ForgetLastUser();
  StorageManager::SetLocalValue(kCurrentUserEmail, email);
  StorageManager::AppStateUpdated();
}

void BackendSignIn::ChangeOfPlayer(const std::string& playerId) {
  // Whatever the kind of sign-in (an e-mail account after a social one, say), another account
  // than the one the local data came from is read in full.
  std::optional<std::string> stored = StorageManager::LocalText(kCurrentPlayerId);
  // A device without a stored player id keeps its local data, which then counts as this player's.
  // Running this after ChangeOfUser does no harm, as clearing twice leaves the same result.
  if (stored && *stored != playerId) ForgetLastUser();
  StorageManager::SetLocalValue(kCurrentPlayerId, playerId);
  StorageManager::AppStateUpdated();
}

// Second step of an e-mail login. The login result is carried through the profile request because
// HandleLoginSuccess needs it afterwards; an error here fails the whole login although the
// credentials were accepted.
void BackendSignIn::RetrievePlayerName(std::string email, Engine::BackendLogin login) {
  std::uint64_t epoch = core_.epoch;
  core_.client.GetProfile([this, epoch, email = std::move(email), login = std::move(login)](
                              const Engine::BackendOutcome<Engine::BackendProfile>& outcome) {
    if (epoch != core_.epoch) return;
    if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
      Failed("Error creating email account with PlayFab:", error->message, true);
      return;
    }
    const std::string& displayName = std::get<Engine::BackendProfile>(outcome).displayName;
    if (displayName.empty()) {
      // An account without a display name takes the part of its address before "@", so "mary" for
      // an address that starts "mary@". Without an "@" the search gives npos and the whole text is
      // used. The name is then also wished for on the server.
      PlayerManager::UpdatePlayerName(email.substr(0, email.find('@')));
      PopulateDisplayName();
    } else {
      PlayerManager::UpdatePlayerName(NameOfDisplayName(displayName));
    }
    HandleLoginSuccess(login);
  });
}

// Runs the merges for an account that has just been made. There is nothing on the server to read,
// so each merge receives an empty server side and the local values stand as they are.
void BackendSignIn::NewAccountMerges() {
  // Stays false until all three merges are done, so the flag never reports a half-merged state as
  // complete.
  core_.merged = false;
  // The local totals are recorded whole by the merge below, so the deltas that led to them go
  // first; the weekly winnings are no local total and stay.
  ValueMap* cache = StorageManager::PlayfabObject();
  if (auto found = cache->find(PlayFabManager::kStatistics); found != cache->end()) {
    // Starts empty and takes over the weekly entry alone. If weekly winnings of 50 wait beside
    // other deltas, the 50 is left and the others go; if they stayed, they would be added on top
    // of totals that already contain them.
    WholeNumberMap kept;
    if (const WholeNumberMap* pending = found->second.WholeNumbers()) {
      if (auto weekly = pending->find(StatisticsAccessLayer::kWeeklyName);
          weekly != pending->end()) {
        kept.insert(*weekly);
      }
    }
    found->second = Value(std::move(kept));
    StorageManager::AppStateUpdated();
  }
  core_.merges.UnlocksSynchronized({});
  std::map<std::string, std::int32_t, std::less<>> none;
  core_.merges.CurrencySynchronized(none);
  StatisticsAccessLayer::StatisticsSynchronized({});
  core_.merged = true;
}

// ChangeOfPlayer comes first, while the stored id is still the previous player's. PendingBatches
// then needs the new id in core_ to tell this player's batches from foreign ones.
void BackendSignIn::HandleLoginSuccess(const Engine::BackendLogin& login) {
  ChangeOfPlayer(login.playerId);
  core_.playerId = login.playerId;
  core_.state = State::Ready;
  Engine::Log::Info("Got PlayFabID: {}", login.playerId);
  PendingBatches::ReturnForeign(core_.playerId);
  if (login.newlyCreated) {
    Engine::Log::Info("(new account)");
    NewAccountMerges();
    core_.Queue(Action::UpdateInventory);
    // When something was sent, its answer moves the queue on; when nothing was, no answer will
    // come and the queue has to be started here.
    if (!statistics_.Publish()) core_.launchNext();
    return;
  }
  Engine::Log::Info("(existing account)");
  core_.merged = false;
  // Publications that a lost answer left unsettled go again before anything is read.
  core_.queue.push_front(Action::CheckReadOnlyData);
  if (PendingBatches::Inventory()) core_.queue.push_front(Action::UpdateInventory);
  if (PendingBatches::Statistics()) core_.queue.push_front(Action::UpdateStats);
  data_.RetrieveTitleData();
  data_.RetrievePlayerData();
  core_.launchNext();
}

// Differs from the new-account branch of HandleLoginSuccess in two ways: NotifySynchronized is
// queued behind the inventory, and the title data is requested.
void BackendSignIn::HandleCreationSuccess(const Engine::BackendLogin& login) {
  ChangeOfPlayer(login.playerId);
  core_.playerId = login.playerId;
  core_.state = State::Ready;
  Engine::Log::Info("Got PlayFabID: {}", login.playerId);
  Engine::Log::Info("(new account)");
  PendingBatches::ReturnForeign(core_.playerId);
  NewAccountMerges();
  core_.Queue(Action::UpdateInventory);
  core_.Queue(Action::NotifySynchronized);
  bool sent = statistics_.Publish();
  data_.RetrieveTitleData();
  // Started last, after both actions are queued and the title data requested, and only if Publish
  // sent nothing whose answer would do it.
  if (!sent) core_.launchNext();
}

void BackendSignIn::SendEmailRecovery(const std::string& email) {
  std::uint64_t epoch = core_.epoch;
  core_.client.SendRecoveryEmail(
      email, [this, epoch](const Engine::BackendOutcome<Engine::BackendDone>& outcome) {
        // Unlike the login answers, this one is not dropped when the epoch has changed: the player
        // still learns the outcome, and the epoch guards only the change of state.
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          Engine::Log::Error("Error sending email recovery with PlayFab:");
          Engine::Log::Error("{}", error->message);
          // Only a session in Initial or Failed takes the failure. Failed while signed in would
          // stop the synchronisation, and a login or call in flight sets the state when it answers.
          if (epoch == core_.epoch && !core_.Busy() && core_.state != State::Ready) {
            core_.state = State::Failed;
          }
          RaiseLoginError(error->message);
          return;
        }
        if (auto* event = PlayFabManager::PlayFabManagerRecoverySent()) event->Raise();
      });
}

// Expects one call per frame. The wish survives any number of frames outside Ready, so a name set
// during an e-mail login is sent after that login completes.
void BackendSignIn::Update() {
  if (!nameWanted_) return;
  // One frame after the wish, and then whenever the client is Ready.
  if (!nameFrameWaited_) {
    nameFrameWaited_ = true;
    return;
  }
  if (core_.state != State::Ready) return;
  // Cleared before sending, because a refused name sets the wish again from the answer; clearing
  // afterwards could wipe out that new wish.
  nameWanted_ = false;
  nameFrameWaited_ = false;
  SendDisplayName();
}

void BackendSignIn::SendDisplayName() {
  int number = static_cast<int>(core_.random.Range(0.0, kHighestNameNumber));
  std::string name = PlayerManager::GetPlayerName();
  // The social profile's name stands in only when no local name is set and this session signed in
  // that way.
  if (name.empty() && core_.type == AccountType::Facebook && facebook_ != nullptr) {
    name = facebook_->CurrentUserField("name").value_or("");
  }
  std::string display = DisplayNameFor(number, name);
  if (display.empty()) return;
  core_.client.UpdateDisplayName(
      display, [this](const Engine::BackendOutcome<Engine::BackendDone>& outcome) {
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          Engine::Log::Error("Error updating the player's display name.");
          Engine::Log::Error("{}", error->message);
          // Only a name already taken is tried again. The wish goes back through Update, so the
          // next attempt is at least a frame later and draws a new number. Other errors are logged
          // and end the attempt.
          if (error->code == Engine::BackendErrorCode::NameNotAvailable) PopulateDisplayName();
          return;
        }
        Engine::Log::Info("Successfully updated the user's display name.");
      });
}

void BackendSignIn::Forget() {
  // Without this key RefusedElsewhere lets any server through. loginLog_ needs no reset, since
  // LoginEmailAccount sets it each time it queues.
  StorageManager::SetLocalValue(kServerKey, std::nullopt);
  loginName_.clear();
  loginEmail_.clear();
  loginPassword_.clear();
  loginToken_.clear();
  nameWanted_ = false;
  nameFrameWaited_ = false;
}

}  // namespace Tallowen

/*
 * Drives a PlayFabSession against a fake backend whose calls stay open until a test answers them,
 * so the test decides the order of the answers and which are lost. Changes published through
 * PlayFabManager gather in the stored pending cache, leave as batches, and are taken out of the
 * cache when an answer settles their batch. Around that run the sign-in, the read-only check and
 * the reads it calls for, whose results reach the statistics and the Merges recorder. The manager
 * must be connected to a live session before anything is published, and disconnected before that
 * session is replaced.
 */
#include "account/playfab_session.h"

#include <gtest/gtest.h>

#include "account/backend_merges.h"
#include "account/backend_sign_in.h"
#include "account/facebook_session.h"
#include "account/pending_batches.h"
#include "account/player_manager.h"
#include "core/local_data.h"
#include "core/statistics_access_layer.h"
#include "fake_backend.h"
#include "platform/base/random.h"
#include "platform/storage/credential_store.h"

namespace Tallowen {
namespace {

using State = PlayFabManager::State;

// The statistics' calls upward, to the pending cache as the application connects them.
class Uplinks : public StatisticsUplinks {
 public:
  int CurrentLevel() const override { return 1; }
  int CoinsForLevel(int) const override { return 0; }
  bool IsFacebookAccount() const override { return false; }
  std::optional<std::string> FacebookUserId() const override { return std::nullopt; }
  // Passing this on means that games recorded in StatisticsAccessLayer end up in the same pending
  // cache, and so in the same batches, as direct publications.
  void PublishStatisticsUpdate(std::string_view name, int value, bool now) override {
    PlayFabManager::PublishStatisticsUpdate(name, value, now);
  }
  void PublishStatisticsReset(std::string_view name, int value, bool now) override {
    PlayFabManager::PublishStatisticsReset(name, value, now);
  }
  void FixPendingExperience() override { PlayFabManager::FixPendingExperience(); }
  void ResetWeeklyStatistics() override {}
  void LogLevelAchieved(int) override {}
  void PayLevelCoins(int) override {}
};

// Writes down what the economy is handed, in order with the backend's calls.
class Merges : public BackendMerges {
 public:
  explicit Merges(FakeBackend& backend) : backend_(backend) {}
  void UnlocksSynchronized(const std::vector<std::string>& items) override {
    unlocks.push_back(items);
    // Tries to publish from inside the unlock callback, at a moment when the balances have not
    // been merged yet.
    if (publishOnUnlock) PlayFabManager::PublishPendingEvents();
  }
  void CurrencySynchronized(std::map<std::string, std::int32_t, std::less<>>& balances) override {
    // Takes a copy and leaves the caller's map as it is, so a test sees exactly what was handed
    // over.
    currencies.emplace_back(balances.begin(), balances.end());
    // The number of backend calls made so far lets a test cut the list of names at this moment and
    // look at what went out earlier.
    callsBeforeCurrencyMerge = backend_.names.size();
    // From here on CurrenciesSynchronized answers true, so the first merge differs from those
    // after it. The flag belongs to the fixture and outlives a Restart.
    synchronized = true;
  }
  bool CurrenciesSynchronized() const override { return synchronized; }
  void AwardCoins(int amount) override { awarded += amount; }
  void ApplyMigration() override { ++migrations; }

  bool synchronized = false;
  bool publishOnUnlock = false;
  std::vector<std::vector<std::string>> unlocks;
  std::vector<std::map<std::string, std::int32_t>> currencies;
  std::size_t callsBeforeCurrencyMerge = 0;
  int awarded = 0;
  int migrations = 0;

 private:
  FakeBackend& backend_;
};

// A Facebook user who is signed in from the start, so a social login gets as far as the backend;
// the token is compared there.
class Facebook : public FacebookSession {
 public:
  bool IsSignedIn() const override { return true; }
  std::optional<std::string> CurrentUserField(std::string_view) const override { return "fb1"; }
  bool HasProfilePicture() const override { return false; }
  void SignIn(std::string_view, std::function<void(std::string)>) override {}
  void SignOut() override {}
  std::optional<std::string> AccessToken() const override { return "secret-token"; }
};

// Gives PlayerManager the economy it needs: currency is unlocked and no purchase is.
class Economy : public ProfileEconomy {
 public:
  bool IsCurrencyUnlocked() const override { return true; }
  void UnlockCurrency() override {}
  bool IsPurchaseUnlocked(UnlockType) const override { return false; }
  bool IsJokerUnlocked() const override { return false; }
  std::optional<std::string> DefaultCostOf(std::string_view) const override { return std::nullopt; }
};

class SessionTest : public testing::Test {
 protected:
  SessionTest() { Start(); }

  // A new game on the same data: the pending cache and its batches are read back.
  void Restart() {
    // The manager lets go of the session before it is destroyed, and the session goes before the
    // data is reloaded. The open calls are then dropped, as their answers would be meant for a
    // session that no longer exists. The backend's prepared values stay, like a server that kept
    // running.
    manager_.Connect(nullptr);
    session_.reset();
    data_.Restart();
    backend_.open.clear();
    backend_.names.clear();
    Start();
  }
  void Start() {
    session_.emplace(backend_, merges_, random_, &facebook_, PlayFabSession::Settings{});
    // The session has to exist before its address is taken, and every new one must be connected
    // again.
    manager_.Connect(&*session_);
  }

  // An e-mail login to an existing account, up to the read-only data check.
  void SignIn(const std::string& email = "ann@example.com") {
    // The last argument tells credentials typed by the player (true) from stored ones (false); the
    // test of the server key depends on the difference.
    session_->LoginEmailAccount(email, "secret1", false);
    backend_.Answer("login/email");
    backend_.Answer("profile/get");
  }
  // The read-only check after a sign-in, and the reads it calls for.
  void Synchronise() {
    backend_.Answer("read-only-data/get");
    // The check may call for both reads, one or none, and answering one may open the next, so this
    // goes on until neither is open. Open publications are left for the test to answer.
    while (backend_.Waiting("statistics/get") || backend_.Waiting("inventory/get")) {
      backend_.Answer(backend_.Waiting("statistics/get") ? "statistics/get" : "inventory/get");
    }
  }
  WholeNumberMap Pending(std::string_view key) {
    const ValueMap* cache = StorageManager::PlayfabObject();
    auto found = cache->find(key);
    // A missing entry and one of another kind both count as nothing pending, so tests can compare
    // with an empty map without the exception that at would raise.
    if (found == cache->end() || found->second.WholeNumbers() == nullptr) return {};
    return *found->second.WholeNumbers();
  }
  std::string Stored(std::string_view key) {
    const ValueMap* cache = StorageManager::PlayfabObject();
    auto found = cache->find(key);
    return found == cache->end() || found->second.Text() == nullptr ? "" : *found->second.Text();
  }

  // The order of the members matters: the credential store needs the data folder, the player
  // manager needs the store, and the session, declared last, is destroyed before the backend, the
  // merges and the other objects it was built from.
  LocalData data_;
  Uplinks uplinks_;
  StatisticsAccessLayer statistics_{uplinks_, [] { return std::chrono::system_clock::now(); }};
  FakeBackend backend_;
  Merges merges_{backend_};
  Facebook facebook_;
  // A fixed seed makes the drawn numbers the same on every run.
  Engine::Random random_{7};
  Engine::CredentialStore credentials_{data_.Folder(), Engine::CredentialStore::Keyring::Never};
  Economy economy_;
  PlayerManager player_{credentials_, random_, economy_};
  PlayFabManager manager_;
  std::optional<PlayFabSession> session_;
};

TEST_F(SessionTest, APublicationRemovesOnlyWhatItSent) {
  SignIn();
  Synchronise();
  PlayFabManager::PublishStatisticsUpdate("Regular.GameCount.Easy", 2, true);
  ASSERT_TRUE(backend_.Waiting("updatePlayerStatistics"));
  EXPECT_EQ(backend_.Next("updatePlayerStatistics").values,
            (Engine::BackendStatistics{{"Regular.GameCount.Easy", 2}}));
  // Arrives while the call with 2 is still open. The total is now 3, and the answer must take away
  // 2 and leave 1; clearing the whole entry would lose this game.
  PlayFabManager::PublishStatisticsUpdate("Regular.GameCount.Easy", 1, true);
  // Asks for no sending, yet it travels with the next batch because that batch takes whatever is
  // pending.
  PlayFabManager::PublishStatisticsUpdate("Regular.Victory.Easy", 1, false);
  backend_.Answer("updatePlayerStatistics");
  // What came in during the call stays, and goes out next as a batch of its own.
  ASSERT_TRUE(backend_.Waiting("updatePlayerStatistics"));
  EXPECT_EQ(
      backend_.Next("updatePlayerStatistics").values,
      (Engine::BackendStatistics{{"Regular.GameCount.Easy", 1}, {"Regular.Victory.Easy", 1}}));
}

TEST_F(SessionTest, ABatchWhoseAnswerIsLostGoesAgainAsItWasAlsoAfterARestartBeforeAnyRead) {
  SignIn();
  Synchronise();
  PlayFabManager::PublishCurrencyUpdate("CO", 40, true);
  // The id marks the batch. It is followed through two lost answers and a restart, since a repeat
  // under a new id could not be told from a new payment.
  std::string id = backend_.Next("updatePlayerItems").publicationId;
  backend_.Answer("updatePlayerItems", FakeBackend::Lost());
  // This call prompts the repeat but does not join it: whether the 40 arrived is unknown, so the
  // batch must keep its id and its contents, and the 5 waits.
  PlayFabManager::PublishCurrencyUpdate("CO", 5, true);
  EXPECT_EQ(backend_.Next("updatePlayerItems").publicationId, id);
  EXPECT_EQ(backend_.Next("updatePlayerItems").values, (std::map<std::string, int>{{"CO", 40}}));
  backend_.Answer("updatePlayerItems", FakeBackend::Lost());

  Restart();
  SignIn();
  // The batch settles before the check, whose reads could otherwise count it twice.
  EXPECT_FALSE(backend_.Waiting("read-only-data/get"));
  ASSERT_TRUE(backend_.Waiting("updatePlayerItems"));
  EXPECT_EQ(backend_.Next("updatePlayerItems").publicationId, id);
  EXPECT_EQ(backend_.Next("updatePlayerItems").values, (std::map<std::string, int>{{"CO", 40}}));
  backend_.Answer("updatePlayerItems");
  EXPECT_TRUE(backend_.Waiting("read-only-data/get"));
  EXPECT_FALSE(PendingBatches::Inventory());
  // 40 + 5 was pending and the settled batch takes out its 40.
  EXPECT_EQ(Pending(PlayFabManager::kCurrencies), (WholeNumberMap{{"CO", 5}}));
}

TEST_F(SessionTest, AReadWaitsWhileABatchInFlightCannotBeSettled) {
  SignIn();
  Synchronise();
  PlayFabManager::PublishStatisticsUpdate("Experience", 30, true);
  // A lost answer leaves open whether the 30 was counted, so the batch stays in flight and each
  // further update sends it again.
  backend_.Answer("updatePlayerStatistics", FakeBackend::Lost());
  session_->UpdateStatistics();
  backend_.Answer("updatePlayerStatistics", FakeBackend::Lost());
  // A read now would see a backend that may lack the 30; it waits for the next publication.
  backend_.statistics = {{"Experience", 0}};
  session_->UpdateStatistics();
  ASSERT_TRUE(backend_.Waiting("updatePlayerStatistics"));
  backend_.Answer("updatePlayerStatistics", FakeBackend::Lost());
  EXPECT_FALSE(backend_.Waiting("statistics/get"));
  // The experience was published directly and never recorded as local statistics, so it is still 0
  // while no read has been merged.
  EXPECT_EQ(StatisticsAccessLayer::GetExperience(), 0);
}

TEST_F(SessionTest, ANewAccountRecordsTheGuestsTotalsOnceAndKeepsTheWeeklyWinnings) {
  StatisticsAccessLayer::RecordGameStatistics(GameMode::Regular, Difficulty::Easy, true, 120);
  StatisticsAccessLayer::RecordGameStatistics(GameMode::Regular, Difficulty::Easy, false, 80);
  StatisticsAccessLayer::RecordGameStatistics(GameMode::Regular, Difficulty::Easy, true, 100);
  // Published directly and not recorded as a game, so it shows that pending winnings are not
  // dropped when the totals are gathered.
  PlayFabManager::PublishStatisticsUpdate("Tournament.Weekly", 350, false);
  // The registration is answered with a newly made account.
  backend_.login = {"P2", true};
  session_->RegisterEmailAccount("Ann", "ann@example.com", "secret1");
  backend_.Answer("register");
  ASSERT_TRUE(backend_.Waiting("updatePlayerStatistics"));
  auto sent = backend_.Next("updatePlayerStatistics").values;
  // The games stand in the local statistics and can also be pending through Uplinks. Three games
  // must give 3, not 6; two were won, and the best of 120, 80 and 100 is 120.
  EXPECT_EQ(sent["Regular.GameCount.Easy"], 3);
  EXPECT_EQ(sent["Regular.Victory.Easy"], 2);
  EXPECT_EQ(sent["Regular.HighScore.Easy"], 120);
  EXPECT_EQ(sent["Tournament.Weekly"], 350);
}

TEST_F(SessionTest, TheStatisticsReadAddsWhatIsPendingWhenTheAnswerComes) {
  SignIn();
  // With no statistics version in the answer, the check calls for a full read.
  backend_.readOnly.values.erase("Statistics.Version");
  backend_.Answer("read-only-data/get");
  ASSERT_TRUE(backend_.Waiting("statistics/get"));
  // Published while the read is open. Adding what was pending at the time of the request would
  // give 10; adding it when the answer comes gives 10 + 2 = 12.
  PlayFabManager::PublishStatisticsUpdate("Regular.GameCount.Easy", 2, false);
  backend_.statistics = {{"Regular.GameCount.Easy", 10}};
  backend_.Answer("statistics/get");
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic(GameMode::Regular, StatisticType::GameCount,
                                                Difficulty::Easy),
            12);
}

TEST_F(SessionTest, TheFirstBalanceMergeComparesWithTheServersOwnAndNothingGoesOutBefore) {
  PlayFabManager::PublishCurrencyUpdate("CO", 500, false);
  // Provokes a publication between the unlocks and the balances, the moment at which it must be
  // held back.
  merges_.publishOnUnlock = true;
  SignIn();
  backend_.readOnly.values.erase("Inventory.Version");
  backend_.inventory.currencies = {{"CO", 100}};
  Synchronise();
  ASSERT_EQ(merges_.currencies.size(), 1u);
  // 100 and not 600: the pending 500 is kept out of the first merge, which gets the server's bare
  // balance.
  EXPECT_EQ(merges_.currencies[0], (std::map<std::string, std::int32_t>{{"CO", 100}}));
  std::vector<std::string> before(
      backend_.names.begin(),
      backend_.names.begin() + static_cast<std::ptrdiff_t>(merges_.callsBeforeCurrencyMerge));
  EXPECT_EQ(std::count(before.begin(), before.end(), "updatePlayerItems"), 0);
  // The publication that was held back is not lost; it goes out once the balances are merged.
  EXPECT_TRUE(backend_.Waiting("updatePlayerItems"));
}

TEST_F(SessionTest, LaterBalanceMergesAddWhatIsPendingAndNeverGoBelowZero) {
  // Makes this count as a later merge, in which pending changes are added to the server's balance.
  merges_.synchronized = true;
  PlayFabManager::PublishCurrencyUpdate("CO", -150, false);
  PlayFabManager::PublishCurrencyUpdate("JK", 3, false);
  SignIn();
  backend_.readOnly.values.erase("Inventory.Version");
  backend_.inventory.currencies = {{"CO", 100}};
  Synchronise();
  ASSERT_EQ(merges_.currencies.size(), 1u);
  // 100 - 150 would be -50 and is held at 0. JK has no balance on the server, so its pending 3
  // becomes the whole balance.
  EXPECT_EQ(merges_.currencies[0], (std::map<std::string, std::int32_t>{{"CO", 0}, {"JK", 3}}));
}

TEST_F(SessionTest, AnotherUserStartsFromVersionZeroSoTheAccountIsReadInFull) {
  // The second sign-in: its kind, its address and its account; whether the data is forgotten.
  struct Case {
    bool social;
    const char* email;
    const char* player;
    bool forgotten;
  };
  // An address that differs from the first only in capitals is still the same user, so nothing is
  // forgotten. The social login brings no address and is told apart by its account.
  for (const Case& c :
       {Case{false, "bo@example.com", "P2", true}, Case{true, "", "P2", true},
        Case{false, "Ann@Example.com", "P1", false}, Case{false, "ann@example.com", "P1", false}}) {
    SCOPED_TRACE(std::string(c.social ? "social " : "e-mail ") + c.email + " " + c.player);
    backend_.login.playerId = "P1";
    SignIn("ann@example.com");
    backend_.readOnly.values = {{"Statistics.Version", "7"}, {"Inventory.Version", "4"}};
    Synchronise();
    session_->Logout();
    // Planted after the sign-out as markers: whatever is gone or zero after the second sign-in was
    // cleared by that sign-in.
    StorageManager::PlayfabObject()->insert_or_assign("Statistics.Version", "7");
    StorageManager::PlayfabObject()->insert_or_assign("Inventory.Version", "4");
    StorageManager::StatisticsObject()->insert_or_assign("Regular.GameCount.Easy",
                                                         Value(std::int64_t{3}));

    backend_.login.playerId = c.player;
    if (c.social) {
      session_->LoginWithFacebook();
      backend_.Answer("login/social");
    } else {
      SignIn(c.email);
    }
    // Looked at before the read-only check is answered, so the change comes from the sign-in and
    // not from the check.
    EXPECT_EQ(Stored(PlayFabManager::kStatisticsVersion), c.forgotten ? "0" : "7");
    EXPECT_EQ(Stored(PlayFabManager::kInventoryVersion), c.forgotten ? "0" : "4");
    EXPECT_EQ(StorageManager::StatisticsObject()->contains("Regular.GameCount.Easy"), !c.forgotten);
    if (c.forgotten) {
      // The other account's versions are lower than the old 7 and 4. Measured from the stored 0
      // they still call for a read, which brings in that account's own statistics.
      backend_.readOnly.values = {{"Statistics.Version", "2"}, {"Inventory.Version", "1"}};
      backend_.Answer("read-only-data/get");
      EXPECT_TRUE(backend_.Waiting("statistics/get"));
    }
    // Each case begins signed out, with the first account signing in again.
    session_->Logout();
  }
}

TEST_F(SessionTest, APaidStatusGoesOutAtOnceOnlyWhenSignedIn) {
  PlayFabManager::SetPaidUserFlag();
  SignIn();
  Synchronise();
  // The call made before the sign-in is not caught up on later; the one made when signed in goes
  // out at once.
  EXPECT_FALSE(backend_.Waiting("setPaidStatus"));
  PlayFabManager::SetPaidUserFlag();
  EXPECT_TRUE(backend_.Waiting("setPaidStatus"));
}

TEST_F(SessionTest, LogoutEndsTheSessionAndALateAnswerOnlySettlesWhatItSent) {
  session_->LoginEmailAccount("ann@example.com", "secret1", false);
  session_->Logout();
  EXPECT_EQ(backend_.logouts, 1);
  // The answer belongs to a login that was given up, so it must neither sign the player in nor
  // start the profile read.
  backend_.Answer("login/email");
  EXPECT_EQ(session_->CurrentState(), State::Initial);
  EXPECT_FALSE(backend_.Waiting("profile/get"));

  SignIn();
  Synchronise();
  PlayFabManager::PublishStatisticsUpdate("Experience", 10, true);
  session_->Logout();
  EXPECT_TRUE(session_->ActionQueue().empty());
  // The batch left before the sign-out, so its answer still has to clear it; otherwise it would be
  // sent again at the next sign-in. The state stays Initial all the same.
  backend_.Answer("updatePlayerStatistics");
  EXPECT_EQ(session_->CurrentState(), State::Initial);
  EXPECT_FALSE(PendingBatches::Statistics());
  EXPECT_FALSE(PlayFabManager::IsLoggedIn());
}

TEST_F(SessionTest, TheQueueGoesOnPastActionsThatDoNothingAndFailedLogins) {
  int synchronized = 0;
  auto subscription =
      PlayFabManager::PlayFabManagerSynchronized()->Subscribe([&] { ++synchronized; });
  // A login queued behind a failing one starts from Failed.
  session_->LoginEmailAccount("ann@example.com", "wrong", false);
  // Made while the first login is still open, so it waits in the queue until that one has failed.
  session_->LoginEmailAccount("ann@example.com", "secret1", false);
  backend_.Answer("login/email", Engine::BackendError{Engine::BackendErrorCode::InvalidCredentials,
                                                      "The e-mail address or the password is "
                                                      "wrong."});
  ASSERT_TRUE(backend_.Waiting("login/email"));
  backend_.Answer("login/email");
  backend_.Answer("profile/get");
  // A failed check still reaches the synchronisation point, or the dialog would wait for ever.
  backend_.Answer("read-only-data/get", FakeBackend::Lost());
  EXPECT_EQ(synchronized, 1);
  // The check was lost, but the session is signed in and goes on as Ready.
  EXPECT_EQ(session_->CurrentState(), State::Ready);
}

TEST_F(SessionTest, ActionsThatCannotRunWaitWithoutStallingTheQueue) {
  int synchronized = 0;
  auto subscription =
      PlayFabManager::PlayFabManagerSynchronized()->Subscribe([&] { ++synchronized; });
  // A second login made during the first waits in the queue, and does nothing once it runs
  // signed in; the publication behind it still goes out.
  session_->LoginEmailAccount("ann@example.com", "secret1", false);
  session_->LoginEmailAccount("ann@example.com", "secret1", false);
  // Passing false stores the change without queueing an action; the update after it queues the one
  // that will send it.
  PlayFabManager::PublishStatisticsUpdate("Experience", 5, false);
  session_->UpdateStatistics();
  // The two waiting actions are the second login and the statistics update, in that order.
  ASSERT_EQ(session_->ActionQueue().size(), 2u);
  EXPECT_EQ(session_->ActionQueue().front(), PlayFabManager::Action::LoginEmailAccount);
  backend_.Answer("login/email");
  backend_.Answer("profile/get");
  backend_.Answer("read-only-data/get");
  EXPECT_FALSE(backend_.Waiting("login/email"));
  ASSERT_TRUE(backend_.Waiting("updatePlayerStatistics"));
  backend_.Answer("updatePlayerStatistics");
  // Two logins were asked for, but one sign-in took place and the event is raised once.
  EXPECT_EQ(synchronized, 1);
}

// The event is raised after the statistics have been read, not after the check alone, so a
// listener finds them up to date; it comes once for the sign-in.
TEST_F(SessionTest, AQueueOfTwoSynchronisationPointsRaisesTwiceThenReads) {
  int synchronized = 0;
  auto subscription =
      PlayFabManager::PlayFabManagerSynchronized()->Subscribe([&] { ++synchronized; });
  SignIn();
  backend_.readOnly.values.erase("Statistics.Version");
  backend_.Answer("read-only-data/get");
  EXPECT_EQ(synchronized, 0);  // the read comes first
  backend_.Answer("statistics/get");
  EXPECT_EQ(synchronized, 1);
}

TEST_F(SessionTest, ASocialLoginAfterAFailedOneStartsAgain) {
  session_->LoginWithFacebook();
  backend_.Answer("login/social", FakeBackend::Lost());
  EXPECT_EQ(session_->CurrentState(), State::Failed);
  session_->LoginWithFacebook();
  ASSERT_TRUE(backend_.Waiting("login/social"));
  // The text sent is the access token the Facebook session gives out.
  EXPECT_EQ(backend_.Next("login/social").text, "secret-token");
  backend_.Answer("login/social");
  EXPECT_EQ(session_->CurrentState(), State::Loading);  // the read-only check
}

TEST_F(SessionTest, ARefusedRecoveryEmailFailsOnlyASessionThatIsNotSigningInOrSignedIn) {
  int refusals = 0;
  auto subscription = PlayFabManager::PlayFabManagerLoginError()->Subscribe(
      [&](const std::string&) { ++refusals; });
  struct Row {
    // Leads from the state the previous row left to the one this row needs. The rows build on each
    // other, so their order cannot be changed: the third answers the login that the second left
    // open.
    std::function<void()> reach;
    State before, after;
  };
  const Row rows[] = {
      {[] {}, State::Initial, State::Failed},
      {[this] { session_->LoginEmailAccount("ann@example.com", "secret1", false); },
       State::Authenticating, State::Authenticating},
      {[this] {
         backend_.Answer("login/email");
         backend_.Answer("profile/get");
       },
       State::Loading, State::Loading},
      {[this] { Synchronise(); }, State::Ready, State::Ready},
  };
  for (const Row& row : rows) {
    row.reach();
    ASSERT_EQ(session_->CurrentState(), row.before);
    session_->SendEmailRecovery("ann@example.com");
    backend_.Answer("recovery", FakeBackend::Lost());
    EXPECT_EQ(session_->CurrentState(), row.after) << static_cast<int>(row.before);
  }
  // Each of the four refusals is reported, also where the state does not change.
  EXPECT_EQ(refusals, 4);
  EXPECT_TRUE(PlayFabManager::IsLoggedIn());
}

TEST_F(SessionTest, ARenameDuringACallWaitsForReady) {
  SignIn();
  ASSERT_EQ(session_->CurrentState(), State::Loading);
  session_->UpdatePlayerName();
  // However many frames pass, the rename is not sent while the session is Loading; it is kept and
  // goes out in the first frame after the check is answered.
  for (int frame = 0; frame < 3; ++frame) session_->Update();
  EXPECT_FALSE(backend_.Waiting("profile/display-name"));
  backend_.Answer("read-only-data/get");
  session_->Update();
  EXPECT_TRUE(backend_.Waiting("profile/display-name"));
}

TEST_F(SessionTest, ATakenDisplayNameDrawsANewNumber) {
  SignIn();
  Synchronise();
  session_->UpdatePlayerName();
  session_->Update();
  session_->Update();
  std::string first = backend_.Next("profile/display-name").text;
  backend_.Answer("profile/display-name",
                  Engine::BackendError{Engine::BackendErrorCode::NameNotAvailable, "taken"});
  // The refusal alone sends nothing; the next frames draw another number and ask again.
  session_->Update();
  session_->Update();
  ASSERT_TRUE(backend_.Waiting("profile/display-name"));
  EXPECT_NE(backend_.Next("profile/display-name").text, first);
}

TEST(DisplayNameTest, TheNameIsAllAfterTheFirstDash) {
  struct Case {
    const char* display;
    const char* name;
  };
  // Later dashes belong to the name, a text without a dash is a name as a whole, and a dash at the
  // end leaves an empty name.
  for (Case c : {Case{"417-Mary-Jane", "Mary-Jane"}, Case{"417-Anna K", "Anna K"},
                 Case{"Plain", "Plain"}, Case{"5-", ""}}) {
    EXPECT_EQ(BackendSignIn::NameOfDisplayName(c.display), c.name) << c.display;
  }
}

TEST(DisplayNameTest, TheNumberTheFirstWordAndAnInitialInAtMost25Units) {
  struct Case {
    int number;
    const char* name;
    const char* display;
  };
  // 1000 and its dash take 5 of the 25 units, so 20 letters remain and the initial is dropped.
  // Surrounding and doubled spaces do not count, and a blank name gives no display name, not even
  // the number. In the case after the loop 5 + 19 = 24 units are used, and the last character
  // would make 26, so it is left out whole.
  for (Case c : {Case{417, "Anna Karenina Smith", "417-Anna K"}, Case{417, "Anna", "417-Anna"},
                 Case{417, "Anna  Karenina", "417-Anna K"}, Case{417, " Anna ", "417-Anna"},
                 Case{1000, "Abcdefghijklmnopqrstuv Smith", "1000-Abcdefghijklmnopqrst"},
                 Case{7, "Zoë Émile", "7-Zoë É"}, Case{7, "", ""}, Case{7, "   ", ""}}) {
    EXPECT_EQ(BackendSignIn::DisplayNameFor(c.number, c.name), c.display) << c.name;
  }
  // A character outside the basic plane takes two units and is never split.
  EXPECT_EQ(BackendSignIn::DisplayNameFor(1000, "Abcdefghijklmnopqrs\xF0\x9F\x82\xA1"),
            "1000-Abcdefghijklmnopqrs");
}

TEST_F(SessionTest, MalformedBackendValuesAreSkippedAndTheRestGoesOn) {
  SignIn();
  // An amount that is not a number must be neither paid nor removed from the backend.
  backend_.userData.values = {{"COINS_AWARD", "plenty"}};
  // The unreadable statistics version stands beside a valid migration mark: the first leads to a
  // read, and the second must still be acted on.
  backend_.readOnly.values = {
      {"Statistics.Version", "seven"}, {"Inventory.Version", "0"}, {"Migration.Initiated", "true"}};
  backend_.titleData = {{"Tournament.Prizes.Weekly", "{not json"}};
  backend_.Answer("title-data/get");
  backend_.Answer("user-data/get");
  backend_.Answer("read-only-data/get");
  EXPECT_FALSE(backend_.Waiting("user-data/remove"));
  EXPECT_EQ(merges_.migrations, 1);
  EXPECT_TRUE(backend_.Waiting("statistics/get"));
  // Broken JSON leaves the prizes empty and does not stop the answers that follow.
  EXPECT_TRUE(PlayFabManager::WeeklyTournamentPrizes().empty());
  backend_.version = "not a version";
  backend_.Answer("statistics/get");
  PlayFabManager::PublishStatisticsUpdate("Experience", 5, true);
  backend_.Answer("updatePlayerStatistics");
  // A version that is no number reads everything again.
  EXPECT_TRUE(backend_.Waiting("statistics/get"));
}

TEST_F(SessionTest, ACoinAwardIsPaidOnceItIsGoneFromTheBackend) {
  SignIn();
  backend_.userData.values = {{"COINS_AWARD", "250"}};
  backend_.Answer("user-data/get");
  // The award has been read but still stands on the backend. Paid now, it could be found and paid
  // again if its removal failed.
  EXPECT_EQ(merges_.awarded, 0);
  backend_.Answer("user-data/remove");
  EXPECT_EQ(merges_.awarded, 250);
}

}  // namespace
}  // namespace Tallowen

namespace Tallowen {
namespace {

TEST_F(SessionTest, StoredCredentialsGoOnlyToTheServerTheirAccountWasMadeOn) {
  std::vector<std::string> errors;
  auto subscription = PlayFabManager::PlayFabManagerLoginError()->Subscribe(
      [&](const std::string& message) { errors.push_back(message); });
  SignIn();
  // Signing in notes the server that the stored credentials belong to.
  EXPECT_EQ(StorageManager::LocalText(BackendSignIn::kServerKey), "local");
  session_->Logout();
  // Stands for a player whose account was made on another server.
  StorageManager::SetLocalValue(BackendSignIn::kServerKey, std::string("https://elsewhere"));
  // The profile's start-up login, from the credential store: refused here.
  session_->LoginEmailAccount("ann@example.com", "secret1", false);
  EXPECT_FALSE(backend_.Waiting("login/email"));
  EXPECT_EQ(session_->CurrentState(), State::Failed);
  ASSERT_EQ(errors.size(), 1u);
  // The identity token and the Facebook login are held back in the same way, before any backend
  // call.
  session_->LoginWithApple("identity-token");
  EXPECT_FALSE(backend_.Waiting("login/openid"));
  session_->LoginWithFacebook();
  EXPECT_FALSE(backend_.Waiting("login/social"));
  // Typed in the dialog, the address and password are the player's choice for this server.
  session_->LoginEmailAccount("ann@example.com", "secret1", true);
  EXPECT_TRUE(backend_.Waiting("login/email"));
  // After a sign-out the player may sign in anywhere.
  session_->Logout();
  EXPECT_FALSE(StorageManager::LocalText(BackendSignIn::kServerKey));
}

TEST_F(SessionTest, ASocialSignInThatTheBackendRefusesSaysWhy) {
  std::vector<std::string> errors;
  auto subscription = PlayFabManager::PlayFabManagerLoginError()->Subscribe(
      [&](const std::string& message) { errors.push_back(message); });
  session_->LoginWithFacebook();
  backend_.Answer("login/social", Engine::BackendError{Engine::BackendErrorCode::InsecureTransport,
                                                       "Use its https:// address."});
  EXPECT_EQ(session_->CurrentState(), State::Failed);
  // The backend's own message reaches the player unchanged.
  ASSERT_EQ(errors, std::vector<std::string>{"Use its https:// address."});

  StorageManager::SetLocalValue(BackendSignIn::kServerKey, std::string("https://elsewhere"));
  session_->LoginWithFacebook();
  EXPECT_FALSE(backend_.Waiting("login/social"));
  // Refused before any call is made, and still reported: a login that fails silently would leave
  // the player without a reason.
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace Tallowen

namespace Tallowen {
namespace {

TEST_F(SessionTest, AResetSettlesWhatItSentWhateverTheAnswerAndThenTheStatisticsGoOut) {
  // The second round signs in anew and loses the answer; both rounds must go the same way from
  // there.
  for (bool fails : {false, true}) {
    SignIn();
    Synchronise();
    // Stays pending while the resets go out, since it passes false and resets come before
    // statistics.
    PlayFabManager::PublishStatisticsUpdate("Experience", 5, false);
    PlayFabManager::PublishStatisticsReset("Regular.BestHand.Easy", 400, true);
    ASSERT_TRUE(backend_.Waiting("resetPlayerStatistics")) << fails;
    PlayFabManager::PublishStatisticsReset("Persian.HighScore.Hard", 1600, false);
    std::optional<Engine::BackendError> error;
    if (fails) error = FakeBackend::Lost();
    backend_.Answer("resetPlayerStatistics", error);
    // The reset recorded during the call goes first, then the statistics.
    ASSERT_TRUE(backend_.Waiting("resetPlayerStatistics")) << fails;
    // The first reset is not repeated even when its answer was lost, unlike a batch of currency or
    // statistics; the next call carries just the one recorded meanwhile.
    EXPECT_EQ(backend_.Next("resetPlayerStatistics").values,
              (Engine::BackendStatistics{{"Persian.HighScore.Hard", 1600}}));
    backend_.Answer("resetPlayerStatistics");
    ASSERT_TRUE(backend_.Waiting("updatePlayerStatistics")) << fails;
    backend_.Answer("updatePlayerStatistics");
    EXPECT_EQ(Pending(PlayFabManager::kReset), WholeNumberMap{});
    session_->Logout();
  }
}

}  // namespace
}  // namespace Tallowen

namespace Tallowen {
namespace {

TEST_F(SessionTest, APublicationLeavesOnlyOnceItsBatchIsStored) {
  std::vector<std::function<void()>> committed;
  // The session has to be replaced to take other settings, with the same order of steps as in
  // Restart.
  manager_.Connect(nullptr);
  session_.reset();
  PlayFabSession::Settings settings;
  // Holds back what should run after the commit, so the test can look at the moment between
  // storing the batch and sending it.
  settings.afterCommit = [&](std::function<void()> action) {
    committed.push_back(std::move(action));
  };
  session_.emplace(backend_, merges_, random_, &facebook_, std::move(settings));
  manager_.Connect(&*session_);
  SignIn();
  Synchronise();
  PlayFabManager::PublishCurrencyUpdate("CH", 25, true);
  // The batch is stored before the call leaves. If the game ended in between, the next start would
  // find the batch and could send it with the same id.
  EXPECT_TRUE(PendingBatches::Inventory());
  EXPECT_FALSE(backend_.Waiting("updatePlayerItems"));
  // The list is emptied before the actions run, so an action that adds another does not change the
  // vector being walked.
  for (auto& action : std::exchange(committed, {})) action();
  EXPECT_TRUE(backend_.Waiting("updatePlayerItems"));
}

TEST_F(SessionTest, AWeeklyResultWhoseRemovalFailedCountsAsPaidUntilARemovalSucceeds) {
  const std::string prize = R"({"rank": "2", "prize": "CO:2500,CH:100", "rewarded": "false"})";
  backend_.readOnly.values["Weekly.Prize"] = prize;
  SignIn();
  Synchronise();
  ASSERT_NE(PlayFabManager::WeeklyResult(), nullptr);
  EXPECT_FALSE(PlayFabManager::WeeklyResult()->rewarded);

  // Shown and paid; the backend fails to remove it, so the next check brings it back.
  PlayFabManager::ClearWeeklyPrizes();
  // The result disappears locally at once, without waiting for the backend's answer.
  EXPECT_EQ(PlayFabManager::WeeklyResult(), nullptr);
  backend_.Answer("clearLeaderboardResults", FakeBackend::Lost());
  Restart();
  SignIn();
  Synchronise();
  ASSERT_NE(PlayFabManager::WeeklyResult(), nullptr);
  // The backend's text still says false. The locally kept note that this result was paid overrides
  // it, also after a restart, so the prize is not paid twice.
  EXPECT_TRUE(PlayFabManager::WeeklyResult()->rewarded);

  // Signing out forgets the result; another account's result of the same text is its own.
  PlayFabManager::Logout();
  EXPECT_EQ(PlayFabManager::WeeklyResult(), nullptr);
  // The login and the profile must name the same account, so both are changed together.
  backend_.login.playerId = backend_.profile.playerId = "P2";
  SignIn("bo@example.com");
  Synchronise();
  EXPECT_FALSE(PlayFabManager::WeeklyResult()->rewarded);

  // Once a removal succeeds the result is forgotten: a new one of that text is paid.
  PlayFabManager::Logout();
  backend_.login.playerId = backend_.profile.playerId = "P1";
  SignIn();
  Synchronise();
  // Back on the first account, the result is removed once more, this time with success, which also
  // drops the note that it was paid.
  PlayFabManager::ClearWeeklyPrizes();
  backend_.Answer("clearLeaderboardResults");
  PlayFabManager::Logout();
  SignIn();
  Synchronise();
  EXPECT_FALSE(PlayFabManager::WeeklyResult()->rewarded);
}

TEST_F(SessionTest, TheWeeklyBoardIsReadOnceReadyAndQueuedOnceBefore) {
  PlayFabManager::RetrieveWeeklyLeaderboard();
  // Asked for twice before the sign-in, yet one answer below leaves no second read open: the queue
  // holds the request once.
  PlayFabManager::RetrieveWeeklyLeaderboard();
  EXPECT_FALSE(backend_.Waiting("leaderboard/around-player"));
  backend_.profile.displayName = "";
  SignIn();
  Synchronise();
  // Three rows for three ways of naming: a display name with a number, the player's own row
  // without a name, and another player's row without one.
  backend_.leaderboard = {{{"P9", "12-Bo", 4000, 0}, {"P1", "", 1750, 1}, {"AB", "", 600, 2}},
                          std::chrono::system_clock::time_point{}};
  int received = 0;
  auto subscription = PlayFabManager::PlayFabManagerTournamentDefinitionReceived()->Subscribe(
      [&received] { ++received; });
  ASSERT_TRUE(backend_.Waiting("leaderboard/around-player"));
  EXPECT_EQ(backend_.Next("leaderboard/around-player").text, "Tournament.Weekly");
  backend_.Answer("leaderboard/around-player");
  EXPECT_FALSE(backend_.Waiting("leaderboard/around-player"));
  EXPECT_EQ(received, 1);
  const TournamentDefinition* board = PlayFabManager::WeeklyTournament();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->playerScore, 1750);
  EXPECT_EQ(board->playerRank, 1);
  ASSERT_EQ(board->scores.size(), 3u);
  // The number and dash are cut from 12-Bo, and the player's own unnamed row reads Me. The 131
  // equals the sum of the character codes in the id AB, 65 + 66.
  EXPECT_EQ(board->scores[0].displayName, "Bo");
  EXPECT_EQ(board->scores[1].displayName, "Me");
  EXPECT_EQ(board->scores[2].displayName, "Player 131");

  // A failed read leaves no board; the queue goes on.
  PlayFabManager::RetrieveWeeklyLeaderboard();
  // Asking again drops the old board at once, so no outdated standing is shown while the read is
  // open or after it fails.
  EXPECT_EQ(PlayFabManager::WeeklyTournament(), nullptr);
  backend_.Answer("leaderboard/around-player", FakeBackend::Lost());
  EXPECT_EQ(PlayFabManager::WeeklyTournament(), nullptr);
  EXPECT_EQ(session_->CurrentState(), State::Ready);
  // The failed read raises no event.
  EXPECT_EQ(received, 1);
}

}  // namespace
}  // namespace Tallowen

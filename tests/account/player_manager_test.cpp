/*
 * Tests PlayerManager through its static functions, which answer for the instance held in player_
 * or neutrally when there is none. The fixture supplies what that instance works with: storage,
 * credentials, a level table, a statistics layer and a fake economy. Destroying player_,
 * restarting the storage and building player_ again plays the part of an application restart. Most
 * tests call Initialize before anything else, and those that depend on stored passwords must then
 * run Frames, since the credential store delivers its answers only when told to.
 */
#include "account/player_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "analytics/analytics_manager.h"
#include "core/local_data.h"
#include "core/statistics_access_layer.h"
#include "core/system_info.h"
#include "platform/base/random.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/log_capture.h"

namespace Tallowen {
namespace {

// An economy whose answers are plain fields, so a test sets the unlocks it needs and can see
// whether the profile unlocked the currency.
class Economy : public ProfileEconomy {
 public:
  bool IsCurrencyUnlocked() const override { return coins; }
  void UnlockCurrency() override { coins = true; }
  bool IsPurchaseUnlocked(UnlockType type) const override { return unlocked.contains(type); }
  bool IsJokerUnlocked() const override { return jokers; }
  std::optional<std::string> DefaultCostOf(std::string_view id) const override {
    // The map has no lookup by string_view, so the id is copied into a string. An unknown id gives
    // no cost, not a zero one.
    auto found = prices.find(std::string(id));
    if (found == prices.end()) return std::nullopt;
    return found->second;
  }
  bool coins = false;
  bool jokers = false;
  std::set<UnlockType> unlocked;
  std::map<std::string, std::string> prices;
};

// Connects the statistics layer back to PlayerManager: recorded experience leads to a level
// question, which PlayerManager answers. Publishing is ignored, and level rewards are summed in
// paid so a test can check the amount.
class Uplinks : public StatisticsUplinks {
 public:
  int CurrentLevel() const override { return PlayerManager::GetCurrentLevel(); }
  int CoinsForLevel(int level) const override { return PlayerManager::GetCoinsForLevel(level); }
  bool IsFacebookAccount() const override { return false; }
  std::optional<std::string> FacebookUserId() const override { return std::nullopt; }
  void PublishStatisticsUpdate(std::string_view, int, bool) override {}
  void PublishStatisticsReset(std::string_view, int, bool) override {}
  void FixPendingExperience() override {}
  void ResetWeeklyStatistics() override {}
  void LogLevelAchieved(int) override {}
  void PayLevelCoins(int amount) override { paid += amount; }
  int paid = 0;
};

std::vector<LevelTable::LevelDefinition> Rows() {
  std::vector<LevelTable::LevelDefinition> rows;
  for (int level = 1; level <= 50; ++level) {
    // Levels 1 to 49 are 1000 points apart and pay their own number: level 3 starts at 2000 and
    // pays 3. Level 50 breaks the pattern on purpose of the table's end: it starts at 100000 and
    // pays 1000.
    rows.push_back({level, level == 50 ? 100000 : (level - 1) * 1000, level == 50 ? 1000 : level});
  }
  return rows;
}

class PlayerManagerTest : public testing::Test {
 protected:
  // Uses the real clock, with a limit of 10 seconds. Running out of time is not reported here, so
  // callers check the result afterwards.
  void Frames(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      credentials_.DeliverAnswers();
    }
  }

  LocalData data_;
  // Needs the folder of data_, which is therefore declared before it.
  Engine::CredentialStore credentials_{data_.Folder(), Engine::CredentialStore::Keyring::Never};
  Engine::Random random_{4};
  Economy economy_;
  Uplinks uplinks_;
  StatisticsAccessLayer statistics_{uplinks_, [] { return std::chrono::system_clock::now(); }};
  LevelTable levels_{Rows()};
  // Declared last, so it is built after everything it is given and destroyed before it. It is
  // optional so that a test can take the profile away and build another on the same data.
  std::optional<PlayerManager> player_{std::in_place, credentials_, random_, economy_};
};

// A social client that answers a sign-in at once, signed in or not as told.
class AnsweringSocialClient : public FacebookSession {
 public:
  bool IsSignedIn() const override { return signedIn; }
  // No field is ever known, even for a signed-in user, so a sign-in here brings no name with it.
  std::optional<std::string> CurrentUserField(std::string_view) const override { return {}; }
  bool HasProfilePicture() const override { return signedIn; }
  std::string ProfilePicture() const override { return signedIn ? "Player/SocialCameo" : ""; }
  void SignIn(std::string_view, std::function<void(std::string)> done) override {
    // The new state is set before the callback, so code inside it already sees the outcome. Since
    // answer and signsIn are independent, a test can script an empty error with nobody signed in.
    signedIn = signsIn;
    done(answer);
  }
  void SignOut() override { signedIn = false; }

  std::string answer;
  bool signsIn = false;
  bool signedIn = false;
};

TEST_F(PlayerManagerTest, AFacebookSignInSucceedsOnlyWithASignedInUser) {
  struct Case {
    const char* what;
    std::string answer;
    bool signsIn;
    // Cancelling leaves the player in the Guest state, while any other failure leads to Offline.
    // The account type stays Guest in both.
    PlayerManager::State state;
    PlayerManager::AccountType type;
    bool succeeds;
  };
  const Case cases[] = {
      {"signed in", "", true, PlayerManager::State::SignedIn, PlayerManager::AccountType::Facebook,
       true},
      {"cancelled", "Cancelled", false, PlayerManager::State::Guest,
       PlayerManager::AccountType::Guest, false},
      {"refused", "No network", false, PlayerManager::State::Offline,
       PlayerManager::AccountType::Guest, false},
      // No error, yet nobody signed in: a failure, never a success.
      {"no reason", "", false, PlayerManager::State::Offline, PlayerManager::AccountType::Guest,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnsweringSocialClient social;
    social.answer = c.answer;
    social.signsIn = c.signsIn;
    player_.reset();
    player_.emplace(credentials_, random_, economy_, &social);
    PlayerManager::Initialize();
    // Each case starts from a guest, which is the account type that the failing cases must end
    // with.
    PlayerManager::CreateGuestProfile();
    std::optional<std::string> reported;
    PlayerManager::LoginWithFacebook([&](const std::string& error) { reported = error; });
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(reported->empty(), c.succeeds);
    // With an empty answer there is no text to compare. For "no reason" the check above still
    // demands that some error is reported.
    if (!c.answer.empty()) {
      EXPECT_EQ(*reported, c.answer);
    }
    EXPECT_EQ(PlayerManager::GetCurrentState(), c.state);
    EXPECT_EQ(PlayerManager::GetAccountType(), c.type);
    // The profile was given a pointer to social, which ends with this pass of the loop, so the
    // profile has to go first.
    player_.reset();
  }
  // Without a social client the sign-in fails at once rather than never answering.
  player_.emplace(credentials_, random_, economy_);
  PlayerManager::Initialize();
  PlayerManager::CreateGuestProfile();
  std::optional<std::string> reported;
  PlayerManager::LoginWithFacebook([&](const std::string& error) { reported = error; });
  ASSERT_TRUE(reported.has_value());
  EXPECT_FALSE(reported->empty());
}

// Each profile made on a store's own platform tells analytics whose store the player came from.
TEST_F(PlayerManagerTest, AProfileMadeOnAStoresPlatformIsLoggedAsItsUser) {
  struct Names : AnalyticsService {
    void StartDataCollection() override {}
    void RecordEvent(std::string_view name, const AnalyticsParameters& parameters) override {
      // The name is printed on failure to show which event carried parameters.
      EXPECT_TRUE(parameters.empty()) << name;
      events.emplace_back(name);
    }
    std::vector<std::string> events;
  };
  using Platform = SystemInfoManager::PlatformType;
  const std::pair<Platform, std::vector<std::string>> cases[] = {
      {Platform::Google, {"GooglePlayUser"}},
      {Platform::Amazon, {"AmazonUser"}},
      {Platform::Samsung, {"SamsungUser"}},
      {Platform::Windows, {}},
      {Platform::iOS, {}},
  };
  for (const auto& [platform, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(platform));
    Names names;
    // Analytics and the platform must be in place before the profile is built, because the event
    // is expected straight from its construction: neither Initialize nor CreateGuestProfile is
    // called here.
    AnalyticsManager analytics(&names, nullptr, {},
                               [] { return std::chrono::system_clock::now(); });
    SystemInfoManager info(platform);
    player_.reset();
    player_.emplace(credentials_, random_, economy_);
    EXPECT_EQ(names.events, expected);
  }
}

TEST_F(PlayerManagerTest, LevelsPastTheTableCostTwoThousandAndPayTheLastRow) {
  // Past the last row each level takes 2000 points: 3999 / 2000 rounds down to 1, giving 50 + 1 =
  // 51, and 4000 gives 52. The other way round, level 52 starts at 100000 + 2 * 2000.
  EXPECT_EQ(levels_.LevelForExperience(100000 + 3999), 51);
  EXPECT_EQ(levels_.LevelForExperience(100000 + 4000), 52);
  EXPECT_EQ(levels_.ExperienceForLevel(52), 104000);
  EXPECT_EQ(levels_.CoinsForLevel(60), 1000);
  // With no rows at all the same 2000 steps count from zero: 4100 / 2000 rounds down to 2.
  EXPECT_EQ(LevelTable({}).LevelForExperience(4100), 2);
  PlayerManager::Initialize();
  StatisticsAccessLayer::RecordExperience(2000);
  EXPECT_EQ(PlayerManager::GetCurrentLevel(), 3);
  // 2000 points are exactly the start of level 3, so nothing of that level is done yet, but the
  // reported progress is 0.01 and not zero.
  EXPECT_FLOAT_EQ(PlayerManager::GetLevelCompletionPercent(), 0.01F);
  EXPECT_TRUE(economy_.coins);
  // Going from level 1 straight to 3 pays the 3 coins of the level reached, not 2 + 3 for both.
  EXPECT_EQ(uplinks_.paid, 3);
}

TEST_F(PlayerManagerTest, NoStoredAccountStaysStartedAndTheCallbackRunsAtOnce) {
  bool called = false;
  PlayerManager::Initialize([&] { called = true; });
  // No Frames call comes before this: the callback has to run inside Initialize.
  EXPECT_TRUE(called);
  EXPECT_EQ(PlayerManager::GetCurrentState(), PlayerManager::State::Started);
  EXPECT_EQ(PlayerManager::GetPlayerImage(), PlayerManager::kLoadingCameo);
}

TEST_F(PlayerManagerTest, AGuestProfileIsNamedAndKeptAcrossARestart) {
  PlayerManager::Initialize();
  PlayerManager::CreateGuestProfile();
  std::string name = PlayerManager::GetPlayerName();
  ASSERT_TRUE(name.starts_with("Guest"));
  // Skips the five letters of "Guest". The number may be either end of the range, 10000 or 20000.
  int number = std::stoi(name.substr(5));
  EXPECT_GE(number, 10000);
  EXPECT_LE(number, 20000);
  player_.reset();
  // The storage restarts only while no profile exists, and the new profile then has to read the
  // name back, not draw another number.
  data_.Restart();
  player_.emplace(credentials_, random_, economy_);
  PlayerManager::Initialize();
  EXPECT_EQ(PlayerManager::GetCurrentState(), PlayerManager::State::Guest);
  EXPECT_EQ(PlayerManager::GetPlayerName(), name);
  EXPECT_EQ(PlayerManager::GetPlayerImage(), PlayerManager::kDefaultCameo);
}

// The password goes to the credential store only: never into the preferences, never logged.
TEST_F(PlayerManagerTest, AnEmailAccountKeepsItsPasswordInTheCredentialStoreOnly) {
  const std::string password = "s3cret-Pass";
  // Made before the first call that handles the password, so that it holds every line logged from
  // there on.
  Engine::LogCapture log;
  PlayerManager::Initialize();
  PlayerManager::UpdateEmailAccount("me@example.com", password);
  EXPECT_TRUE(PlayerManager::CheckEmailPassword(password));
  // Differs only in the case of its first letter, so the comparison must be exact.
  EXPECT_FALSE(PlayerManager::CheckEmailPassword("S3cret-Pass"));
  bool stored = false;
  // The answer comes later, from DeliverAnswers. A wrong secret leaves stored false, and Frames
  // then waits out its full limit.
  credentials_.Get("Player.PlayerPassword",
                   [&](const std::optional<std::string>& secret) { stored = secret == password; });
  Frames([&] { return stored; });
  EXPECT_TRUE(stored);
  EXPECT_FALSE(data_.Store().HasKey("Player.PlayerPassword"));
  // Writes pending preferences out first. Searching the raw bytes of the file then finds the
  // password under any key, not just the one checked above.
  data_.Store().CommitFrame();
  std::ifstream file(data_.Folder() / "preferences.db", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str().find(password), std::string::npos);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find(password), std::string::npos);

  // A restart signs in again with the stored password.
  player_.reset();
  data_.Restart();
  player_.emplace(credentials_, random_, economy_);
  PlayerManager::Initialize();
  // The password has not arrived yet, so the state is Loading until a frame delivers it.
  EXPECT_EQ(PlayerManager::GetCurrentState(), PlayerManager::State::Loading);
  Frames([] { return PlayerManager::GetCurrentState() == PlayerManager::State::SignedIn; });
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Email);
  EXPECT_TRUE(PlayerManager::CheckEmailPassword(password));
  PlayerManager::UpdateAccountType(PlayerManager::AccountType::Facebook);
  // Once the account is no longer an e-mail account, even the right password is refused.
  EXPECT_FALSE(PlayerManager::CheckEmailPassword(password));
}

TEST_F(PlayerManagerTest, TheSpendingCategoryFollowsMoneyUnlocksAndGames) {
  PlayerManager::Initialize();
  economy_.jokers = true;
  StatisticsAccessLayer::RecordGameStatistics(GameMode::Regular, Difficulty::Easy, true, 10);
  // One game leaves the player a Newbie although jokers are unlocked; the second game below makes
  // the category Initial.
  EXPECT_EQ(PlayerManager::GetPlayerCategory(), PlayerManager::Category::Newbie);
  StatisticsAccessLayer::RecordGameStatistics(GameMode::Speed, Difficulty::Expert, false, 10);
  EXPECT_EQ(PlayerManager::GetPlayerCategory(), PlayerManager::Category::Initial);
  economy_.unlocked.insert(UnlockType::Expert);
  // An unlock raises the category even while no money has been spent.
  EXPECT_EQ(PlayerManager::GetPlayerCategory(), PlayerManager::Category::Small);
  PlayerManager::LogInAppPurchase("29.99");
  EXPECT_EQ(PlayerManager::GetPlayerCategory(), PlayerManager::Category::Large);
  // Brings the total to 29.99 + 0.01 = 30.00, which is enough for VIP, where 29.99 was still
  // Large.
  PlayerManager::LogInAppPurchase("0.01");
  EXPECT_EQ(PlayerManager::GetPlayerCategory(), PlayerManager::Category::VIP);
  PlayerManager::LogInAppPurchase("not a price");
  // The text that is not a price added nothing, so the total is still 30.
  EXPECT_DOUBLE_EQ(PlayerManager::GetCurrencyPurchased(), 30.0);
}

TEST_F(PlayerManagerTest, TheMoneySpentIsRebuiltFromTheFirstPurchases) {
  economy_.prices = {{"a", "4.99"}, {"b", "9.99"}, {"c", "1.99"}};
  StorageManager::SetLocalValue("AnalyticsManager.Purchase.1", "a");
  StorageManager::SetLocalValue("AnalyticsManager.Purchase.2", "b");
  StorageManager::SetLocalValue("AnalyticsManager.Purchase.3", "c");
  // No total is stored yet, so it is summed from the default costs: 4.99 + 9.99 + 1.99 = 16.97.
  // The tolerance covers the rounding of the sum.
  EXPECT_NEAR(PlayerManager::GetCurrencyPurchased(), 16.97, 1e-9);
  // Reading the total also stores it under its own key.
  EXPECT_TRUE(StorageManager::LocalValue(PlayerManager::kCurrencyPurchasedKey));
}

TEST_F(PlayerManagerTest, TheAutomaticFacebookSignInGivesUpAfterThreeStarts) {
  PlayerManager::Initialize();
  StorageManager::SetLocalValue(PlayerManager::kAutoLoginKey, true);
  StorageManager::SetLocalValue(PlayerManager::kAutoLoginAttemptsKey, std::int64_t{3});
  // With three attempts already counted the check gives up. It sets the counter back to zero and
  // turns the flag off, so the next start does not try again.
  PlayerManager::CheckFacebookAutoLogin();
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Guest);
  EXPECT_EQ(StorageManager::LocalValue(PlayerManager::kAutoLoginAttemptsKey), Value(0));
  EXPECT_EQ(StorageManager::LocalValue(PlayerManager::kAutoLoginKey), Value(false));
}

TEST_F(PlayerManagerTest, WithoutAProfileTheAnswersAreNeutral) {
  // With no instance left, the static functions must still return plain values, because callers
  // may ask before a profile exists or after it is gone.
  player_.reset();
  EXPECT_EQ(PlayerManager::GetCurrentState(), PlayerManager::State::Started);
  EXPECT_EQ(PlayerManager::GetCurrentLevel(), 0);
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::None);
  EXPECT_EQ(PlayerManager::GetCoinsForLevel(2), 2);
}

}  // namespace
}  // namespace Tallowen

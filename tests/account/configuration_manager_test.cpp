/*
 * Checks how remote settings are judged, stored and passed on to the targets. The fixture answers
 * a fake backend's requests by hand, and its targets write into optionals, where an empty one
 * means that the target was not called. Restarting the data and calling Start again plays a second
 * launch over the same store.
 */
#include "account/configuration_manager.h"

#include <gtest/gtest.h>

#include "core/local_data.h"
#include "fake_backend.h"
#include "platform/storage/preference_store.h"

namespace Tallowen {
namespace {

constexpr std::int32_t kVersion = 20702157;

// An empty result means that the rules could not be read, which is different from a version being
// refused.
TEST(VersionRulesTest, TheMinimumAndTheInvalidListDecide) {
  struct Case {
    const char* rules;
    std::int32_t code;
    std::optional<bool> valid;
  };
  // The minimum itself is valid and both ends of a range are refused: 100 passes, 105 and 107
  // fail, 108 passes.
  const char* example = R"({"minimum": "100", "invalid": "105-107,110"})";
  // An entry without a number, "abc" or "-", refuses code 0 only, while "5x" does not refuse 5. A
  // minimum that is not a clean number sets no limit, but one given as a JSON number instead of a
  // string makes the rules unreadable.
  for (Case c : {Case{example, 99, false}, Case{example, 100, true}, Case{example, 105, false},
                 Case{example, 107, false}, Case{example, 108, true}, Case{example, 110, false},
                 Case{example, 111, true}, Case{R"({"invalid": "abc"})", 0, false},
                 Case{R"({"invalid": "abc"})", 1, true}, Case{R"({"invalid": "-"})", 0, false},
                 Case{R"({"invalid": ",,7,"})", 7, false}, Case{R"({"minimum": "x"})", 0, true},
                 Case{R"({"minimum": "12abc"})", 5, true}, Case{R"({"invalid": " 5 "})", 5, false},
                 Case{R"({"invalid": "5x"})", 5, true}, Case{R"({})", 5, true},
                 Case{"not json", 5, std::nullopt}, Case{R"(["105"])", 5, std::nullopt},
                 Case{R"({"minimum": 100})", 5, std::nullopt}}) {
    EXPECT_EQ(ConfigurationManager::IsValidVersion(c.rules, c.code), c.valid)
        << c.rules << " at " << c.code;
  }
}

class ConfigurationTest : public testing::Test {
 protected:
  // Ends the previous manager before another is built on the same store and backend.
  void Start() {
    manager_.reset();
    ConfigurationManager::Targets targets;
    targets.minimumVersion = [this](std::int32_t version) { minimum_ = version; };
    targets.invalidVersion = [this](bool invalid) { invalid_ = invalid; };
    targets.promoLaunchEnabled = [this](bool enabled) { launch_ = enabled; };
    targets.advertisingConfig = [this](const std::string& text) { advertising_ = text; };
    manager_.emplace(data_.Store(), backend_, std::move(targets), kVersion, true);
  }
  // Requests the settings only if no request is waiting already, and sets them before the answer
  // so that the answer carries them.
  void Fetch(Engine::BackendSettings settings) {
    if (!backend_.Waiting("remote-settings")) ConfigurationManager::Initialize();
    backend_.settings = std::move(settings);
    backend_.Answer("remote-settings");
  }

  LocalData data_;
  FakeBackend backend_;
  // Declared after the store and the backend it is given, so that it is destroyed before them.
  std::optional<ConfigurationManager> manager_;
  std::optional<std::int32_t> minimum_;
  std::optional<bool> invalid_;
  std::optional<bool> launch_;
  std::optional<std::string> advertising_;
};

TEST_F(ConfigurationTest, NothingStoredAppliesTheEmptyValues) {
  // Starting alone has to call all four targets, before any answer from the server.
  Start();
  EXPECT_EQ(minimum_, 0);
  EXPECT_EQ(invalid_, false);
  EXPECT_EQ(launch_, false);
  EXPECT_EQ(advertising_, "");
}

TEST_F(ConfigurationTest, FetchedValuesAreStoredAppliedAndHoldWhenTheServerIsDown) {
  Start();
  // The minimum of 30000000 in the rules lies above kVersion, 20702157, so this version becomes
  // invalid.
  Fetch({{"MinimumVersion", std::int64_t{30000000}},
         {"PromoLaunchEnabled", true},
         {"AdvertisingConfig", std::string("weights")},
         {"OnlineInvalidVersions", std::string(R"({"minimum": "30000000"})")}});
  EXPECT_EQ(minimum_, 30000000);
  EXPECT_EQ(invalid_, true);
  EXPECT_EQ(data_.Store().GetString("ConfigManager.PromoLaunchEnabled"), "true");

  data_.Restart();
  // Cleared so that the values checked next can only come from the second start, which reads the
  // store.
  minimum_.reset();
  invalid_.reset();
  Start();
  EXPECT_EQ(minimum_, 30000000);
  EXPECT_EQ(invalid_, true);
  // A lost answer must leave the stored values readable.
  backend_.Answer("remote-settings", FakeBackend::Lost());
  EXPECT_EQ(ConfigurationManager::GetConfigInt("MinimumVersion"), 30000000);
  EXPECT_TRUE(ConfigurationManager::GetConfigBool("PromoLaunchEnabled"));

  // An empty text removes the stored copy.
  Fetch({{"MinimumVersion", std::int64_t{1}}, {"AdvertisingConfig", std::string()}});
  EXPECT_FALSE(data_.Store().HasKey("ConfigManager.AdvertisingConfig"));
  EXPECT_EQ(advertising_, "");
}

TEST_F(ConfigurationTest, MalformedValuesAreSkippedAndTheRestApplied) {
  Start();
  // Good values go in first, so that the checks can tell a skipped setting from one reset to its
  // empty value.
  Fetch({{"MinimumVersion", std::int64_t{5}},
         {"PromoLaunchEnabled", true},
         {"OnlineInvalidVersions", std::string(R"({"minimum": "99999999"})")}});
  // The first four are malformed, each in its own way; the advertising text is sound and must
  // still get through.
  Fetch({{"MinimumVersion", std::string("soon")},
         {"PromoLaunchEnabled", std::string("yes")},
         {"PromoExclusionList", std::string("[1, 2]")},
         {"OnlineInvalidVersions", std::string("{not json")},
         {"AdvertisingConfig", std::string("weights")}});
  EXPECT_EQ(minimum_, 5);
  EXPECT_EQ(launch_, true);
  EXPECT_EQ(invalid_, true);
  EXPECT_FALSE(data_.Store().HasKey("ConfigManager.PromoExclusionList"));
  EXPECT_EQ(advertising_, "weights");
}

TEST_F(ConfigurationTest, AStoredRuleThatIsNotAnObjectKeepsTheFlagAndTheStartGoesOn) {
  data_.Store().SetString("ConfigManager.OnlineInvalidVersions", "[\"105\"]");
  data_.Store().SetInt("ConfigManager.MinimumVersion", 12);
  // Set beforehand, so that a call with false, as an empty store would cause, shows up in the
  // check.
  invalid_ = true;
  Start();
  // The minimum stored beside the unusable rule is still applied.
  EXPECT_EQ(minimum_, 12);
  EXPECT_EQ(invalid_, true);
}

}  // namespace
}  // namespace Tallowen

/*
 * Builds the game's managers in one struct, joins them through small adapter classes and drives
 * them once a frame. Application::Start takes the data folder's lock, fills in a default clock and
 * creates Managers, whose members are constructed in the order of their declaration and destroyed
 * in reverse. The adapters forward interface calls from statistics, profile, backend and board to
 * the managers' static functions, so they work while those managers exist. ConnectScenes then
 * supplies the sheets that need a scene, EndFrame polls services before the managers that use them
 * and commits the preference store last, and Pause and Quit commit it as well.
 */
#include "app/application.h"

#include <map>
#include <nlohmann/json.hpp>

#include "account/backend_merges.h"
#include "account/censor_manager.h"
#include "account/cloud_services_manager.h"
#include "account/configuration_manager.h"
#include "account/facebook_manager.h"
#include "account/level_table.h"
#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "account/playfab_session.h"
#include "account/social_sign_in_sheet.h"
#include "advertising/advertising_manager.h"
#include "advertising/placeholder_ad_network.h"
#include "advertising/promo_manager.h"
#include "ai/known_cards.h"
#include "analytics/analytics_manager.h"
#include "analytics/json_lines_log.h"
#include "core/data_tables.h"
#include "core/game_access_layer.h"
#include "core/known_cards_records.h"
#include "core/notification_manager.h"
#include "core/settings_access_layer.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "core/stored_configuration.h"
#include "economy/currency_manager.h"
#include "economy/slots/slot_manager.h"
#include "economy/store/price_text.h"
#include "economy/store/purchase_manager.h"
#include "economy/store/sandbox_purchase_sheet.h"
#include "economy/store/store_purchaser.h"
#include "economy/store_catalogue.h"
#include "economy/theme_manager.h"
#include "engagement/challenge_manager.h"
#include "online/rummy_network_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/canvas.h"
#include "platform/scene/runtime.h"
#include "platform/services/game_services.h"
#include "platform/services/http_backend_client.h"
#include "platform/services/sandbox_store.h"
#include "platform/services/stand_in_social_sign_in.h"
#include "platform/services/websocket_room_client.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/preference_store.h"
#include "rules/rummy_board.h"
#include "server/local_backend_client.h"
#include "server/local_room_client.h"

namespace {

using namespace Tallowen;

constexpr std::string_view kPreferencesFile = "preferences.db";
constexpr std::string_view kAnalyticsFile = "analytics.jsonl";
constexpr std::string_view kServicesTable = "Data/Services";
constexpr std::string_view kLevelsTable = "Data/Levels";
constexpr std::string_view kPrizesTable = "Data/TournamentPrizes";
constexpr std::string_view kPrizeTableKey = "Tournament.Prizes.Weekly";
// Above every scene's canvases.
constexpr int kSheetSortingOrder = 1000;

// The statistics' calls upward: the profile, the backend's pending changes, analytics, coins.
class StatisticsConnections : public StatisticsUplinks {
 public:
  int CurrentLevel() const override { return PlayerManager::GetCurrentLevel(); }
  int CoinsForLevel(int level) const override { return PlayerManager::GetCoinsForLevel(level); }
  bool IsFacebookAccount() const override {
    return PlayerManager::GetAccountType() == PlayerManager::AccountType::Facebook;
  }
  // An empty result covers both a disabled Facebook, where the shared manager is not touched, and
  // a user without an "id" field.
  std::optional<std::string> FacebookUserId() const override {
    if (!FacebookManager::IsFacebookEnabled()) return std::nullopt;
    return FacebookManager::Shared()->CurrentUserField("id");
  }
  void PublishStatisticsUpdate(std::string_view name, int value, bool publishNow) override {
    PlayFabManager::PublishStatisticsUpdate(name, value, publishNow);
  }
  void PublishStatisticsReset(std::string_view name, int value, bool publishNow) override {
    PlayFabManager::PublishStatisticsReset(name, value, publishNow);
  }
  void FixPendingExperience() override { PlayFabManager::FixPendingExperience(); }
  void ResetWeeklyStatistics() override { PlayFabManager::ResetWeeklyStatistics(); }
  void LogLevelAchieved(int level) override { AnalyticsManager::LogLevelAchieved(level); }
  // The currency is unlocked before the coins are added, so a level reward reaches a player whose
  // currency was still locked.
  void PayLevelCoins(int coins) override {
    CurrencyManager::SetCurrencyUnlocked(true);
    CurrencyManager::AddCurrency(coins, true);
  }
};

// What the profile reads of the economy.
class ProfileConnections : public ProfileEconomy {
 public:
  bool IsCurrencyUnlocked() const override { return CurrencyManager::IsCurrencyUnlocked(); }
  void UnlockCurrency() override { CurrencyManager::SetCurrencyUnlocked(true); }
  bool IsPurchaseUnlocked(UnlockType type) const override {
    return CurrencyManager::IsPurchaseUnlocked(type);
  }
  bool IsJokerUnlocked() const override { return CurrencyManager::IsJokerUnlocked(); }
  void AddCoins(int amount) override { CurrencyManager::AddCurrency(amount, true); }
  // An empty optional means the product is not in the catalogue, which differs from a product
  // whose cost text is empty.
  std::optional<std::string> DefaultCostOf(std::string_view productId) const override {
    const InAppPurchase* entry = StoreCatalogue::GetIAP(productId);
    if (entry == nullptr) return std::nullopt;
    return entry->defaultCost;
  }
};

// What the backend client hands to the economy.
class EconomyMerges : public BackendMerges {
 public:
  // Keeps a reference, so the preferences must outlive this object; Managers declares them earlier
  // for that reason.
  explicit EconomyMerges(Tallowen::ConfigurationPreferences& preferences)
      : preferences_(preferences) {}
  void UnlocksSynchronized(const std::vector<std::string>& items) override {
    CurrencyManager::UnlocksSynchronized(items);
  }
  // The map comes by mutable reference, which lets a merge hand changed balances back to the
  // caller.
  void CurrencySynchronized(std::map<std::string, std::int32_t, std::less<>>& balances) override {
    CurrencyManager::CurrencySynchronized(balances);
  }
  // Read from local storage at each call and not cached here, so a change of the flag shows at
  // once.
  bool CurrenciesSynchronized() const override {
    return StorageManager::LocalFlag(CurrencyManager::kCurrenciesSynchronizedFlag);
  }
  void AwardCoins(int amount) override { CurrencyManager::AddCurrency(amount, true); }
  // Loads the saved game configuration, changes just its type to Single and writes through the
  // same preferences, then unlocks the joker and the currency.
  void ApplyMigration() override {
    RummyConfiguration configuration = RummyConfiguration::Load(preferences_);
    configuration.SetType(GameType::Single, preferences_);
    CurrencyManager::SetJokerUnlocked(true);
    CurrencyManager::SetCurrencyUnlocked(true);
  }

 private:
  Tallowen::ConfigurationPreferences& preferences_;
};

// The accounts backend: the one given, the server's, or the same accounts inside the game.
struct BackendConnection {
  // `prizeTable` is the packaged weekly prize table, which the accounts inside the game pay.
  BackendConnection(const ApplicationSettings& settings, const Engine::Clock& clock,
                    std::optional<std::string> prizeTable) {
    // A supplied factory wins over the server address, even when both are set.
    if (settings.backend) {
      client = settings.backend();
    } else if (settings.serverUrl) {
      client = Engine::HttpBackendClient::Create(*settings.serverUrl);
      if (!client) Engine::Log::Error("The server address {} is not usable", *settings.serverUrl);
    }
    // A factory that returned nothing and an unusable address both fall through to the accounts
    // inside the game, so client is set in every case when the constructor ends.
    if (client) return;
    Server::BackendConfiguration configuration;
    // Just the accounts inside the game get this table; a connected client leaves it unused.
    // Without a table the title data has no entry under the key.
    if (prizeTable) configuration.titleData[std::string(kPrizeTableKey)] = std::move(*prizeTable);
    host = Server::LocalBackendHost::Open(settings.dataFolder, clock, std::move(configuration));
    client = host->MakeClient();
  }

  // Which server the accounts are on: the given address, or "local" inside the game.
  std::string Identity(const ApplicationSettings& settings) const {
    // host is set exactly when the constructor fell back, so a given but unusable address still
    // yields "local" and the game's own accounts are not taken for that server's.
    if (host || !settings.serverUrl) return "local";
    std::string url = *settings.serverUrl;
    while (url.ends_with('/')) url.pop_back();
    // Addresses that differ just in trailing slashes name the same server and must give the same
    // identity.
    return url;
  }

  // Declared before client, so that the client is destroyed while its host still exists.
  std::shared_ptr<Server::LocalBackendHost> host;
  std::unique_ptr<Engine::BackendClient> client;
};

// The lambdas capture nothing and call the static functions when a value arrives. The analytics,
// advertising, promotion and theme managers therefore have to exist before the configuration is
// initialized, which their place in Managers ensures.
ConfigurationManager::Targets ConfigurationTargets() {
  ConfigurationManager::Targets targets;
  targets.minimumVersion = [](std::int32_t version) {
    AnalyticsManager::SetMinimumVersion(version);
  };
  targets.invalidVersion = [](bool invalid) { AnalyticsManager::SetInvalidVersion(invalid); };
  targets.advertisingConfig = [](const std::string& weights) {
    AdvertisingManager::SetSettings(weights);
  };
  targets.promoFeature = [](const std::string& name) { PromoManager::SetFeatureName(name); };
  targets.promoLaunchFeature = [](const std::string& name) {
    PromoManager::SetLaunchFeatureName(name);
  };
  targets.promoLaunchEnabled = [](bool enabled) { PromoManager::SetLaunchTitleEnabled(enabled); };
  targets.promoExclusionList = [](const std::string& names) {
    PromoManager::UpdateExclusionList(names);
  };
  targets.featuredTheme = [](const std::string& id) { ThemeManager::SetFeaturedTheme(id); };
  return targets;
}

// The board's outward calls.
class ConnectedBoardServices : public Tallowen::BoardServices {
 public:
  explicit ConnectedBoardServices(Tallowen::ConfigurationPreferences& preferences)
      : preferences_(preferences) {}

  void SaveGame(const RummyBoard& board) override { GameAccessLayer::SaveGame(board); }
  // Observers of the start and completed notifications get a pointer to the board as payload,
  // whereas hand and meld observers get the score or the move itself. A handler has to read the
  // type that belongs to its notification.
  void PostGameStarted(const RummyBoard& board) override {
    NotificationManager::PostNotification(&board, kGameStartNotification, &board);
  }
  void PostHandOver(const RummyBoard& board, const HandScore& score) override {
    NotificationManager::PostNotification(&board, kHandNotification, score);
  }
  void PostGameCompleted(const RummyBoard& board) override {
    NotificationManager::PostNotification(&board, kGameNotification, &board);
  }
  void PostMeldMade(const RummyBoard& board, const MeldMove& move) override {
    NotificationManager::PostNotification(&board, kMeldNotification, move);
  }
  void RecordHandStatistics(GameMode mode, Difficulty difficulty, bool won, int score) override {
    StatisticsAccessLayer::RecordHandStatistics(mode, difficulty, won, score);
  }
  void RecordGameStatistics(GameMode mode, Difficulty difficulty, bool won, int score) override {
    StatisticsAccessLayer::RecordGameStatistics(mode, difficulty, won, score);
  }
  void UpdateOnlineGameStatistics(GameMode mode, bool won) override {
    StatisticsAccessLayer::UpdateOnlineGameStatistics(mode, won);
  }
  void RecordExperience(int amount) override { StatisticsAccessLayer::RecordExperience(amount); }
  int ExperienceForLevel(int level) const override {
    return PlayerManager::ExperienceForLevel(level);
  }
  int CurrentLevel() const override { return PlayerManager::GetCurrentLevel(); }
  void LogRoundOver(const RummyBoard& board, bool won) override {
    AnalyticsManager::LogRoundOver(board, won);
  }
  TutorialSettings Tutorial() const override {
    // The values fill the struct by position: difficulty, user score, opponent score, better
    // hands. Reordering its fields would mix them up without an error wherever the types convert.
    return {SettingsAccessLayer::GetFTUEDifficulty(), SettingsAccessLayer::GetFTUEUserScore(),
            SettingsAccessLayer::GetFTUEOpponentScore(), SettingsAccessLayer::GetFTUEBetterHands()};
  }
  void StoreDifficulty(Difficulty difficulty) override {
    // The enumerator's number is what gets saved, so renumbering Difficulty would change the
    // meaning of preferences already on disk.
    preferences_.WriteIntegerAndSave(kDifficultyKey, static_cast<std::int64_t>(difficulty));
  }
  bool IsOnlineGameActive() const override {
    // The instance is tested first, so a board played without a network manager counts as offline
    // and does not reach through a missing instance.
    return NetworkManager::InstanceExists() && NetworkManager::Instance()->IsGameActive();
  }
  bool IsBotOpponent() const override {
    return NetworkManager::InstanceExists() && NetworkManager::Instance()->IsBotOpponent();
  }
  std::string OpponentName() const override {
    return NetworkManager::InstanceExists() ? NetworkManager::Instance()->OpponentName()
                                            : "Opponent";
  }
  // Each call makes a fresh counter and passes its ownership to the caller, so boards do not share
  // what they have seen.
  std::unique_ptr<CardCounter> NewCardCounter(int playerCount) const override {
    return std::make_unique<KnownCards>(playerCount);
  }

 private:
  Tallowen::ConfigurationPreferences& preferences_;
};

// The platform clock as the in-game rooms and the ads' waits read it: the UTC time stands in for a
// steady one, which they use only to pace requests and waits.
class UtcSteadyClock final : public Engine::Clock {
 public:
  explicit UtcSteadyClock(Tallowen::UtcClock clock) : clock_(std::move(clock)) {}
  // Counts from the clock's epoch, so just differences between two readings mean anything. Both
  // functions read the same clock, and a clock given in the settings moves waits and dates
  // together.
  double SteadySeconds() const override {
    return std::chrono::duration<double>(clock_().time_since_epoch()).count();
  }
  TimePoint UtcNow() const override { return clock_(); }

 private:
  Tallowen::UtcClock clock_;
};

// The rooms of online games: the server's, or the same rooms inside the game.
struct RoomConnection {
  // Follows the same fallback as the accounts, but separately: the rooms can run inside the game
  // while the accounts are on a server, or the other way round.
  RoomConnection(const std::optional<std::string>& serverUrl, const Engine::Clock& clock) {
    if (serverUrl) client = Engine::WebSocketRoomClient::Create(*serverUrl);
    // From here on the server's rooms are out of reach, either because no address was given or
    // because it could not be used; just the second case is logged.
    if (client) return;
    if (serverUrl) Engine::Log::Error("The room server address {} is not usable", *serverUrl);
    host = std::make_shared<Server::LocalRoomHost>(clock);
    client = host->MakeClient();
  }

  // Stays empty with a server client; otherwise it is declared first so that it outlives the
  // client it made.
  std::shared_ptr<Server::LocalRoomHost> host;
  std::unique_ptr<Engine::RoomClient> client;
};

// Returns nothing both for a missing table and for one that parse rejects, but logs just the
// missing one. Parse may return a T or an optional T, since both convert to the result; callers
// supply their own default with value_or.
template <class T, class Parse>
std::optional<T> ReadTable(const DataTables& tables, std::string_view path, Parse parse) {
  std::optional<std::string> text = tables.Read(path);
  if (!text) {
    Engine::Log::Error("The table {} is missing", path);
    return std::nullopt;
  }
  return parse(*text);
}

std::string ReadAdNetworkKey(const std::string& text) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // the result is an empty key. A missing entry gives the same.
  auto json = nlohmann::json::parse(text, nullptr, false);
  return json.is_object() ? json.value("adNetworkKey", "") : std::string();
}

std::string ReadOpenIdConnection(const std::string& text) {
  // Malformed text and a missing entry both end as an empty string here, without an exception
  // during start-up.
  auto json = nlohmann::json::parse(text, nullptr, false);
  return json.is_object() ? json.value("openIdConnection", "") : std::string();
}

// Called while the managers are being constructed, so a parse failure is caught here and does not
// stop the start. A missing table gives the default settings without a log entry.
AttributionSettings ReadAttribution(const DataTables& tables) {
  AttributionSettings settings;
  std::optional<std::string> text = tables.Read(kServicesTable);
  if (!text) return settings;
  try {
    auto json = nlohmann::json::parse(*text);
    // The fields are filled one by one: if iosAppId held a number, the read would throw, the
    // developer key already read would stay, and the two later ids would keep their defaults.
    settings.developerKey = json.value("attributionDeveloperKey", "");
    settings.iosAppId = json.value("iosAppId", "");
    settings.googleAppId = json.value("googleAppId", "");
    settings.amazonAppId = json.value("amazonAppId", "");
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the attribution settings", failure);
  }
  return settings;
}

}  // namespace

// Owns everything that lives as long as the application. The order of the members is the order of
// construction, whatever the initializer list says, so a member may use just those declared above
// it. Moving one can hand a constructor an object that does not exist yet.
struct Application::Managers {
  Managers(ApplicationSettings given, Engine::DataFolderLock held)
      : settings(std::move(given)),
        lock(std::move(held)),
        tables(this->settings.resourcesFolder),
        random(this->settings.seed),
        store(this->settings.dataFolder / kPreferencesFile),
        preferences(store),
        credentials(this->settings.dataFolder, this->settings.keyring),
        systemInfo(this->settings.platform),
        storage(store, &counterRecords),
        sounds(this->settings.sound),
        analyticsLog(this->settings.dataFolder / kAnalyticsFile),
        analytics(&analyticsLog, &analyticsLog, ReadAttribution(tables), this->settings.clock),
        statistics(statisticsConnections, this->settings.clock),
        socialSignIn(credentials),
        facebook(socialSignIn, this->settings.clock),
        censor(CensorManager::FromTables(tables)),
        levels(ReadTable<std::vector<LevelTable::LevelDefinition>>(tables, kLevelsTable,
                                                                   LevelTable::Parse)
                   .value_or(std::vector<LevelTable::LevelDefinition>{})),
        player(credentials, random, profileConnections, &facebook.Session()),
        catalogue(ReadTable<std::vector<InAppPurchase>>(tables, StoreCatalogue::kResourcePath,
                                                        ParseCatalogue)
                      .value_or(std::vector<InAppPurchase>{})),
        themes(OfferedThemes(ReadTable<std::vector<ThemeConfiguration>>(
                                 tables, ThemeManager::kResourcePath, ParseThemeTable)
                                 .value_or(std::vector<ThemeConfiguration>{}),
                             [this](const std::string& path) {
                               // A theme counts as having an image when the path plus ".png" is a
                               // regular file in the resources folder: "a/b" looks for "a/b.png".
                               return std::filesystem::is_regular_file(tables.Folder() /
                                                                       (path + ".png"));
                             })),
        currency(
            ReadTable<std::vector<CurrencyManager::PurchaseDefinition>>(
                tables, CurrencyManager::kPurchasesResourcePath, CurrencyManager::ParsePurchases),
            this->settings.clock, &facebook.Session()),
        slots(ReadTable<SlotSelector>(tables, SlotSelector::kResourcePath, SlotSelector::Parse),
              random),
        appStore(store),
        purchaser(this->settings.platform, &appStore, &appStore),
        links(ReadTable<LinkSettings>(tables, kServicesTable, LinkSettings::Parse)
                  .value_or(LinkSettings{}),
              this->settings.openLink),
        boardServices(std::make_shared<ConnectedBoardServices>(preferences)),
        roomClock(this->settings.clock),
        rooms(this->settings.serverUrl, roomClock),
        network(*rooms.client, roomClock, random, PlayerManager::GetPlayerName(), preferences),
        adNetwork(roomClock),
        advertising(tables.Read(AdvertisingManager::kResourcePath),
                    {[this, key = ReadTable<std::string>(tables, kServicesTable, ReadAdNetworkKey)
                                      .value_or(std::string())](std::string_view provider) {
                       return AdvertisingManager::MakeProvider(provider, adNetwork, key);
                     },
                     &roomClock,
                     &random,
                     {}}),
        promotion(tables.Read(PromoManager::kResourcePath), random),
        challenges(tables.Read(ChallengeManager::kResourcePath), this->settings.clock, random),
        economyMerges(preferences),
        backend(this->settings, roomClock, tables.Read(kPrizesTable)),
        session(*backend.client, economyMerges, random, &facebook.Session(),
                {ReadTable<std::string>(tables, kServicesTable, ReadOpenIdConnection)
                     .value_or(std::string()),
                 backend.Identity(this->settings),
                 [this](std::function<void()> action) { store.AfterCommit(std::move(action)); }}),
        configuration(store, *backend.client, ConfigurationTargets(),
                      CurrentBundleVersion::versionCode, CloudServicesManager::Initialized()),
        // The purchase adapter's set-up also brings what an earlier run left unfinished.
        cloudServices({[] { ConfigurationManager::Initialize(); },
                       [] { StorePurchaser::Initialize(); },
                       [] { AnalyticsManager::InitializeAnalytics(); }}),
        gameCenter(gameServices) {
    // The pending cache is constructed long before the session, because managers in between
    // publish through it, so the two can be joined just now that both exist.
    playfab.Connect(&session);
    playfab.SetClock(this->settings.clock);
    // Reads the same table that BackendConnection got as raw text, so the prizes the game knows
    // and those its own accounts pay have one source.
    PlayFabManager::SetWeeklyTournamentPrizes(
        ReadTable<
            std::vector<TournamentPrizeRow>>(tables, kPrizesTable, [](const std::string& text) {
          // This default covers a table that cannot be read as prizes, the outer one a missing
          // table; both leave an empty list.
          return TournamentPrizeRow::ListFromText(text).value_or(std::vector<TournamentPrizeRow>{});
        }).value_or(std::vector<TournamentPrizeRow>{}));
    // Catches a missing table as well as one that yields no rows. The game goes on with an empty
    // level table.
    if (levels.Rows().empty()) Engine::Log::Error("Could not load levels");
    // The constructor was given the name as it stood at start-up; this callback reads the current
    // one whenever it is asked.
    network.SetNicknameSource([] { return PlayerManager::GetPlayerName(); });
    // The settings layer is constructed before the themes, so it gets its way of checking a theme
    // id and announcing a change through callbacks, once both exist.
    settingsLayer.ConnectThemes(
        {[](std::string_view id) { return ThemeManager::GetConfigurationForTheme(id) != nullptr; },
         [] { ThemeManager::ThemeSettingUpdated(); }});
    // Follows the connection above, so that choosing the theme can already rely on it.
    themes.UpdateCurrentTheme();
    // Gives purchases two calls, one that asks whether a video is ready and one that shows it and
    // passes on the callback for the outcome.
    PurchaseManager::ConnectRewardedVideo(
        {[] { return AdvertisingManager::HasIncentivizedVideo(); },
         [](std::function<void(bool)> done) {
           AdvertisingManager::ShowIncentivizedVideo(std::move(done));
         }});
    // Attribution starts once a run, with the analytics, on the platforms that attribute installs.
    AnalyticsManager::InitializeAppsFlyer();
    // Comes after the connections above, because its callbacks initialize the configuration, the
    // store purchaser and the analytics, and what these bring in must find the other managers
    // joined.
    cloudServices.Start();
    gameCenter.Start();
  }
  // The backend session goes before the managers that reach it through the pending cache.
  ~Managers() { playfab.Connect(nullptr); }

  // First, because nearly all the members below are built from it. The constructor's argument has
  // been moved from by then, which is why the initializers read this member.
  ApplicationSettings settings;
  // Declared ahead of the store and the analytics log, so it is released after both have closed
  // their files in the data folder.
  Engine::DataFolderLock lock;
  DataTables tables;
  // Built from the settings' seed and handed to the player, slots, network, advertising,
  // promotion, challenges and session, so it has to stand above them all.
  Engine::Random random;
  // The preferences, storage, sandbox store and configuration all work on this one store, and
  // EndFrame commits it for them together.
  Engine::PreferenceStore store;
  Tallowen::StoredConfiguration preferences;
  Engine::CredentialStore credentials;
  NotificationManager notifications;
  SystemInfoManager systemInfo;
  // Must precede storage, whose constructor takes its address.
  KnownCardsRecords counterRecords;
  StorageManager storage;
  GameAccessLayer gameLayer;
  SettingsAccessLayer settingsLayer;
  SoundManager sounds;
  // One log serves as both arguments of the analytics manager, so it has to exist before it and
  // outlive it.
  JsonLinesLog analyticsLog;
  AnalyticsManager analytics;
  StatisticsConnections statisticsConnections;
  StatisticsAccessLayer statistics;
  // The social network's sign-in stands in on this computer.
  Engine::StandInSocialSignIn socialSignIn;
  // Stands above the player, the currency and the backend session, which are each given the
  // address of its session.
  FacebookManager facebook;
  CensorManager censor;
  LevelTable levels;
  // The pending cache; its session is connected once the backend is up.
  PlayFabManager playfab;
  ProfileConnections profileConnections;
  PlayerManager player;
  StoreCatalogue catalogue;
  ThemeManager themes;
  CurrencyManager currency;
  SlotManager slots;
  // The app stores stand in on this computer; purchases ask on a sandbox sheet.
  Engine::SandboxStore appStore;
  StorePurchaser purchaser;
  PurchaseManager purchases;
  OutgoingLinks links;
  std::shared_ptr<ConnectedBoardServices> boardServices;
  // Wraps the settings' clock for the rooms, the network, the ads and the backend, and so precedes
  // them.
  UtcSteadyClock roomClock;
  // The network manager is built on this connection's client, which therefore has to be
  // constructed first and destroyed later.
  RoomConnection rooms;
  RummyNetworkManager network;
  // No platform supervisor watches the ads on the desktop.
  PlaceholderAdNetwork adNetwork;
  AdvertisingManager advertising;
  PromoManager promotion;
  ChallengeManager challenges;
  EconomyMerges economyMerges;
  // Provides the client for both the session and the configuration manager below.
  BackendConnection backend;
  PlayFabSession session;
  ConfigurationManager configuration;
  CloudServicesManager cloudServices;
  Engine::UnavailableGameServices gameServices;
  GameCenterManager gameCenter;
};

std::unique_ptr<Application> Application::Start(ApplicationSettings settings,
                                                std::string& refusal) {
  // Taken before any manager exists, since their constructors open files in the folder. On failure
  // the caller gets a null pointer, with refusal having been passed to Acquire for the reason.
  std::optional<Engine::DataFolderLock> lock =
      Engine::DataFolderLock::Acquire(settings.dataFolder, refusal);
  if (!lock) return nullptr;
  // Has to be set before Managers is built: its constructor hands the clock to several members,
  // and calling an empty std::function throws.
  if (!settings.clock) settings.clock = [] { return std::chrono::system_clock::now(); };
  auto managers = std::make_unique<Managers>(std::move(settings), std::move(*lock));
  return std::unique_ptr<Application>(new Application(std::move(managers)));
}

Application::Application(std::unique_ptr<Managers> managers) : managers_(std::move(managers)) {}

Application::~Application() {
  // Runs while managers_ is still alive, so changes made since the last frame are committed before
  // the store goes.
  Quit();
}

// Both sheets keep a reference to the runtime, which must therefore last as long as they can be
// asked for.
void Application::ConnectScenes(Engine::Runtime& runtime) {
  // The sandbox sheet shows over whatever scene is on, on a canvas of its own that scene loads
  // keep.
  managers_->appStore.ConnectSheet([&runtime](const std::string& productId, auto answer) {
    const InAppPurchase* entry = StoreCatalogue::GetIAP(productId);
    // The id may be the one used by the Samsung store, so that list is tried second. A product
    // found in neither still gets a sheet, with its raw id as the name and no price.
    if (entry == nullptr) entry = StoreCatalogue::GetSamsungIAP(productId);
    Engine::Node& layer = runtime.PersistentRoot().AddChild("SandboxStore");
    layer.AddComponent<Engine::Canvas>().SetSortingOrder(kSheetSortingOrder);
    SandboxPurchaseSheet::Create(
        layer, entry != nullptr ? entry->name : productId,
        entry != nullptr ? PriceText(entry->id) : std::string(),
        [layer = Engine::Handle<Engine::Node>(&layer), answer = std::move(answer)](bool buy) {
          // The handle finds the layer already gone if the scene tree was torn down first. The
          // sheet is removed before the answer is given, so whatever the answer opens does not
          // share the screen with it.
          if (Engine::Node* node = layer.Get()) node->Destroy();
          answer(buy);
        });
  });
  // The sign-in sheet shows over whatever scene is on, on a canvas of its own that scene loads
  // keep.
  managers_->socialSignIn.ConnectSheet([&runtime](auto answer) {
    Engine::Node& layer = runtime.PersistentRoot().AddChild("SocialSignIn");
    layer.AddComponent<Engine::Canvas>().SetSortingOrder(kSheetSortingOrder);
    SocialSignInSheet::Create(layer, [layer = Engine::Handle<Engine::Node>(&layer),
                                      answer = std::move(answer)](auto name) {
      // As with the purchase sheet, the layer goes first and the answer follows, through a handle
      // that may have become empty.
      if (Engine::Node* node = layer.Get()) node->Destroy();
      answer(std::move(name));
    });
  });
}

// Call once a frame, after the scene's own work. Each service is polled before the manager that
// uses it, such as the room client before the network and the ad network before the advertising,
// so an arrival is handled in the same frame.
void Application::EndFrame() {
  managers_->appStore.Poll();
  managers_->socialSignIn.Poll();
  managers_->facebook.Update();
  managers_->rooms.client->Poll();
  managers_->session.Update();
  managers_->gameServices.Poll();
  managers_->network.Update();
  managers_->credentials.DeliverAnswers();
  managers_->adNetwork.Update();
  managers_->advertising.Update();
  managers_->challenges.Update();
  // Last, so that everything the calls above stored goes into this frame's commit. The session's
  // deferred actions, queued with AfterCommit, depend on this commit too.
  managers_->store.CommitFrame();
}

void Application::WaitForCredentialStore() {
  managers_->credentials.WaitUntilServed();
}

void Application::Pause() {
  // The network is told first, so anything it stores on pausing is part of the commit that
  // follows.
  managers_->network.ApplicationPaused();
  managers_->store.CommitFrame();
}

// Just commits the store and may be called more than once; the destructor calls it again.
void Application::Quit() {
  managers_->store.CommitFrame();
}

std::shared_ptr<Tallowen::BoardServices> Application::BoardServices() const {
  // The pointer is shared, but the object refers to the preferences in Managers and calls the
  // managers' static functions, so a board must not use it after the application is gone.
  return managers_->boardServices;
}

Tallowen::ConfigurationPreferences& Application::ConfigurationPreferences() const {
  // This reference, like those returned below, points into Managers and is valid as long as the
  // application lives.
  return managers_->preferences;
}

Engine::PreferenceStore& Application::Store() const {
  return managers_->store;
}

Engine::Random& Application::Random() const {
  return managers_->random;
}

PlaceholderAdNetwork& Application::AdNetwork() const {
  return managers_->adNetwork;
}

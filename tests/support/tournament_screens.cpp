/*
 * Brings the app to the weekly tournament's screens by driving it as a player would. Each entry
 * goes through BoardCard, which seeds the accounts with SeedBoard, stores Ann's account on the
 * device, restarts the app, waits for its sign-in and swipes to the board's card. The seeding
 * service and the app meet in one database file and under one clock, so the week set while seeding
 * is the week in which the app starts. A step that fails ends the entry with false.
 */
#include "support/tournament_screens.h"

#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "app/scenes.h"
#include "core/storage_manager.h"
#include "menus/game_type_menu_card.h"
#include "menus/main_menu_script.h"
#include "menus/online_menu_options.h"
#include "server/account_service.h"
#include "server/local_backend_client.h"
#include "support/account_screens.h"

namespace Testing {

namespace {

using json = nlohmann::json;

// SeedBoard builds each address from the player's name in lower case, so this one has to stay the
// lower-cased form made from "Ann". The password serves all the seeded players as well as the
// device's own sign-in.
constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "secret-9183";

// The week of the screens' clock, and the next.
constexpr auto kThisWeek = std::chrono::sys_days{std::chrono::year{2024} / 1 / 10};
// Exactly seven days on, so whichever day a week starts, one week boundary lies between the two.
constexpr auto kNextWeek = std::chrono::sys_days{std::chrono::year{2024} / 1 / 17};

// The game's own accounts as other devices left them: players with this week's winnings, Ann
// among them; with `settled`, the week ended and Ann's result waits.
bool SeedBoard(AppDriver& driver, bool settled) {
  // Set before the wins are sent, so that they count for this week.
  driver.Clock().SetUtcNow(kThisWeek + std::chrono::hours(10));
  Server::AccountSettings settings;
  settings.databaseFile = driver.DataFolder() / Server::LocalBackendHost::kFileName;
  // Each player costs one registration and two logins, 18 password operations for the six, so the
  // cheap hashing keeps the seeding short.
  settings.cheapPasswordHashing = true;
  // The prizes that the game ships, which its own accounts pay.
  settings.configuration.titleData["Tournament.Prizes.Weekly"] =
      R"([{"min": 1, "max": 1, "coins": 10000, "chips": 500},
          {"min": 2, "max": 3, "coins": 5000, "chips": 200}])";
  // The service is local to this function, so it is gone before BoardCard restarts the app on the
  // same file.
  Server::AccountService service(std::move(settings), driver.Clock());
  // Logs in afresh for every request and returns the request's status. A login without a session
  // token sends the request with an empty one; a login body that is not JSON makes parse throw.
  auto call = [&service](const std::string& email, const std::string& what, const json& body) {
    auto login = json::parse(
        service
            .Handle({"login/email", json{{"email", email}, {"password", kPassword}}.dump(), "",
                     "screens"})
            .body);
    return service.Handle({what, body.dump(), login.value("sessionToken", ""), "screens"}).status;
  };
  // By winnings Ann comes third, inside the second prize row (places 2 to 3): 5000 coins and 200
  // chips.
  const std::pair<const char*, int> players[] = {{"Marguerite", 12400}, {"Theo", 9800},
                                                 {"Ann", 7350},         {"Ravi", 5100},
                                                 {"Lin", 2600},         {"Jo", 900}};
  int publication = 0;
  for (const auto& [name, chips] : players) {
    std::string email = std::string(name) + "@example.com";
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    service.Handle(
        {"register", json{{"email", email}, {"password", kPassword}}.dump(), "", "screens"});
    if (call(email, "profile/display-name", {{"displayName", name}}) != 200) return false;
    // Every win gets its own publication id, "screens-1" to "screens-6".
    json win = {
        {"name", "updatePlayerStatistics"},
        {"publicationId", "screens-" + std::to_string(++publication)},
        {"arguments", {{"statistics", {{{"name", "Tournament.Weekly"}, {"value", chips}}}}}}};
    if (call(email, "function", win) != 200) return false;
  }
  if (settled) {
    // The clock stays a week ahead after the return, so the app also starts in the new week. Ann's
    // request runs the service once at that time.
    driver.Clock().SetUtcNow(kNextWeek + std::chrono::hours(10));
    if (call(kEmail, "profile/get", json::object()) != 200) return false;
  }
  return true;
}

// Ann's device, signed in at its start, on the online page with the board's card in view.
bool BoardCard(AppDriver& driver, bool settled) {
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  if (!SeedBoard(driver, settled)) return false;
  // The name, the account and the flags are stored before the restart, so that the new run starts
  // with them.
  PlayerManager::UpdatePlayerName("Ann");
  PlayerManager::UpdateEmailAccount(kEmail, kPassword);
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  StorageManager::SetLocalFlag(MainMenuScript::kOnlineTutorialFlag, true);
  StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
  driver.Restart();
  driver.LoadScene(Scenes::kFirstScene);
  if (!WaitFor(
          driver, [] { return PlayFabManager::IsLoggedIn(); }, 10))
    return false;
  driver.Advance(1.0);
  // The tap is made only when the online page is not open already, so both starting pages work.
  if (!driver.Find("OnlineMenuOptions") && !driver.Tap("GameTypeMenuCard")) return false;
  driver.Advance(1.0);
  auto* options = driver.Runtime().FindFirst<OnlineMenuOptions>();
  if (options == nullptr || options->Content() == nullptr) return false;
  // The card is near the end of the carousel.
  for (int swipe = 0; swipe < 4; ++swipe) {
    // Four drags of 700 units to the left, each with a second for the carousel to come to rest.
    driver.Input().Drag(*options->Content(), {-700, 0});
    driver.Advance(1.0);
  }
  // The board arrives, or the result's dialog shows.
  return WaitFor(driver, [&driver, settled] {
    if (settled) return driver.Find("TournamentPrizeAlert") != nullptr;
    // The card alone is not enough: its "Active" child must be visible too, and a missing card or
    // child counts as not there yet.
    Engine::Node* card = driver.Find("LeaderboardMenuCard");
    Engine::Node* active = card == nullptr ? nullptr : card->FindChild("Active");
    return active != nullptr && active->ActiveInHierarchy();
  });
}

}  // namespace

std::vector<ScreenEntry> TournamentScreens() {
  return {
      {"tournament-board", [](AppDriver& driver) { return BoardCard(driver, false); }},
      {"tournament-prizes",
       [](AppDriver& driver) {
         if (!BoardCard(driver, false) || !driver.Tap("LeaderboardMenuCard")) return false;
         driver.Advance(1.0);
         return driver.Find("TournamentPrizeTableAlert") != nullptr;
       }},
      {"tournament-result",
       [](AppDriver& driver) {
         if (!BoardCard(driver, true)) return false;
         driver.Advance(1.0);
         return driver.Find("TournamentPrizeAlert") != nullptr;
       }},
      // The same result come back after it was paid: shown with its notice, paid no more.
      {"tournament-result-collected",
       [](AppDriver& driver) {
         if (!BoardCard(driver, true)) return false;
         driver.Advance(1.0);
         // The first result is dismissed, so that the notice looked for at the end belongs to the
         // second showing.
         if (!driver.Tap("Ok")) return false;
         driver.Advance(1.0);
         // Carries the amounts of the first prize row, 10000 and 500, not those of Ann's third
         // place, and is marked as rewarded.
         if (!PlayFabManager::ReceiveWeeklyResult(
                 R"({"rank": "1", "prize": "CO:10000,CH:500", "rewarded": "true"})")) {
           return false;
         }
         auto* options = driver.Runtime().FindFirst<OnlineMenuOptions>();
         if (options == nullptr) return false;
         options->DisplayTournamentResult.Raise();
         driver.Advance(1.0);
         return driver.Shows("You have collected this prize already.");
       }},
  };
}

}  // namespace Testing

// The accounts backend's calls, as the server hands them to the service.
#include "server/account_service.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/backend_client.h"
#include "server/account_fixture.h"

namespace {

using json = nlohmann::json;
using Code = Engine::BackendErrorCode;

// Answer::Code gives the number found in the JSON, so the enum value is turned into an int to be
// compared with it.
int C(Code code) {
  return static_cast<int>(code);
}

TEST_F(AccountTest, RegistersSignsInAndGivesOneMessageForAWrongAddressOrPassword) {
  // The address is registered with capitals and later used in lower case with a leading space.
  // Both sign-ins must reach one player, so the service has to bring addresses to a common form
  // before it stores or looks them up.
  std::string first = Register("Ann@Example.org", "secret-1");
  ASSERT_FALSE(first.empty());
  std::string player = PlayerOf(first);
  ASSERT_FALSE(player.empty());

  auto again = Call("login/email", {{"email", " ann@example.org"}, {"password", "secret-1"}});
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.body["playerId"], player);
  EXPECT_FALSE(again.body["newlyCreated"].get<bool>());
  // Each sign-in opens a session of its own. The first token stays valid beside the second, which
  // the sign-out below relies on.
  EXPECT_NE(again.body["sessionToken"], first);

  auto wrongPassword =
      Call("login/email", {{"email", "ann@example.org"}, {"password", "secret-2"}});
  auto wrongAddress = Call("login/email", {{"email", "bob@example.org"}, {"password", "secret-1"}});
  EXPECT_EQ(wrongPassword.Code(), C(Code::InvalidCredentials));
  // The whole body is compared and not just the code, because a different message or field would
  // tell the sender whether an address has an account.
  EXPECT_EQ(wrongPassword.body, wrongAddress.body);
  EXPECT_EQ(wrongPassword.status, wrongAddress.status);

  // Signing out ends that session alone.
  std::string second = again.body["sessionToken"];
  EXPECT_EQ(Call("logout", json::object(), second).status, 200);
  EXPECT_EQ(Call("profile/get", json::object(), second).Code(), C(Code::NotSignedIn));
  EXPECT_EQ(Call("profile/get", json::object(), first).status, 200);

  // The address is taken even though the password differs from Ann's, so registering cannot serve
  // as a sign-in or replace a password.
  EXPECT_EQ(Call("register", {{"email", "ann@example.org"}, {"password", "another"}}).Code(),
            C(Code::EmailTaken));
  EXPECT_EQ(Call("register", {{"email", "cy@example.org"}, {"password", "short"}}).Code(),
            C(Code::InvalidPassword));
  // The password is one that was accepted above, which leaves the malformed address as the reason
  // for the refusal.
  EXPECT_EQ(Call("register", {{"email", "no address"}, {"password", "secret-1"}}).Code(),
            C(Code::BadRequest));
}

TEST_F(AccountTest, SocialSignInMakesAnAccountOnceAndLinkingRefusesAClaimedToken) {
  std::string token(40, 'a');
  // With createAccount false an unknown token makes no account and is answered with the same code
  // as a wrong password.
  auto refused = Call("login/social", {{"token", token}, {"createAccount", false}});
  EXPECT_EQ(refused.Code(), C(Code::InvalidCredentials));

  auto made = Call("login/social", {{"token", token}, {"createAccount", true}});
  ASSERT_EQ(made.status, 200) << made.body;
  EXPECT_TRUE(made.body["newlyCreated"].get<bool>());
  // With createAccount true a known token still signs in to its existing account. The flag permits
  // an account to be made; it does not demand a new one.
  auto back = Call("login/social", {{"token", token}, {"createAccount", true}});
  EXPECT_FALSE(back.body["newlyCreated"].get<bool>());
  EXPECT_EQ(back.body["playerId"], made.body["playerId"]);

  std::string mail = Register("dee@example.org");
  // The first token already belongs to the player made above, so it cannot be moved to the mail
  // account. The unclaimed second token can be linked.
  EXPECT_EQ(Call("link/social", {{"token", token}}, mail).Code(),
            C(Code::LinkedAccountAlreadyClaimed));
  std::string other(40, 'b');
  EXPECT_EQ(Call("link/social", {{"token", other}}, mail).status, 200);
  // createAccount is false here, so this sign-in can succeed only through the link just made, and
  // it must lead to the mail account's player.
  auto linked = Call("login/social", {{"token", other}, {"createAccount", false}});
  EXPECT_EQ(linked.body["playerId"], PlayerOf(mail));

  auto openId = Call("login/openid", {{"idToken", "x"}, {"connectionId", "y"}});
  EXPECT_EQ(openId.Code(), C(Code::OpenIdUnavailable));
  EXPECT_NE(openId.Message().find("no provider"), std::string::npos);

  // Only a hash of the social token is kept.
  SQLite::Database db((folder_.Path() / "accounts.sqlite").string());
  // Reads the table through a second connection while the service still has the file open.
  // SQLiteCpp opens a database read-only unless told otherwise, so this check cannot change what
  // it inspects.
  SQLite::Statement rows(db, "SELECT token_hash FROM social_logins");
  while (rows.executeStep()) {
    EXPECT_NE(rows.getColumn(0).getString(), token);
    EXPECT_NE(rows.getColumn(0).getString(), other);
  }
}

TEST_F(AccountTest, DisplayNamesAreUniqueAndAtMost25Units) {
  std::string ann = Register("ann@example.org");
  std::string bob = Register("bob@example.org");
  // A new account has an empty name until one is set. The last check of this test shows that a
  // player cannot set the name to empty.
  EXPECT_EQ(Call("profile/get", json::object(), ann).body["displayName"], "");
  EXPECT_EQ(Call("profile/display-name", {{"displayName", "417-Anna K"}}, ann).status, 200);
  EXPECT_EQ(Call("profile/get", json::object(), ann).body["displayName"], "417-Anna K");
  // Only the case of the letters differs from Ann's name, and that is enough for a clash.
  EXPECT_EQ(Call("profile/display-name", {{"displayName", "417-ANNA K"}}, bob).Code(),
            C(Code::NameNotAvailable));
  // Setting one's own name again is no clash.
  EXPECT_EQ(Call("profile/display-name", {{"displayName", "417-Anna K"}}, ann).status, 200);

  std::string accented;
  // Each round appends one accented letter, which takes two bytes in UTF-8 but one UTF-16 unit. A
  // limit counted in bytes would refuse this name at 50; counted in units it just fits.
  for (int i = 0; i < 25; ++i) accented += "\xc3\xa9";  // 25 units in 50 bytes
  EXPECT_EQ(Call("profile/display-name", {{"displayName", accented}}, bob).status, 200);
  // One more letter makes 26 units, the first length past the limit.
  EXPECT_EQ(Call("profile/display-name", {{"displayName", accented + "e"}}, bob).Code(),
            C(Code::BadRequest));
  EXPECT_EQ(Call("profile/display-name", {{"displayName", ""}}, bob).Code(), C(Code::BadRequest));
}

TEST_F(AccountTest, StatisticsAddUpExceptBestsWhichKeepTheHigherAndEachUpdateRaisesTheVersion) {
  std::string token = Register("ann@example.org");
  // The identifier must be new for each update. A repeated one counts as the same publication sent
  // again and would not be applied.
  auto update = [&](const std::string& id, json statistics) {
    return Function(token, "updatePlayerStatistics", {{"statistics", statistics}}, id);
  };
  // json::array states the array outright, because nlohmann::json reads a braced list of pairs
  // that begin with a string as an object.
  auto first = update("p1", json::array({{{"name", "Regular.GameCount.Easy"}, {"value", 10}},
                                         {{"name", "Regular.HighScore.Easy"}, {"value", 520}},
                                         {{"name", "Regular.BestHand.Easy"}, {"value", 90}}}));
  ASSERT_EQ(first.status, 200) << first.body;
  // The version is returned as a string, not as a number, and starts at 1 with the first update.
  EXPECT_EQ(first.body["result"]["Statistics.Version"], "1");
  auto second = update("p2", json::array({{{"name", "Regular.GameCount.Easy"}, {"value", 2}},
                                          {{"name", "Regular.HighScore.Easy"}, {"value", 400}},
                                          {{"name", "Regular.BestHand.Easy"}, {"value", 95}}}));
  EXPECT_EQ(second.body["result"]["Statistics.Version"], "2");
  // The game count adds up, 10 + 2 = 12. The high score keeps the larger of 520 and 400, and the
  // best hand the larger of 90 and 95, so a best changes only when it is beaten.
  EXPECT_EQ(Call("statistics/get", json::object(), token).body["statistics"],
            json({{"Regular.GameCount.Easy", 12},
                  {"Regular.HighScore.Easy", 520},
                  {"Regular.BestHand.Easy", 95}}));

  // A reset writes the given value as it is. Sent as an update, the 0 would lose against the
  // stored 520. The reset raises the version like any update.
  auto reset = Function(
      token, "resetPlayerStatistics",
      {{"statistics", json::array({{{"name", "Regular.HighScore.Easy"}, {"value", 0}}})}}, "p3");
  EXPECT_EQ(reset.body["result"]["Statistics.Version"], "3");
  EXPECT_EQ(
      Call("statistics/get", json::object(), token).body["statistics"]["Regular.HighScore.Easy"],
      0);

  // The versions can also be read as read-only data. The inventory's is "0" although no items were
  // ever published, so a client finds a version to compare with from the start.
  auto readOnly =
      Call("read-only-data/get", {{"keys", {"Statistics.Version", "Inventory.Version"}}}, token);
  EXPECT_EQ(readOnly.body["data"], json({{"Statistics.Version", "3"}, {"Inventory.Version", "0"}}));

  // 3000000000 is above 2147483647, the largest signed 32-bit integer. The update is refused and
  // not stored as a wrapped or clipped value.
  EXPECT_EQ(update("p4", json::array({{{"name", "X"}, {"value", 3000000000LL}}})).Code(),
            C(Code::BadRequest));
}

TEST_F(AccountTest, ItemsAreGrantedOnceAndBalancesStartAtZeroAndNeverGoBelow) {
  std::string token = Register("ann@example.org");
  // Sends items and currencies in one publication. They share a single version, which rises by one
  // for each call however many entries it carries.
  auto update = [&](const std::string& id, json items, json currencies) {
    return Function(token, "updatePlayerItems", {{"items", items}, {"currencies", currencies}}, id);
  };
  auto first =
      update("i1", {"ThreePlayers.Id", "Expert.Id"},
             json::array({{{"name", "CO"}, {"value", 100}}, {{"name", "JK"}, {"value", -5}}}));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body["result"]["Inventory.Version"], "1");
  auto second =
      update("i2", {"ThreePlayers.Id", "Theme.Wood"},
             json::array({{{"name", "CO"}, {"value", -150}}, {{"name", "CH"}, {"value", 30}}}));
  EXPECT_EQ(second.body["result"]["Inventory.Version"], "2");
  auto inventory = Call("inventory/get", json::object(), token).body;
  // ThreePlayers.Id is in both updates but is listed once, so granting an owned item again changes
  // nothing.
  EXPECT_EQ(inventory["items"], json({"ThreePlayers.Id", "Expert.Id", "Theme.Wood"}));
  // CO goes from 100 by -150 to -50 and is held at 0. JK starts at 0, so -5 leaves it at 0, yet it
  // is listed. CH starts at 0 and becomes 30.
  EXPECT_EQ(inventory["currencies"], json({{"CO", 0}, {"JK", 0}, {"CH", 30}}));
  EXPECT_EQ(Call("read-only-data/get", json::object(), token).body["data"]["Inventory.Version"],
            "2");
}

TEST_F(AccountTest, APublicationSentTwiceWithOneIdentifierIsAppliedOnce) {
  std::string token = Register("ann@example.org");
  json statistics = {{"statistics", json::array({{{"name", "Experience"}, {"value", 40}}})}};
  auto first = Function(token, "updatePlayerStatistics", statistics, "batch-7");
  auto repeat = Function(token, "updatePlayerStatistics", statistics, "batch-7");
  // The repeat gets the first answer again, version included. A client that lost the first answer
  // can therefore send the same batch once more and carry on as if nothing had happened.
  EXPECT_EQ(first.body, repeat.body);
  EXPECT_EQ(Call("statistics/get", json::object(), token).body["statistics"]["Experience"], 40);

  json coins = {{"items", json::array()},
                {"currencies", json::array({{{"name", "CO"}, {"value", 50}}})}};
  Function(token, "updatePlayerItems", coins, "batch-8");
  Function(token, "updatePlayerItems", coins, "batch-8");
  Function(token, "updatePlayerItems", coins, "batch-9");
  // batch-8 counts once despite being sent twice, and batch-9 has the same content under a new
  // identifier and counts again: 50 + 50 = 100. The identifier decides, not the content.
  EXPECT_EQ(Call("inventory/get", json::object(), token).body["currencies"]["CO"], 100);

  // Another player's identical identifier is theirs alone.
  std::string bob = Register("bob@example.org");
  Function(bob, "updatePlayerStatistics", statistics, "batch-7");
  EXPECT_EQ(Call("statistics/get", json::object(), bob).body["statistics"]["Experience"], 40);

  // A publication must carry an identifier.
  EXPECT_EQ(Function(token, "updatePlayerStatistics", statistics).Code(), C(Code::BadRequest));
}

TEST_F(AccountTest, DataCallsKeepTheirVersionsAndTheOtherServerFunctionsDoTheirPart) {
  std::string token = Register("ann@example.org");
  std::string player = PlayerOf(token);
  {
    // The operator's award and weekly prize, as written beside the server.
    SQLite::Database db((folder_.Path() / "accounts.sqlite").string(), SQLite::OPEN_READWRITE);
    // The statement names no columns, so it depends on the table's column order: player, key,
    // value. A new or moved column in the table breaks this insert and the one below.
    SQLite::Statement award(db, "INSERT INTO user_data VALUES(?, 'COINS_AWARD', '250')");
    award.bind(1, player);
    award.exec();
    SQLite::Statement prize(db, "INSERT INTO read_only_data VALUES(?, 'Weekly.Prize', '{}')");
    prize.bind(1, player);
    prize.exec();
  }
  auto user = Call("user-data/get", json::object(), token).body;
  EXPECT_EQ(user["data"], json({{"COINS_AWARD", "250"}}));
  auto removed = Call("user-data/remove", {{"keys", {"COINS_AWARD"}}}, token).body;
  EXPECT_EQ(removed["data"], json::object());
  // Compared with the version read just before and not with a fixed number, so the test holds
  // wherever the count starts.
  EXPECT_EQ(removed["version"], user["version"].get<int>() + 1);

  auto before = Call("read-only-data/get", json::object(), token).body;
  EXPECT_TRUE(before["data"].contains("Weekly.Prize"));
  // Neither function is given a publication identifier, unlike the statistics and items updates,
  // which cannot do without one.
  EXPECT_EQ(Function(token, "setPaidStatus").status, 200);
  EXPECT_EQ(Function(token, "clearLeaderboardResults").status, 200);
  auto after = Call("read-only-data/get", {{"keys", {"PAID_USER", "Weekly.Prize"}}}, token).body;
  // Weekly.Prize was asked for but is gone. A key without a value is left out of the answer and
  // does not come back as null or as an empty string.
  EXPECT_EQ(after["data"], json({{"PAID_USER", "true"}}));
  // Two functions changed the read-only data, one by adding PAID_USER and one by removing the
  // prize, and each raised the version by one.
  EXPECT_EQ(after["version"], before["version"].get<int>() + 2);
  EXPECT_EQ(Function(token, "noSuchFunction").Code(), C(Code::UnknownCall));
}

TEST_F(AccountTest, DeleteUserRemovesEverythingOfTheCallersAndNothingElse) {
  std::string ann = Register("ann@example.org");
  std::string bob = Register("bob@example.org");
  // The player's id is fetched now, because Ann's token no longer works once the account is
  // deleted and the counts below need the id.
  std::string annId = PlayerOf(ann);
  // Both players get the same rows under the same publication identifiers, so a deletion that
  // matched on anything other than the player would take Bob's too.
  for (const auto& token : {ann, bob}) {
    Function(token, "updatePlayerStatistics",
             {{"statistics", json::array({{{"name", "Experience"}, {"value", 1}}})}}, "s");
    Function(
        token, "updatePlayerItems",
        {{"items", {"Expert.Id"}}, {"currencies", json::array({{{"name", "CO"}, {"value", 5}}})}},
        "i");
    Function(token, "setPaidStatus");
  }
  // Gives Ann a row in social_logins. Without it the count for that table would be zero before the
  // deletion as well.
  Call("link/social", {{"token", std::string(40, 's')}}, ann);
  ASSERT_EQ(Function(ann, "deleteUser").status, 200);

  EXPECT_EQ(Call("statistics/get", json::object(), ann).Code(), C(Code::NotSignedIn));
  // After the deletion the address is answered like one that was never registered.
  EXPECT_EQ(Call("login/email", {{"email", "ann@example.org"}, {"password", "secret-1"}}).Code(),
            C(Code::InvalidCredentials));
  SQLite::Database db((folder_.Path() / "accounts.sqlite").string());
  for (const char* table : {"email_logins", "social_logins", "sessions", "statistics", "items",
                            "currencies", "read_only_data", "publications"}) {
    // SQL parameters can stand for values but not for table names, so the name is joined into the
    // text from the fixed list above, and only the player is bound.
    SQLite::Statement count(db,
                            std::string("SELECT count(*) FROM ") + table + " WHERE player_id = ?");
    count.bind(1, annId);
    ASSERT_TRUE(count.executeStep());
    EXPECT_EQ(count.getColumn(0).getInt(), 0) << table;
  }
  EXPECT_EQ(Call("statistics/get", json::object(), bob).body["statistics"]["Experience"], 1);
}

// Every call that needs a session, refused without one, with an expired one, and when it names
// another player.
TEST_F(AccountTest, CallsWithoutATokenWithAnExpiredOneOrForAnotherPlayerAreRefused) {
  // Replaces the service made by the fixture's constructor with one whose sessions last 60
  // seconds.
  Open([](Server::AccountSettings& settings) { settings.sessionSeconds = 60; });
  std::string ann = Register("ann@example.org");
  std::string bob = Register("bob@example.org");
  // Fetched while Bob's token still works; it expires with the others a few lines below.
  std::string bobId = PlayerOf(bob);
  std::string stale = Register("cy@example.org");
  // 61 seconds is one past the session length, so all three tokens have expired. Ann signs in
  // again for a valid one, while the third account's token is kept as the expired example.
  clock_.Advance(61);
  ann = Call("login/email", {{"email", "ann@example.org"}, {"password", "secret-1"}})
            .body["sessionToken"];

  json stats = {{"statistics", json::array({{{"name", "Experience"}, {"value", 1}}})}};
  // When a call that needs a session is added to the service, add it here with its body. The list
  // also holds each server function, since they all arrive through the one "function" call and
  // differ only by name.
  const std::vector<std::pair<std::string, json>> calls = {
      {"logout", json::object()},
      {"link/social", {{"token", std::string(40, 'l')}}},
      {"profile/get", json::object()},
      {"profile/display-name", {{"displayName", "1-Z"}}},
      {"statistics/get", json::object()},
      {"inventory/get", json::object()},
      {"read-only-data/get", json::object()},
      {"user-data/get", json::object()},
      {"user-data/remove", {{"keys", {"COINS_AWARD"}}}},
      {"title-data/get", json::object()},
      {"function",
       {{"name", "updatePlayerStatistics"}, {"arguments", stats}, {"publicationId", "x"}}},
      {"function",
       {{"name", "updatePlayerItems"}, {"arguments", json::object()}, {"publicationId", "y"}}},
      {"function",
       {{"name", "resetPlayerStatistics"}, {"arguments", stats}, {"publicationId", "z"}}},
      {"function", {{"name", "setPaidStatus"}}},
      {"function", {{"name", "clearLeaderboardResults"}}},
      {"function", {{"name", "deleteUser"}}},
  };
  for (const auto& [call, body] : calls) {
    // Names the call and its body in a failure message, which would otherwise not tell which entry
    // of the list went wrong.
    SCOPED_TRACE(call + " " + body.dump());
    // A missing, an unknown and an expired token must all give the same code, so a client needs
    // just one way to send the player back to sign-in.
    EXPECT_EQ(Call(call, body).Code(), C(Code::NotSignedIn));
    EXPECT_EQ(Call(call, body, "not-a-token").Code(), C(Code::NotSignedIn));
    EXPECT_EQ(Call(call, body, stale).Code(), C(Code::NotSignedIn));
    json forBob = body;
    // Ann's token is valid here, so the refusal can come only from the playerId that is not hers.
    // The answer is 403 and not a silent use of her own account, which would let logout or
    // deleteUser act on her.
    forBob["playerId"] = bobId;
    auto foreign = Call(call, forBob, ann);
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.Code(), C(Code::NotAllowed));
  }
  // Bob's account is as it was, and Ann's session still works.
  bob = Call("login/email", {{"email", "bob@example.org"}, {"password", "secret-1"}})
            .body["sessionToken"];
  // Empty statistics and an empty name show that neither the updates nor the name change from the
  // list reached Bob. That he could sign in shows that deleteUser did not either.
  EXPECT_EQ(Call("statistics/get", json::object(), bob).body["statistics"], json::object());
  EXPECT_EQ(Call("profile/get", json::object(), bob).body["displayName"], "");
  EXPECT_EQ(Call("profile/get", json::object(), ann).status, 200);
}

TEST_F(AccountTest, SignInAttemptsAreLimited) {
  // The address and the sender have separate limits. Calls here use the default sender address, so
  // every attempt counts for the same sender.
  Open([](Server::AccountSettings& settings) {
    settings.attemptsPerEmail = 3;
    settings.attemptsPerPeer = 5;
    settings.attemptWindowSeconds = 60;
  });
  Register("ann@example.org");  // one attempt of the address's three
  json wrong = {{"email", "ann@example.org"}, {"password", "wrong-1"}};
  EXPECT_EQ(Call("login/email", wrong).Code(), C(Code::InvalidCredentials));
  EXPECT_EQ(Call("login/email", wrong).Code(), C(Code::InvalidCredentials));
  // The right password too waits now.
  EXPECT_EQ(Call("login/email", {{"email", "ann@example.org"}, {"password", "secret-1"}}).Code(),
            C(Code::TooManyAttempts));
  // So does one sender trying many addresses.
  for (int i = 0; i < 2; ++i) Call("login/email", {{"email", "x@example.org"}, {"password", "p"}});
  // This address has not been tried before, so its own limit of three cannot be the cause. The
  // sender's five are used up: three on Ann's address and the rest, at the latest, by the two
  // tries in the loop.
  EXPECT_EQ(Call("login/email", {{"email", "y@example.org"}, {"password", "p"}}).Code(),
            C(Code::TooManyAttempts));
  // A social sign-in has no address to count against, but it draws on the same limit for the
  // sender.
  EXPECT_EQ(Call("login/social", {{"token", std::string(40, 'q')}, {"createAccount", true}}).Code(),
            C(Code::TooManyAttempts));
  // One second past the window of 60, the earlier attempts no longer count for the address or for
  // the sender.
  clock_.Advance(61);
  EXPECT_EQ(Call("login/email", {{"email", "ann@example.org"}, {"password", "secret-1"}}).status,
            200);
}

TEST_F(AccountTest, RemoteSettingsAndTitleDataComeFromTheConfigurationFile) {
  auto file = folder_.Path() / "config.json";
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the configuration is loaded.
  std::ofstream(file) << R"({"remoteSettings": {"MinimumVersion": 12, "PromoLaunchEnabled": true,
    "PromoFeature": "Speed"}, "titleData": {"Tournament.Prizes.Weekly": [{"rank": "1"}],
    "Motto": "Play on"}})";
  Open([&](Server::AccountSettings& settings) {
    settings.configuration = Server::LoadBackendConfiguration(file);
  });
  // Sent without a token: a client can read the remote settings before anyone has signed in. Title
  // data below is asked for with one.
  auto remote = Call("remote-settings", json::object());
  EXPECT_EQ(
      remote.body["settings"],
      json({{"MinimumVersion", 12}, {"PromoLaunchEnabled", true}, {"PromoFeature", "Speed"}}));
  std::string token = Register("ann@example.org");
  auto title = Call("title-data/get", {{"keys", {"Tournament.Prizes.Weekly"}}}, token);
  // Title data comes back as strings, so a value that is an array in the file arrives as its
  // compact JSON text, without the spaces. Motto is missing because only the one key was
  // requested.
  EXPECT_EQ(title.body["data"], json({{"Tournament.Prizes.Weekly", R"([{"rank":"1"}])"}}));

  // Opening the file again empties it first. The new text is valid JSON, but its top level is an
  // array and not an object, and loading must throw instead of giving an empty configuration.
  std::ofstream(file) << "[1, 2]";
  EXPECT_THROW(Server::LoadBackendConfiguration(file), std::runtime_error);
}

class RecoveryTest : public AccountTest {
 protected:
  // A mail program that keeps its arguments and the mail beside the test.
  void WithMailProgram() {
    // The script writes its arguments to "args" and its standard input to "mail". Each run
    // overwrites both, so the files show the latest mail.
    auto program = folder_.Path() / "sendmail";
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"" << (folder_.Path() / "args").string()
                           << "\"\ncat > \"" << (folder_.Path() / "mail").string() << "\"\n";
    // A file made by a stream is not executable, so the permission has to be added before the
    // service can start it.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    Open([&](Server::AccountSettings& settings) {
      settings.sendmailProgram = program;
      settings.publicUrl = "https://cards.example.com";
    });
  }

  std::string Mail() const {
    // If no mail was written the stream fails to open and the result is an empty string.
    std::ifstream in(folder_.Path() / "mail");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string LinkToken() const {
    std::string mail = Mail();
    auto at = mail.find("https://cards.example.com/reset?token=");
    if (at == std::string::npos) return {};
    // 38 is the length of the text searched for: 25 for the address with its scheme, 6 for
    // "/reset" and 7 for "?token=". The token is the 64 characters after it. Change the number
    // together with publicUrl above.
    return mail.substr(at + 38, 64);
  }

  Server::AccountReply Reset(const std::string& token, const std::string& password) {
    // Acts as the submitted form, with the fields in the third argument. The password goes in
    // unescaped, so a caller must percent-encode characters that have a meaning in a form, such as
    // "&" or "%".
    return service_->ResetPage(
        true, "", "token=" + token + "&password=" + password + "&confirm=" + password, "192.0.2.1");
  }
};

TEST_F(RecoveryTest, WithoutAMailProgramTheServerSaysItCannotSendMail) {
  Register("ann@example.org");
  // The fixture's own service is used, for which no mail program was set. The code differs from
  // the one for a program that fails, so a client can tell the two apart.
  auto answer = Call("recovery", {{"email", "ann@example.org"}});
  EXPECT_EQ(answer.Code(), C(Code::MailUnavailable));
  EXPECT_NE(answer.Message().find("cannot send mail"), std::string::npos);
}

TEST_F(RecoveryTest, AMailProgramThatFailsIsReportedAsAFailure) {
  auto program = folder_.Path() / "broken";
  // The program starts but ends with status 3, so the service has to look at the exit status and
  // not just at whether it could be run.
  std::ofstream(program) << "#!/bin/sh\nexit 3\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  Open([&](Server::AccountSettings& settings) { settings.sendmailProgram = program; });
  Register("ann@example.org");
  EXPECT_EQ(Call("recovery", {{"email", "ann@example.org"}}).Code(), C(Code::ServerError));
  // Now the program does not exist at all. Ann need not register again, since the new service
  // opens the same database.
  Open([&](Server::AccountSettings& settings) {
    settings.sendmailProgram = folder_.Path() / "missing";
  });
  EXPECT_EQ(Call("recovery", {{"email", "ann@example.org"}}).Code(), C(Code::ServerError));
}

TEST_F(RecoveryTest, TheMailCarriesALinkThatWorksOnceWithinTheHour) {
  WithMailProgram();
  std::string old = Register("ann@example.org", "secret-1");
  ASSERT_EQ(Call("recovery", {{"email", "Ann@example.org"}}).status, 200);
  std::ifstream args(folder_.Path() / "args");
  std::string line;
  std::getline(args, line);
  // "--" ends the options, so an address that begins with a dash cannot be taken for one. With -i,
  // sendmail does not treat a line holding a single dot as the end of the mail.
  EXPECT_EQ(line, "-i -- ann@example.org");
  EXPECT_NE(Mail().find("To: ann@example.org\r\n"), std::string::npos);
  std::string token = LinkToken();
  ASSERT_EQ(token.size(), 64u) << Mail();

  // Opening the link only shows the form and does not use up the token, as the reset that follows
  // still succeeds with it.
  auto form = service_->ResetPage(false, "token=" + token, "", "192.0.2.1");
  EXPECT_EQ(form.status, 200);
  EXPECT_NE(form.body.find("<form method=\"post\""), std::string::npos);

  // "%2D" is an encoded dash, so the stored password must be "new-secret". The sign-in below uses
  // that spelling and fails if the form is not decoded.
  EXPECT_EQ(Reset(token, "new%2Dsecret").status, 200);
  EXPECT_EQ(Reset(token, "other-one").status, 400);  // used once already
  EXPECT_EQ(Call("login/email", {{"email", "ann@example.org"}, {"password", "new-secret"}}).status,
            200);
  EXPECT_EQ(Call("login/email", {{"email", "ann@example.org"}, {"password", "secret-1"}}).Code(),
            C(Code::InvalidCredentials));
  // The sessions of the old password have ended.
  EXPECT_EQ(Call("profile/get", json::object(), old).Code(), C(Code::NotSignedIn));

  // An unknown address gets the same answer and no mail.
  std::filesystem::remove(folder_.Path() / "mail");
  EXPECT_EQ(Call("recovery", {{"email", "nobody@example.org"}}).status, 200);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "mail"));

  // A link older than an hour is refused.
  Call("recovery", {{"email", "ann@example.org"}});
  std::string late = LinkToken();
  // One second more than the 3600 of an hour. This link has not been used, so its age is what
  // makes the reset fail.
  clock_.Advance(3601);
  EXPECT_EQ(Reset(late, "too-late-1").status, 400);
}

}  // namespace

// The accounts backend on the rooms' port, reached by the game's HTTP client, and inside the game
// through the in-process host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/services/http_backend_client.h"
#include "server/account_fixture.h"
#include "server/backend_await.h"
#include "server/local_backend_client.h"
#include "server/raw_client.h"
#include "server/room_world.h"
#include "server/test_certificate.h"

namespace {

using Engine::BackendErrorCode;

// Signs up, publishes, reads back: the main path that every client takes.
void PlayThrough(Engine::BackendClient& client, const std::string& email) {
  using Login = Engine::BackendLogin;
  // The address must be new to the database, as the test expects newlyCreated. The client keeps
  // the session itself, so the later calls pass no token.
  auto made =
      Await<Login>(client, [&](auto done) { client.RegisterEmail(email, "secret-1", done); });
  EXPECT_TRUE(Value(made).newlyCreated);
  auto signedIn =
      Await<Login>(client, [&](auto done) { client.LoginEmail(email, "secret-1", done); });
  // Signing in must lead to the player that registering made, not to a second one.
  EXPECT_EQ(Value(signedIn).playerId, Value(made).playerId);
  auto version = Await<std::string>(client, [&](auto done) {
    // "first" is the publication's identifier. The version can be "1" only because nothing was
    // published for this player before, so run this once per address and database.
    client.UpdatePlayerItems("first", {"Expert.Id"}, {{"CO", 70}}, done);
  });
  EXPECT_EQ(Value(version), "1");
  auto inventory =
      Await<Engine::BackendInventory>(client, [&](auto done) { client.GetInventory(done); });
  EXPECT_EQ(Value(inventory).items, std::vector<std::string>{"Expert.Id"});
  EXPECT_EQ(Value(inventory).currencies.at("CO"), 70);
  auto data = Await<Engine::BackendData>(
      client, [&](auto done) { client.GetReadOnlyData({"Inventory.Version"}, done); });
  EXPECT_EQ(Value(data).values.at("Inventory.Version"), "1");
  auto named = Await<Engine::BackendDone>(
      client, [&](auto done) { client.UpdateDisplayName("12-Ann", done); });
  // CodeOf gives the zero code when there is no error. The name itself is proved by reading the
  // profile back.
  EXPECT_EQ(CodeOf(named), BackendErrorCode{});
  auto profile = Await<Engine::BackendProfile>(client, [&](auto done) { client.GetProfile(done); });
  EXPECT_EQ(Value(profile).displayName, "12-Ann");
  client.Logout();
  // Checked without polling the client: the session must be gone as soon as Logout returns,
  // whatever the server has answered by then.
  EXPECT_FALSE(client.HasSession());
}

// Each test declares the folder and clock before the world or host that uses them, so they are
// destroyed after it. Keep that order: the service works with this clock and with a file in this
// folder.
Server::ServerSettings WithAccounts(const TempFolder& folder, const Engine::Clock& clock) {
  Server::AccountSettings accounts;
  accounts.databaseFile = folder.Path() / "accounts.sqlite";
  accounts.cheapPasswordHashing = true;
  Server::ServerSettings settings;
  settings.accounts = std::make_shared<Server::AccountService>(std::move(accounts), clock);
  return settings;
}

TEST(BackendServerTest, TheGamesClientUsesTheBackendOverTlsWithTheCertificateVerified) {
  TempFolder folder("backend-tls");
  WriteTestCertificate(folder.Path());
  std::filesystem::create_directories(folder.Path() / "other");
  // A second certificate for the client that must refuse the server. It has a folder of its own
  // because the file names are the same in both.
  WriteTestCertificate(folder.Path() / "other");
  Engine::SystemClock clock;
  auto settings = WithAccounts(folder, clock);
  settings.certificateFile = folder.Path() / "certificate.pem";
  settings.keyFile = folder.Path() / "key.pem";
  ServerWorld world(settings);
  // The port is known only once the world is running, so the address is put together here.
  std::string url = "https://localhost:" + std::to_string(world.Server().Port());

  Engine::HttpBackendClient::Options trusted;
  // The server's own certificate is given to the client as an authority, so the connection can be
  // verified without the system knowing it.
  trusted.extraAuthorities = folder.Path() / "certificate.pem";
  auto client = Engine::HttpBackendClient::Create(url, trusted);
  PlayThrough(*client, "ann@example.org");

  Engine::HttpBackendClient::Options wrong;
  wrong.extraAuthorities = folder.Path() / "other" / "certificate.pem";
  auto fooled = Engine::HttpBackendClient::Create(url, wrong);
  // The account exists by now and the password is right, so only the certificate can stop this
  // call. The code must be Transport, which tells a failed connection from a refused sign-in.
  auto refused = Await<Engine::BackendLogin>(
      *fooled, [&](auto done) { fooled->LoginEmail("ann@example.org", "secret-1", done); });
  EXPECT_EQ(CodeOf(refused), BackendErrorCode::Transport);
}

TEST(BackendServerTest, PlainLoopbackServesTheCallsTheResetFormAndRefusesTheRest) {
  TempFolder folder("backend-plain");
  Engine::SystemClock clock;
  ServerWorld world(WithAccounts(folder, clock));
  auto client = Engine::HttpBackendClient::Create(world.Url());
  PlayThrough(*client, "bob@example.org");

  std::string address = world.Server().Address();
  EXPECT_EQ(HttpGet(address, "/health").substr(0, 4), "200 ");
  // This token was never issued, yet the form is shown, since showing it only needs a token of the
  // right shape. Posting the same token below gives 400.
  EXPECT_EQ(HttpGet(address, "/reset?token=" + std::string(64, 'a')).substr(0, 4), "200 ");
  // A token of the wrong shape is already refused when the form is requested.
  EXPECT_EQ(HttpGet(address, "/reset?token=<script>").substr(0, 4), "400 ");
  EXPECT_EQ(HttpPost(address, "/reset", "application/x-www-form-urlencoded",
                     "token=" + std::string(64, 'a') + "&password=secret-2&confirm=secret-2")
                .substr(0, 4),
            "400 ");
  std::string unknown = HttpPost(address, "/backend/nothing", "application/json", "{}");
  // Without a session even an unknown call is answered with 401, so the reply does not tell which
  // calls exist.
  EXPECT_EQ(unknown.substr(0, 4), "401 ");
  // The calls are taken by POST alone; a GET on an existing one is 405.
  EXPECT_EQ(HttpGet(address, "/backend/statistics/get").substr(0, 4), "405 ");
  auto settings =
      Await<Engine::BackendSettings>(*client, [&](auto done) { client->GetRemoteSettings(done); });
  // PlayThrough has signed out, so this works without a session. The settings are empty because
  // WithAccounts sets no configuration.
  EXPECT_TRUE(Value(settings).empty());
}

TEST(BackendServerTest, InsideTheGameTheBackendKeepsItsFileInTheDataFolderAndOpensNoPort) {
  TempFolder folder("backend-local");
  Engine::SystemClock clock;
  std::string player;
  {
    Server::AccountSettings settings;
    settings.databaseFile = folder.Path() / Server::LocalBackendHost::kFileName;
    settings.cheapPasswordHashing = true;
    // The host is built directly here so that cheap hashing can be chosen; Open, used further
    // down, takes only the folder and the clock.
    auto host = std::make_shared<Server::LocalBackendHost>(std::move(settings), clock);
    auto client = host->MakeClient();
    PlayThrough(*client, "cy@example.org");
    auto recovery = Await<Engine::BackendDone>(
        *client, [&](auto done) { client->SendRecoveryEmail("cy@example.org", done); });
    // No mail program was set for this host, so a recovery mail is refused with a code of its own.
    EXPECT_EQ(CodeOf(recovery), BackendErrorCode::MailUnavailable);
  }
  // Written out and not taken from kFileName: another name would leave players' existing data
  // behind. The block above has destroyed client and host, so the file is opened afresh below.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "backend.sqlite"));
  // What was kept is there at the next start.
  auto host = Server::LocalBackendHost::Open(folder.Path(), clock);
  auto client = host->MakeClient();
  // The password was stored with cheap hashing and must still be accepted by a host that Open has
  // set up.
  auto back = Await<Engine::BackendLogin>(
      *client, [&](auto done) { client->LoginEmail("cy@example.org", "secret-1", done); });
  EXPECT_FALSE(Value(back).newlyCreated);
  auto inventory =
      Await<Engine::BackendInventory>(*client, [&](auto done) { client->GetInventory(done); });
  EXPECT_EQ(Value(inventory).currencies.at("CO"), 70);
}

TEST(BackendServerTest, AnInGameBackendThatCannotOpenItsFileRefusesEveryCall) {
  TempFolder folder("backend-unopened");
  Engine::SystemClock clock;
  // Neither folder of this path exists. Open must still return a host, so the game can start and
  // make a client.
  auto host = Server::LocalBackendHost::Open(folder.Path() / "missing" / "deeper", clock);
  auto client = host->MakeClient();
  auto login = Await<Engine::BackendLogin>(
      *client, [&](auto done) { client->LoginEmail("cy@example.org", "secret-1", done); });
  // The failure arrives as an ordinary answer to the call, so the game needs no separate handling
  // for a backend that did not open.
  EXPECT_EQ(CodeOf(login), BackendErrorCode::ServerError);
}

}  // namespace

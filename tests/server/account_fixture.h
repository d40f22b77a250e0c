/*
 * Runs an AccountService on a SQLite file in a folder of its own, so account tests can make calls
 * without a network. Call wraps a JSON body, token and sender address into a request for the
 * service and turns the reply into an Answer; Register, PlayerOf and Function are built on it.
 * Open swaps the running service for one with changed settings on the same file and clock, so
 * accounts made earlier stay.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/clock.h"
#include "server/account_service.h"

// A fresh folder below the temporary folder, named after the test, removed with the fixture.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::path(testing::TempDir()) /
              (name + "." + testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
               std::to_string(getpid()))) {
    // Clears what a process with the same id may have left, so a test cannot start on an old
    // database.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Answer {
  int status = 0;
  nlohmann::json body;
  // Gives 0 when the body holds no error, and -1 when the error lacks a code.
  int Code() const { return body.contains("error") ? body["error"].value("code", -1) : 0; }
  std::string Message() const {
    return body.contains("error") ? body["error"].value("message", "") : "";
  }
};

// An account service on a file of its own, called the way the server calls it.
class AccountTest : public testing::Test {
 protected:
  AccountTest() { Open(); }

  void Open(const std::function<void(Server::AccountSettings&)>& change = {}) {
    // The old service is destroyed first, so two services do not hold the database file at once.
    service_.reset();
    Server::AccountSettings settings;
    settings.databaseFile = folder_.Path() / "accounts.sqlite";
    settings.cheapPasswordHashing = true;
    if (change) change(settings);
    service_ = std::make_unique<Server::AccountService>(std::move(settings), clock_);
  }

  Answer Call(const std::string& call, const nlohmann::json& body, const std::string& token = "",
              const std::string& peer = "192.0.2.1") {
    auto reply = service_->Handle({call, body.dump(), token, peer});
    return {reply.status, nlohmann::json::parse(reply.body)};
  }

  // The session token of a new e-mail account.
  std::string Register(const std::string& email, const std::string& password = "secret-1") {
    auto answer = Call("register", {{"email", email}, {"password", password}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.body.value("sessionToken", "");
  }

  std::string PlayerOf(const std::string& token) {
    return Call("profile/get", nlohmann::json::object(), token).body.value("playerId", "");
  }

  Answer Function(const std::string& token, const std::string& name,
                  const nlohmann::json& arguments = nlohmann::json::object(),
                  const std::string& publication = "") {
    nlohmann::json body = {{"name", name}, {"arguments", arguments}};
    if (!publication.empty()) body["publicationId"] = publication;
    return Call("function", body, token);
  }

  // Members are destroyed in reverse order: the service goes first, then the clock, and the folder
  // with the database last.
  TempFolder folder_{"accounts"};
  Engine::VirtualClock clock_;
  std::unique_ptr<Server::AccountService> service_;
};

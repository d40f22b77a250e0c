#pragma once

#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage_manager.h"
#include "menu_fixture.h"
#include "menus/game_type_menu_card.h"
#include "menus/main_menu_script.h"
#include "menus/network_lobby_scene.h"
#include "online/network_manager.h"
#include "server/local_room_client.h"

namespace MenusTesting {

// The whole program, taken by taps to the online page and into the lobby.
class LobbyTest : public MenuTest {
 protected:
  // The main menu's carousel, the welcome skipped.
  void StartAtMainMenu() {
    RegisterStandIns();
    StartGame();
    ASSERT_TRUE(TapAndSettle("SkipButton"));
    ASSERT_TRUE(driver.Find("GameTypeOptions"));
  }
  // The online page, its tutorial page and the lobby's tutorial list already seen, and unless
  // `introSeen` is false the lobby's information pop-up too.
  void OpenOnlinePage(bool introSeen = true) {
    StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
    StorageManager::SetLocalFlag(MainMenuScript::kOnlineTutorialFlag, true);
    StorageManager::SetLocalFlag(NetworkLobbyScene::kDisplayedFTUEFlag, true);
    StorageManager::SetLocalFlag(NetworkLobbyScene::kDisplayedOnlineInfoFlag, introSeen);
    StartAtMainMenu();
    ASSERT_TRUE(TapAndSettle("GameTypeMenuCard"));
    ASSERT_TRUE(driver.Find("OnlineMenuOptions"));
  }
  // The lobby, by a card of the online page.
  void OpenLobby(std::string_view card = "Bet0", bool introSeen = true) {
    OpenOnlinePage(introSeen);
    ASSERT_TRUE(TapAndSettle(card, 1.5));
    ASSERT_EQ(driver.Runtime().SceneName(), MenuScenes::kOnlineLobby);
    ASSERT_NE(Lobby(), nullptr);
  }
  NetworkLobbyScene* Lobby() { return driver.Runtime().FindFirst<NetworkLobbyScene>(); }
  // The parameters of each logging of `event` that the analytics file holds, as written.
  std::vector<std::string> Logged(std::string_view event) {
    std::vector<std::string> sent;
    std::ifstream file(driver.DataFolder() / "analytics.jsonl");
    const std::string prefix = R"({"event":")" + std::string(event) + R"(","parameters":)";
    for (std::string line; std::getline(file, line);) {
      if (line.starts_with(prefix) && line.ends_with("}")) {
        sent.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
      }
    }
    return sent;
  }
  // The lobby's session, whichever device it belongs to.
  static NetworkManager& Session() { return *NetworkManager::Instance(); }
};

// A clock that reads another one, once it is given.
class FollowingClock final : public Engine::Clock {
 public:
  const Engine::Clock* target = nullptr;
  double SteadySeconds() const override { return target ? target->SteadySeconds() : 0; }
  TimePoint UtcNow() const override { return target ? target->UtcNow() : TimePoint{}; }
};

// Two sessions on one in-process host, made before the program so that the first is the one the
// lobby reaches; the second is another device's, driven by the test.
struct TwoSessions {
  FollowingClock clock;
  Engine::Random random{7};
  std::shared_ptr<Server::LocalRoomHost> host = std::make_shared<Server::LocalRoomHost>(clock);
  std::unique_ptr<Server::LocalRoomClient> ownClient = host->MakeClient();
  NetworkManager own{*ownClient, clock, random, "Ann"};
  std::unique_ptr<Server::LocalRoomClient> peerClient = host->MakeClient();
  NetworkManager peer{*peerClient, clock, random, "Bo"};
};

class TwoDeviceLobbyTest : public TwoSessions, public LobbyTest {
 protected:
  TwoDeviceLobbyTest() {
    clock.target = &driver.Clock();
    driver.Input().SetFrameEnd([this] {
      driver.App().EndFrame();
      ownClient->Poll();
      own.Update();
      peerClient->Poll();
      peer.Update();
    });
  }
};

}  // namespace MenusTesting

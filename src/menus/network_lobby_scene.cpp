/*
 * Runs the online lobby: a list of tables, a name entry for friendly games and a search panel,
 * with currentState_ telling how far the player has come. A choice in the list or the name entry
 * opens the search panel and sends the session a request; the session's events then move the state
 * on until MatchReady takes the stake and loads the table. A public search also runs a countdown
 * that may seat a substitute. Once a scene change has begun, leaving_ makes Searching false, so
 * that late events are ignored.
 */
#include "menus/network_lobby_scene.h"

#include "account/player_manager.h"
#include "account/player_profile_alert.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "core/storage_manager.h"
#include "core/ui_manager.h"
#include "economy/currency_manager.h"
#include "economy/header/player_info_node.h"
#include "economy/store/store_manager.h"
#include "menus/game_menu_scene.h"
#include "menus/main_menu_script.h"
#include "menus/menu_scenes.h"
#include "menus/mode_art.h"
#include "menus/online_game_variant_options.h"
#include "menus/online_intro_dialog.h"
#include "online/network_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/image.h"
#include "rules/enums.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/text_field.h"
#include "widgets/type.h"

using Tallowen::GameAccessLayer;
using Tallowen::GameMode;
using Tallowen::GameType;

namespace {

constexpr Engine::Vec2 kPanelSize{1120, 600};
constexpr float kPanelY = -70;
constexpr float kArtX = -330;
constexpr float kColumnX = 190;
constexpr float kColumnWidth = 640;
constexpr float kArtScale = 0.75f;
constexpr float kOnlineArtSize = 260;
// Room names are at most 64 bytes, and a letter takes at most four.
constexpr std::size_t kGameNameLetters = 16;
// The chances, in percent, of seating a substitute at each check, and the checks that follow.
constexpr int kFirstChance = 25;
// By these percentages, a search that reaches all three checks ends without a substitute in 0.75 x
// 0.65 x 0.40 = 19.5 percent of cases.
constexpr int kSecondChance = 35;
constexpr int kLastChance = 60;
// Measured in time left, not time waited, so later checks have smaller numbers.
constexpr float kSecondBotCheck = 20;
constexpr float kLastBotCheck = 10;
// FixedUpdate takes a check only while it is above zero, so this negative value means that no
// check follows.
constexpr float kNoBotCheck = -10;

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// Read from the stored bet level at each call. Code that tests the stake and then pays it should
// call this once and keep the result, as MatchReady does.
int StoredStake() {
  return CurrencyManager::ChipsBetForLevel(Tallowen::SettingsAccessLayer::GetOnlineBetLevel());
}

// A mode counts as locked while its unlock, of the same number, is still to buy.
bool IsLocked(GameMode mode) {
  // Modes numbered 1 to 5 have an unlock to ask about. Any other number counts as open and never
  // reaches the cast.
  const auto value = static_cast<int>(mode);
  if (value < 1 || value > 5) return false;
  return !CurrencyManager::IsPurchaseUnlocked(static_cast<Tallowen::UnlockType>(value));
}

Engine::Text& ColumnText(Engine::Node& parent, std::string name, Widgets::TextRole role, float y,
                         Engine::Color color = Widgets::Palette::kTextOnDark) {
  Engine::Text& text =
      Widgets::NameLabel(parent, std::move(name), "", role, {kColumnWidth, 64}, color);
  text.GetNode().SetAnchoredPosition({kColumnX, y});
  return text;
}

// A box of its own for the picture, because ShowModeArt destroys all children of the node it is
// given; nothing else should be put in it.
Engine::Node& ArtSlot(Engine::Node& panel, std::string name) {
  Engine::Node& art = panel.AddChild(std::move(name));
  art.SetSizeDelta({380, 380});
  art.SetAnchoredPosition({kArtX, 20});
  return art;
}

}  // namespace

// Builds the page and wires its controls, but chooses nothing to show: that is left to Start. The
// callback has to run before AddChild returns, since `made` is set inside it and dereferenced at
// the end.
NetworkLobbyScene& NetworkLobbyScene::Create(Engine::Node& parent) {
  NetworkLobbyScene* made = nullptr;
  parent.AddChild("NetworkLobby", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<NetworkLobbyScene>();
    Engine::Handle<NetworkLobbyScene> self(made);

    Engine::Text& title = Widgets::Label(root, "Title", "", Widgets::TextRole::Title, {1200, 96});
    title.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
    title.GetNode().SetAnchoredPosition({0, -200});
    made->titleLabel_ = &title;

    Engine::Node& stakes = root.AddChild("Stakes");
    stakes.SetAnchors({0.5f, 1}, {0.5f, 1});
    stakes.SetSizeDelta({320, 64});
    stakes.SetAnchoredPosition({0, -282});
    Engine::Node& chip = stakes.AddChild("Chip");
    chip.SetSizeDelta({52, 52});
    chip.SetAnchoredPosition({-110, 0});
    auto& chipImage = chip.AddComponent<Engine::Image>();
    chipImage.SetSprite(Engine::Sprite("Widgets/Chip"));
    chipImage.SetRaycastTarget(false);
    Engine::Text& stake = Widgets::Label(stakes, "Stake", "", Widgets::TextRole::Strong, {220, 48},
                                         Widgets::Palette::kGold);
    stake.SetAlignment(Engine::Text::Align::Left);
    stake.GetNode().SetAnchoredPosition({40, 0});
    made->stakesTransform_ = &stakes;
    made->stakesLabel_ = &stake;

    Engine::Node& surface = root.AddChild("ScrollSurface");
    surface.Stretch();
    made->scrollSurface_ = &surface;

    // The search panel.
    Engine::Node& game = Widgets::Panel(root, "GamePanel", kPanelSize);
    game.SetAnchoredPosition({0, kPanelY});
    made->gameVariantImage_ = &ArtSlot(game, "GameVariant");
    made->gamePanelLabel_ = &ColumnText(game, "Status", Widgets::TextRole::Heading, 170);
    // The status can be a whole sentence, such as the one for a failed connection, so this label
    // wraps, gets a box 140 tall instead of 64 and may shrink to caption size.
    made->gamePanelLabel_->SetWrap(true);
    made->gamePanelLabel_->SetShrinkToFit(Widgets::Type::kCaption);
    made->gamePanelLabel_->GetNode().SetSizeDelta({kColumnWidth, 140});
    Engine::Node& section = game.AddChild("FriendSection");
    section.SetSizeDelta({kColumnWidth, 100});
    section.SetAnchoredPosition({kColumnX, 30});
    Widgets::Label(section, "Caption", "Game name", Widgets::TextRole::Caption, {kColumnWidth, 36},
                   Widgets::Palette::kTextMutedOnDark)
        .GetNode()
        .SetAnchoredPosition({0, 30});
    Engine::Text& name =
        Widgets::NameLabel(section, "GameName", "", Widgets::TextRole::Heading, {kColumnWidth, 60});
    name.GetNode().SetAnchoredPosition({0, -20});
    made->namePanelLabel_ = &name;
    made->friendPanelSection_ = &section;

    Engine::Node& spent = game.AddChild("SpendChips");
    spent.SetSizeDelta({300, 80});
    spent.SetAnchoredPosition({kColumnX, -70});
    Engine::Node& spentChip = spent.AddChild("Chip");
    spentChip.SetSizeDelta({64, 64});
    spentChip.SetAnchoredPosition({-80, 0});
    auto& spentImage = spentChip.AddComponent<Engine::Image>();
    spentImage.SetSprite(Engine::Sprite("Widgets/Chip"));
    spentImage.SetRaycastTarget(false);
    Engine::Text& spentLabel = Widgets::Label(spent, "Amount", "", Widgets::TextRole::Score,
                                              {200, 72}, Widgets::Palette::kGold);
    spentLabel.SetAlignment(Engine::Text::Align::Left);
    spentLabel.GetNode().SetAnchoredPosition({70, 0});
    // Stays hidden until MatchReady has a scene change under way; ShowSearchPanel hides it again
    // for the next search.
    spent.SetActive(false);
    made->spendChipsEffect_ = &spent;
    made->spendChipsLabel_ = &spentLabel;

    Engine::Button& cancel = Widgets::SecondaryButton(game, "CancelButton", "Cancel", 260);
    cancel.GetNode().SetAnchoredPosition({kColumnX - 180, -200});
    cancel.Clicked.Bind(self, &NetworkLobbyScene::CancelMatchTapped);
    Engine::Button& cpu = Widgets::PrimaryButton(game, "ComputerButton", "Play the computer", 400);
    cpu.GetNode().SetAnchoredPosition({kColumnX + 150, -200});
    cpu.Clicked.Bind(self, &NetworkLobbyScene::ComputerButtonTapped);
    made->cpuButton_ = &cpu.GetNode();
    made->gamePanel_ = &game;

    // The friendly name entry.
    Engine::Node& friends = Widgets::Panel(root, "FriendsPanel", kPanelSize);
    friends.SetAnchoredPosition({0, kPanelY});
    made->friendVariantImage_ = &ArtSlot(friends, "FriendVariant");
    made->friendsTitle_ = &ColumnText(friends, "Title", Widgets::TextRole::Heading, 200);
    Engine::Text& message = Widgets::Paragraph(friends, "Message", "", {kColumnWidth, 100},
                                               Widgets::Palette::kTextMutedOnDark);
    message.GetNode().SetAnchoredPosition({kColumnX, 105});
    made->friendsMessage_ = &message;
    Engine::InputField& field = Widgets::TextField(friends, "GameNameField", "Game name", 600);
    field.SetCharacterLimit(kGameNameLetters);
    field.GetNode().SetAnchoredPosition({kColumnX, -20});
    field.ValueChanged.Bind(self, &NetworkLobbyScene::OnInputValueChanged);
    // The submitted text is ignored because OnInputSubmit reads the field itself, which gives the
    // keyboard and the confirm button one path.
    field.Submitted.Bind([self](const std::string&) {
      if (NetworkLobbyScene* lobby = self.Get()) lobby->OnInputSubmit();
    });
    made->gameNameField_ = &field;
    // Made without words: the name entry sets "Create" or "Join" each time it opens.
    Engine::Button& confirm = Widgets::PrimaryButton(friends, "ConfirmButton", "", 360);
    confirm.GetNode().SetAnchoredPosition({kColumnX, -180});
    confirm.Clicked.Bind(self, &NetworkLobbyScene::OnInputSubmit);
    made->confirmButton_ = &confirm;
    made->friendsPanel_ = &friends;

    Engine::Button& back = Widgets::SecondaryButton(root, "BackButton", "Back", 280);
    back.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    back.GetNode().SetAnchoredPosition({0, 80});
    back.Clicked.Bind(self, &NetworkLobbyScene::BackButtonTapped);
    made->backButton_ = &back.GetNode();

    PlayerInfoNode& header = PlayerInfoNode::Create(
        root, {.rightMargin = PlayerInfoNode::kScreenButtonsRoom - Widgets::ButtonSize::kRound});
    made->playerInfo_ = &header;
    // The store callbacks hold a handle to the root, not a reference, so they do nothing once the
    // lobby's node is gone.
    const Engine::Handle<Engine::Node> lobby(&root);
    header.PlayerInfoStoreSelected.Bind([lobby] {
      if (Engine::Node* node = lobby.Get()) PresentStore(*node, StorePageType::Coins);
    });
    header.PlayerInfoChipsStoreSelected.Bind([lobby] {
      if (Engine::Node* node = lobby.Get()) PresentStore(*node, StorePageType::Chips);
    });
    header.PlayerInfoSelected.Bind(self, &NetworkLobbyScene::DisplayPlayerProfile);
    Engine::Button& menu = Widgets::RoundButton(root, "MenuButton", Widgets::Icons::kMenu);
    menu.GetNode().SetAnchors({1, 1}, {1, 1});
    menu.GetNode().SetAnchoredPosition({-100, -90});
    menu.Clicked.Bind(self, &NetworkLobbyScene::MenuButtonTapped);

    // Both panels occupy the same place, so no more than one may show at a time. They start
    // hidden, and the methods that open one hide the other or come from a page where it is hidden.
    game.SetActive(false);
    friends.SetActive(false);
  });
  return *made;
}

// Asked for at each use and not kept. Callers must allow for null: the lobby then still shows its
// pages, but no request is sent.
NetworkManager* NetworkLobbyScene::Session() const {
  return NetworkManager::Instance();
}

void NetworkLobbyScene::Start() {
  if (NetworkManager* session = Session()) {
    session->Connect();
    SubscribeToSession(*session);
  } else {
    Engine::Log::Error("NetworkLobbyScene: there is no online session");
  }
  const GameType type = GameAccessLayer::GetCurrentGame();
  if (Engine::Text* title = titleLabel_.Get()) {
    title->SetText(type == GameType::Online ? "Play online" : "Play a friend");
  }
  if (Engine::Text* label = stakesLabel_.Get()) label->SetText(std::to_string(StoredStake()));
  if (Engine::Node* stakes = stakesTransform_.Get()) stakes->SetActive(type == GameType::Online);
  AnalyticsManager::LogReachedOnlineLobby(Tallowen::SettingsAccessLayer::GetOnlineBetLevel());
  // The tutorial comes first for online play until its flag is stored, which happens when a mode
  // is picked in it or it is skipped. Cancelling stores nothing, so the tutorial appears again on
  // the next visit.
  if (type == GameType::Online && !StorageManager::LocalFlag(kDisplayedFTUEFlag)) {
    ShowTutorialList();
  } else {
    ShowGameList();
  }
}

// The handlers hold a bare `this`, so these subscriptions must not outlive the lobby; OnDisable
// clears them. An opponent who leaves is treated just like a stopped match.
void NetworkLobbyScene::SubscribeToSession(NetworkManager& session) {
  sessionEvents_ += session.ConnectionLost.Subscribe([this] { ConnectionLost(); });
  sessionEvents_ += session.OpponentLeft.Subscribe([this] { MatchStopped(); });
  sessionEvents_ += session.MatchJoinFailed.Subscribe([this] { MatchJoinFailed(); });
  sessionEvents_ += session.MatchCreated.Subscribe([this] { MatchCreated(); });
  sessionEvents_ += session.MatchJoined.Subscribe([this] { MatchJoined(); });
  sessionEvents_ += session.MatchReady.Subscribe([this] {
    // Tested here because MatchReady has no such test of its own, unlike the other handlers, which
    // ask Searching themselves.
    if (Searching()) MatchReady();
  });
  sessionEvents_ += session.MatchStopped.Subscribe([this] { MatchStopped(); });
  sessionEvents_ += session.MatchJoinVariant.Subscribe(
      [this](const std::string& variant) { MatchJoinVariant(variant); });
  sessionEvents_ += session.MatchCreationFailed.Subscribe(
      [this](const std::string& message) { MatchCreationFailed(message); });
}

void NetworkLobbyScene::OnDisable() {
  sessionEvents_.Clear();
}

// True from the request for a room until the list or the table takes over. It is the filter for
// session events: an answer to a search already cancelled finds GameList or Name here and changes
// nothing.
bool NetworkLobbyScene::Searching() const {
  if (leaving_) return false;
  return currentState_ == LobbyState::Creating || currentState_ == LobbyState::Joining ||
         currentState_ == LobbyState::Match;
}

bool NetworkLobbyScene::StakeCovered() {
  return CurrencyManager::HasSufficientChips(StoredStake());
}

std::string NetworkLobbyScene::PanelText() const {
  const Engine::Text* label = gamePanelLabel_.Get();
  return label ? label->GetText() : std::string();
}

// Drops the subscriptions before the node, so the old menu cannot call back while it goes. This
// also runs from inside the menu's own events, for instance when a mode is picked.
void NetworkLobbyScene::DestroyCurrentMenu() {
  menuEvents_.Clear();
  if (OnlineGameVariantOptions* menu = currentMenu_.Get()) menu->GetNode().Destroy();
  currentMenu_ = {};
}

// Only starts the routine: state and panels change a frame later, so code after this call still
// sees the old state. The code that gives up a search or leaves the name entry comes back to the
// list through here.
void NetworkLobbyScene::ShowGameList() {
  StartRoutine(LoadGameList());
}

void NetworkLobbyScene::ShowTutorialList() {
  StartRoutine(DisplayOnlineFTUETutorial());
}

Engine::Routine NetworkLobbyScene::LoadGameList() {
  // By the next frame the menu event that may have asked for the list has returned, so the menu is
  // not destroyed in the middle of its own call.
  co_await Engine::NextFrame();
  // From here Searching is false, and session events no longer touch the page.
  currentState_ = LobbyState::GameList;
  leavingRoom_ = false;
  if (Engine::Node* back = backButton_.Get()) back->SetActive(true);
  DestroyCurrentMenu();
  if (Engine::Node* panel = gamePanel_.Get()) panel->SetActive(false);
  if (Engine::Node* panel = friendsPanel_.Get()) panel->SetActive(false);
  // A countdown left running could seat a substitute, and so take the stake, while the player is
  // looking at the list.
  StopTimer();
  Engine::Node* surface = scrollSurface_.Get();
  if (surface == nullptr) co_return;
  OnlineGameVariantOptions& list = OnlineGameVariantOptions::Create(*surface);
  list.LoadMenuCards(GameAccessLayer::GetCurrentGame());
  currentMenu_ = &list;
  BindList(list);
  // The stored flag is written only when the dialog is done, so infoPopupActive_ keeps a list
  // loaded in the meantime from opening a second one.
  if (!StorageManager::LocalFlag(kDisplayedOnlineInfoFlag) && !infoPopupActive_) {
    DisplayOnlineInfoPopup();
  }
}

void NetworkLobbyScene::BindList(OnlineGameVariantOptions& list) {
  menuEvents_ += list.GameModeSelected.Subscribe([this](GameMode mode) {
    // An online pick starts a search at once, while a game with a friend needs a name first. The
    // type is read when the card is tapped, not when the list is bound.
    if (GameAccessLayer::GetCurrentGame() == GameType::Online) {
      GameModeSelected(mode);
    } else {
      OnlineFriendModeSelected(mode);
    }
  });
  menuEvents_ += list.DisplayStore.Subscribe([this](GameMode mode) {
    // The locked card's own mode: Regular has no unlock of its own and stands for the first.
    DisplayStoreForPurchase(mode == GameMode::Regular ? Tallowen::UnlockType::ThreePlayers
                                                      : static_cast<Tallowen::UnlockType>(mode));
  });
  menuEvents_ +=
      list.DisplaySpecialOffer.Subscribe([this] { StartRoutine(DisplaySpecialOffer()); });
  menuEvents_ += list.JoinSelected.Subscribe([this] { JoinFriendlyMatch(); });
  menuEvents_ += list.LastMatchSelected.Subscribe([this] { LaunchLastFriendlyMatch(); });
}

Engine::Routine NetworkLobbyScene::DisplaySpecialOffer() {
  co_await Engine::NextFrame();
  PresentStore(GetNode(), StorePageType::Special);
}

void NetworkLobbyScene::DisplayStoreForPurchase(Tallowen::UnlockType unlock) {
  // The callback holds a handle because the store may close after the lobby is gone. Reloading the
  // list also ends a search that opened the store from MatchJoinFailed, since LoadGameList stops
  // the countdown and leaves the searching states.
  PresentUnlockStore(GetNode(), unlock, [self = Engine::Handle<NetworkLobbyScene>(this)] {
    // The game list comes back once the store closes.
    if (NetworkLobbyScene* lobby = self.Get()) lobby->ShowGameList();
  });
}

void NetworkLobbyScene::DisplayOnlineInfoPopup() {
  infoPopupActive_ = true;
  OnlineIntroDialog& dialog = OnlineIntroDialog::Create(GetNode());
  Engine::Handle<Engine::Node> node(&dialog.GetNode());
  // The flag is stored when the dialog is dismissed, not when it opens, so a player who quits with
  // it open sees it again.
  Keep(dialog.AlertDone.Subscribe([node] {
    StorageManager::SetLocalFlag(kDisplayedOnlineInfoFlag, true);
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

Engine::Routine NetworkLobbyScene::DisplayOnlineFTUETutorial() {
  co_await Engine::NextFrame();
  // The tutorial shares the list's state, so session events are ignored while it shows.
  currentState_ = LobbyState::GameList;
  if (Engine::Node* back = backButton_.Get()) back->SetActive(false);
  DestroyCurrentMenu();
  if (Engine::Node* panel = gamePanel_.Get()) panel->SetActive(false);
  StopTimer();
  OnlineGameVariantOptions& list = OnlineGameVariantOptions::CreateTutorial(GetNode());
  currentMenu_ = &list;
  menuEvents_ += list.GameModeSelected.Subscribe([this](GameMode mode) {
    // Stored before the search starts: if the chips do not cover the stake, GameModeSelected falls
    // back to the ordinary list and the tutorial still counts as seen.
    StorageManager::SetLocalFlag(kDisplayedFTUEFlag, true);
    GameModeSelected(mode);
  });
  menuEvents_ += list.CancelSelected.Subscribe([this] { ReturnToMain(); });
  menuEvents_ += list.SkipTutorial.Subscribe([this] {
    StorageManager::SetLocalFlag(kDisplayedFTUEFlag, true);
    ShowGameList();
  });
}

void NetworkLobbyScene::ShowModeArt(Engine::Node* where, std::optional<GameMode> mode) {
  if (where == nullptr) return;
  // ModeArt only adds nodes, so the old picture has to go first or the two would overlap.
  for (const auto& child : where->Children()) child->Destroy();
  if (mode) {
    ModeArt::Build(*where, *mode, kArtScale);
  } else {
    // The globe stands for a mode not known yet, as when joining a friend's game.
    ModeArt::BuildOnline(*where, kOnlineArtSize);
  }
}

void NetworkLobbyScene::SetPanelText(const std::string& words) {
  if (Engine::Text* label = gamePanelLabel_.Get()) label->SetText(words);
}

// The common start of public and friendly searches. It clears what the last search may have left:
// a pending leave, the chip effect and the computer button. That button comes back only when the
// countdown runs out, and only a public search starts one.
void NetworkLobbyScene::ShowSearchPanel(const std::string& words, LobbyState state, bool friendly) {
  SetPanelText(words);
  currentState_ = state;
  leavingRoom_ = false;
  if (Engine::Node* section = friendPanelSection_.Get()) section->SetActive(friendly);
  if (Engine::Node* panel = friendsPanel_.Get()) panel->SetActive(false);
  if (Engine::Node* effect = spendChipsEffect_.Get()) effect->SetActive(false);
  if (Engine::Node* panel = gamePanel_.Get()) panel->SetActive(true);
  if (Engine::Node* cpu = cpuButton_.Get()) cpu->SetActive(false);
}

void NetworkLobbyScene::GameModeSelected(GameMode mode) {
  // A stake that the chips no longer cover starts no search.
  if (!StakeCovered()) {
    Engine::Log::Info("NetworkLobbyScene: the chips do not cover the stake of {}", StoredStake());
    // The store opens over the list, so closing it leaves the player where a mode can be picked
    // again. After the tutorial this also swaps in the full list.
    ShowGameList();
    PresentStore(GetNode(), StorePageType::Chips);
    return;
  }
  if (Engine::Node* back = backButton_.Get()) back->SetActive(false);
  DestroyCurrentMenu();
  GameAccessLayer::UpdateCurrentGameMode(mode);
  ShowModeArt(gameVariantImage_.Get(), mode);
  // A joining flag left over from a friend's game would make MatchJoinFailed report this public
  // search as a game that does not exist.
  joiningFriendGame_ = false;
  creatingFriendGame_ = false;
  ShowSearchPanel("Joining Match...", LobbyState::Joining, false);
  // The countdown is set before the request goes out, so that an answer handled inside JoinGame
  // can stop it; the other way round, it would be started again after the match was ready.
  timeLeft_ = kSearchSeconds;
  nextBotCheck_ = kFirstBotCheck;
  timerActive_ = true;
  if (NetworkManager* session = Session()) {
    // The enum's name is sent, not the display name, matching what MatchJoinVariant parses. The
    // second argument is false for a locked mode, whose failed join leads to its unlock page.
    session->JoinGame(std::string(Tallowen::Enums::Name(mode)), !IsLocked(mode));
  }
}

// Counts a public search down. On the way it rolls for a substitute at fixed points, and at zero
// it offers the computer button; the search itself goes on, so an opponent may still turn up.
void NetworkLobbyScene::FixedUpdate() {
  if (!timerActive_) return;
  timeLeft_ -= Time().deltaTime;
  // A check is due once the time left has fallen to it. At 20 the chance is 35, so a roll of 34
  // seats a substitute and 35 does not; the next check is then 10 with a chance of 60, and after
  // it none.
  if (nextBotCheck_ >= timeLeft_ && nextBotCheck_ > 0) {
    int chance = kFirstChance;
    // Comparing floats for equality works here because nextBotCheck_ is given these very constants
    // and is never computed.
    if (nextBotCheck_ == kSecondBotCheck) chance = kSecondChance;
    if (nextBotCheck_ == kLastBotCheck) chance = kLastChance;
    const int roll = GetRandom().Range(0, 100);
    // The next check is set before the roll is judged, so each check is rolled once; otherwise a
    // failed roll would be repeated at every step until one succeeded.
    if (nextBotCheck_ == kFirstBotCheck) {
      nextBotCheck_ = kSecondBotCheck;
    } else if (nextBotCheck_ == kSecondBotCheck) {
      nextBotCheck_ = kLastBotCheck;
    } else {
      nextBotCheck_ = kNoBotCheck;
    }
    if (roll < chance) {
      SeatSubstitute();
      return;
    }
  }
  if (timeLeft_ <= 0) {
    StopTimer();
    if (Engine::Node* cpu = cpuButton_.Get()) cpu->SetActive(true);
  }
}

// Takes the same road as a found opponent: after the bot is made and the room given up, MatchReady
// is called directly to charge the stake and load the table. The countdown stops first, so no
// further check can come in between.
void NetworkLobbyScene::SeatSubstitute() {
  StopTimer();
  if (NetworkManager* session = Session()) {
    session->CreateBotOpponent();
    session->LeaveGame();
  }
  MatchReady();
}

void NetworkLobbyScene::ComputerButtonTapped() {
  Tap();
  // While the table is loading, a tap must not leave the room that the match is about to be played
  // in.
  if (leaving_) return;
  if (NetworkManager* session = Session()) session->LeaveGame();
  MatchReady();
}

// The single place where a search turns into a game. The order matters: check the chips, begin the
// scene change, then pay, so that a failure at either of the first two steps costs nothing and
// returns the player to the list.
void NetworkLobbyScene::MatchReady() {
  // The session's event, a substitute and a tap can each lead here; whichever comes second finds
  // leaving_ set, so the stake is paid once.
  if (leaving_) return;
  StopTimer();
  const int stake = StoredStake();
  if (!CurrencyManager::HasSufficientChips(stake)) {
    // Neither paid nor started: the room is left and the list comes back.
    Engine::Log::Info("NetworkLobbyScene: the chips no longer cover the stake of {}", stake);
    if (NetworkManager* session = Session()) session->LeaveGame();
    ShowGameList();
    return;
  }
  // The table loads at the end of the frame; nothing is paid for a change that could not begin.
  const char* scene = MainMenuScript::SceneForMode(GameAccessLayer::GetCurrentGameMode());
  if (!UIManager::TransitionToScene(scene, false, false)) {
    if (NetworkManager* session = Session()) session->LeaveGame();
    ShowGameList();
    return;
  }
  // From here session events and the lobby's cancel, computer and back buttons have no further
  // effect.
  leaving_ = true;
  if (Engine::Text* label = spendChipsLabel_.Get()) label->SetText("-" + std::to_string(stake));
  if (Engine::Node* effect = spendChipsEffect_.Get()) effect->SetActive(true);
  CurrencyManager::SpendChips(stake, true);
  SetPanelText("Match is ready!");
  // Friendly matches are stored as Online too. This is done before the table loads at the end of
  // the frame, so the table finds the type in place.
  GameAccessLayer::UpdateCurrentGame(GameType::Online);
}

void NetworkLobbyScene::OnlineFriendModeSelected(GameMode mode) {
  DestroyCurrentMenu();
  creatingFriendGame_ = true;
  GameAccessLayer::UpdateCurrentGameMode(mode);
  if (Engine::Node* panel = friendsPanel_.Get()) panel->SetActive(true);
  currentState_ = LobbyState::Name;
  if (Engine::Text* title = friendsTitle_.Get()) title->SetText("Name your game");
  if (Engine::Text* message = friendsMessage_.Get()) {
    message->SetText("Tell your friend this name: they join your game with it.");
  }
  if (Engine::Button* confirm = confirmButton_.Get()) {
    if (Engine::Text* label = Widgets::ButtonLabel(*confirm)) label->SetText("Create");
  }
  // The number makes it less likely that two players of the same name suggest the same game name:
  // "Ann" with 42 gives "Ann-42".
  const int number = GetRandom().Range(0, kFriendlyNumberLimit);
  if (Engine::InputField* field = gameNameField_.Get()) {
    field->SetText(PlayerManager::GetPlayerName() + "-" + std::to_string(number));
  }
  ShowModeArt(friendVariantImage_.Get(), mode);
  // The suggested name always holds at least the dash and a number, so it can be confirmed at
  // once.
  if (Engine::Button* confirm = confirmButton_.Get()) confirm->SetInteractable(true);
}

// Opens the same panel as naming a new game; creatingFriendGame_ alone decides what OnInputSubmit
// does with the name.
void NetworkLobbyScene::JoinFriendlyMatch() {
  DestroyCurrentMenu();
  creatingFriendGame_ = false;
  if (Engine::Node* panel = friendsPanel_.Get()) panel->SetActive(true);
  currentState_ = LobbyState::Name;
  if (Engine::Text* title = friendsTitle_.Get()) title->SetText("Join a friend's game");
  if (Engine::Text* message = friendsMessage_.Get()) {
    message->SetText("Type the name of the game your friend made.");
  }
  if (Engine::Button* confirm = confirmButton_.Get()) {
    if (Engine::Text* label = Widgets::ButtonLabel(*confirm)) label->SetText("Join");
  }
  if (Engine::InputField* field = gameNameField_.Get()) field->SetText("");
  // The friend chose the mode, so the globe shows until MatchJoinVariant tells which it is.
  ShowModeArt(friendVariantImage_.Get(), std::nullopt);
  // The field has just been emptied; OnInputValueChanged turns the button on with the first
  // letter.
  if (Engine::Button* confirm = confirmButton_.Get()) confirm->SetInteractable(false);
}

// Repeats the last friendly game in the role the player had in it, creating or joining, and skips
// the name entry by passing the stored name straight on.
void NetworkLobbyScene::LaunchLastFriendlyMatch() {
  if (!GameAccessLayer::HasFriendlyGame()) return;
  const std::string name = GameAccessLayer::GetFriendlyGameName();
  if (GameAccessLayer::GetFriendlyGameCreated()) {
    creatingFriendGame_ = true;
    // A stored number that is no mode leaves the current mode as it is, and the game is created
    // with that one.
    if (auto mode =
            Tallowen::Enums::FromNumber<GameMode>(GameAccessLayer::GetFriendlyGameVariant())) {
      GameAccessLayer::UpdateCurrentGameMode(*mode);
    }
    CreateFriendGameSelected(name);
  } else {
    creatingFriendGame_ = false;
    JoinFriendGameSelected(name);
  }
}

void NetworkLobbyScene::OnInputValueChanged(const std::string& text) {
  if (Engine::Button* confirm = confirmButton_.Get()) confirm->SetInteractable(!text.empty());
}

void NetworkLobbyScene::OnInputSubmit() {
  // The keyboard can submit as well as the button, so a submit that arrives after the name entry
  // was left is dropped here.
  if (currentState_ != LobbyState::Name) return;
  const Engine::InputField* field = gameNameField_.Get();
  if (field == nullptr || field->GetText().empty()) return;
  Tap();
  const std::string name = field->GetText();
  if (creatingFriendGame_) {
    CreateFriendGameSelected(name);
  } else {
    JoinFriendGameSelected(name);
  }
}

void NetworkLobbyScene::CreateFriendGameSelected(const std::string& name) {
  if (Engine::Node* back = backButton_.Get()) back->SetActive(false);
  DestroyCurrentMenu();
  // The mode is not a parameter: callers store it through GameAccessLayer before they come here.
  const GameMode mode = GameAccessLayer::GetCurrentGameMode();
  ShowModeArt(gameVariantImage_.Get(), mode);
  joiningFriendGame_ = false;
  // No countdown is started, so a friend's game waits for its opponent and is never given a
  // substitute.
  ShowSearchPanel("Creating Match...", LobbyState::Creating, true);
  if (Engine::Text* label = namePanelLabel_.Get()) label->SetText(name);
  if (NetworkManager* session = Session()) {
    session->CreateFriendlyGame(std::string(Tallowen::Enums::Name(mode)), name);
  }
}

// The joining flag is set before the request, because MatchJoinFailed and MatchJoinVariant use it
// to tell a friend's game from a public search.
void NetworkLobbyScene::JoinFriendGameSelected(const std::string& name) {
  if (Engine::Node* back = backButton_.Get()) back->SetActive(false);
  DestroyCurrentMenu();
  ShowModeArt(gameVariantImage_.Get(), std::nullopt);
  joiningFriendGame_ = true;
  ShowSearchPanel("Joining Match...", LobbyState::Joining, true);
  if (Engine::Text* label = namePanelLabel_.Get()) label->SetText(name);
  if (NetworkManager* session = Session()) session->JoinFriendlyGame(name);
}

// Also serves public searches, hence the FriendlySearch argument. The countdown is left alone, so
// a player waiting in a public room can still get a substitute.
void NetworkLobbyScene::MatchCreated() {
  if (!Searching()) return;
  AnalyticsManager::LogOnlineGameCreated(FriendlySearch(), GameAccessLayer::GetCurrentGameMode());
  currentState_ = LobbyState::Match;
  SetPanelText("Waiting for Opponent...");
}

// Changes words and state only; the table loads when MatchReady comes.
void NetworkLobbyScene::MatchJoined() {
  if (!Searching()) return;
  AnalyticsManager::LogOnlineGameJoined(FriendlySearch());
  currentState_ = LobbyState::Match;
  SetPanelText("Match Joined. Starting game...");
}

void NetworkLobbyScene::MatchJoinVariant(const std::string& variant) {
  if (!Searching()) return;
  GameMode mode = GameMode::Regular;
  // A name that is no mode changes neither the stored mode nor the picture. The picture is redrawn
  // only for a friend's game, since a public search already shows the mode that was picked.
  if (Tallowen::Enums::TryParse(variant, GameMode::Regular, mode)) {
    GameAccessLayer::UpdateCurrentGameMode(mode);
    if (joiningFriendGame_) ShowModeArt(gameVariantImage_.Get(), mode);
  }
  Engine::Log::Info("Variant Joined: {}", variant);
}

void NetworkLobbyScene::MatchStopped() {
  if (!Searching()) return;
  // Creating is left out, so a stop in that state keeps the panel and its message.
  // CancelMatchTapped therefore moves to Match before it leaves a room.
  if (currentState_ == LobbyState::Joining || currentState_ == LobbyState::Match) ShowGameList();
}

void NetworkLobbyScene::ConnectionLost() {
  if (!Searching()) return;
  // A room being left is gone with the connection: no confirmation of the leave will come.
  if (leavingRoom_ && currentState_ == LobbyState::Match) {
    leavingRoom_ = false;
    ShowGameList();
    return;
  }
  // Only the words change: the panel stays, and the player can cancel or, in a public search, wait
  // for the countdown.
  if (currentState_ == LobbyState::Joining) {
    SetPanelText("Network Connection Failed. Fix connection and try again.");
  }
}

void NetworkLobbyScene::MatchJoinFailed() {
  if (!Searching()) return;
  const GameMode mode = GameAccessLayer::GetCurrentGameMode();
  // A friend's game is tested before the lock, because the stored mode is then only a leftover of
  // an earlier pick; if that one were locked, the player would be sent to an unlock page that has
  // nothing to do with the friend's game.
  if (currentState_ == LobbyState::Joining && joiningFriendGame_) {
    SetPanelText("Match not Found, Game does not exist. Try again.");
    // Out of Joining, so that a connection lost afterwards does not replace this message.
    currentState_ = LobbyState::Match;
    if (NetworkManager* session = Session()) session->LeaveGame();
  } else if (IsLocked(mode)) {
    // No open table of a mode still to buy: its unlock page; the timer goes on.
    DisplayStoreForPurchase(static_cast<Tallowen::UnlockType>(mode));
  } else if (currentState_ == LobbyState::Joining) {
    SetPanelText("Unable to Join Match. Try again.");
  }
}

void NetworkLobbyScene::MatchCreationFailed(const std::string& message) {
  if (!Searching()) return;
  SetPanelText("Unable to Create Match. " + message);
  if (NetworkManager* session = Session()) session->LeaveGame();
}

// Two ways out. In a room the player leaves and the list waits for the session's answer, through
// MatchStopped or ConnectionLost; outside a room the lobby disconnects and shows the list itself.
void NetworkLobbyScene::CancelMatchTapped() {
  Tap();
  if (leaving_) return;
  // Stopped before anything else, so no substitute is seated while the room is being left.
  StopTimer();
  NetworkManager* session = Session();
  if (session != nullptr && session->IsConnected()) {
    AnalyticsManager::LogOnlineGameCancelled(FriendlySearch());
  }
  if (session != nullptr && session->PlayerCount() > 0) {
    // In a room: the list comes back once the room is left.
    SetPanelText("Disconnecting...");
    // Both are set before LeaveGame, whose answer depends on them: MatchStopped brings the list
    // back from Match but not from Creating, and leavingRoom_ lets a lost connection do the same.
    currentState_ = LobbyState::Match;
    leavingRoom_ = true;
    session->LeaveGame();
    return;
  }
  // Outside a room nothing would bring the list back, and a request still on its way could yet
  // seat us in one: the search ends with the connection.
  currentState_ = LobbyState::GameList;
  // The state is already GameList here, so events raised by these two calls fail the Searching
  // test and do not load the list a second time.
  if (session != nullptr) {
    session->CancelGame();
    session->Disconnect();
  }
  ShowGameList();
}

void NetworkLobbyScene::BackButtonTapped() {
  Tap();
  // From the name entry Back goes one step, to the list; from the list it leaves for the main
  // menu.
  if (currentState_ == LobbyState::Name) {
    ShowGameList();
    return;
  }
  ReturnToMain();
}

// Shared by Back and the tutorial's cancel. A second tap during the change finds leaving_ set and
// does nothing.
void NetworkLobbyScene::ReturnToMain() {
  if (leaving_) return;
  StopTimer();
  if (NetworkManager* session = Session()) session->Disconnect();
  // Only a change that has begun holds the lobby's buttons back; otherwise Back stays a way out.
  leaving_ = UIManager::TransitionToScene(MenuScenes::kMainMenu, true, false);
}

void NetworkLobbyScene::DisplayPlayerProfile() {
  PlayerProfileAlert& alert = PlayerProfileAlert::Create(GetNode());
  alert.UpdateCurrency(false);
  alert.registrationSource = "OnlineLobby";
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  // The alert removes itself when done; the handle makes that harmless if its node has already
  // gone.
  Keep(alert.AlertDone.Subscribe([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

void NetworkLobbyScene::MenuButtonTapped() {
  Tap();
  // One side menu at a time: the flag falls when the dialog reports that it is done, and until
  // then further taps only make their sound.
  if (sideMenuDisplayed_) return;
  sideMenuDisplayed_ = true;
  GameMenuScene& side = GameMenuScene::Create(GetNode(), GameMenuScene::Place::MainMenu);
  Engine::Handle<Engine::Node> node(&side.GetNode());
  Keep(side.DialogDone.Subscribe([this, node] {
    sideMenuDisplayed_ = false;
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

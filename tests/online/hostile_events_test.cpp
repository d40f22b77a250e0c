// Events that a hostile or broken peer may send. Malformed ones are dropped and the game goes on;
// well-formed ones that break the rules end the link; none of them changes the board.
#include <cctype>

#include "online/friendly_room_name.h"
#include "online/test_table.h"
#include "rules/fixtures.h"

namespace {

using namespace Tallowen;
using Engine::EventContent;

// One event as the raw client raises it. The rows below use code 0 for the configuration, 1 for a
// deal, 2 for a draw, 3 for a discard, 4 for a meld, 6 for an undo, 7 for a powerup and 8 for a
// dealer's joker.
struct Sent {
  std::uint8_t code;
  EventContent content;
};

// Check tells the two apart only by whether the victim reported "lost", so a legal event that is
// applied also counts as Discarded.
enum class Outcome {
  Discarded,  // nothing queued, the link stays
  Refused,    // the link ends
};

struct Row {
  std::string name;
  std::vector<Sent> events;
  Outcome outcome;
  // Entries that the table applies before the refusal.
  int applied = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace; failures
// then show the row's name instead of its raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

// Fills in all the keys of a draw, so that a row can spoil a single value and be turned down for
// that value, not for a missing key. The flags travel as the strings "true" and "false", not as
// booleans.
EventContent Draw(const std::string& seat, const std::string& type, const std::string& card) {
  return {{"Player", seat}, {"Type", type}, {"Card", card},       {"Joker", ""},
          {"Hand", ""},     {"Split", ""},  {"isSplit", "false"}, {"isDealer", "false"}};
}

EventContent Meld(const std::string& seat, const std::string& cards) {
  return {{"Player", seat}, {"layoff", -1}, {"id", 0},         {"type", "Rank"}, {"rank", 7},
          {"suit", "None"}, {"mult", 1},    {"joker", "Wild"}, {"cards", cards}};
}

EventContent WithCard(const std::string& seat, const std::string& card) {
  return {{"Player", seat}, {"Card", card}};
}

const Sent kConfiguration{0, {{"Variant", "Regular"}}};

// A room of the victim device and a raw client in the other seat, which sends what it likes.
class HostileTest : public RummyOnlineTest {
 protected:
  // The victim hosts; the raw client plays seat Two. Seat Two is to draw from a stock of 2C, 3C,
  // 4C (4C on top) with QC on the pile.
  void VictimHosts() {
    RummyDevice& victim = AddDevice("Ann");
    victim_ = &victim;
    victim->Connect();
    ASSERT_TRUE(Frames([&] { return victim->IsConnected(); }));
    victim->CreateFriendlyGame("Regular", "den");
    // The room must exist before the raw client tries to join it by name.
    ASSERT_TRUE(Frames([&] { return victim->PlayerCount() == 1; }));
    ASSERT_TRUE(ConnectRaw());
    // The raw client works below the session, which turns a friendly name into a room name by
    // itself, so the same conversion is needed here: "den" becomes "DEN".
    ASSERT_TRUE(raw_->JoinRoom(FriendlyRoomName("den")));
    ASSERT_TRUE(Frames([&] { return victim.Heard("ready"); }));
    victim->SendConfiguration(RummyConfiguration::Plain(GameMode::Regular, GameType::Online));
    Testing::Position position;
    position.type = GameType::Online;
    // Seat Two really holds 4H, 5H and 6H, so the rows that discard or meld them too early fail on
    // the stage of the turn and not on missing cards.
    position.hands = {"AS,2S,3S,9D,KC,KD", "4H,5H,6H,8C,JC,JD"};
    position.pile = "QC";
    position.stock = "2C,3C,4C";
    position.stage = GameStage::Draw;
    position.current = PlayerId::Two;
    position.dealer = PlayerId::One;
    board_.emplace(Testing::MakeBoard(position));
    // The baseline for Check. As board_ is already set here, Run does not build another one.
    built_ = Signature(*board_);
  }

  // The raw client hosts a Regular room; the victim joins it and takes seat Two.
  void VictimJoins() {
    ASSERT_TRUE(ConnectRaw());
    Engine::RoomOptions options;
    options.visible = false;
    // The session leaves a room whose variant it does not know, so this has to name a real mode
    // for the victim to stay.
    options.properties = {{"variant", "Regular"}};
    ASSERT_TRUE(raw_->CreateRoom(FriendlyRoomName("den"), options));
    ASSERT_TRUE(Frames([&] { return raw_->CurrentState() == Engine::RoomClient::State::InRoom; }));
    RummyDevice& victim = AddDevice("Bo");
    victim_ = &victim;
    victim->Connect();
    ASSERT_TRUE(Frames([&] { return victim->IsConnected(); }));
    victim->JoinFriendlyGame("den");
    ASSERT_TRUE(Frames([&] { return victim.Heard("ready"); }));
  }

  bool ConnectRaw() {
    raw_ = World().MakeClient();
    // A plain pointer; raw_ keeps the ownership and has to outlive its use by the fixture.
    extraClients_.push_back(raw_.get());
    Engine::ConnectSettings settings;
    settings.gameVersion = "1";
    settings.nickname = "Mallory";
    return raw_->Connect(settings) && Frames([&] { return raw_->InLobby(); });
  }

  // Sends the events, then lets the victim's table take what it is handed, frame by frame.
  void Run(const Row& row) {
    // Sending must succeed, or a row could pass just because nothing ever reached the victim.
    for (const auto& event : row.events) ASSERT_TRUE(raw_->RaiseEvent(event.code, event.content));
    // The condition never holds, so the frames run for the whole 200 ms. A dropped event gives no
    // sign to wait for; only time shows that nothing followed.
    Frames(
        [&] {
          // The joining victim builds its board once the configuration has come.
          if (!board_ && (*victim_)->Configuration()) {
            board_.emplace(std::make_shared<RummyConfiguration>(*(*victim_)->Configuration()),
                           std::make_shared<NullBoardServices>());
            built_ = Signature(*board_);
          }
          // Takes entries until none is left, but not before there is a board. A move that comes
          // ahead of the configuration is therefore never taken here.
          while (board_ && TakeOne()) {
          }
          return false;
        },
        std::chrono::milliseconds(200));
  }

  bool TakeOne() {
    // The entry is taken against the board as it stands, so each move must be applied before the
    // next is taken. With two draws in one turn, 4C is applied first, and 3C then meets a board
    // that is past its Draw stage.
    auto entry = (*victim_)->TakePendingMove(*board_);
    if (!entry) return false;
    if (entry->kind == RummyNetworkManager::ReceivedMove::Kind::Move) {
      EXPECT_TRUE(board_->ApplyMove(entry->move));
    }
    // Counts entries of every kind, also those that are not moves and leave the board as it is.
    ++applied_;
    return true;
  }

  void Check(const Row& row) {
    EXPECT_EQ(applied_, row.applied);
    // Compares both ways: a refused row must lose the link and any other row must keep it.
    EXPECT_EQ(victim_->Heard("lost"), row.outcome == Outcome::Refused);
    EXPECT_FALSE((*victim_)->HasPendingMoves());
    // Rows with applied entries change the board rightly, so only the others are compared with the
    // baseline. The board is missing if no configuration was accepted.
    if (row.applied == 0 && board_) {
      EXPECT_EQ(Signature(*board_), built_);
    }
  }

  RummyDevice* victim_ = nullptr;
  std::unique_ptr<Engine::RoomClient> raw_;
  // Set by VictimHosts at once, but for a joining victim only when Run sees the configuration.
  std::optional<RummyBoard> board_;
  std::string built_;
  int applied_ = 0;
};

// GoogleTest takes only letters, digits and underscores in parameter names, so "no seat" becomes
// "no_seat". Two rows of a suite must still differ after this. The cast matters because isalnum is
// undefined for negative char values.
std::string TestName(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class AgainstTheHostTest : public HostileTest, public testing::WithParamInterface<Row> {};

TEST_P(AgainstTheHostTest, NothingChangesTheBoard) {
  VictimHosts();
  Run(GetParam());
  Check(GetParam());
}

// What decides between the outcomes is whether the content can be read. Seat "9" and card "4X"
// mean nothing and are dropped, while seat "Three" is a proper seat that this mode lacks and ends
// the link. In the last row the draw and the discard of 4C are applied, which makes 2, and the
// undo is refused.
INSTANTIATE_TEST_SUITE_P(
    Events, AgainstTheHostTest,
    testing::Values(
        Row{"a legal draw for comparison", {{2, Draw("Two", "Deck", "4C")}}, Outcome::Discarded, 1},
        Row{"a seat out of range", {{2, Draw("9", "Deck", "4C")}}, Outcome::Discarded},
        Row{"a card that is no card", {{2, Draw("Two", "Deck", "4X")}}, Outcome::Discarded},
        Row{"a key missing", {{3, {{"Player", "Two"}}}}, Outcome::Discarded},
        Row{"a code of no event", {{12, Draw("Two", "Deck", "4C")}}, Outcome::Discarded},
        Row{"a draw for the host's seat", {{2, Draw("One", "Deck", "4C")}}, Outcome::Refused},
        Row{"a seat the mode does not have", {{2, Draw("Three", "Deck", "4C")}}, Outcome::Refused},
        Row{"no seat", {{2, Draw("None", "Deck", "4C")}}, Outcome::Refused},
        Row{"a configuration from the device that does not host",
            {kConfiguration},
            Outcome::Refused},
        Row{"a deal from the device that does not host",
            {{1, {{"Player", "Two"}, {"Dealer", "Two"}, {"Deck", "AS"}, {"Count", 13}}}},
            Outcome::Refused},
        Row{"a card below the top of the stock",
            {{2, Draw("Two", "Deck", "2C")}},
            Outcome::Refused},
        Row{"a card that is not on the pile",
            {{2, Draw("Two", "Discard", "KH")}},
            Outcome::Refused},
        Row{"a discard before the draw", {{3, WithCard("Two", "4H")}}, Outcome::Refused},
        Row{"a meld of cards the seat does not hold",
            {{4, Meld("Two", "7H,7S,7D")}},
            Outcome::Refused},
        Row{"a meld in the Draw stage", {{4, Meld("Two", "4H,5H,6H")}}, Outcome::Refused},
        Row{"an undo with no draw to undo", {{6, {}}}, Outcome::Refused},
        Row{"a powerup with a joker of the deck", {{7, WithCard("Two", "0J")}}, Outcome::Refused},
        Row{"a second powerup in one hand",
            {{7, WithCard("Two", "2J")}, {7, WithCard("Two", "2J")}},
            Outcome::Refused,
            1},
        Row{"a dealer's joker in Regular",
            {{8, {{"Player", "Two"}, {"type", "Double"}}}},
            Outcome::Refused},
        Row{"a second draw in one turn",
            {{2, Draw("Two", "Deck", "4C")}, {2, Draw("Two", "Deck", "3C")}},
            Outcome::Refused,
            1},
        Row{"an undo after the discard",
            {{2, Draw("Two", "Deck", "4C")}, {3, WithCard("Two", "4C")}, {6, {}}},
            Outcome::Refused,
            2}),
    TestName);

// Can be read, so it is refused and not dropped: the deck lists three cards against a Count of 13.
const Sent kShortDeal{1,
                      {{"Player", "One"}, {"Dealer", "One"}, {"Deck", "AS,2S,3S"}, {"Count", 13}}};

class AgainstTheJoiningDeviceTest : public HostileTest, public testing::WithParamInterface<Row> {};

TEST_P(AgainstTheJoiningDeviceTest, NothingChangesTheBoard) {
  VictimJoins();
  Run(GetParam());
  Check(GetParam());
}

// Here the raw client hosts and the victim sits in seat Two. The draw of 4C for "Two" that is
// legal in the other suite is thus a move for the victim's own seat and ends the link. An accepted
// configuration is no pending move, so its row expects 0 applied entries.
INSTANTIATE_TEST_SUITE_P(
    Events, AgainstTheJoiningDeviceTest,
    testing::Values(
        Row{"the configuration", {kConfiguration}, Outcome::Discarded},
        Row{"a second configuration", {kConfiguration, kConfiguration}, Outcome::Refused},
        Row{"a configuration for another mode than the room's",
            {{0, {{"Variant", "Speed"}}}},
            Outcome::Refused},
        Row{"a move before the configuration", {kShortDeal}, Outcome::Refused},
        Row{"a move for the joining device's own seat",
            {kConfiguration, {2, Draw("Two", "Deck", "4C")}},
            Outcome::Refused},
        Row{"a deal of too few cards", {kConfiguration, kShortDeal}, Outcome::Refused}),
    TestName);

}  // namespace

/*
 * Builds melds from short card texts and checks which are valid, which single cards they accept,
 * where jokers land, what a player scores and how sorting orders the cards. The larger tests loop
 * over a table whose rows hold the cards and the expected answer, with mode and joker power
 * defaulting to a regular game with wild jokers. A CardMaker local to the test turns the texts
 * into cards, and the meld carries joker mappings that later calls read or change. The last two
 * tests guard state: emptying a meld must drop its jokers, and a question or an edited copy must
 * leave the original untouched.
 */
#include <gtest/gtest.h>

#include "fixtures.h"

namespace Tallowen {
namespace {

using Testing::CardMaker;

struct ValidityCase {
  std::string_view cards;
  bool valid;
  GameMode mode = GameMode::Regular;
  JokerType power = JokerType::Wild;
};

// A gap costs one joker per missing card: 5H,6H,8H,0J is valid with the joker as 7H, while
// 5H,6H,9H,0J would need both 7H and 8H. The ace may stand below the two or above the king but not
// between them, so KH,AH,2H fails. With AH to KH complete a joker has no place left, while 2H to
// KH still takes one as the ace.
TEST(Meld, Validity) {
  // Under Double the joker fills no place: 7H,7S,0J counts as two cards and fails, while
  // 5H,6H,7H,0J is complete without it. Under DiscardSplit even a full set is refused once a joker
  // is added.
  const ValidityCase cases[] = {
      {"7H,7S,7D", true},
      {"7H,7S,7D,7C,0J", false},
      {"7H,7S,0J", true},
      {"5H,6H,8H,0J", true},
      {"5H,6H,9H,0J", false},
      {"5H,6H,6H", false},
      {"QH,KH,AH", true},
      {"AH,2H,3H", true},
      {"KH,AH,2H", false},
      {"AH,3H,0J", true},
      {"AH,4H,0J", false},
      {"AH,QH,0J", true},
      {"7H,0J,1J", true},
      {"7H,8C,0J", false},
      {"7H,8H", false},
      {"AC,2C,3C,AC(1J)", false},
      {"AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH,0J", false},
      {"2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH,0J", true},
      // The dealer's joker powers.
      {"7H,7S,7D,0J", false, GameMode::DealerGambit, JokerType::DiscardSplit},
      {"7H,7S,7D,0J", true, GameMode::DealerGambit, JokerType::Double},
      {"7H,7S,0J", false, GameMode::DealerGambit, JokerType::Double},
      {"5H,6H,7H,0J", true, GameMode::DealerGambit, JokerType::Double},
      {"5H,6H,8H,0J", false, GameMode::DealerGambit, JokerType::Double},
      {"7H,0J,1J", false, GameMode::DealerGambit, JokerType::Double},
      {"7H,0J,1J", false, GameMode::DealerGambit, JokerType::DiscardSplit},
      {"7H,0J,1J", true, GameMode::DealerGambit, JokerType::Wild},
      // Persian: jokers only with jokers.
      {"0J,1J,2J", true, GameMode::Persian},
      {"0J,1J", false, GameMode::Persian},
      {"7H,7S,7D", true, GameMode::Persian},
      {"7H,7S,0J", false, GameMode::Persian},
      {"5H,6H,0J", false, GameMode::Persian},
  };
  CardMaker maker;
  for (const auto& c : cases) {
    RummyMeld meld = maker.Meld(c.cards, c.mode, c.power);
    // The meld's own text is printed beside the input because building it may already have given a
    // joker a place that the input does not show.
    EXPECT_EQ(meld.IsValidMeld(), c.valid) << c.cards << " " << meld.ToString();
  }
  RummyMeld jokers = maker.Meld("0J,1J,2J", GameMode::Persian);
  EXPECT_EQ(jokers.Type(), MeldType::Jokers);
  EXPECT_EQ(maker.Meld("0J", GameMode::Persian).Type(), MeldType::Unknown);
}

TEST(Meld, ValidatingLeavesTheOrderAlone) {
  CardMaker maker;
  // The run is given out of order, so a check that sorted the cards in place would show up in the
  // text compared below.
  RummyMeld meld = maker.Meld("8H,6H,7H");
  std::string before = meld.Cards().ToShortString();
  EXPECT_TRUE(meld.IsValidMeld());
  EXPECT_EQ(meld.Cards().ToShortString(), before);
}

// One question to CanAddCard. The multiplier is set after the meld is built, which lets a row
// describe a meld that is already doubled.
struct LayoffCase {
  std::string_view meld;
  std::string_view card;
  bool fits;
  GameMode mode = GameMode::Regular;
  JokerType power = JokerType::Wild;
  int multiplier = 1;
};

// A run of thirteen and a set with all four suits are full, so even a joker is refused, and a
// second 7H cannot join 7C,7D,7H. The meld 7H,0J,1J takes 7S but neither 8H nor a third joker. In
// the doubling game a run that holds its joker and has multiplier 2 refuses 8H, although that is
// its next card.
TEST(Meld, LayoffOfOneCard) {
  const LayoffCase cases[] = {
      {"AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH", "0J", false},
      {"AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH", "0J", true},
      {"7C,7D,7S,7H", "0J", false},
      {"7C,7D,7S", "0J", true},
      {"7C,7D,7S", "7H", true},
      {"7C,7D,7H", "7H", false},
      {"5H,6H,7H", "8H", true},
      {"5H,6H,7H", "9H", false},
      {"7H,0J,1J", "7S", true},
      {"7H,0J,1J", "8H", false},
      {"7H,0J,1J", "2J", false},
      {"7C,7D,7S,0J", "1J", false, GameMode::DealerGambit, JokerType::DiscardSplit},
      {"7C,7D,7S", "1J", true, GameMode::DealerGambit, JokerType::Double},
      {"7C,7D,7S,7H", "1J", false, GameMode::DealerGambit, JokerType::Double},
      {"7C,7D,7S,0J", "1J", false, GameMode::DealerGambit, JokerType::Double},
      {"5H,6H,7H,0J", "8H", false, GameMode::DealerGambit, JokerType::Double, 2},
      {"0J,1J,2J", "3J", true, GameMode::Persian},
      {"7H,7S,7D", "0J", false, GameMode::Persian},
      {"5H,6H,7H", "0J", false, GameMode::Persian},
      {"0J,1J,2J", "7H", false, GameMode::Persian},
  };
  CardMaker maker;
  for (const auto& c : cases) {
    RummyMeld meld = maker.Meld(c.meld, c.mode, c.power);
    meld.SetMultiplier(c.multiplier);
    EXPECT_EQ(meld.CanAddCard(maker.Card(c.card)), c.fits) << c.meld << " + " << c.card;
  }
  RummyMeld meld = maker.Meld("5H,6H,7H");
  EXPECT_FALSE(meld.CanAddCard(meld[0])) << "a card the meld holds";
  // The joker fills the gap as 7H. Once that is committed the meld answers as if it held 7H, so
  // the real 7H is refused.
  RummyMeld committed = maker.Meld("5H,6H,0J,8H");
  committed.CommitWildCards();
  EXPECT_TRUE(committed.ContainsCard(maker.Card("7H")));
  EXPECT_FALSE(committed.CanAddCard(maker.Card("7H")));
}

// A joker gets a place as soon as just one is left for it, and stays unmapped while there is a
// choice. Adding or removing a card can change that, so the test looks at the mappings after both.
TEST(Meld, JokersTakeForcedPlaces) {
  CardMaker maker;
  RummyMeld run = maker.Meld("5H,6H,8H");
  PlayingCard joker = maker.Card("0J");
  run.AppendCard(joker);
  // The joker shows as 7H but keeps its own identifier, so it is found by the one it had before it
  // was added.
  EXPECT_EQ(run.Cards().FindById(joker.UniqueId())->ToShortString(), "7H(0J)");
  ASSERT_EQ(run.WildCardMaps().size(), 1u);
  // The trigger is the card whose arrival settled the mapping. Here it is the joker itself; in the
  // next meld it is the 8H, which leaves 7H as the one gap for a joker that was already there.
  EXPECT_TRUE(run.WildCardMaps()[0].triggerCard->Equals(joker));

  RummyMeld open = maker.Meld("5H,6H,0J");
  EXPECT_EQ(open.UnmappedJokers().Count(), 1);
  open.UpdateWildMappings();
  EXPECT_EQ(open.UnmappedJokers().Count(), 1) << "two places: the joker stays unmapped";
  PlayingCard eight = maker.Card("8H");
  open.AppendCard(eight);
  EXPECT_TRUE(open.WildCardMaps()[0].triggerCard->Equals(eight));

  struct Case {
    std::string_view cards;
    std::string_view mapped;
  };
  // An ace closes one side of a run: AH,2H grows only to 3H, and QH,KH,AH only down to JH. By
  // contrast 2H,3H is open to AH and 4H, so its joker keeps its plain text.
  const Case cases[] = {{"AH,2H,0J", "3H(0J)"}, {"QH,KH,AH,0J", "JH(0J)"},
                        {"AH,KH,0J", "QH(0J)"}, {"7C,7D,7S,0J", "7H(0J)"},
                        {"2H,3H,0J", "0J"},     {"7C,7D,0J", "0J"}};
  for (const auto& c : cases) {
    RummyMeld meld = maker.Meld(c.cards);
    // Every row holds exactly one joker, so the search has a card to find and its result can be
    // dereferenced without a test for the end.
    const auto& last = *std::find_if(meld.begin(), meld.end(),
                                     [](const PlayingCard& card) { return card.IsWildCard(); });
    EXPECT_EQ(last.ToShortString(), c.mapped) << c.cards;
  }
  // Two jokers and two missing suits leave no choice about which places are filled, so both are
  // mapped.
  RummyMeld set = maker.Meld("7C,7D,0J,1J");
  EXPECT_EQ(set.Cards().ToShortString(), "7C,7D,7H(0J),7S(1J)");

  // Without the 6H, the gap between 5H and 8H needs two cards, so the joker's place as 7H cannot
  // stand.
  RummyMeld removed = maker.Meld("5H,6H,8H,0J");
  removed.RemoveCard(removed[1]);
  EXPECT_TRUE(removed.WildCardMaps().empty()) << "5H 8H and one joker: every mapping undone";
  EXPECT_EQ(removed.UnmappedJokers().Count(), 1);

  // A doubling joker does not act as a wild card, so it is neither mapped nor reported as one.
  RummyMeld double_ = maker.Meld("7C,7D,7S,0J", GameMode::DealerGambit, JokerType::Double);
  EXPECT_TRUE(double_.WildCardMaps().empty());
  EXPECT_FALSE(double_.ContainsWildCards());
}

TEST(Meld, PossibleMappings) {
  struct Case {
    std::string_view cards;
    std::string_view places;
  };
  // The places are compared as one joined text, so their order counts too: neighbours in the run
  // come before the other suits. An ace has two neighbours, 2H and KH, since it can be low or
  // high.
  const Case cases[] = {{"5H,6H,0J", "4H,7H"},          {"2H,3H,0J", "AH,4H"},
                        {"7C,7D,0J", "7S,7H"},          {"7H,0J,1J", "6H,8H,7D,7S,7C"},
                        {"AH,0J,1J", "2H,KH,AD,AS,AC"}, {"KH,0J,1J", "QH,AH,KD,KS,KC"}};
  CardMaker maker;
  for (const auto& c : cases) {
    RummyMeld meld = maker.Meld(c.cards);
    std::string places;
    for (const auto& place : meld.GetPossibleMappings(meld.UnmappedJokers()[0])) {
      if (!places.empty()) places += ',';
      // A place prints like 7H(0J), and cutting at the parenthesis leaves 7H. Without a
      // parenthesis find returns npos and the whole text is kept.
      places += place.ToShortString().substr(0, place.ToShortString().find('('));
    }
    EXPECT_EQ(places, c.places) << c.cards;
  }
}

TEST(Meld, PointsPerOwner) {
  CardMaker maker;
  RummyMeld run = maker.Meld("10S,JS,QS");
  // Groups count from one and players from zero, so group 2 belongs to player 1 and player 0 gets
  // nothing.
  run.SetGroupOfCards(2);
  EXPECT_EQ(run.ComputeMeldValueForPlayer(1), 30);
  EXPECT_EQ(run.ComputeMeldValueForPlayer(0), 0);
  RummyMeld high = maker.Meld("QS,KS,AS");
  high.SetGroupOfCards(1);
  // Queen and king give 10 each and the ace above them 15, which makes 35.
  EXPECT_EQ(high.ComputeMeldValueForPlayer(0), 35);
  RummyMeld set = maker.Meld("7H,7S,7D,0J");
  set.SetGroupOfCards(1);
  // The three sevens make 21 and the wild joker adds 15. In the doubled meld below, the joker adds
  // nothing of its own but turns 21 into 42.
  EXPECT_EQ(set.ComputeMeldValueForPlayer(0), 36);
  RummyMeld doubled = maker.Meld("7H,7S,7D,0J", GameMode::DealerGambit, JokerType::Double);
  doubled.SetGroupOfCards(1);
  EXPECT_EQ(doubled.ComputeMeldValueForPlayer(0), 42);
  EXPECT_EQ(doubled.Multiplier(), 2) << "the meld stays doubled";
  RummyMeld jokers = maker.Meld("0J,1J,2J", GameMode::Persian);
  jokers.SetGroupOfCards(1);
  // Jokers melded together count 20 each: three give 60, and four with multiplier 2 give 160.
  EXPECT_EQ(jokers.ComputeMeldValueForPlayer(0), 60);
  RummyMeld four = maker.Meld("0J,1J,2J,3J", GameMode::Persian);
  four.SetGroupOfCards(2);
  four.SetMultiplier(2);
  EXPECT_EQ(four.ComputeMeldValueForPlayer(1), 160);
}

TEST(Meld, SortingPutsTheAceAtTheRightEnd) {
  CardMaker maker;
  RummyMeld high = maker.Meld("AH,JH,KH,QH");
  high.SortMeld();
  EXPECT_EQ(high.Cards().ToShortString(), "JH,QH,KH,AH");
  RummyMeld low = maker.Meld("3H,AH,2H");
  low.SortMeld();
  EXPECT_EQ(low.Cards().ToShortString(), "AH,2H,3H");
  EXPECT_TRUE(maker.MeldOf(low.Cards()).SameCards(high) == false);
  // The source collection is destroyed at the end of this statement, so the meld must hold its own
  // cards for the sort and the comparison that follow.
  RummyMeld shuffled = maker.MeldOf(*std::make_unique<CardCollection>(low.Cards()));
  shuffled.SortMeld();
  EXPECT_TRUE(shuffled.SameCards(low));
}

// Recalling every card from a meld forgets its jokers, so the next cards stand on their own.
TEST(MeldFault, RemovingAllCardsForgetsTheJokers) {
  CardMaker maker;
  // One seven leaves both jokers a choice of places, so they are still unmapped when the meld is
  // emptied.
  RummyMeld meld = maker.Meld("7H,0J,1J");
  meld.RemoveAllCards();
  for (const auto& card : maker.Cards("2C,9D,KS")) meld.AppendCard(card);
  EXPECT_FALSE(meld.IsValidMeld());
  EXPECT_TRUE(meld.UnmappedJokers().Empty());
}

// Asking a copy about a card leaves the meld as it was.
TEST(MeldFault, AskingAboutACardChangesNothing) {
  CardMaker maker;
  // The joker comes before the 8H in the text and becomes 7H when that card closes the choice, so
  // there is one mapping to protect.
  RummyMeld meld = maker.Meld("5H,6H,0J,8H");
  std::string before = meld.Cards().ToShortString();
  EXPECT_FALSE(meld.CanAddCard(maker.Card("10H")));
  EXPECT_EQ(meld.Cards().ToShortString(), before);
  ASSERT_EQ(meld.WildCardMaps().size(), 1u);
  // If the copy shared its cards or mappings with the original, taking its first card away would
  // show in the two checks below.
  RummyMeld copy = meld;
  copy.RemoveCard(copy[0]);
  EXPECT_EQ(meld.Cards().ToShortString(), before);
  EXPECT_EQ(meld.WildCardMaps().size(), 1u);
}

}  // namespace
}  // namespace Tallowen

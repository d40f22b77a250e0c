/*
 * Checks what a card's view shows, meaning its side, picture, tint, shadow, group marker and
 * frame, and how its flip and bounce run over time. A test makes views through the fixture, mostly
 * from short codes such as "QS", acts on them and reads the images and the node's transform.
 * Motions move on when the driver advances the clock, so a test can stop in the middle of one.
 * GoogleTest makes a new fixture object for each test.
 */
#include <gtest/gtest.h>

#include "platform/scene/tweens.h"
#include "table_fixture.h"

namespace TableTesting {
namespace {

using CardLibrary::PlayingCardSuit;

// An enabled image under an inactive node is not seen, so both are asked for; a null image counts
// as not shown.
bool Shown(const Image* image) {
  return image && image->Enabled() && image->GetNode().ActiveInHierarchy();
}

// The face's own images, the picture first.
std::vector<Image*> FaceImages(const CardController& view) {
  return view.CardFace()->GetComponentsInChildren<Image>(true);
}

class CardViewTest : public TableTest {};

TEST_F(CardViewTest, AFaceDownViewShowsOnlyItsBackUntilRevealed) {
  CardController& view = View("QS", CardState::FaceDown);
  // The side follows the turn about y: 180 is face down, 0 is face up.
  EXPECT_EQ(view.GetNode().WorldRotation().y, 180);
  EXPECT_TRUE(Shown(view.cardBack.Get()));
  EXPECT_FALSE(view.cardFront->Enabled());
  EXPECT_FALSE(view.cardFaceShadow->Enabled());
  for (Image* image : FaceImages(view)) EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(view.cardBack->GetSprite().path, "Cards/Back");

  view.RevealCard();
  EXPECT_EQ(view.Card().CurrentState(), CardState::FaceUp);
  EXPECT_EQ(view.GetNode().WorldRotation().y, 0);
  EXPECT_FALSE(view.cardBack->Enabled());
  EXPECT_TRUE(Shown(view.cardFront.Get()));
  EXPECT_EQ(FaceImages(view).front()->GetSprite().path, "Cards/QS");
  EXPECT_TRUE(FaceImages(view).front()->Enabled());

  // The turn of 30 is a probe: a reveal that ran again would set it back to 0, as the first one
  // did.
  view.GetNode().SetLocalRotation({0, 30, 0});
  view.RevealCard();  // already face up: nothing changes
  EXPECT_EQ(view.GetNode().LocalRotation().y, 30);
}

TEST_F(CardViewTest, FlipEndsFaceDownWithTheBackShownFromEdgeOn) {
  CardController& view = View("5D");
  view.Flip();
  // The card's state changes at once, while the images follow halfway through the turn.
  EXPECT_EQ(view.Card().CurrentState(), CardState::FaceDown);
  EXPECT_TRUE(view.cardFront->Enabled()) << "sides switch only when the card stands edge-on";
  // A flip is two halves of kFlipSeconds each. This stops 0.02 s before the middle, just short of
  // 90 degrees; the next 0.04 s pass the middle, where the sides switch, and the last step runs
  // beyond the end.
  driver.Advance(CardController::kFlipSeconds - 0.02);
  EXPECT_TRUE(view.cardFront->Enabled());
  EXPECT_GT(view.GetNode().LocalRotation().y, 80);
  driver.Advance(0.04);
  EXPECT_TRUE(view.cardBack->Enabled());
  EXPECT_FALSE(view.cardFront->Enabled());
  driver.Advance(CardController::kFlipSeconds + 0.05);
  EXPECT_FLOAT_EQ(view.GetNode().LocalRotation().y, 180);

  view.Flip();  // and back up
  driver.Advance(2 * CardController::kFlipSeconds + 0.05);
  EXPECT_EQ(view.Card().CurrentState(), CardState::FaceUp);
  EXPECT_FLOAT_EQ(view.GetNode().LocalRotation().y, 0);
  EXPECT_TRUE(view.cardFront->Enabled());
}

TEST_F(CardViewTest, AHiddenViewFlipsAtOnce) {
  CardController& view = View("5D");
  view.GetNode().SetActive(false);
  view.Flip();
  // No time passes between the flip and these checks, so an inactive view must take its final
  // state and angle within the call itself.
  EXPECT_EQ(view.Card().CurrentState(), CardState::FaceDown);
  EXPECT_EQ(view.GetNode().WorldRotation().y, 180);
}

TEST_F(CardViewTest, ABounceWhileBouncingDoesNothingAndReturnsExactly) {
  CardController& view = View("9C");
  view.GetNode().SetLocalPosition({120, -40, 5});
  view.BounceUp();
  EXPECT_TRUE(view.IsAnimating());
  driver.Advance(0.25);
  const float lifted = view.GetNode().LocalPosition().y;
  EXPECT_GT(lifted, -40);
  // Called 0.25 s into the first bounce. The checks put a bounce's length between 0.55 and 0.75 s,
  // so one restarted here would last beyond 0.8 s and fail the IsAnimating check at 0.75 s.
  view.BounceUp();
  driver.Advance(0.3);
  EXPECT_GT(view.GetNode().LocalPosition().y, -40);
  driver.Advance(0.2);
  EXPECT_FALSE(view.IsAnimating());
  const Vec3 rest = view.GetNode().LocalPosition();
  EXPECT_FLOAT_EQ(rest.x, 120);
  EXPECT_FLOAT_EQ(rest.y, -40);
  // x and y come back to where they started, but the z of 5 ends as 0.
  EXPECT_FLOAT_EQ(rest.z, 0);
  driver.Advance(1);
  EXPECT_FLOAT_EQ(view.GetNode().LocalPosition().y, -40) << "no second bounce was queued";
}

TEST_F(CardViewTest, SelectionTintsTheFrontAndReadsBackFromIt) {
  CardController& view = View("KH");
  view.SetSelected(true);
  EXPECT_TRUE(view.Selected());
  EXPECT_EQ(view.cardFront->GetColor(), view.selectedColor);
  for (Image* image : FaceImages(view)) EXPECT_EQ(image->GetColor(), view.selectedColor);
  EXPECT_EQ(view.cardFaceShadow->GetColor(), view.selectedColor);
  view.SetSelected(false);
  EXPECT_FALSE(view.Selected());
  EXPECT_EQ(view.cardFront->GetColor(), Color::White());

  // Selected() reads the front's colour, while the field "selected" keeps what was asked for. With
  // white as the tint the two differ.
  view.selectedColor = {1, 1, 1, 1};
  view.SetSelected(true);
  EXPECT_TRUE(view.selected);
  EXPECT_FALSE(view.Selected()) << "a white tint reads as not selected";
}

TEST_F(CardViewTest, AJokerStandingForACardShowsThatFaceWithTheJokersShadow) {
  // The order is hearts, diamonds, spades, clubs; the loop at the end of the test checks that each
  // suit finds its own.
  factory.cardShadows = {Sprite("Shadow/Hearts"), Sprite("Shadow/Diamonds"),
                         Sprite("Shadow/Spades"), Sprite("Shadow/Clubs")};
  factory.jokerShadows.assign(CardFactory::kJokerRanks, Sprite("Shadow/Joker"));
  PlayingCard joker = Card("0J");
  // The joker now stands for the seven of hearts. Its face becomes two images, the seven's picture
  // and then the joker's mark, but the shadow remains the joker's.
  joker.ApplyWildTransform(PlayingCardSuit::Hearts, 7);
  CardController& view = View(joker);
  auto face = FaceImages(view);
  ASSERT_EQ(face.size(), 2u);
  EXPECT_EQ(face[0]->GetSprite().path, "Cards/7H");
  EXPECT_EQ(face[1]->GetSprite().path, "Cards/JokerMark");
  EXPECT_EQ(view.cardFaceShadow->GetSprite().path, "Shadow/Joker");

  // Taken back into the hand, the joker shows its own face again.
  PlayingCard plain = view.Card();
  plain.RevertWildTransform();
  view.SetCard(plain);
  view.UpdateCardFace();
  // One frame passes before the images are counted again; the count of 1 then shows that nothing
  // of the two-image face is left.
  driver.Frame();
  face = FaceImages(view);
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face[0]->GetSprite().path, "Cards/Joker");
  EXPECT_EQ(view.CardFace()->Parent(), &view.GetNode());

  struct Case {
    const char* card;
    const char* shadow;
  };
  for (Case c : {Case{"3C", "Shadow/Clubs"}, Case{"3D", "Shadow/Diamonds"},
                 Case{"3S", "Shadow/Spades"}, Case{"3H", "Shadow/Hearts"}}) {
    // The path is read through the returned pointer, so each of these suits must have a shadow.
    EXPECT_EQ(factory.ShadowForCard(Card(c.card))->path, c.shadow) << c.card;
  }
}

TEST_F(CardViewTest, GroupMarkersFollowTheCardsGroup) {
  PlayingCard card = Card("4S");
  CardController& view = View(card);
  EXPECT_FALSE(view.groupShadow->GetNode().ActiveSelf()) << "group 0 hides the marker";
  card.SetGroup(2);
  // The changed card is handed to the view again and the front updated before the marker is read.
  // The group's number picks the sprite: group 2 shows "Cards/Seat2".
  view.SetCard(card);
  view.UpdateCardFront();
  EXPECT_TRUE(view.groupShadow->GetNode().ActiveSelf());
  EXPECT_EQ(view.groupShadow->GetSprite().path, "Cards/Seat2");
  card.SetGroup(0);
  view.SetCard(card);
  view.UpdateCardFront();
  EXPECT_FALSE(view.groupShadow->GetNode().ActiveSelf());
}

TEST_F(CardViewTest, CardsOffTheDeckMakeNoView) {
  // Each card has one part that the deck lacks: rank 14 in a suit, rank 9 for a joker, or no suit.
  // The factory answers with null, so callers have to check for it.
  EXPECT_EQ(factory.CreateControllerForCard(PlayingCard(14, PlayingCardSuit::Hearts, {})), nullptr);
  EXPECT_EQ(factory.CreateControllerForCard(PlayingCard(9, PlayingCardSuit::Jokers, {})), nullptr);
  EXPECT_EQ(factory.CreateControllerForCard(PlayingCard(3, PlayingCardSuit::None, {})), nullptr);
}

TEST_F(CardViewTest, ABackChangedWhileDisabledIsPickedUpOnEnable) {
  CardController& shown = View("2H", CardState::FaceDown);
  CardController& hidden = View("3H", CardState::FaceDown);
  hidden.GetNode().SetActive(false);
  // The source is a function, asked for the sprite when the back is updated. UpdateCurrentTheme
  // changes the active view at once; the inactive one keeps the old back until SetActive(true).
  factory.cardBackSource = [] { return Sprite("Themes/Blue/Back"); };
  factory.UpdateCurrentTheme();
  EXPECT_EQ(shown.cardBack->GetSprite().path, "Themes/Blue/Back");
  EXPECT_EQ(hidden.cardBack->GetSprite().path, "Cards/Back");
  hidden.GetNode().SetActive(true);
  EXPECT_EQ(hidden.cardBack->GetSprite().path, "Themes/Blue/Back");
}

TEST_F(CardViewTest, FrameAndHitTestIncludeTheScale) {
  CardController& view = View("6C");
  view.GetNode().SetLocalPosition({100, 50, 0});
  // At half scale a card of 180 x 252 measures 90 x 126. Centred on (100, 50), it runs from 55 to
  // 145 across and from -13 to 113 up, so (145, 113) is its very corner and x = 146 is just
  // outside.
  view.GetNode().SetLocalScale({0.5f, 0.5f, 1});
  const auto frame = view.ComputeFrame();
  EXPECT_DOUBLE_EQ(frame.x, 100 - 45);
  EXPECT_DOUBLE_EQ(frame.y, 50 - 63);
  EXPECT_DOUBLE_EQ(frame.width, 90);
  EXPECT_TRUE(view.ContainsPoint(145, 113));  // the corner counts
  EXPECT_FALSE(view.ContainsPoint(146, 50));
}

// Under the sanitizers: the routines and tweens end with the view.
TEST_F(CardViewTest, AViewDestroyedMidFlipOrBounceLeavesNothingRunning) {
  CardController& flipping = View("8H");
  CardController& bouncing = View("8S");
  flipping.Flip();
  bouncing.BounceUp();
  // Early enough to catch the bounce on its way, which is still in the air 0.55 s after its start.
  driver.Advance(0.15);
  flipping.Destroy();
  bouncing.Destroy();
  // Gives anything left behind time to run and touch the destroyed views; after it no tween and no
  // child of the surface may remain.
  driver.Advance(1);
  EXPECT_EQ(runtime.GetTweens().Count(), 0u);
  EXPECT_EQ(surface.ChildCount(), 0u);
}

}  // namespace
}  // namespace TableTesting

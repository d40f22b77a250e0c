// Draws the card views as the table shows them, with the baked art, into a PNG that can be looked
// at beside the look pictures: a hand of 13, a face-down stock, a pile and two meld tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_collection.h"
#include "cards/card_id.h"
#include "platform/base/clock.h"
#include "platform/base/resources.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/sdl_system.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_factory.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/meld_table_view.h"
#include "table/cards/meld_view.h"
#include "widgets/art.h"

namespace {

using namespace Engine;  // NOLINT: tests read better without the prefix
using CardLibrary::CardState;
using CardLibrary::PlayingCard;
using CardLibrary::PlayingCardSuit;
using Tallowen::RummyMeld;

// Owns everything needed to run a scene without a window and to read its pixels back. The
// runtime's window size is taken from the target, so layout and PixelAt work on the same 1920 by
// 1080 area.
class TablePicture {
 public:
  TablePicture()
      : target_(1920, 1080),
        graphics_(target_.Renderer(), textures_, Resources(TALLOWEN_RESOURCE_DIR)),
        runtime_({clock_, &graphics_, 3}) {
    runtime_.SetWindowSize(target_.Width(), target_.Height());
  }

  Runtime& GetRuntime() { return runtime_; }

  // Runs three frames of 0.02 seconds, moving the clock and the runtime by the same step, and
  // writes the file after the last one. The result is false if the PNG could not be written.
  bool Draw(const std::filesystem::path& file) {
    for (int frame = 0; frame < 3; ++frame) {
      clock_.Advance(0.02);
      runtime_.BeginFrame(0.02);
      DrawListRenderer(textures_).Draw(target_.Renderer(), runtime_.BuildDrawList());
      runtime_.EndFrame();
    }
    return target_.WritePng(file);
  }
  Rgba PixelAt(int x, int y) const { return target_.PixelAt(x, y); }

 private:
  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse. SDL comes before the target, the target and the textures before the graphics that use
  // them, and the clock and graphics before the runtime that is given both.
  SdlSystem sdl_{SdlSystem::Video::None};
  OffscreenTarget target_;
  TextureStore textures_;
  SdlGraphics graphics_;
  VirtualClock clock_;
  Runtime runtime_;
};

// Holds a reference to the runtime and a pointer to a node in its scene, so the runtime has to
// outlive it.
class TableScene {
 public:
  explicit TableScene(Runtime& runtime) : runtime_(runtime) {
    Node& canvas = runtime.SceneRoot().AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    auto& felt = canvas.AddChild("Felt").AddComponent<Image>();
    felt.GetNode().Stretch();
    felt.SetSprite(Sprite("Backdrops/Felt"));
    surface_ = &canvas.AddChild("Table", [](Node& node) {
      node.Stretch();
      node.AddComponent<CardFactory>().cardBackSource = [] {
        return std::optional<Sprite>(Sprite("Cards/Back"));
      };
    });
  }

  // Each call draws a new id, so the QD in our meld and the QD in theirs are two different cards.
  // The text must be a valid short form, since the parsed result is used directly.
  PlayingCard Card(std::string_view text, CardState state = CardState::FaceUp) {
    auto card = PlayingCard::Parse(text, CardLibrary::NewCardId(runtime_.GetRandom()));
    card->SetCurrentState(state);
    return *card;
  }
  CardController& View(const PlayingCard& card) {
    CardController* view = CardFactory::ControllerForCard(runtime_, card);
    view->GetNode().SetParent(*surface_, false);
    return *view;
  }
  CardFanController& Fan(Vec3 at, Vec2 size, CardAlignment alignment, float spacing) {
    Node& node = surface_->AddChild("Fan");
    node.SetLocalPosition(at);
    node.SetSizeDelta(size);
    auto& fan = node.AddComponent<CardFanController>();
    fan.alignment = alignment;
    fan.spacing = spacing;
    return fan;
  }
  // The state is set on the card before its view is made. The fan is arranged once, after the last
  // card is in, because a centered layout depends on how many cards there are.
  void Deal(CardFanController& fan, std::string_view cards, CardState state) {
    auto parsed = CardLibrary::CardCollection::Parse(cards, runtime_.GetRandom());
    for (auto card : *parsed) {
      card.SetCurrentState(state);
      fan.Add(View(card));
    }
    fan.RearrangeCards(false);
  }
  MeldTableView& MeldArea(Vec3 at, Vec2 size) {
    Node& node = surface_->AddChild("MeldArea");
    node.SetLocalPosition(at);
    node.SetSizeDelta(size);
    auto& frame = node.AddChild("Frame").AddComponent<Image>();
    frame.GetNode().Stretch(-20, -20, -20, -20);
    frame.SetSprite(Widgets::Art::Area());
    frame.SetType(Image::Type::Sliced);
    return node.AddComponent<MeldTableView>();
  }
  // The meld stores its cards as they are at AppendCard, so group and state are set first, and the
  // id is set before AddMeld hands the meld to the table. The cards go in face down and are
  // revealed only once the table has their views. Ids run from 1 to 8 across both tables, without
  // repeats.
  void Lay(MeldTableView& table, std::vector<PlayingCard> cards, int group, int id) {
    RummyMeld meld;
    std::vector<CardController*> views;
    for (auto& card : cards) {
      card.SetGroup(group);
      card.SetCurrentState(CardState::FaceDown);
      meld.AppendCard(card);
      views.push_back(&View(card));
      views.back()->UpdateCardFront();
    }
    meld.SetUniqueId(id);
    table.AddMeld(meld, views, false);
    for (CardController* view : views) view->RevealCard();
  }

 private:
  Runtime& runtime_;
  Node* surface_ = nullptr;
};

TEST(TablePicture, CardsReadAtAGlance) {
  // Tested before the picture is created, so a skipped run sets up no SDL or target.
  if (!std::filesystem::exists(std::filesystem::path(TALLOWEN_RESOURCE_DIR) / "Cards/AS.png")) {
    GTEST_SKIP() << "the baked art is missing";
  }
  TablePicture picture;
  TableScene scene(picture.GetRuntime());

  auto& hand = scene.Fan({0, -400, 0}, {1500, 260}, CardAlignment::Center, 100);
  scene.Deal(hand, "AS,3S,7S,QS,2H,9H,10H,KH,4C,JC,5D,8D,KD", CardState::FaceUp);
  auto& stock = scene.Fan({-130, -40, 0}, {180, 252}, CardAlignment::Deck, 0);
  stock.maxCardCount = 3;
  scene.Deal(stock, "2C,3C,4C,5C,6C,7C,8C,9C,10C", CardState::FaceDown);
  auto& pile = scene.Fan({130, -40, 0}, {180, 252}, CardAlignment::Deck, 0);
  pile.maxCardCount = 2;
  scene.Deal(pile, "9S,6H,JD", CardState::FaceUp);

  // With the areas 900 wide and centered at -475 and 475, 50 units stay free between them, from
  // -25 to 25. The felt pixel below relies on that gap.
  auto& ours = scene.MeldArea({-475, 300, 0}, {900, 330});
  PlayingCard joker = scene.Card("0J");
  // The joker becomes the five of spades before it is laid, which completes the run 4, 5, 6.
  joker.ApplyWildTransform(PlayingCardSuit::Spades, 5);
  scene.Lay(ours, {scene.Card("4S"), joker, scene.Card("6S")}, 1, 1);
  scene.Lay(ours, {scene.Card("8C"), scene.Card("8D"), scene.Card("8H")}, 1, 2);
  scene.Lay(ours, {scene.Card("10D"), scene.Card("JD"), scene.Card("QD")}, 1, 3);
  auto& theirs = scene.MeldArea({475, 300, 0}, {900, 330});
  scene.Lay(theirs, {scene.Card("QC"), scene.Card("QD"), scene.Card("QH")}, 2, 4);
  scene.Lay(theirs, {scene.Card("2H"), scene.Card("2D"), scene.Card("2S")}, 2, 5);
  scene.Lay(theirs, {scene.Card("9C"), scene.Card("10C"), scene.Card("JC")}, 2, 6);
  scene.Lay(theirs, {scene.Card("AH"), scene.Card("AD"), scene.Card("AC")}, 2, 7);
  scene.Lay(theirs, {scene.Card("7H"), scene.Card("8H"), scene.Card("9H"), scene.Card("10H")}, 2,
            8);

  const auto file = std::filesystem::path(TALLOWEN_PICTURE_DIR) / "table-cards.png";
  ASSERT_TRUE(picture.Draw(file));
  // The hand's middle card shows paper, the stock its back, the felt is felt.
  const Rgba paper = picture.PixelAt(960, 1080 - 120);
  // With 13 cards around x = 0 the seventh, 10H, sits at pixel column 960. The fan's center at y =
  // -400 is pixel row 540 + 400 = 940, so row 960 falls well inside its 260 units of height.
  EXPECT_GT(paper.r, 200);
  EXPECT_GT(paper.g, 200);
  // Row 100 is at the height of the meld areas, but column 960 lies in the gap between them.
  const Rgba felt = picture.PixelAt(960, 100);
  EXPECT_GT(felt.g, felt.r);
}

}  // namespace

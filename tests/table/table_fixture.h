#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "cards/card_id.h"
#include "cards/playing_card.h"
#include "platform/scene/scene_fixture.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_factory.h"

namespace TableTesting {

using namespace Engine;  // NOLINT: tests read better without the prefix
using CardLibrary::CardState;
using CardLibrary::PlayingCard;

// A table scene: a canvas with a surface for the card views and the scene's card factory.
class TableTest : public Testing::SceneTest {
 protected:
  Node& canvas = MakeCanvas();
  Node& surface = MakeSurface();
  CardFactory& factory = *surface.GetComponent<CardFactory>();

  // The table surface carries the factory, whose back comes from a stand-in theme.
  Node& MakeSurface() {
    return canvas.AddChild("Table", [](Node& node) {
      node.SetSizeDelta({1920, 1080});
      node.AddComponent<CardFactory>().cardBackSource = [] {
        return std::optional<Sprite>(Sprite("Cards/Back"));
      };
    });
  }

  // A card of the deck from its short form ("7H", "0J"), face up unless asked otherwise.
  PlayingCard Card(std::string_view text, CardState state = CardState::FaceUp) {
    auto card = PlayingCard::Parse(text, CardLibrary::NewCardId(runtime.GetRandom()));
    EXPECT_TRUE(card) << text;
    card->SetCurrentState(state);
    return *card;
  }

  // A view placed on the table surface.
  CardController& View(const PlayingCard& card) {
    CardController* view = CardFactory::ControllerForCard(runtime, card);
    EXPECT_NE(view, nullptr);
    view->GetNode().SetParent(surface, false);
    return *view;
  }
  CardController& View(std::string_view text, CardState state = CardState::FaceUp) {
    return View(Card(text, state));
  }

  // Frames of exactly one fixed step each.
  void Steps(int count = 1) { driver.Frames(count, Runtime::kFixedStep); }
};

}  // namespace TableTesting

/*
 * Builds a one-button introduction from one of two fixed lists of points and slides it away when
 * the button is tapped. `Create` picks the list and the title by mode, then binds the button and
 * the end of the slide to the component it has just added. A tap only starts the exit through
 * `pop_`; `AlertDone` is raised later, when that slide reports its end.
 */
#include "table/dialogs/persian_intro_alert.h"

#include <vector>

#include "core/sound_manager.h"
#include "table/dialogs/intro_points.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/panels.h"

namespace {

using TableDialogs::IntroPoint;

constexpr float kFrameWidth = 1640;
constexpr int kColumns = 2;

std::vector<IntroPoint> PersianPoints() {
  return {
      {"Two teams",
       "You play with a partner, seven cards each. A game is two hands; the team ahead wins.",
       {},
       true},
      {"Jokers stay jokers",
       "The four jokers never stand in for a card. Three or more of them make a meld of their "
       "own.",
       {"0J 1J 2J"}},
      {"Double melds",
       "A set of four cards, or a meld of four or more jokers, scores double.",
       {"8C 8D 8H 8S"}},
      {"Bonuses",
       "Going out earns your team 25 points. After the second hand the team ahead gets 50 more. "
       "A joker counts 20.",
       {"KH KS KD"}},
  };
}

std::vector<IntroPoint> DealerPoints() {
  return {
      {"The dealer's joker",
       "Each hand the dealer gets a joker of its own and chooses what every joker does in that "
       "hand.",
       {"0J"}},
      {"Wild", "Jokers stand in for any card of a set or a run.", {"5D 6D 0J=7D"}},
      {"Double",
       "A meld with a joker scores double: a set of four, or a run of four or more with the joker "
       "at one end.",
       {"4S 5S 6S 0J"}},
      {"Split",
       "Jokers cannot be melded. Spend one as you take a card from deep in the discard pile, and "
       "the cards below it leave the game.",
       {"10H 9C", "0J"}},
      {"Blocking",
       "Until the dealer melds the dealer's joker, the others may lay a joker on it to block it. "
       "Jokers count 0.",
       {"0J 1J*"}},
  };
}

}  // namespace

// `made` is filled inside the callback and dereferenced after it, so this relies on `AddChild`
// running the callback before it returns. The same holds for `points` and `persian`, locals that
// the callback captures by reference.
PersianIntroAlert& PersianIntroAlert::Create(Engine::Node& parent, Tallowen::GameMode mode) {
  PersianIntroAlert* made = nullptr;
  const bool persian = mode == Tallowen::GameMode::Persian;
  const std::vector<IntroPoint> points = persian ? PersianPoints() : DealerPoints();
  parent.AddChild("PersianIntroAlert", [&](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<PersianIntroAlert>();
    Engine::Handle<PersianIntroAlert> self(made);
    Widgets::Dialog dialog = TableDialogs::IntroPointsDialog(
        root, persian ? "Persian" : "Dealer's Gambit", points, kColumns, kFrameWidth);
    auto buttons = Widgets::DialogButtons(dialog, {{"Continue", "Got it"}});
    buttons[0]->Clicked.Bind(self, &PersianIntroAlert::ContinueSelected);
    // The slide is added once the frame and its button exist, and its `Pop` is kept because
    // `ContinueSelected` needs it to start the exit.
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &PersianIntroAlert::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

// `leaving_` is never reset, so a second tap during the slide-out returns before the sound and
// does not start the exit again.
void PersianIntroAlert::ContinueSelected() {
  if (leaving_) return;
  leaving_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void PersianIntroAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

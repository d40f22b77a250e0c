#pragma once

#include <string>

#include "engagement/challenge.h"
#include "platform/base/handle.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The panels of a view of the daily challenge, as its template sets them: the task and its
// progress, the wait before the next one and the completed task, with the labels that count down
// on the first two. A view without one of them leaves it empty.
struct ChallengePanels {
  Engine::Handle<Engine::Node> progress;
  Engine::Handle<Engine::Node> wait;
  Engine::Handle<Engine::Node> completed;
  Engine::Handle<Engine::Text> timer;
  Engine::Handle<Engine::Text> waitTimer;
  // Written before the time left on the progress panel.
  std::string timerPrefix;
  // The wait panel was the last one shown.
  bool showsWait = false;

  // Shows the panel for the challenge's state at `now`, with its time left, and returns it.
  Tallowen::ChallengePanel Show(Tallowen::Challenge& challenge,
                                Tallowen::Challenge::Clock::time_point now);
  void Hide() const;
  // Each frame: the time left, on the panel of a running challenge or of a wait.
  void ShowTimeLeft(Tallowen::Challenge& challenge,
                    Tallowen::Challenge::Clock::time_point now) const;
};

/*
 * Keeps the panels of a view in step with the state of a challenge: Show picks the panel and
 * remembers whether it was the wait, and ShowTimeLeft rewrites the countdown between picks.
 */
#include "engagement/challenge_panels.h"

using Tallowen::ChallengePanel;
using Tallowen::ChallengeState;

namespace {

// An empty handle is skipped, which lets a view leave out panels it does not have.
void Shown(const Engine::Handle<Engine::Node>& node, bool shown) {
  if (Engine::Node* found = node.Get()) found->SetActive(shown);
}

void Write(const Engine::Handle<Engine::Text>& label, std::string text) {
  if (Engine::Text* found = label.Get()) found->SetText(std::move(text));
}

}  // namespace

ChallengePanel ChallengePanels::Show(Tallowen::Challenge& challenge,
                                     Tallowen::Challenge::Clock::time_point now) {
  const ChallengePanel panel = challenge.PanelAt(now);
  // Views hand this back to the challenge when they ask whether what they show is outdated.
  showsWait = panel == ChallengePanel::Wait;
  // Each panel is set on every call, so the one shown before goes off without being tracked.
  Shown(progress, panel == ChallengePanel::Progress);
  Shown(wait, panel == ChallengePanel::Wait);
  Shown(completed, panel == ChallengePanel::Completed);
  if (panel == ChallengePanel::Progress) {
    Write(timer, timerPrefix + challenge.TimeLeftForChallengeProgress(now));
  } else if (panel == ChallengePanel::Wait) {
    Write(waitTimer, challenge.TimeLeftForChallengeProgress(now));
  }
  return panel;
}

void ChallengePanels::Hide() const {
  Shown(progress, false);
  Shown(wait, false);
  Shown(completed, false);
}

void ChallengePanels::ShowTimeLeft(Tallowen::Challenge& challenge,
                                   Tallowen::Challenge::Clock::time_point now) const {
  // Goes by the state alone and never switches panels; a change of panel needs Show. In other
  // states neither label is written.
  const ChallengeState state = challenge.State(now);
  if (state == ChallengeState::Active) {
    Write(timer, timerPrefix + challenge.TimeLeftForChallengeProgress(now));
  } else if (state == ChallengeState::Loading) {
    Write(waitTimer, challenge.TimeLeftForChallengeProgress(now));
  }
}

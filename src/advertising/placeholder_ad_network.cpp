/*
 * Imitates an ad network with one slot per format and a queue of timed answers. A slot goes from
 * Empty through Loading and Loaded to Showing, then back to Empty. Events are not raised inside
 * the call that causes them: Later queues them, and Update has to be called regularly to raise
 * those that are due.
 */
#include "advertising/placeholder_ad_network.h"

void PlaceholderAdNetwork::Initialize(const std::string& /*key*/) {
  Later(0, [this] { Initialized.Raise(false); });
}

void PlaceholderAdNetwork::Load(Format format, const std::string& unit) {
  Slot& slot = SlotOf(format);
  // A format holds one ad at a time: a request while it is loading, loaded or showing is dropped
  // without an event.
  if (slot != Slot::Empty) return;
  slot = Slot::Loading;
  Later(kLoadSeconds, [this, format, unit] {
    SlotOf(format) = Slot::Loaded;
    Loaded.Raise(format, unit);
  });
}

bool PlaceholderAdNetwork::IsReady(Format format, const std::string& /*unit*/) const {
  return SlotOf(format) == Slot::Loaded;
}

void PlaceholderAdNetwork::Show(Format format, const std::string& unit) {
  Slot& slot = SlotOf(format);
  if (slot != Slot::Loaded) {
    Later(0, [this, format, unit] { DisplayFailed.Raise(format, unit, "no ad is loaded"); });
    return;
  }
  auto finished = [this, format, unit] { Finished(format, unit); };
  // A refusal leaves the slot Loaded, so the same ad can still be shown once there is a screen.
  if (!presenter_ || !presenter_(format, finished)) {
    Later(0, [this, format, unit] { DisplayFailed.Raise(format, unit, "no screen to show on"); });
    return;
  }
  slot = Slot::Showing;
  Later(0, [this, format, unit] { Displayed.Raise(format, unit); });
}

void PlaceholderAdNetwork::Finished(Format format, std::string unit) {
  Later(0, [this, format, unit = std::move(unit)] {
    // Emptied before the events go out, so a handler of Hidden can load the next ad at once. The
    // reward is raised first, so it is known by the time the ad counts as closed.
    SlotOf(format) = Slot::Empty;
    if (format == Format::Rewarded) RewardReceived.Raise(unit);
    Hidden.Raise(format, unit);
  });
}

void PlaceholderAdNetwork::Later(double seconds, std::function<void()> raise) {
  // The time is absolute on the steady clock: a load asked for at 10 falls due at 11.
  answers_.push_back({clock_.SteadySeconds() + seconds, std::move(raise)});
}

void PlaceholderAdNetwork::Update() {
  const double now = clock_.SteadySeconds();
  // An answer may ask for others; those come in a later frame.
  std::vector<Pending> due;
  std::vector<Pending> later;
  for (Pending& answer : answers_) {
    (answer.dueAt <= now ? due : later).push_back(std::move(answer));
  }
  // Replaced before anything is raised, because a handler may call Later and add to this list
  // while the due answers are being walked.
  answers_ = std::move(later);
  for (Pending& answer : due) answer.raise();
}

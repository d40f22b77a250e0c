/*
 * Plays clips of sprite frames on one child image, or on two when frameBlend is set. Begin waits a
 * frame and calls Kick, which builds the children, parses the frame and strip lists, turns seconds
 * into fixed steps and keeps a copy of the clips in clipCopy_. From then on FixedUpdate counts
 * down the delay, then Animate counts down the frame time, moves on through AdvanceFrame and draws
 * through ShowFrame. Delay and speed in clip are used up as counters, so Restore must refill them
 * from clipCopy_. active_ lets the steps run; once it and isRunning_ are both false, the component
 * disables itself.
 */
#include "animation/sequence.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "animation/steps.h"
#include "platform/base/log.h"
#include "platform/scene/graphics.h"
#include "platform/scene/runtime.h"

namespace {

// One comma-separated part as a number; surrounding blanks are allowed.
std::optional<float> ParseNumber(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars takes a leading minus but no leading plus, so "+3" would be refused without
  // this.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole part has to be a number: "1x" stops before the x and is refused, and so is the empty
  // part in the middle of "1,,2".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // std::from_chars also reads "inf" and "nan", which could not be turned into a frame number or a
  // time.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The parts are views into the given text, which must outlive them. Empty parts are kept: "1,,2"
// gives three parts and an empty text gives one.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) return parts;
    from = comma + 1;
  }
}

std::string_view LastPart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Sequence::OnEnable() {
  StartRoutine(Begin());
}

Engine::Routine Sequence::Begin() {
  co_await Engine::NextFrame();
  // Disabling leaves initialized_ set, so a later enabling resumes here; ShutDown clears it, and
  // the next enabling then runs Kick.
  if (initialized_) {
    // Goes on where it stopped, with the clip's delay and speed afresh.
    if (clipActive >= 0 && static_cast<std::size_t>(clipActive) < clip.size() &&
        clipActive < static_cast<int>(clipCopy_.size())) {
      Clip& current = clip[static_cast<std::size_t>(clipActive)];
      const Clip& stored = clipCopy_[static_cast<std::size_t>(clipActive)];
      current.clipDelay = DrawDelay(stored.clipDelay);
      current.clipSpeed = stored.clipSpeed;
    }
    active_ = isRunning_ = true;
    co_return;
  }
  Kick();
}

// Callers carry on after this returns, so failed_ is what keeps Kick from activating the clip at
// its end. With the children gone, ShowFrame has nothing to draw on and returns.
void Sequence::Fail(std::string_view message) {
  Engine::Log::Warning("SEQUENCE {}", message);
  failed_ = true;
  DestroyChildren();
  active_ = false;
  SetEnabled(false);
}

// A stored -100 steps gives a wait between 25 and 100 steps; zero and positive delays come back
// unchanged.
float Sequence::DrawDelay(float stored) {
  if (stored >= 0) return stored;
  float size = -stored;
  return GetRandom().Range(0.25f * size, size);
}

void Sequence::Kick() {
  failed_ = false;
  activeSequence_ = 0;
  clipStripIndex_ = 0;
  Engine::Random& random = GetRandom();
  if (clipRandom) clipActive = random.Range(0, static_cast<int>(clip.size()));

  if (frameSheet) {
    frames.clear();
    std::string folder = fmt::format("{}{}", kSheetFolder, LastPart(frameSheet->path));
    if (Engine::Graphics* graphics = GetRuntime().GetGraphics()) {
      for (std::string& path : graphics->ImagesIn(folder))
        frames.push_back(Engine::Sprite{std::move(path), {0, 0, 1, 1}, {}});
    }
  }

  // The order matters: the loop below draws on the children, checks positions against the parsed
  // lists and shows the clip that the strip may have chosen.
  CreateChildren();
  ParseClips();
  ParseStrip();

  // Done once in the component's life, because ShutDown restores values that are already in steps
  // and a second Kick would multiply them again. At 50 steps a second, a clipSpeed of 0.1 s
  // becomes 5 steps.
  if (!timersCalculated_) {
    currentFps_ = Animation::StepsPerSecond(*this);
    for (Clip& c : clip) {
      c.clipSpeed *= currentFps_;
      c.clipDelay *= currentFps_;
    }
    timersCalculated_ = true;
  }

  // Copied after the conversion but before the loop draws delays and starts, so the copy still
  // holds negative delays and -1 starts that can be drawn again.
  clipCopy_ = clip;
  for (Clip& stored : clipCopy_) stored.clipIndex = 0;

  for (std::size_t i = 0; i < clip.size(); ++i) {
    Clip& c = clip[i];
    if (c.clipSpeed <= 0) {
      Fail("bad clip speed");
      break;
    }
    if (c.clipDelay < 0) {
      // One flag serves all clips: Restore then passes each delay through DrawDelay, which leaves
      // the fixed ones as they are.
      randomDelay_ = true;
      c.clipDelay = DrawDelay(c.clipDelay);
    }
    const auto entries = static_cast<int>(c.clipFrameList.size());
    // A list of 4 entries allows -1 to 3. An empty list allows just -1.
    if (c.clipStart < -1 || c.clipStart > entries - 1) {
      Fail("animation start out of range");
      break;
    }
    if (c.clipStart == -1) {
      c.clipStart = 0;
      c.clipIndex = entries > 1 ? static_cast<std::size_t>(random.Range(0, entries - 1)) : 0;
    } else {
      c.clipIndex = static_cast<std::size_t>(c.clipStart);
    }
    // After a loop a random-start clip restarts at its first entry.
    clipCopy_[i].clipIndex = static_cast<std::size_t>(c.clipStart);

    if (static_cast<int>(i) == clipActive && c.clipIndex < c.clipFrameList.size()) {
      ShowFrame(0, c.clipFrameList[c.clipIndex]);
      // The first child already shows the starting entry; the second gets the one after it, so the
      // first cross-fade has a frame to fade to.
      if (frameBlend) {
        SwitchChildren();
        if (c.clipIndex + 1 < c.clipFrameList.size()) ++c.clipIndex;
        ShowFrame(activeSequence_, c.clipFrameList[c.clipIndex]);
      }
    }
    if (c.clipName.empty()) {
      c.clipName = fmt::format("Clip {:03}", i);
      clipCopy_[i].clipName = c.clipName;
    }
  }
  // Checked last because the strip, the random choice or the template may have set clipActive. An
  // empty clip list fails here too, since 0 is not below its size.
  if (!failed_ && (clipActive < 0 || static_cast<std::size_t>(clipActive) >= clip.size())) {
    Fail("active clip out of range");
  }

  initialized_ = true;
  if (!failed_) active_ = isRunning_ = true;
}

void Sequence::CreateChildren() {
  DestroyChildren();
  Engine::Node& node = GetNode();
  Engine::Random& random = GetRandom();
  const int count = frameBlend ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    Engine::Node& child = node.AddChild(fmt::format("animator{}", sequenceobj_.size()));
    Engine::Image& image = child.AddComponent<Engine::Image>();
    image.SetRaycastTarget(false);
    Engine::Vec3 rotation{0, 0, frameRotate};
    if (frameRandomX && random.Range(0, 2) == 0) rotation = {0, 180, 0};
    if (frameRandomY && random.Range(0, 2) == 0) rotation = {180, 0, 0};
    child.SetWorldRotation(rotation);
    child.SetPivot(node.Pivot());
    child.SetSize(node.Size());
    float opacity = i == 0 ? 1.0f : 0.0f;
    image.SetColor({1, 1, 1, opacity});
    // The record follows the colour, so the first cross-fade starts from what is shown.
    sequenceobj_.push_back({&child, 0, opacity});
  }
}

void Sequence::DestroyChildren() {
  for (SequenceObj& child : sequenceobj_) {
    if (Engine::Node* object = child.obj.Get()) object->Destroy();
  }
  sequenceobj_.clear();
}

void Sequence::ParseClips() {
  // With no frames this is -1, so any entry that names a frame is out of bounds.
  const auto lastFrame = static_cast<float>(frames.size()) - 1;
  for (Clip& c : clip) {
    c.clipFrameList.clear();
    if (c.clipFrames.size() < 2) {
      Fail("missing frames");
      return;
    }
    for (std::string_view part : SplitCommas(c.clipFrames)) {
      std::optional<float> value = ParseNumber(part);
      if (!value) {
        Fail("bad value in frame list");
        break;
      }
      // There is no lower bound here, because negative entries are times and not frame numbers.
      if (*value > lastFrame) {
        Fail("frame list value out of bounds");
        break;
      }
      c.clipFrameList.push_back(*value);
    }
  }
}

void Sequence::ParseStrip() {
  clipStripList_.clear();
  if (clipStrip.size() < 2) return;
  const auto lastClip = static_cast<float>(clip.size()) - 1;
  for (std::string_view part : SplitCommas(clipStrip)) {
    std::optional<float> value = ParseNumber(part);
    if (!value) {
      Fail("bad value in clip list");
      break;
    }
    if (*value < 0) {
      Fail("clip list value cannot be negative");
      break;
    }
    if (*value > lastClip) {
      Fail("clip list value out of bounds");
      break;
    }
    clipStripList_.push_back(*value);
  }
  // The strip's first entry overrides both the template's clipActive and the one drawn for
  // clipRandom.
  if (!clipStripList_.empty()) clipActive = static_cast<int>(clipStripList_.front());
}

void Sequence::Restore(std::size_t index, bool everything) {
  if (index >= clip.size() || index >= clipCopy_.size()) return;
  Clip& c = clip[index];
  const Clip& stored = clipCopy_[index];
  if (everything) {
    c.clipDelay = stored.clipDelay;  // a negative delay is drawn again at the next start
  } else {
    c.clipDelay = randomDelay_ ? DrawDelay(stored.clipDelay) : stored.clipDelay;
  }
  c.clipIndex = stored.clipIndex;
  c.clipFrames = stored.clipFrames;
  c.clipFrameList = stored.clipFrameList;
  c.clipSpeed = stored.clipSpeed;
  c.clipLoop = stored.clipLoop;
  // During play a clip keeps the start it was given; a restart draws a random one again.
  c.clipStart = everything ? stored.clipStart : static_cast<int>(stored.clipIndex);
}

Sequence::Clip* Sequence::ActiveClip() {
  if (clipActive < 0 || static_cast<std::size_t>(clipActive) >= clip.size()) return nullptr;
  return &clip[static_cast<std::size_t>(clipActive)];
}

void Sequence::Reset() {
  clipActive = 0;
  activeSequence_ = 0;
  clipStripIndex_ = 0;
  active_ = isRunning_ = true;
}

void Sequence::ShutDown() {
  // Every clip goes back to its template values, so that a restart plays as the first run did.
  for (std::size_t i = 0; i < clipCopy_.size(); ++i) Restore(i, true);
  clipActive = 0;
  activeSequence_ = 0;
  clipStripIndex_ = 0;
  // With initialized_ false the next enabling builds everything anew through Kick;
  // timersCalculated_ stays set because the restored values are in steps.
  isRunning_ = initialized_ = active_ = false;
  DestroyChildren();
  StopAllRoutines();
  SetEnabled(false);
}

void Sequence::FixedUpdate() {
  if (active_) {
    Clip* c = ActiveClip();
    if (!c) {
      active_ = isRunning_ = false;
      return;
    }
    // A delay of 2.5 steps holds the clip for three steps. The early return also keeps a
    // cross-fade still while the delay lasts.
    if (c->clipDelay > 0) {
      c->clipDelay -= 1;
      return;
    }
    Animate();
    if (frameBlend) CrossFade();
  } else if (!isRunning_ && initialized_) {
    // Finished. Not before the start, which comes a frame after the enabling.
    SetEnabled(false);
  }
}

void Sequence::Animate() {
  Clip* c = ActiveClip();
  // clipSpeed is the time left for the shown frame: from 5, the change comes on the fifth step.
  c->clipSpeed -= 1;
  if (c->clipSpeed > 0) return;
  AdvanceFrame();
  if (active_) {
    if (Clip* now = ActiveClip(); now && now->clipIndex < now->clipFrameList.size()) {
      float entry = now->clipFrameList[now->clipIndex];
      if (entry < 0) {
        // An entry of -0.5 at 50 steps a second gives 25 steps, and the second advance moves to
        // the frame that stays that long. If the time is the last entry, the wrap's Restore puts
        // the ordinary speed back.
        now->clipSpeed = -entry * currentFps_;
        AdvanceFrame();
      } else {
        now->clipSpeed = clipCopy_[static_cast<std::size_t>(clipActive)].clipSpeed;
      }
    }
  }
  // Comes after the new clipSpeed, from which the fade rate is derived, and before ShowFrame,
  // which must draw on the child that is now fading in.
  if (frameBlend) SwitchChildren();
  if (Clip* now = ActiveClip(); now && now->clipIndex < now->clipFrameList.size()) {
    ShowFrame(activeSequence_, now->clipFrameList[now->clipIndex]);
  }
}

void Sequence::AdvanceFrame() {
  Clip* c = ActiveClip();
  if (!c) return;
  ++c->clipIndex;
  if (c->clipIndex < c->clipFrameList.size()) return;
  // Refills the clip before the loop test, so a clip that is left is also ready to play again
  // later in the strip.
  Restore(static_cast<std::size_t>(clipActive), false);
  if (c->clipLoop) return;
  if (clipStripIndex_ + 1 < clipStripList_.size()) {
    ++clipStripIndex_;
    clipActive = static_cast<int>(clipStripList_[clipStripIndex_]);
    return;
  }
  // Cleared before the event, so that a handler calling Reset leaves the player running.
  active_ = isRunning_ = false;
  finishedAnimating.Raise();
}

void Sequence::SwitchChildren() {
  if (sequenceobj_.empty()) return;
  const Clip* c = ActiveClip();
  // The cross-fade lasts as long as the frame is shown.
  float r = c && c->clipSpeed > 0 ? 1 / c->clipSpeed : 1.0f;
  activeSequence_ %= sequenceobj_.size();
  sequenceobj_[activeSequence_].fadeRate = -r;
  activeSequence_ = (activeSequence_ + 1) % sequenceobj_.size();
  sequenceobj_[activeSequence_].fadeRate = r;
}

void Sequence::CrossFade() {
  for (SequenceObj& child : sequenceobj_) {
    bool fading =
        (child.alpha > 0 && child.fadeRate < 0) || (child.alpha < 1 && child.fadeRate > 0);
    if (!fading) continue;
    child.alpha = std::clamp(child.alpha + child.fadeRate, 0.0f, 1.0f);
    if (Engine::Node* object = child.obj.Get()) {
      if (auto* image = object->GetComponent<Engine::Image>())
        image->SetColor({1, 1, 1, child.alpha});
    }
  }
}

void Sequence::ShowFrame(std::size_t child, float entry) {
  if (child >= sequenceobj_.size() || entry < 0) return;
  // The fraction is cut off, so an entry of 2.7 shows frame 2.
  auto number = static_cast<std::size_t>(entry);
  if (number >= frames.size()) return;
  Engine::Node* object = sequenceobj_[child].obj.Get();
  if (!object) return;
  if (auto* image = object->GetComponent<Engine::Image>()) {
    image->SetSprite(frames[number]);
    image->SetNativeSize();
  }
}

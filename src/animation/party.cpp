/*
 * Runs a canvas particle emitter as two cooperating halves: a routine that starts it and spawns
 * batches, and a fixed-step update that moves, fades and recycles what was spawned. The routine
 * waits for the end of the frame, then prepares the settings, measures the view and creates the
 * first batch; with a batch interval set, it goes on adding batches. The fixed update does nothing
 * until a first start has succeeded. It steps the particles, then the trails, and only then reuses
 * or removes the dead, so the lists keep their order while they are walked. Settings given in
 * seconds are overwritten with per-step values at a start, so they must be stored or restored
 * before each conversion.
 */
#include "animation/party.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animation/steps.h"
#include "platform/base/log.h"

namespace {

// Compares the squared length over all four channels, so opaque black counts as a set colour and
// only a value near (0, 0, 0, 0) counts as clear.
bool IsClear(Engine::Color c) {
  return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f;
}

// Converts seconds to an opacity change a step; 0 stays 0.
float Rate(float seconds, float n) {
  // At 50 steps a second, a 2-second fade gives 1 / (50 * 2) = 0.01 a step. Zero must stay zero
  // because Fade reads it as "no such phase".
  return seconds != 0 ? 1 / (n * seconds) : 0;
}

}  // namespace

float Party::Factor() {
  return Animation::RandomFactor(GetRandom());
}

// The upper bound of the integer Range is exclusive, as in the index picks below, so the draw is 0
// or 1.
float Party::Sign() {
  return GetRandom().Range(0, 2) == 0 ? -1.0f : 1.0f;
}

void Party::OnEnable() {
  run_ = StartRoutine(Run());
}

// Clearing initialized_ makes the next enabling go through KickStart again. partyDown_ stays set,
// so that start restores the stored settings instead of storing converted ones. Trails are left in
// place.
void Party::OnDisable() {
  StopRoutine(run_);
  run_ = 0;
  DestroyParticles();
  initialized_ = false;
}

void Party::OnDestroy() {
  for (cParticle& t : trail_) {
    if (Engine::Node* object = t.Obj.Get()) object->Destroy();
  }
  trail_.clear();
}

// The old routine is stopped before its id is overwritten; otherwise two batch timers would run
// side by side. The present particles keep moving until KickStart destroys them at the end of the
// frame.
void Party::RestartParty() {
  initialized_ = false;
  StopRoutine(run_);
  run_ = StartRoutine(Run());
}

Engine::Routine Party::Run() {
  co_await Engine::EndOfFrame();
  if (!initialized_) {
    // KickStart can return true and still leave viewFailed_ set, because the particles it creates
    // may find the view changed and fail to measure it.
    if (!KickStart() || viewFailed_) {
      ShutDown();
      co_return;
    }
    // Must come after KickStart: while partyDown_ is false, StoreOrRestoreSettings saves the
    // settings. Set earlier, it would copy the still unfilled *Set fields over them.
    partyDown_ = initialized_ = true;
  }
  if (Spawner.PopPop > 0 && partyDown_) {
    // The random factor is drawn once here, so one run keeps the same interval between all its
    // batches.
    double every = Spawner.PopPop * (Spawner.RandomPopPop ? Factor() : 1.0f);
    // From now on dead particles are removed rather than replaced.
    Spawner.Burst = true;
    // Ends when a batch reports a view failure or when StopRoutine is called on the routine.
    while (true) {
      co_await Engine::Seconds(every);
      InitializeFx();
      if (viewFailed_) {
        ShutDown();
        co_return;
      }
    }
  }
}

void Party::ShutDown() {
  GetNode().SetActive(false);
}

// Measures the emitter's own node, or its parent when the node has zero size or no image. For an
// 800-wide area with Border 50 and no FxArea, view_.x is 850, while viewlimits_.x is 400 with
// ResetOffscreen and 1200 without: the border widens the spawn area, not the limits.
bool Party::RefreshViewSizeVariables() {
  Engine::Node& node = GetNode();
  if (!node.GetComponentInParent<Engine::Canvas>()) return false;
  Engine::Node* rect = &node;
  Engine::Vec2 size = node.Size();
  if ((Animation::IsZero(size) || !node.GetComponent<Engine::Image>()) && node.Parent()) {
    rect = node.Parent();
  }
  pRect_ = rect;
  Engine::Vec2 area = rect->Size();
  const auto border = static_cast<float>(Spawner.Border);
  view_ = {(Spawner.FxArea.x != 0 ? Spawner.FxArea.x : area.x) + border,
           (Spawner.FxArea.y != 0 ? Spawner.FxArea.y : area.y) + border};
  if (Spawner.Grid > 0) {
    // Half the number of cells across, rounded up: a view 850 wide with Grid 100 gives 4.25, hence
    // 5.
    gridLocs_ = {std::ceil(view_.x / Spawner.Grid * 0.5f),
                 std::ceil(view_.y / Spawner.Grid * 0.5f)};
  }
  // Stored without border or FxArea, since Initialise compares it with the raw size of the node to
  // notice a change.
  viewSet_ = area;
  viewlimits_ = area * (Spawner.ResetOffscreen ? 0.5f : 1.5f);
  return true;
}

Engine::Vec2 Party::GetOrigin() {
  Engine::Random& random = GetRandom();
  // Origins are cell centres. With gridLocs_.x = 5 and Grid 100, the draw runs from -5 to 4 and x
  // from -450 to 450; the added half pitch keeps the range symmetric about the centre.
  if (Spawner.Grid > 0) {
    auto gx = static_cast<int>(gridLocs_.x), gy = static_cast<int>(gridLocs_.y);
    float x = Spawner.Grid * static_cast<float>(random.Range(-gx, gx)) + Spawner.Grid * 0.5f;
    float y = Spawner.Grid * static_cast<float>(random.Range(-gy, gy)) + Spawner.Grid * 0.5f;
    return {x, y};
  }
  return {Animation::Between(random, -view_.x / 2, view_.x / 2),
          Animation::Between(random, -view_.y / 2, view_.y / 2)};
}

// Fills a table of circle points, one a degree, that Step reads for the swirl. Coordinates are cut
// toward zero: index 45 gives (21, 21) from 21.21.
void Party::PreCalc() {
  for (int i = 0; i < kOrbPoints; ++i) {
    double angle = i * 2 * std::numbers::pi / kOrbPoints;
    orb_[static_cast<std::size_t>(i)] = {
        std::trunc(static_cast<float>(kOrbRadius * std::cos(angle))),
        std::trunc(static_cast<float>(kOrbRadius * std::sin(angle)))};
  }
}

// The first start saves the settings and later ones put them back, because KickStart converts them
// in place. Without the restore, a Life of 2 seconds at 50 steps would become 100 and, at the next
// start, 5000. A value changed after the first start is therefore overwritten at the next one
// unless its *Set field is changed too.
void Party::StoreOrRestoreSettings() {
  auto keep = [](cFader& f) {
    f.FadeInSet = f.FadeIn;
    f.FadeOutSet = f.FadeOut;
    f.FadeDelaySet = f.FadeDelay;
    f.LifeSet = f.Life;
  };
  auto restore = [](cFader& f) {
    f.FadeIn = f.FadeInSet;
    f.FadeOut = f.FadeOutSet;
    f.FadeDelay = f.FadeDelaySet;
    f.Life = f.LifeSet;
  };
  if (!partyDown_) {
    // Kept although it is not converted: InitializeFx sets it to 0 after the first batch.
    Creator.RandomStartSet = Creator.RandomStart;
    keep(Fader);
    keep(Trailer.Fader);
    Trailer.DelaySet = Trailer.Delay;
    Mixer.PulsarDelaySet = Mixer.PulsarDelay;
  } else {
    Creator.RandomStart = Creator.RandomStartSet;
    restore(Fader);
    restore(Trailer.Fader);
    Trailer.Delay = Trailer.DelaySet;
    Mixer.PulsarDelay = Mixer.PulsarDelaySet;
  }
}

// The fades become opacity changes a step and the other two become step counts, so a FadeDelay of
// 3 seconds at 50 steps a second turns into 150.
void Party::ConvertFader(cFader& fader) const {
  fader.FadeIn = Rate(fader.FadeIn, currentFps_);
  fader.FadeOut = Rate(fader.FadeOut, currentFps_);
  fader.FadeDelay *= currentFps_;
  fader.Life *= currentFps_;
}

// Prepares everything a particle reads, then creates the first batch. The parent, the colour
// flags, the converted settings and the measured view must be ready before InitializeFx. False
// means that there is nothing to show or no canvas to show it on.
bool Party::KickStart() {
  viewFailed_ = false;
  currentFps_ = Animation::StepsPerSecond(*this);
  if (Creator.SpriteImage.empty() && Creator.AlternateSprite.empty()) {
    Engine::Log::Warning("Party: Both Sprite Images and Alternate Objects are EMPTY");
    return false;
  }
  if (!RefreshViewSizeVariables()) {
    Engine::Log::Warning("Party: RefreshViewSizeVariables, ERROR!");
    return false;
  }
  // Both limits at 0 mean "unscaled"; taken literally, they would shrink the particles to nothing.
  // An inverted pair collapses onto the minimum: 2 and 1 become 2 and 2.
  if (Shaper.ScaleMin == 0 && Shaper.ScaleMax == 0) {
    Shaper.ScaleMin = Shaper.ScaleMax = 1;
  } else if (Shaper.ScaleMin > Shaper.ScaleMax) {
    Shaper.ScaleMax = Shaper.ScaleMin;
  }

  Engine::Node* parent = &GetNode();
  if (Creator.RootParticle) {
    // The top object of our tree, below the runtime's scene root.
    while (parent->Parent() && parent->Parent()->Parent()) parent = parent->Parent();
  }
  // Applied last, so a given AlternateParent wins over RootParticle.
  if (Engine::Node* alternate = Creator.AlternateParent.Get()) parent = alternate;
  parent_ = parent;

  // Guarantees the two entries that the flags below and Initialise index directly. A shorter list
  // is replaced as a whole.
  if (Mixer.PulsarColour.size() < 2) {
    Mixer.PulsarColour = {Engine::Color::Clear(), Engine::Color::Clear()};
  }
  // Remembers which entries were given, because a clear one is filled in for each particle from
  // that particle's own colour.
  pulsarColourSet_ = {!IsClear(Mixer.PulsarColour[0]), !IsClear(Mixer.PulsarColour[1])};

  // Order matters: the stored seconds must be back in place before the conversions that follow.
  StoreOrRestoreSettings();
  ConvertFader(Fader);
  ConvertFader(Trailer.Fader);
  Trailer.Delay *= currentFps_;
  Mixer.PulsarDelay *= currentFps_;

  PreCalc();
  DestroyParticles();
  InitializeFx();
  return true;
}

void Party::DestroyParticles() {
  for (cParticle& particle : party_) {
    if (Engine::Node* object = particle.Obj.Get()) object->Destroy();
  }
  party_.clear();
}

void Party::InitializeFx() {
  // Drawn once for the batch, so with PopPop set its particles burst from one common point.
  // Replacements made before the next batch start there too.
  popPopOrigin_ = GetOrigin();
  for (int i = 0; i < Creator.MaxParticles; ++i) InitializeParticle();
  // Only the first batch after a start is staggered.
  Creator.RandomStart = 0;
}

void Party::InitializeParticle() {
  Engine::Node* parent = parent_.Get();
  if (!parent) return;
  cParticle particle;
  Engine::Node* object = nullptr;
  if (!Creator.AlternateSprite.empty()) {
    int pick = GetRandom().Range(0, static_cast<int>(Creator.AlternateSprite.size()));
    const Template& build = Creator.AlternateSprite[static_cast<std::size_t>(pick)];
    // An empty template is not fatal: object stays null and the particle is built below as a plain
    // image, with TemplateIndex still -1.
    if (!build) {
      Engine::Log::Warning("Party: Alternate sprite = NULL");
    } else {
      object = &parent->AddChild("particle", build);
      particle.TemplateIndex = pick;
      particle.Img = object->GetComponentInChildren<Engine::Image>(true);
      particle.MyCanvas = object->GetComponent<Engine::CanvasGroup>();
    }
  }
  if (!object) {
    object = &parent->AddChild("particle");
    Engine::Image& image = object->AddComponent<Engine::Image>();
    image.SetRaycastTarget(false);
    particle.Img = &image;
  }
  object->SetActive(true);
  object->SetLocalPosition({});
  object->SetLocalRotation({});
  object->SetPivot(Creator.PivotPoint);
  object->SetLocalScale({1, 1, 1});
  // Must precede Initialise, which returns at once without an object.
  particle.Obj = object;
  // Runs before the particle joins party_, so the stagger in Initialise counts only the particles
  // ahead of it.
  Initialise(particle);
  party_.push_back(std::move(particle));
}

// Gives a particle a new life. It serves both fresh particles and dead ones that FixedUpdate
// reuses in place, so any state that a life changes has to be reset here.
void Party::Initialise(cParticle& p) {
  Engine::Node* object = p.Obj.Get();
  Engine::Image* image = p.Img.Get();
  if (!object) return;
  Engine::Random& random = GetRandom();

  if (p.TemplateIndex < 0 && image && !Creator.SpriteImage.empty()) {
    int pick = random.Range(0, static_cast<int>(Creator.SpriteImage.size()));
    image->SetSprite(Creator.SpriteImage[static_cast<std::size_t>(pick)]);
  }
  p.Active = true;
  // A reused particle still has the size of its last life. Going back to the picture's own size
  // first keeps the scaling below from compounding from life to life.
  if (image) image->SetNativeSize();

  float s = random.Range(Shaper.ScaleMin, Shaper.ScaleMax);
  // An object from a template is scaled as a whole, children included; a plain image has its size
  // changed instead.
  if (p.TemplateIndex >= 0) {
    object->SetLocalScale({s, s, s});
  } else {
    object->SetSize(object->Size() * s);
  }

  // Replaces the size set above. A negative component takes the view's extent and is not
  // randomised; otherwise the size starts at zero and Step grows it, unless the rate is -1.
  if (Shaper.SizeModRate != 0) {
    if (image) image->SetType(Engine::Image::Type::Sliced);
    Engine::Vec2 viewSize = pRect_ ? pRect_->Size() : viewSet_;
    auto component = [&](float setting, float viewExtent) {
      if (setting < 0) return viewExtent;
      return Shaper.RandomSize ? setting * Factor() : setting;
    };
    p.SizeMod = {component(Shaper.SizeMod.x, viewSize.x), component(Shaper.SizeMod.y, viewSize.y),
                 0};
    p.SizeRateMath = 0;
    object->SetSize(Shaper.SizeModRate == -1 ? p.SizeMod.XY() : Engine::Vec2{});
  }

  // Steps to wait before moving. Even 0 costs one step, since Step waits while the count is not
  // negative.
  p.TickTock = 0;
  if (Creator.RandomStart != 0) {
    const auto start = static_cast<float>(Creator.RandomStart);
    // The spread widens with the number of particles already present: with 20 of them and
    // RandomStart 10, the wait is a value from 1 to 30 times one from 5 to 15, so 5 to 450 steps.
    p.TickTock = Animation::Between(random, 1.0f, 1.5f * static_cast<float>(party_.size())) *
                 random.Range(0.5f * start, 1.5f * start);
  }
  p.Life = Fader.Life * (Fader.RandomLife ? Factor() : 1.0f);

  p.ColourSet = Mixer.Colour;
  // The opacity at which the fade-in ends. It is 1 whatever the alpha of Mixer.Colour, unless
  // RandomAlpha draws one value for both.
  p.FadeInAlpha = 1;
  if (Mixer.RandomAlpha) p.FadeInAlpha = p.ColourSet.a = random.Range(0.0f, 1.0f);
  if (Mixer.NoRed) p.ColourSet.r = 0;
  if (Mixer.NoGreen) p.ColourSet.g = 0;
  if (Mixer.NoBlue) p.ColourSet.b = 0;
  // A removed channel stays 0 even when mixing is on, and a locked one keeps the value of
  // Mixer.Colour.
  if (Mixer.Mixer) {
    if (!Mixer.LockRed && !Mixer.NoRed) p.ColourSet.r = random.Range(0.0f, 1.0f);
    if (!Mixer.LockGreen && !Mixer.NoGreen) p.ColourSet.g = random.Range(0.0f, 1.0f);
    if (!Mixer.LockBlue && !Mixer.NoBlue) p.ColourSet.b = random.Range(0.0f, 1.0f);
  }
  // Moves each channel toward a weighted grey. Pure red has grey 0.3, so a weight of 0.5 gives
  // (0.65, 0.15, 0.15).
  if (Mixer.Desaturate > 0) {
    Engine::Color& c = p.ColourSet;
    float grey = 0.3f * c.r + 0.6f * c.g + 0.1f * c.b;
    float w = Mixer.Desaturate * (Mixer.RandomDesaturate ? Factor() : 1.0f);
    c.r += (grey - c.r) * w;
    c.g += (grey - c.g) * w;
    c.b += (grey - c.b) * w;
  }

  if (image) image->SetColor({p.ColourSet.r, p.ColourSet.g, p.ColourSet.b, 0});
  p.FadeIn = Fader.FadeIn * (Fader.RandomFadeIn ? Factor() : 1.0f);
  p.FadeDelay = Fader.FadeDelay * (Fader.RandomFadeDelay ? Factor() : 1.0f);
  p.FadeOut = Fader.FadeOut * (Fader.RandomFadeOut ? Factor() : 1.0f);
  p.Colour = p.ColourSet;
  // Opacity starts at 0 for all. Fade raises it, or Step sets it in one go when the wait ends and
  // there is no fade-in.
  p.Colour.a = 0;

  p.PulsarColour = Mixer.PulsarColour;
  // Step shows the colours of this list, not ColourSet, so the particle's own colour reaches the
  // screen only through the entries filled in here.
  if (!pulsarColourSet_[0]) p.PulsarColour[0] = p.ColourSet;
  if (!pulsarColourSet_[1]) {
    const Engine::Color& c = p.ColourSet;
    p.PulsarColour[1] = {c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, c.a * 0.25f};
  }
  p.PulsarColourPick = 0;
  p.PulsarDelay = Mixer.PulsarDelay;

  StartPosition(p);
  Motion(p);

  object->SetLocalRotation({});
  p.Rotate = Shaper.Rotate;
  if (Shaper.RandomRotate)
    p.Rotate = {p.Rotate.x * Factor(), p.Rotate.y * Factor(), p.Rotate.z * Factor()};
  if (Shaper.RandomFlip) {
    Engine::Vec3 scale = object->LocalScale();
    scale.x *= Sign();
    object->SetLocalScale(scale);
    p.Rotate = p.Rotate * Sign();
  }
  if (Shaper.RandomRotation) {
    object->SetLocalRotation({0, 0, static_cast<float>(random.Range(0, 360))});
  } else {
    object->SetLocalRotation(Shaper.SetRotation);
  }

  // Only the first pulse is randomised; Step reloads the plain Trailer.Delay afterwards.
  p.TrailDelay = Trailer.Delay * (Trailer.RandomDelay ? Factor() : 1.0f);

  if (Engine::Node* rect = pRect_.Get()) {
    // Notices a resized view whenever a particle starts. This particle was already placed by the
    // old measurements; the next ones use the new. A failure is only flagged, because deactivating
    // the emitter here could empty party_ through OnDisable while FixedUpdate is still walking it.
    Engine::Vec2 difference = rect->Size() - viewSet_;
    if (difference.x * difference.x + difference.y * difference.y >= 1e-10f &&
        !RefreshViewSizeVariables()) {
      Engine::Log::Warning("Party: RefreshViewSizeVariables, ERROR!");
      viewFailed_ = true;  // the emitter is deactivated once this step's work is done
    }
  }
}

// Later choices override earlier ones: the origin is replaced by a point in a corner region if any
// is enabled, and then an edge clamp, if any, overrides one coordinate.
void Party::StartPosition(cParticle& p) {
  Engine::Random& random = GetRandom();
  Engine::Vec2 position = Spawner.PopPop != 0 ? popPopOrigin_ : GetOrigin();
  // The particles then lie in another node's space, so the emitter's own local position is added.
  // A corner pick below discards this offset.
  if (Creator.AlternateParent) position += GetNode().LocalPosition().XY();

  const Engine::Vec2 half = view_ * 0.5f;
  struct Corner {
    int size;
    float sx, sy;  // which side of the centre
  };
  std::vector<Corner> corners;
  if (Spawner.TopLeft > 0) corners.push_back({Spawner.TopLeft, -1, 1});
  if (Spawner.TopRight > 0) corners.push_back({Spawner.TopRight, 1, 1});
  if (Spawner.BottomLeft > 0) corners.push_back({Spawner.BottomLeft, -1, -1});
  if (Spawner.BottomRight > 0) corners.push_back({Spawner.BottomRight, 1, -1});
  if (!corners.empty()) {
    const Corner& corner =
        corners[static_cast<std::size_t>(random.Range(0, static_cast<int>(corners.size())))];
    // In a view of 800 by 600 with TopLeft 100, a = 30 and b = 20 give (-(400 - 30), 300 - 20) =
    // (-370, 280).
    auto a = static_cast<float>(random.Range(0, corner.size));
    auto b = static_cast<float>(random.Range(0, corner.size));
    // From the corner inward by a across and b up or down.
    position = {corner.sx * (half.x - a), corner.sy * (half.y - b)};
  }

  enum class Edge { Top, Bottom, Left, Right };
  std::vector<Edge> edges;
  if (Spawner.ClampTop) edges.push_back(Edge::Top);
  if (Spawner.ClampBottom) edges.push_back(Edge::Bottom);
  if (Spawner.ClampLeft) edges.push_back(Edge::Left);
  if (Spawner.ClampRight) edges.push_back(Edge::Right);
  // One enabled edge is picked a particle and only its axis is fixed; the other coordinate keeps
  // the value found above.
  if (!edges.empty()) {
    switch (edges[static_cast<std::size_t>(random.Range(0, static_cast<int>(edges.size())))]) {
      case Edge::Top:
        position.y = half.y;
        break;
      case Edge::Bottom:
        position.y = -half.y;
        break;
      case Edge::Left:
        position.x = -half.x;
        break;
      case Edge::Right:
        position.x = half.x;
        break;
    }
  }
  p.Obj->SetLocalPosition({position.x, position.y, 0});
}

void Party::Motion(cParticle& p) {
  Engine::Random& random = GetRandom();
  p.Bounce = Mover.Bounce;
  p.Speed = Mover.Speed * (Mover.RandomSpeed ? Factor() : 1.0f);
  // With RandomDelta on, a component of 0 does not mean standing still on that axis: it draws a
  // direction from -1 to 1. With it off, 0 stays 0.
  auto direction = [&](float setting) {
    if (setting == 0) return Mover.RandomDelta ? random.Range(-1.0f, 1.0f) : 0.0f;
    return Mover.RandomDelta ? setting * Factor() * Sign() : setting;
  };
  p.Delta = {direction(Mover.Delta.x), direction(Mover.Delta.y), 0};
  // Scaled at random so that particles born together do not reverse in unison. Step reloads the
  // exact setting after the first reversal.
  p.FlipDeltaSet = {Mover.FlipDelta.x * Factor(), Mover.FlipDelta.y * Factor()};
  if (Mover.RandomGravity) {
    p.Gravity = {Animation::Between(random, -Mover.Gravity.x, Mover.Gravity.x),
                 Mover.Gravity.y * Factor(), 0};
  } else {
    p.Gravity = {Mover.Gravity.x, Mover.Gravity.y, 0};
  }
  p.Throttle =
      Mover.RandomThrottle ? Animation::Between(random, 0, 1.5f * Mover.Throttle) : Mover.Throttle;

  // Step tests the same setting before it reads the swirl fields, so they may be left unset when
  // there is no swirl.
  if (!Animation::IsZero(Mover.SwirlVelocity)) {
    p.SwirlVelocitySet = Mover.SwirlVelocity;
    if (Mover.RandomVelocity) {
      p.SwirlVelocitySet = {Animation::Between(random, 1, Mover.SwirlVelocity.x),
                            Animation::Between(random, 1, Mover.SwirlVelocity.y)};
    }
    if (Mover.RandomDirection) {
      p.SwirlVelocitySet.x *= Sign();
      p.SwirlVelocitySet.y *= Sign();
    }
    // Comes after the random values and signs, so both axes end with the same speed and the same
    // sense.
    if (Mover.LockVelocity) p.SwirlVelocitySet.y = p.SwirlVelocitySet.x;
    // Both axes start at the same table index. With equal speeds they trace an ellipse or circle;
    // with different ones they drift apart into looping paths.
    auto start = static_cast<float>(random.Range(0, kOrbPoints));
    p.SwirlVelocity = {start, start};
    p.SwirlRadius = Mover.SwirlRadius;
    if (Mover.RandomRadius)
      p.SwirlRadius = {p.SwirlRadius.x * Factor(), p.SwirlRadius.y * Factor()};
    if (Mover.LockRadius) p.SwirlRadius.y = p.SwirlRadius.x;
    p.SwirlRadius = p.SwirlRadius * 0.5f;
  }
}

// Advances one phase a step, in the order fade-in, delay, then fade-out or, without a fade-out,
// Life. With FadeOut and Life both 0 the particle does not expire here. Used for trails as well.
bool Party::Fade(cParticle& p) {
  if (p.FadeIn > 0) {
    p.Colour.a += p.FadeIn;
    // Zeroing the rate is what opens the next phase. With 0.3 a step and a target of 1, opacity
    // goes 0.3, 0.6, 0.9, 1.2 and the fourth step ends the fade-in.
    if (p.Colour.a > p.FadeInAlpha) p.FadeIn = 0;
  } else if (p.FadeDelay > 0) {
    p.FadeDelay -= 1;
  } else if (p.FadeOut > 0) {
    p.Colour.a -= p.FadeOut;
    if (p.Colour.a < 0) p.Active = false;
  } else if (p.Life > 0) {
    p.Life -= 1;
    // A Life of 3 goes 2, 1, 0 and ends on the third step.
    if (p.Life < 1) p.Active = false;
  }
  if (Engine::CanvasGroup* group = p.MyCanvas.Get()) group->SetAlpha(p.Colour.a);
  return p.Active;
}

bool Party::Step(cParticle& p, bool& wantsTrail) {
  wantsTrail = false;
  Engine::Node* object = p.Obj.Get();
  if (!object) return p.Active = false;
  const float dt = Animation::FixedStep(*this);

  // While waiting, the particle is alive but neither moves nor fades. Without a fade-in, its full
  // opacity is set on the step that ends the wait.
  if (p.TickTock >= 0) {
    p.TickTock -= 1;
    if (p.TickTock < 0 && p.FadeIn <= 0) p.Colour.a = p.ColourSet.a;
    return true;
  }

  Engine::Vec2 swirl;
  if (!Animation::IsZero(Mover.SwirlVelocity)) {
    // Brings an index back into one turn: 370 becomes 10 and -10 becomes 350.
    auto wrap = [](float v) {
      if (v >= 360) v = std::fmod(v, 360.0f);
      while (v < 0) v += 360;
      return v;
    };
    p.SwirlVelocity = {wrap(p.SwirlVelocity.x + p.SwirlVelocitySet.x),
                       wrap(p.SwirlVelocity.y + p.SwirlVelocitySet.y)};
    auto point = [this](float v) {
      // Adding 360 to a tiny negative float can round to exactly 360, one past the table, hence
      // the cap at the last point.
      return orb_[std::min(static_cast<std::size_t>(v), static_cast<std::size_t>(kOrbPoints - 1))];
    };
    swirl = {p.SwirlRadius.x * point(p.SwirlVelocity.x).x,
             p.SwirlRadius.y * point(p.SwirlVelocity.y).y};
  }

  // Speed drops only while it exceeds the throttle: 10 with a throttle of 3 goes 7, 4, 1 and stays
  // at 1.
  if (p.Speed > p.Throttle) p.Speed -= p.Throttle;
  // Compounds at each step: the default 1.001 adds about 5 percent over 50 steps.
  p.Gravity = p.Gravity * Mover.GravityMultiplier;

  Engine::Vec3 position = object->LocalPosition();
  // The table point acts as a velocity, like the other two terms, so the sum is scaled by the
  // step's length.
  Engine::Vec2 step = (swirl + p.Delta.XY() * p.Speed + p.Gravity.XY()) * dt;
  position = {position.x + step.x, position.y + step.y, position.z + p.Gravity.z * dt};
  object->SetLocalPosition(position);
  object->SetLocalRotation(object->LocalRotation() + p.Rotate * dt);

  if (!Animation::IsZero(Mover.FlipDelta)) {
    auto reverse = [](float& count, float setting, float& direction) {
      float v = count;
      count = v - 1;
      // Fires when the count is in [1, 2), which also catches the fractional counts Motion
      // produces. A setting of 3 counts 3, 2, 1 and reverses on every third step; a component of 0
      // counts down from 0 and does not reverse.
      if (std::trunc(v) == 1) {
        count = setting;
        direction = -direction;
      }
    };
    reverse(p.FlipDeltaSet.x, Mover.FlipDelta.x, p.Delta.x);
    reverse(p.FlipDeltaSet.y, Mover.FlipDelta.y, p.Delta.y);
  }

  if (Shaper.SizeModRate > 0) {
    // Elapsed seconds, capped at the rate: with a rate of 2, half a second gives a quarter of the
    // full size.
    p.SizeRateMath = std::min(p.SizeRateMath + dt, Shaper.SizeModRate);
    float grown = std::clamp(p.SizeRateMath / Shaper.SizeModRate, 0.0f, 1.0f);
    object->SetSize(p.SizeMod.XY() * grown);
  }

  // The particle counts as out only once it is wholly past the limit: with a limit of 400 and a
  // width of 40, beyond 420. The size is read after the growth above. Bouncing mirrors the picture
  // and reverses Delta, but leaves gravity and swirl alone.
  const Engine::Vec2 half = object->Size() * 0.5f;
  if (position.y - half.y > viewlimits_.y || position.y + half.y < -viewlimits_.y) {
    if (p.Bounce) {
      Engine::Vec3 scale = object->LocalScale();
      object->SetLocalScale({scale.x, -scale.y, scale.z});
      p.Delta.y = -p.Delta.y;
    } else {
      p.Active = false;
    }
  } else if (position.x - half.x > viewlimits_.x || position.x + half.x < -viewlimits_.x) {
    if (p.Bounce) {
      Engine::Vec3 scale = object->LocalScale();
      object->SetLocalScale({-scale.x, scale.y, scale.z});
      p.Delta.x = -p.Delta.x;
    } else {
      p.Active = false;
    }
  }

  if (p.Active) Fade(p);
  if (!p.Active) return false;

  Engine::Random& random = GetRandom();
  if (Mixer.PulsarDelay > 0) {
    p.PulsarDelay -= 1;
    if (p.PulsarDelay < 1) {
      p.PulsarDelay = Mixer.PulsarDelay;
      // A random pick, so the same colour may come up again.
      p.PulsarColourPick = random.Range(0, static_cast<int>(p.PulsarColour.size()));
    }
  }
  if (Trailer.Delay != 0) {
    float v = p.TrailDelay;
    p.TrailDelay = v - 1;
    if (v < 0) {
      p.TrailDelay = Trailer.Delay;
      // The trail is only requested here. FixedUpdate creates it after the existing trails have
      // faded, so a new trail does not lose a step.
      wantsTrail = random.Range(0, Trailer.Generator) == 0;
    }
  }
  if (Engine::Image* image = p.Img.Get()) {
    const Engine::Color& shown = p.PulsarColour[static_cast<std::size_t>(p.PulsarColourPick)];
    // The tint comes from the pulse list and the opacity from the fade alone.
    image->SetColor({shown.r, shown.g, shown.b, p.Colour.a});
  }
  return true;
}

void Party::LeaveTrail(const cParticle& particle) {
  const Engine::Node* source = particle.Obj.Get();
  Engine::Node* parent = parent_.Get();
  if (!source || !parent) return;
  const Engine::Image* sourceImage = particle.Img.Get();

  // Finds trails that ended in this very step: FixedUpdate calls this before it deletes the
  // inactive ones.
  auto reused = std::find_if(trail_.begin(), trail_.end(),
                             [](const cParticle& t) { return !t.Active && t.Obj; });
  cParticle* t = nullptr;
  if (reused != trail_.end()) {
    t = &*reused;  // keeps its own picture and size
  } else {
    cParticle fresh;
    Engine::Node* object = nullptr;
    const auto index = static_cast<std::size_t>(particle.TemplateIndex);
    // The sign is tested first because -1 cast to size_t is a huge index. The size test covers a
    // template list that has become shorter since the particle was built.
    if (particle.TemplateIndex >= 0 && index < Creator.AlternateSprite.size() &&
        Creator.AlternateSprite[index]) {
      object = &parent->AddChild("trail", Creator.AlternateSprite[index]);
      fresh.Img = object->GetComponentInChildren<Engine::Image>(true);
      fresh.MyCanvas = object->GetComponent<Engine::CanvasGroup>();
    } else {
      object = &parent->AddChild("trail");
      Engine::Image& image = object->AddComponent<Engine::Image>();
      image.SetRaycastTarget(false);
      fresh.Img = &image;
    }
    Engine::Image* image = fresh.Img.Get();
    if (image && sourceImage) {
      image->SetSprite(sourceImage->GetSprite());
      image->SetType(sourceImage->GetType());
      image->SetColor(sourceImage->GetColor());
    }
    object->SetSize(source->Size());
    fresh.Obj = object;
    fresh.TemplateIndex = particle.TemplateIndex;
    trail_.push_back(std::move(fresh));
    // Taken after the push, which may move the vector's storage; nothing is added to trail_ after
    // this in the call.
    t = &trail_.back();
  }

  Engine::Node& object = *t->Obj;
  object.SetLocalPosition(source->LocalPosition());
  object.SetLocalRotation(source->LocalRotation());
  object.SetLocalScale(source->LocalScale());
  object.SetPivot(Creator.PivotPoint);
  t->Active = true;
  const cFader& fader = Trailer.Fader;
  // These values are already per step, since KickStart converted the trail's fader too.
  t->FadeIn = fader.FadeIn * (fader.RandomFadeIn ? Factor() : 1.0f);
  t->FadeDelay = fader.FadeDelay * (fader.RandomFadeDelay ? Factor() : 1.0f);
  t->FadeOut = fader.FadeOut * (fader.RandomFadeOut ? Factor() : 1.0f);
  t->Life = fader.Life * (fader.RandomLife ? Factor() : 1.0f);
  if (Trailer.UsePulsarColours) {
    // The colour the particle shows now, also for a reused trail.
    t->ColourSet = sourceImage ? sourceImage->GetColor() : particle.Colour;
  } else {
    const Engine::Color& first = particle.PulsarColour.front();
    t->ColourSet = {first.r, first.g, first.b, particle.Colour.a};
  }
  // A trail fades in to the opacity it was given.
  t->FadeInAlpha = t->ColourSet.a;
  t->Colour = t->ColourSet;
  // Without a fade-in, the trail starts at its full opacity.
  if (t->FadeIn > 0) t->Colour.a = 0;
}

void Party::FixedUpdate() {
  // Before the first successful start, the settings are still in seconds and there is nothing to
  // step.
  if (!partyDown_) return;

  // Indices stay valid because party_ is not changed until both lists have been used.
  std::vector<std::size_t> dead;
  std::vector<std::size_t> trailQueue;
  int replacements = 0;
  for (std::size_t i = 0; i < party_.size(); ++i) {
    bool wantsTrail = false;
    if (Step(party_[i], wantsTrail)) {
      if (wantsTrail) trailQueue.push_back(i);
      continue;
    }
    dead.push_back(i);
    // A particle whose object has gone is not replaced.
    if (!Spawner.Burst && party_[i].Obj) ++replacements;
  }

  for (cParticle& t : trail_) {
    if (!t.Active) continue;
    if (!t.Obj) {
      t.Active = false;
      continue;
    }
    Fade(t);
    if (Engine::Image* image = t.Img.Get()) image->SetColor(t.Colour);
  }
  // Between the fading and the deletion on purpose, so that LeaveTrail can reuse a trail that has
  // just ended instead of building a new object.
  for (std::size_t i : trailQueue) LeaveTrail(party_[i]);
  std::erase_if(trail_, [](const cParticle& t) {
    if (t.Active) return false;
    if (Engine::Node* object = t.Obj.Get()) object->Destroy();
    return true;
  });

  // Replacements take up the dead whose objects remain; a particle whose object has gone is
  // dropped and cannot be reused.
  for (std::size_t i : dead) {
    cParticle& gone = party_[i];
    // Reuse keeps the object and its place in party_. With Burst on, replacements is 0 and the
    // dead are destroyed instead.
    if (gone.Obj && replacements > 0) {
      Initialise(gone);
      --replacements;
      continue;
    }
    if (Engine::Node* object = gone.Obj.Get()) object->Destroy();
    // The empty handle is the mark by which the erase below finds the entry.
    gone.Obj = nullptr;
  }
  std::erase_if(party_, [](const cParticle& p) { return !p.Obj; });
  // Only for replacements not met by reuse. It appends to party_, so it has to follow the loops
  // that hold indices into it.
  for (; replacements > 0; --replacements) InitializeParticle();

  // Last, because deactivating the emitter can clear party_ through OnDisable.
  if (viewFailed_) ShutDown();
}

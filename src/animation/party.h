#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"

// A particle emitter on the canvas: a batch of particles (plain images, or objects built from
// templates) inside a view rectangle, moved, turned, resized, tinted and faded at each fixed
// step, leaving fading trails, replaced or removed when they die or leave the view, and new
// batches at an interval. Its settings are seven records; from the first start on, the faders'
// times, the trail delay and the colour-pulse delay hold counts of steps and opacity changes a
// step, the template values being kept in the *Set fields and put back at each later start.
class Party : public Engine::Component {
 public:
  // Builds one particle's object on the node it is given; the object carries an image.
  using Template = std::function<void(Engine::Node&)>;

  struct cCreator {  // NOLINT(readability-identifier-naming): the settings records' own names
    Engine::Handle<Engine::Node> AlternateParent;  // parent of the particles instead of ours
    bool RootParticle = false;                // the particles go under the top object of our tree
    int MaxParticles = 1;                     // particles a batch (1 to 1000)
    std::vector<Template> AlternateSprite;    // one at random a particle; empty: plain images
    std::vector<Engine::Sprite> SpriteImage;  // pictures of plain particles, one at random
    Engine::Vec2 PivotPoint{0.5f, 0.5f};
    int RandomStart = 0;     // staggers the first batch's particles (0 to 100); 0 = none
    int RandomStartSet = 0;  // the stored RandomStart
  };

  struct cMover {         // NOLINT(readability-identifier-naming)
    bool Bounce = false;  // reverse at the view's limits instead of dying
    float Speed = 0;      // initial speed (0 to 1000)
    bool RandomSpeed = false;
    Engine::Vec2 Delta;  // direction of motion
    bool RandomDelta = true;
    Engine::Vec2 FlipDelta;  // steps between reversals of each component; (0, 0) = never
    float Throttle = 0;      // speed lost a step while the speed is above it (0 to 5)
    bool RandomThrottle = false;
    Engine::Vec2 Gravity;              // velocity added to the motion, units a second
    float GravityMultiplier = 1.001f;  // applied to each particle's gravity at each step
    bool RandomGravity = false;
    Engine::Vec2 SwirlVelocity;  // points of the 360-point circle advanced a step, per axis
    bool RandomVelocity = false;
    bool RandomDirection = false;
    bool LockVelocity = false;
    Engine::Vec2 SwirlRadius;  // halved when applied
    bool RandomRadius = false;
    bool LockRadius = false;
  };

  struct cSpawner {  // NOLINT(readability-identifier-naming)
    // Sizes of the corner regions in which particles may start; 0 = off (0 to 1000).
    int TopLeft = 0, TopRight = 0, BottomLeft = 0, BottomRight = 0;
    // Particles may start on that edge of the spawn area.
    bool ClampTop = false, ClampBottom = false, ClampLeft = false, ClampRight = false;
    Engine::Vec2 FxArea;  // spawn area; a 0 component takes the view's
    float Grid = 0;       // origins on a grid of this pitch; 0 = anywhere
    int Border = 0;       // added to the spawn area's width and height (-500 to 500)
    float PopPop = 0;     // seconds between batches; 0 = a single batch
    bool RandomPopPop = false;
    bool Burst = false;           // dead particles are removed, not replaced
    bool ResetOffscreen = false;  // leave at the view's edges, not at 1.5 times its size
  };

  struct cShaper {         // NOLINT(readability-identifier-naming)
    Engine::Vec2 SizeMod;  // size grown to; a negative component takes the view's
    bool RandomSize = false;
    float SizeModRate = 0;             // seconds to grow from 0; -1 = at once; 0 = no resizing
    float ScaleMin = 0, ScaleMax = 0;  // each particle scaled at random between them
    Engine::Vec3 Rotate;               // spin, degrees a second per axis
    Engine::Vec3 SetRotation;          // initial rotation, degrees
    bool RandomRotate = false;
    bool RandomRotation = false;  // initial turn about z: a random whole number of degrees
    bool RandomFlip = true;       // mirrored horizontally and spin reversed, each at random
  };

  struct cMixer {  // NOLINT(readability-identifier-naming)
    Engine::Color Colour = Engine::Color::White();
    bool Mixer = false;  // each channel neither locked nor removed is random
    bool LockRed = false, LockGreen = false, LockBlue = false;
    bool NoRed = false, NoGreen = false, NoBlue = false;
    float Desaturate = 0;  // blend toward grey (0 to 1)
    bool RandomDesaturate = false;
    bool RandomAlpha = false;
    float PulsarDelay = 0;  // seconds between colour changes; 0 = none
    // Entry 0 left clear takes the particle's colour, entry 1 left clear a quarter of it.
    std::vector<Engine::Color> PulsarColour{Engine::Color::Clear(), Engine::Color::Clear()};
    float PulsarDelaySet = 0;
  };

  struct cFader {         // NOLINT(readability-identifier-naming)
    float FadeIn = 0;     // seconds (0 to 50); 0 = appear at once
    float FadeDelay = 0;  // seconds (0 to 500)
    float FadeOut = 0;    // seconds (0 to 50); 0 = live Life instead
    float Life = 0;       // seconds without a fade-out (0 to 1000); 0 = unlimited
    bool RandomFadeIn = false, RandomFadeDelay = false, RandomFadeOut = false, RandomLife = false;
    float FadeInSet = 0, FadeOutSet = 0, FadeDelaySet = 0, LifeSet = 0;
  };

  struct cTrailer {     // NOLINT(readability-identifier-naming)
    int Generator = 0;  // a trail at one pulse in this many (0 and 1: always; up to 25)
    float Delay = 0;    // seconds between trail pulses; 0 = no trails
    bool RandomDelay = false;
    bool UsePulsarColours = false;  // a trail keeps the colour its particle shows
    cFader Fader;
    float DelaySet = 0;
  };

  // One particle or one trail.
  struct cParticle {  // NOLINT(readability-identifier-naming)
    Engine::Handle<Engine::Node> Obj;
    Engine::Handle<Engine::Image> Img;
    Engine::Handle<Engine::CanvasGroup> MyCanvas;  // of an object built from a template
    int TemplateIndex = -1;                        // the template it was built from; -1: plain
    bool Active = false;
    bool Bounce = false;
    float Speed = 0;
    Engine::Vec3 Delta;
    Engine::Vec2 FlipDeltaSet;
    float Throttle = 0;
    Engine::Vec3 Gravity;
    Engine::Vec3 SizeMod;
    float SizeRateMath = 0;
    Engine::Vec3 Rotate;
    Engine::Vec2 SwirlVelocity;
    Engine::Vec2 SwirlVelocitySet;
    Engine::Vec2 SwirlRadius;
    Engine::Color ColourSet = Engine::Color::White();
    Engine::Color Colour = Engine::Color::White();
    std::vector<Engine::Color> PulsarColour;
    int PulsarColourPick = 0;
    float PulsarDelay = 0;
    float FadeIn = 0, FadeOut = 0;
    float FadeDelay = 0;
    float FadeInAlpha = 0;
    float Life = 0;
    float TickTock = 0;
    float TrailDelay = 0;
  };

  static constexpr int kOrbPoints = 360;
  static constexpr float kOrbRadius = 30;

  cCreator Creator;
  cMover Mover;
  cSpawner Spawner;
  cShaper Shaper;
  cMixer Mixer;
  cFader Fader;
  cTrailer Trailer;

  // Starts anew at the end of the frame: settings restored, every particle destroyed, a new first
  // batch. A running batch timer is replaced.
  void RestartParty();
  // Measures the view; false when the emitter lies on no canvas (it has no layout to fill).
  bool RefreshViewSizeVariables();

  // For inspection: the live particles and the trails, in order.
  const std::vector<cParticle>& Particles() const { return party_; }
  const std::vector<cParticle>& Trails() const { return trail_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The trails outlive a disabling, not the emitter.
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  Engine::Routine Run();
  bool KickStart();
  void ShutDown();
  void StoreOrRestoreSettings();
  void ConvertFader(cFader& fader) const;
  void PreCalc();
  Engine::Vec2 GetOrigin();
  void InitializeFx();
  void InitializeParticle();
  void Initialise(cParticle& particle);
  void StartPosition(cParticle& particle);
  void Motion(cParticle& particle);
  void DestroyParticles();
  // One step of a particle; false when it died.
  bool Step(cParticle& particle, bool& wantsTrail);
  bool Fade(cParticle& particle);
  void LeaveTrail(const cParticle& particle);
  float Factor();
  float Sign();

  std::vector<cParticle> party_;
  std::vector<cParticle> trail_;
  Engine::Handle<Engine::Node> parent_;
  Engine::Handle<Engine::Node> pRect_;
  std::array<Engine::Vec2, kOrbPoints> orb_{};
  Engine::Vec2 view_;
  Engine::Vec2 viewSet_;
  Engine::Vec2 gridLocs_;
  Engine::Vec2 popPopOrigin_;
  Engine::Vec2 viewlimits_;
  std::array<bool, 2> pulsarColourSet_{};
  float currentFps_ = 0;
  bool partyDown_ = false;
  bool initialized_ = false;
  bool viewFailed_ = false;  // a particle found the view changed and could not measure it
  Engine::RoutineId run_ = 0;
};

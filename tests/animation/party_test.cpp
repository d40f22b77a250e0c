/*
 * Checks a Party emitter by reading its lists of particles and trails, and the nodes they refer
 * to, after fixed steps. The emitter sits in a view of 1000 x 600, whose size sets the start
 * positions and the limits for leaving or bouncing. The first batch comes at the end of the first
 * frame, so tests take a step before they read the particles. A particle then waits out its
 * stagger, moves, fades and dies, and is started again on the same object or, with Burst, removed.
 * Settings in seconds are converted at 50 steps a second when the emitter starts.
 */
#include "animation/party.h"

#include <cmath>
#include <set>

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

// An emitter without a picture of its own, filling its 1000 x 600 parent.
class PartyTest : public AnimationTest {
 protected:
  Node& view = canvas.AddChild("View");

  void SetUp() override {
    view.SetSize({1000, 600});
    graphics.images["Dot"] = Texture{5, 20, 20, 10, 10};
  }
  template <typename Configure>
  Party& Make(Configure&& configure) {
    Party* made = nullptr;
    view.AddChild("Emitter", [&](Node& node) {
      made = &node.AddComponent<Party>();
      made->Creator.SpriteImage = {Sprite{"Dot"}};
      // Random direction and flip are off so that paths can be worked out; configure runs
      // afterwards and can turn them on again.
      made->Mover.RandomDelta = false;
      made->Shaper.RandomFlip = false;
      configure(*made);
    });
    return *made;
  }
  static std::vector<Node*> Objects(const Party& party) {
    std::vector<Node*> objects;
    for (const auto& particle : party.Particles()) objects.push_back(particle.Obj.Get());
    return objects;
  }
};

TEST_F(PartyTest, WithoutBurstEveryDeadParticleIsReplacedInTheStepItDies) {
  Party& party = Make([](Party& p) {
    p.Creator.MaxParticles = 10;
    p.Fader.Life = 0.1f;  // 5 steps
  });
  Steps();  // the first batch comes at the end of the first frame
  ASSERT_EQ(party.Particles().size(), 10u);
  std::vector<Node*> first = Objects(party);
  std::vector<Vec3> before;
  before.reserve(first.size());
  for (Node* object : first) before.push_back(object->LocalPosition());
  for (int i = 0; i < 30; ++i) {
    Steps();
    EXPECT_EQ(party.Particles().size(), 10u);
  }
  EXPECT_EQ(Objects(party), first);                 // the same objects, initialised again
  EXPECT_NE(first[0]->LocalPosition(), before[0]);  // at a new start position
  EXPECT_EQ(view.FindChild("Emitter")->ChildCount(), 10u);
}

TEST_F(PartyTest, AParticleWhoseObjectWentIsDroppedAndTheOthersAreStillReplaced) {
  Party& party = Make([](Party& p) {
    p.Creator.MaxParticles = 3;
    p.Fader.Life = 0.02f;  // each dies in the step after its stagger
  });
  Steps();
  ASSERT_EQ(party.Particles().size(), 3u);
  party.Particles()[0].Obj->Destroy();
  Steps();  // the stagger; the object goes at the end of this frame
  Steps();  // the other two die and are replaced
  // The particle without an object is erased rather than replaced, so the count falls from 3 to 2
  // although this emitter replaces its dead.
  ASSERT_EQ(party.Particles().size(), 2u);
  for (const auto& particle : party.Particles()) {
    EXPECT_TRUE(particle.Obj);
    EXPECT_TRUE(particle.Active);
  }
}

TEST_F(PartyTest, BatchesComeEveryIntervalAtANewOriginAndTheDeadAreRemoved) {
  Party& party = Make([](Party& p) {
    p.Creator.MaxParticles = 4;
    // Just the interval is set here; the emitter turns Burst on itself, which is why the dead are
    // removed.
    p.Spawner.PopPop = 2;
    p.Fader.Life = 1;
  });
  Steps();
  ASSERT_EQ(party.Particles().size(), 4u);
  Vec3 origin = party.Particles()[0].Obj->LocalPosition();
  for (const auto& particle : party.Particles()) EXPECT_EQ(particle.Obj->LocalPosition(), origin);
  // This ends at 1.22 s, after the life of 1 s and before the batch due at 2 s; the next advance
  // ends at 2.12 s, with the second batch alive.
  driver.Advance(1.2, Runtime::kFixedStep);
  EXPECT_TRUE(party.Particles().empty());  // died and removed, not replaced
  driver.Advance(0.9, Runtime::kFixedStep);
  ASSERT_EQ(party.Particles().size(), 4u);
  EXPECT_NE(party.Particles()[0].Obj->LocalPosition(), origin);
  EXPECT_TRUE(party.Spawner.Burst);
}

TEST_F(PartyTest, GridOriginsAreCellCentres) {
  Party& party = Make([](Party& p) {
    // 400 particles over 60 cells make nearly 7 to a cell on average, enough to expect that none
    // stays empty.
    p.Creator.MaxParticles = 400;
    p.Spawner.Grid = 100;
  });
  Steps();
  std::set<std::pair<float, float>> seen;
  for (const auto& particle : party.Particles()) {
    Vec3 at = particle.Obj->LocalPosition();
    // fmod keeps the sign of its first argument, so 1000 is added to make it positive: -450
    // becomes 550, and 550 modulo 100 is 50.
    EXPECT_EQ(std::fmod(at.x + 1000, 100.0f), 50);
    EXPECT_EQ(std::fmod(at.y + 1000, 100.0f), 50);
    seen.insert({at.x, at.y});
  }
  // 10 x 6 cells, from (-450, -250) to (450, 250).
  EXPECT_EQ(seen.size(), 60u);
  // Pairs are ordered by x and then y, so the first is the lower left cell and the last the upper
  // right.
  EXPECT_EQ(*seen.begin(), (std::pair{-450.0f, -250.0f}));
  EXPECT_EQ(*seen.rbegin(), (std::pair{450.0f, 250.0f}));
}

TEST_F(PartyTest, AScaleMinAboveTheMaxScalesEveryParticleByTheMin) {
  Party& plain = Make([](Party& p) {
    p.Creator.MaxParticles = 5;
    p.Shaper.ScaleMin = 2;
    p.Shaper.ScaleMax = 1;
  });
  int built = 0;
  Party& copies = Make([&](Party& p) {
    p.Creator.MaxParticles = 5;
    p.Creator.AlternateSprite = {[&](Node& node) {
      ++built;
      node.AddComponent<Image>().SetSprite({"Dot"});
    }};
    p.Shaper.ScaleMin = 2;
    p.Shaper.ScaleMax = 1;
  });
  Steps();
  // A plain particle takes the scale of 2 in its size, while a copy of a template takes it in its
  // local scale.
  for (const auto& particle : plain.Particles()) EXPECT_EQ(particle.Obj->Size(), (Vec2{20, 20}));
  for (const auto& particle : copies.Particles()) {
    EXPECT_EQ(particle.Obj->LocalScale(), (Vec3{2, 2, 2}));
  }
  EXPECT_EQ(built, 5);
}

TEST_F(PartyTest, StartFailuresAreLoggedAndDeactivateTheEmitter) {
  LogCapture log;
  Party& empty = Make([](Party& p) { p.Creator.SpriteImage.clear(); });
  // Placed directly under the scene root, this emitter has no view to measure, so it fails for a
  // different reason from the first.
  Node& loose = runtime.SceneRoot().AddChild("Loose", [](Node& node) {
    node.AddComponent<Party>().Creator.SpriteImage = {Sprite{"Dot"}};
  });
  Steps();
  EXPECT_EQ(log.Count("Party: Both Sprite Images and Alternate Objects are EMPTY"), 1);
  EXPECT_EQ(log.Count("Party: RefreshViewSizeVariables, ERROR!"), 1);
  EXPECT_FALSE(empty.GetNode().ActiveSelf());
  EXPECT_FALSE(loose.ActiveSelf());

  Party& nulls = Make([](Party& p) {
    p.Creator.AlternateSprite = {Party::Template{}};
    p.Creator.MaxParticles = 2;
  });
  Steps();
  // Logged once for each of the two particles; the sprite that Make set is still there for the
  // plain ones.
  EXPECT_EQ(log.Count("Party: Alternate sprite = NULL"), 2);
  EXPECT_EQ(nulls.Particles().size(), 2u);  // plain particles instead
}

TEST_F(PartyTest, RestartsConvertTheStoredTemplateValuesAgain) {
  Party& party = Make([](Party& p) {
    p.Fader.FadeIn = 0.5f;
    p.Fader.Life = 2;
    p.Trailer.Delay = 0.1f;
    p.Creator.RandomStart = 3;
  });
  Steps();
  // The fields now hold converted values: 0.5 s became 1 / (0.5 x 50) = 1 / 25 a step and 2 s
  // became 100 steps. Converting these again at a restart would make the life 5000 steps, so the
  // comparisons below show that a new start goes back to the values first given.
  const float fadeIn = party.Fader.FadeIn, life = party.Fader.Life, delay = party.Trailer.Delay;
  EXPECT_FLOAT_EQ(fadeIn, 1 / 25.0f);
  EXPECT_FLOAT_EQ(life, 100);
  EXPECT_EQ(party.Creator.RandomStart, 0);  // only the first batch is staggered
  party.GetNode().SetActive(false);
  EXPECT_TRUE(party.Particles().empty());
  party.GetNode().SetActive(true);
  Steps();
  EXPECT_FLOAT_EQ(party.Fader.FadeIn, fadeIn);
  EXPECT_FLOAT_EQ(party.Fader.Life, life);
  EXPECT_FLOAT_EQ(party.Trailer.Delay, delay);
  EXPECT_EQ(party.Particles().size(), 1u);

  party.RestartParty();
  Steps();
  EXPECT_FLOAT_EQ(party.Fader.FadeIn, fadeIn);
  EXPECT_EQ(party.Particles().size(), 1u);
  // One more step lets the objects of the earlier run go before the children are counted.
  Steps();
  EXPECT_EQ(view.FindChild("Emitter")->ChildCount(), 1u);
}

TEST_F(PartyTest, ALeavingParticleIsReinitialisedInTheSameStep) {
  Party& party = Make([](Party& p) {
    p.Mover.Delta = {1, 0};
    p.Mover.Speed = 5000;  // 100 units a step
  });
  Steps();
  Node* object = party.Particles()[0].Obj.Get();
  float previous = object->LocalPosition().x;
  bool wrapped = false;
  // Even from the left edge at -500 the limit is about 20 steps away at 100 units a step, so 40
  // are enough.
  for (int i = 0; i < 40 && !wrapped; ++i) {
    Steps();
    float x = object->LocalPosition().x;
    wrapped = x < previous;
    // The 5 is half the particle's width, which must clear the limit as well.
    EXPECT_LE(x - 5, 1500);  // never kept past 1.5 times the view from its centre
    previous = x;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(party.Particles().size(), 1u);
  EXPECT_EQ(party.Particles()[0].Obj.Get(), object);
}

TEST_F(PartyTest, BouncingParticlesReverseAtTheLimits) {
  Party& party = Make([](Party& p) {
    p.Mover.Delta = {0, 1};
    p.Mover.Speed = 5000;
    p.Mover.Bounce = true;
    p.Spawner.ResetOffscreen = true;  // the limits are the view's edges
  });
  Steps();
  float highest = -1e9f;
  float lowest = 1e9f;
  for (int i = 0; i < 40; ++i) {
    Steps();
    float y = party.Particles()[0].Obj->LocalPosition().y;
    highest = std::max(highest, y);
    lowest = std::min(lowest, y);
  }
  // The edge at 300, half the particle's height, two steps of 100 for the overshoot and 1 to
  // spare.
  EXPECT_LT(highest, 300 + 5 + 100 * 2 + 1);
  EXPECT_GT(lowest, -300 - 5 - 100 * 2 - 1);
  EXPECT_LT(lowest, 0);
}

TEST_F(PartyTest, FlipDeltaReversesXFirstAfterFiveToFifteenStepsThenEveryTen) {
  Party& party = Make([](Party& p) {
    p.Creator.MaxParticles = 8;
    p.Mover.Delta = {1, 1};
    p.Mover.Speed = 1;
    p.Mover.FlipDelta = {10, 0};
  });
  Steps();
  std::vector<std::vector<int>> flips(party.Particles().size());
  std::vector<float> sign(flips.size(), 1);
  for (int step = 1; step <= 60; ++step) {
    Steps();
    for (std::size_t i = 0; i < flips.size(); ++i) {
      const auto& particle = party.Particles()[i];
      EXPECT_EQ(particle.Delta.y, 1);
      if (particle.Delta.x != sign[i]) flips[i].push_back(step);
      sign[i] = particle.Delta.x;
    }
  }
  for (const auto& steps : flips) {
    // The first flip comes by step 15 and the others 10 apart, so even the latest start gives
    // flips at 15, 25, 35 and 45 within the 60 steps.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_GE(steps[0], 4);
    EXPECT_LE(steps[0], 15);
    for (std::size_t k = 1; k < steps.size(); ++k) EXPECT_EQ(steps[k] - steps[k - 1], 10);
  }
}

TEST_F(PartyTest, TrailsArePulsedFadedAndReused) {
  Party& party = Make([](Party& p) {
    p.Creator.MaxParticles = 3;
    p.Trailer.Generator = 0;
    p.Trailer.Delay = 0.12f;          // a pulse every 8 steps
    // 1 / (0.15 x 50) is about 0.133 a step, which leaves 0.067 after seven steps and falls below
    // 0 in the eighth.
    p.Trailer.Fader.FadeOut = 0.15f;  // gone in the eighth step of its fade
    p.Mover.Delta = {1, 0};
    p.Mover.Speed = 50;
    p.Mixer.Colour = {1, 0, 0, 1};
  });
  Steps();
  // One step of stagger, then the countdown runs below 0.
  EXPECT_EQ(StepsUntil([&] { return !party.Trails().empty(); }, 20), 9);
  ASSERT_EQ(party.Trails().size(), 3u);  // one from each particle
  std::set<Node*> objects;
  for (const auto& trail : party.Trails()) {
    objects.insert(trail.Obj.Get());
    EXPECT_EQ(trail.Img->GetSprite().path, "Dot");
    EXPECT_EQ(trail.ColourSet.r, 1);
    EXPECT_EQ(trail.ColourSet.g, 0);
  }
  Vec3 left = party.Trails()[0].Obj->LocalPosition();
  Steps(5);
  EXPECT_EQ(party.Trails()[0].Obj->LocalPosition(), left);  // trails stay put
  EXPECT_LT(party.Trails()[0].Colour.a, 1);
  // Each trail dies in the step of the next pulse, which takes it up again.
  for (int i = 0; i < 100; ++i) {
    Steps();
    ASSERT_EQ(party.Trails().size(), 3u);
    for (const auto& trail : party.Trails()) EXPECT_EQ(objects.count(trail.Obj.Get()), 1u);
  }
  EXPECT_NE(party.Trails()[0].Obj->LocalPosition(), left);

  // Without the next pulse in time, dead trails are removed with their objects.
  party.Trailer.Delay = 1000;
  // A pulse may still be due from the countdown already running, so this allows up to 8 steps for
  // it and 8 for its fade.
  Steps(20);
  EXPECT_TRUE(party.Trails().empty());
  Steps();
  EXPECT_EQ(view.FindChild("Emitter")->ChildCount(), 3u);
}

TEST_F(PartyTest, TheFirstBatchIsStaggeredMoreForLaterParticles) {
  Party& party = Make([](Party& p) {
    p.Creator.MaxParticles = 20;
    p.Creator.RandomStart = 5;
  });
  Steps();
  const auto& particles = party.Particles();
  ASSERT_EQ(particles.size(), 20u);
  // The first draws between 1 and 1.5 x 0 particles, so it waits at most 1 x 7.5 steps.
  EXPECT_GE(particles[0].TickTock, 0);
  EXPECT_LE(particles[0].TickTock, 7.5f);
  // For index 19 the factor is at most 1.5 x 19 = 28.5, and 28.5 x 7.5 gives about 214 steps.
  EXPECT_LE(particles[19].TickTock, 28.5f * 7.5f);
  float later = 0, earlier = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    // The waits are random, so one particle may draw less than an earlier one; sums over ten even
    // this out.
    earlier += particles[i].TickTock;
    later += particles[i + 10].TickTock;
  }
  EXPECT_GT(later, earlier);
  // Hidden while it waits; a particle without a fade-in shows when its wait is over.
  EXPECT_EQ(particles[19].Img->GetColor().a, 0);
  StepsUntil([&] { return particles[0].Img->GetColor().a > 0; }, 10);
  EXPECT_EQ(particles[0].Img->GetColor().a, 1);
}

TEST_F(PartyTest, ARandomGravityOfEitherSignSpreadsBothWays) {
  for (float gravity : {100.0f, -100.0f}) {
    Party& party = Make([gravity](Party& p) {
      p.Creator.MaxParticles = 50;
      p.Mover.Gravity = {gravity, 0};
      p.Mover.RandomGravity = true;
    });
    Steps();
    int left = 0, right = 0;
    for (const auto& particle : party.Particles()) {
      EXPECT_LE(std::abs(particle.Gravity.x), 100);
      ++(particle.Gravity.x < 0 ? left : right);
    }
    EXPECT_GT(left, 5) << gravity;
    EXPECT_GT(right, 5) << gravity;
    party.GetNode().Destroy();
    Steps();
  }
}

TEST_F(PartyTest, ASwirlTurnsTheVelocityADegreeAStep) {
  Party& party = Make([](Party& p) {
    p.Mover.SwirlVelocity = {1, 1};
    p.Mover.SwirlRadius = {2, 2};
  });
  // The first step brings the particle and the second ends its stagger, so the steps measured
  // below are all in motion.
  Steps(2);
  std::vector<Vec2> velocity;
  Vec3 last = party.Particles()[0].Obj->LocalPosition();
  for (int i = 0; i < 5; ++i) {
    Steps();
    Vec3 now = party.Particles()[0].Obj->LocalPosition();
    velocity.push_back((now - last).XY() / Runtime::kFixedStep);
    last = now;
  }
  // Turning changes the direction and leaves the speed as it was, so the length is compared and
  // not the components.
  for (const Vec2& v : velocity) EXPECT_NEAR(v.Length(), 30, 1.5);
}

TEST_F(PartyTest, DestroyingTheEmitterOrItsParticlesIsSafe) {
  Party& party = Make([](Party& p) {
    p.Creator.MaxParticles = 5;
    p.Trailer.Delay = 0.02f;
    p.Trailer.Fader.FadeOut = 1;
  });
  Steps(6);
  ASSERT_FALSE(party.Trails().empty());
  // The objects are destroyed from outside while the party still lists them; the particle's entry
  // is dropped in the steps that follow, which takes the count from 5 to 4.
  party.Particles()[0].Obj->Destroy();
  party.Trails()[0].Obj->Destroy();
  Steps(3);
  EXPECT_EQ(party.Particles().size(), 4u);
  party.GetNode().Destroy();
  Steps(3);
  EXPECT_EQ(view.FindChild("Emitter"), nullptr);
}

TEST_F(PartyTest, TrailsUnderAnotherParentGoWithTheEmitter) {
  Node& layer = canvas.AddChild("Layer");
  Party& party = Make([&](Party& p) {
    p.Creator.AlternateParent = &layer;
    p.Creator.MaxParticles = 4;
    p.Trailer.Delay = 0.02f;
    p.Trailer.Fader.FadeOut = 1;
  });
  Steps(6);
  ASSERT_FALSE(party.Trails().empty());
  party.GetNode().SetActive(false);  // the particles go; the trails stay and fade on later
  Steps();
  EXPECT_EQ(layer.ChildCount(), party.Trails().size());
  // The trails are children of the layer, so the destruction of the emitter's node does not take
  // them along; the party has to remove them itself.
  party.GetNode().Destroy();
  Steps();
  EXPECT_EQ(layer.ChildCount(), 0u);
}

}  // namespace
}  // namespace AnimationTesting

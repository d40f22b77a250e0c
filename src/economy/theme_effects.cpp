/*
 * Builds the moving and framing decorations of a theme and animates the particles.
 * RegisterThemeEffects stores builders by file name; when a particle builder runs, it checks the
 * folder's picture, adds the image nodes and hands them to a ThemeParticles component. Setup gives
 * each particle a fixed starting state derived from its index, then Update advances that state and
 * Place writes it to the node. Setup has to follow the creation of the child nodes, since it
 * adopts the ones it finds.
 */
#include "economy/theme_effects.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"

namespace {

constexpr float kParticleSide = 48;
constexpr float kFrameInset = 60;  // the corners of the frame picture, in units
constexpr int kFallingCount = 28;
constexpr int kRisingCount = 18;
constexpr int kTwinklingCount = 36;
constexpr float kSway = 0.012f;  // shares of the width a falling particle sways aside

// Loads the folder's picture; false when it is not packaged.
bool HasPicture(Engine::Node& parent, const std::string& path) {
  Engine::Runtime& runtime = parent.GetRuntime();
  return runtime.LoadImage(path, runtime.DisplayScale()).has_value();
}

// Only the motion and the count are captured, so one builder serves any folder; the picture is
// looked up anew at each call.
Tallowen::ThemeDecorations::Builder Particles(ThemeParticles::Motion motion, int count) {
  return [motion, count](Engine::Node& decoration, const std::string& folder) {
    const std::string picture = folder + "/Particle";
    if (!HasPicture(decoration, picture)) return false;
    decoration.Stretch();
    for (int i = 0; i < count; ++i) {
      Engine::Node& particle = decoration.AddChild("Particle");
      particle.SetSizeDelta({kParticleSide, kParticleSide});
      auto& image = particle.AddComponent<Engine::Image>();
      image.SetSprite(Engine::Sprite(picture));
      image.SetRaycastTarget(false);
    }
    decoration.AddComponent<ThemeParticles>().Setup(motion, count);
    return true;
  };
}

bool Frame(Engine::Node& decoration, const std::string& folder) {
  const std::string picture = folder + "/Frame";
  if (!HasPicture(decoration, picture)) return false;
  decoration.Stretch();
  auto& image = decoration.AddComponent<Engine::Image>();
  image.SetSprite(
      Engine::Sprite(picture, {0, 0, 1, 1}, {kFrameInset, kFrameInset, kFrameInset, kFrameInset}));
  image.SetType(Engine::Image::Type::Sliced);
  // The frame is stretched over its parent, so as a raycast target it would take the taps meant
  // for what lies beneath.
  image.SetRaycastTarget(false);
  return true;
}

// A spread of shares in 0 to 1 that looks scattered and is the same on every run.
float Spread(int i, float step, float offset) {
  // Keeps the fractional part: i = 2, step 0.7548777 and offset 0.1 give 1.6097554, so 0.6097554.
  const float value = static_cast<float>(i) * step + offset;
  return value - std::floor(value);
}

}  // namespace

namespace Tallowen {

void RegisterThemeEffects(ThemeDecorations& decorations) {
  decorations.RegisterKind("Falling", Particles(ThemeParticles::Motion::Falling, kFallingCount));
  decorations.RegisterKind("Rising", Particles(ThemeParticles::Motion::Rising, kRisingCount));
  decorations.RegisterKind("Twinkling",
                           Particles(ThemeParticles::Motion::Twinkling, kTwinklingCount));
  decorations.RegisterKind("Frame", Frame);
}

}  // namespace Tallowen

void ThemeParticles::Setup(Motion motion, int count) {
  motion_ = motion;
  particles_.clear();
  Engine::Node& area = GetNode();
  for (int i = 0; i < count && static_cast<std::size_t>(i) < area.ChildCount(); ++i) {
    Particle particle;
    particle.node = &area.Child(static_cast<std::size_t>(i));
    particle.at = {Spread(i, 0.7548777f, 0.1f), Spread(i, 0.5698403f, 0.3f)};
    const float pace = Spread(i, 0.3819660f, 0.5f);
    // pace lies in 0 to 1, so a moving particle covers 0.035 to 0.085 of the height a second and
    // needs roughly 13 to 31 seconds for the whole 1.1 loop.
    particle.speed = motion == Motion::Twinkling ? 0 : 0.035f + 0.05f * pace;
    particle.phase = Spread(i, 0.5698403f, 0.2f) * 2 * std::numbers::pi_v<float>;
    particle.turn = motion == Motion::Falling ? (pace - 0.5f) * 90 : 0;
    const float scale = 0.5f + 0.5f * pace;
    particle.node->SetLocalScale({scale, scale, 1});
    particles_.push_back(particle);
    Place(particles_.back());
  }
}

void ThemeParticles::Update() {
  const float delta = Time().deltaTime;
  if (delta <= 0) return;
  for (Particle& particle : particles_) {
    const float direction = motion_ == Motion::Rising ? 1.0f : -1.0f;
    particle.at.y += direction * particle.speed * delta;
    // The loop is 1.1 high, reaching 0.05 past both edges; adding the whole of it keeps the
    // overshoot, so -0.06 becomes 1.04.
    if (particle.at.y < -0.05f) particle.at.y += 1.1f;
    if (particle.at.y > 1.05f) particle.at.y -= 1.1f;
    particle.phase += delta * (motion_ == Motion::Twinkling ? 1.6f : 0.9f);
    Place(particle);
  }
}

void ThemeParticles::Place(Particle& particle) const {
  Engine::Node* node = particle.node.Get();
  if (node == nullptr) return;
  float x = particle.at.x;
  if (motion_ != Motion::Twinkling) x += kSway * std::sin(particle.phase);
  // Both anchors meet in one point given in shares, so the particle keeps its relative place when
  // the area changes size.
  node->SetAnchors({x, particle.at.y}, {x, particle.at.y});
  node->SetAnchoredPosition({0, 0});
  if (particle.turn != 0) {
    node->SetLocalRotation({0, 0, particle.phase * particle.turn});
  }
  if (motion_ == Motion::Twinkling) {
    // Each star brightens and fades on its own beat, never wholly out.
    if (auto* image = node->GetComponent<Engine::Image>()) {
      // The sine moves glow between 0.1 and 1; a phase of 0 gives 0.55.
      const float glow = 0.55f + 0.45f * std::sin(particle.phase);
      image->SetColor({1, 1, 1, glow});
    }
  }
}

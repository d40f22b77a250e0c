/*
 * Sets up a burst of falling pictures as a hidden child node and starts it on demand. Create does
 * the configuration once, and Pour can then be called as often as needed.
 */
#include "economy/rewards/coin_shower.h"

#include "animation/party.h"
#include "platform/scene/sprite.h"

namespace CoinShower {

namespace {

constexpr int kParticles = 36;

}  // namespace

Engine::Node& Create(Engine::Node& root, std::string name, const char* picture) {
  Engine::Node& shower = root.AddChild(std::move(name));
  shower.Stretch();
  auto& party = shower.AddComponent<Party>();
  party.Creator.MaxParticles = kParticles;
  party.Creator.SpriteImage = {Engine::Sprite(picture)};
  party.Creator.RandomStart = 20;
  party.Mover.Speed = 420;
  party.Mover.RandomSpeed = true;
  party.Mover.RandomDelta = false;
  party.Mover.Delta = {0, -1};
  party.Mover.Gravity = {0, -600};
  party.Spawner.ClampTop = true;
  party.Spawner.Burst = true;
  party.Shaper.SizeMod = {72, 72};
  party.Shaper.SizeModRate = -1;
  party.Shaper.ScaleMin = 0.7f;
  party.Shaper.ScaleMax = 1.2f;
  party.Shaper.Rotate = {0, 0, 120};
  party.Shaper.RandomRotate = true;
  party.Shaper.RandomRotation = true;
  party.Fader.Life = 2.4f;
  // Hidden last, once the party is fully configured, so that Pour's activation is what shows it.
  shower.SetActive(false);
  return shower;
}

void Pour(const Engine::Handle<Engine::Node>& shower) {
  Engine::Node* node = shower.Get();
  if (node == nullptr) return;
  // Nothing here hides the node again, so a repeated pour usually finds it active and must restart
  // the party; activating it a second time would change nothing.
  if (node->ActiveSelf()) {
    if (Party* party = node->GetComponent<Party>()) party->RestartParty();
  } else {
    node->SetActive(true);
  }
}

}  // namespace CoinShower

#include "animation/fader.h"

#include "animation/steps.h"
#include "platform/base/log.h"

void Fader::Awake() {
  validFader_ = false;
  Engine::Node& node = GetNode();
  if (!node.GetComponent<Engine::Image>() && !FadeSprite) {
    Engine::Log::Warning("Pop: Missing Image on {}", node.Name());
    return;
  }
  if (FadeIn == 0 && FadeOut == 0) return;

  const float n = Animation::StepsPerSecond(*this);
  FadeDelay *= n;
  FadeLoopDelay *= n;
  if (FadeIn != 0) FadeIn = 1 / (n * FadeIn);
  if (FadeOut != 0) FadeOut = 1 / (n * FadeOut);

  alphaTarget_ = Colour.a;
  Colour.a = 0;
  colourSet_ = Colour;
  fadeInSet_ = FadeIn;
  fadeDelaySet_ = FadeDelay;
  fadeOutSet_ = FadeOut;
  fadeLoopDelaySet_ = FadeLoopDelay;
  validFader_ = true;
}

void Fader::OnEnable() {
  if (!validFader_) {
    Active = false;
    return;
  }
  CreateCopy();
  ResetCycle();
  // The new copy starts the cycle, not at the opacity the last one had when it was hidden.
  if (Engine::Image* image = img_.Get()) image->SetColor(Colour);
  Active = true;
}

void Fader::OnDisable() {
  if (Engine::Node* copy = obj_.Get()) copy->Destroy();
  obj_ = nullptr;
  img_ = nullptr;
  Active = false;
}

void Fader::CreateCopy() {
  Engine::Node& node = GetNode();
  // A new child sits at the object's origin, unturned and unscaled: its world rotation is the
  // object's.
  Engine::Node& copy = node.AddChild("fader");
  Engine::Image& image = copy.AddComponent<Engine::Image>();
  image.SetRaycastTarget(false);
  image.SetColor(Colour);
  if (FadeSprite) {
    image.SetSprite(*FadeSprite);
    image.SetNativeSize();
  } else if (const auto* own = node.GetComponent<Engine::Image>()) {
    image.SetSprite(own->GetSprite());
    image.SetType(own->GetType());
    copy.SetPivot(node.Pivot());
    copy.SetSize(node.Size());
  }
  obj_ = &copy;
  img_ = &image;
}

void Fader::ResetCycle() {
  Colour = colourSet_;
  Engine::Random& random = GetRandom();
  FadeIn = fadeInSet_ * (RandomFadeIn ? Animation::RandomFactor(random) : 1.0f);
  FadeDelay = fadeDelaySet_ * (RandomFadeDelay ? Animation::RandomFactor(random) : 1.0f);
  FadeOut = fadeOutSet_ * (RandomFadeOut ? Animation::RandomFactor(random) : 1.0f);
  FadeLoopDelay = fadeLoopDelaySet_;
  // A cycle without a fade-in or a loop delay shows its copy at once rather than never.
  if (fadeInSet_ == 0 && FadeLoopDelay <= 0) Colour.a = alphaTarget_;
}

void Fader::FixedUpdate() {
  if (!Active) return;
  if (FadeLoopDelay > 0) {
    // The last step of the wait gives the cycle its starting opacity.
    if (FadeLoopDelay <= 1) Colour.a = fadeInSet_ != 0 ? 0 : alphaTarget_;
    FadeLoopDelay -= 1;
  } else if (FadeIn > 0) {
    Colour.a += FadeIn;
    if (Colour.a >= alphaTarget_) FadeIn = 0;
  } else {
    float hold = FadeDelay;
    FadeDelay -= 1;
    if (hold <= 0 && FadeOut > 0) {
      Colour.a -= FadeOut;
      if (Colour.a < 0) {
        ResetCycle();
        if (BurstFader) Active = false;
      }
    }
  }
  if (Engine::Image* image = img_.Get()) image->SetColor(Colour);
  if (!Active) {
    fadeComplete.Raise();
    GetNode().SetActive(false);
  }
}

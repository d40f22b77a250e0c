#pragma once

#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/pointer.h"

// Enlarges its object while the pointer is over it.
class HoverBehavior : public Engine::Component, public Engine::PointerHandler {
 public:
  float hoverScale = 1.2f;

  Engine::Vec3 InitialScale() const { return initialScale_; }
  // Puts the scale back to what it was when the behaviour was attached.
  void Disable();

  std::uint32_t HandledPointerEvents() const override {
    return Engine::kPointerEnter | Engine::kPointerExit;
  }
  void OnPointerEnter(const Engine::PointerEvent& event) override;
  void OnPointerExit(const Engine::PointerEvent& event) override;

 protected:
  void Awake() override;

 private:
  Engine::Vec3 initialScale_{1, 1, 1};
};

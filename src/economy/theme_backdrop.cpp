#include "economy/theme_backdrop.h"

#include <algorithm>

#include "economy/theme_manager.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"

namespace {

constexpr Engine::Color kBackdropTint{0.62f, 0.62f, 0.62f, 1};

}  // namespace

Engine::Node& AddThemeBackdrop(Engine::Node& shade) {
  Engine::Node& backdrop = shade.AddChild("ThemeBackdrop");
  backdrop.SetAsFirstSibling();
  auto& image = backdrop.AddComponent<Engine::Image>();
  image.SetColor(kBackdropTint);
  image.SetRaycastTarget(false);
  backdrop.AddComponent<ThemeBackdrop>();
  return backdrop;
}

void ThemeBackdrop::Start() {
  ThemeManager* manager = ThemeManager::Shared();
  if (manager == nullptr) return;
  Engine::Node& node = GetNode();
  ThemeManager::UpdateImage(node.GetComponent<Engine::Image>(), "blurredbackground");
  Engine::Vec2 canvasSize{static_cast<float>(kMinimumSide), static_cast<float>(kMinimumSide)};
  if (auto* canvas = node.GetComponentInParent<Engine::Canvas>()) {
    canvasSize = canvas->GetNode().Size();
  }
  if (const Tallowen::ThemeConfiguration* theme = manager->CurrentTheme()) {
    node.SetPivot({theme->pivot[0], theme->pivot[1]});
    node.SetAnchors({theme->anchorMin[0], theme->anchorMin[1]},
                    {theme->anchorMax[0], theme->anchorMax[1]});
  }
  node.SetAnchoredPosition({0, 0});
  int side =
      std::max({kMinimumSide, static_cast<int>(canvasSize.x), static_cast<int>(canvasSize.y)});
  node.SetSize({static_cast<float>(side), static_cast<float>(side)});
}

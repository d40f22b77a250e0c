/*
 * Rebuilds a scene's decorations from scratch at every application, rather than changing them in
 * place. The image, the parents and the position must be set before Start, because the setters
 * only store them and the next drawing comes with a change of theme. The nodes are held by
 * handles, so one that is already gone is passed over.
 */
#include "economy/theme_scene.h"

#include "economy/theme_manager.h"
#include "platform/base/log.h"
#include "rules/enums.h"

void ThemeScene::SetParents(Engine::Node& behind, Engine::Node& inFront) {
  behind_ = behind;
  inFront_ = inFront;
}

void ThemeScene::Start() {
  ThemeManager* manager = ThemeManager::Shared();
  if (manager == nullptr) return;
  // Applying the setting before joining keeps a first application from applying twice.
  manager->UpdateCurrentTheme();
  themeUpdated_ = manager->ThemeUpdated().Subscribe([this] { Apply(); });
  Apply();
}

void ThemeScene::OnDestroy() {
  themeUpdated_.Reset();
}

void ThemeScene::Apply() {
  if (Engine::Image* image = backgroundImage_.Get()) ThemeManager::UpdateImage(image, "background");
  ReplaceDecorations();
}

void ThemeScene::ReplaceDecorations() {
  for (auto& effect : activeEffects_) {
    if (Engine::Node* node = effect.Get()) node->Destroy();
  }
  activeEffects_.clear();

  ThemeManager* manager = ThemeManager::Shared();
  const Tallowen::ThemeConfiguration* theme = manager ? manager->CurrentTheme() : nullptr;
  // The old objects are gone by now, so position None or no theme leaves the scene without
  // decorations.
  if (theme == nullptr || position_ == Tallowen::ThemePosition::None) return;
  std::string scene(Tallowen::Enums::Name(position_));
  for (const auto& decoration : theme->prefabs) {
    if (decoration.type != "Universal" && decoration.type != scene) continue;
    // Every position other than "Background", an empty one too, goes in front.
    Engine::Node* parent = decoration.position == "Background" ? behind_.Get() : inFront_.Get();
    if (parent == nullptr) continue;
    std::string path = theme->DecorationPath(decoration);
    if (Engine::Node* made = manager->Decorations().Create(path, *parent)) {
      activeEffects_.emplace_back(made);
    } else {
      Engine::Log::Warning("Can't load: {}", path);
    }
  }
}

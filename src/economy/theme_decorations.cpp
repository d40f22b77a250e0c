#include "economy/theme_decorations.h"

#include "platform/scene/image.h"
#include "platform/scene/runtime.h"

namespace Tallowen {

void ThemeDecorations::Register(std::string path, Builder builder) {
  builders_.insert_or_assign(std::move(path), std::move(builder));
}

Engine::Node* ThemeDecorations::Create(const std::string& path, Engine::Node& parent) const {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto builder = builders_.find(path); builder != builders_.end()) {
    Engine::Node& node = parent.AddChild(name);
    builder->second(node);
    return &node;
  }
  Engine::Runtime& runtime = parent.GetRuntime();
  if (!runtime.LoadImage(path, runtime.DisplayScale())) return nullptr;
  Engine::Node& node = parent.AddChild(name);
  auto& image = node.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite(path));
  image.SetNativeSize();
  return &node;
}

}  // namespace Tallowen

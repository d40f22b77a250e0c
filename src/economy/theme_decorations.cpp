/*
 * Keeps two tables of builders, by whole path and by file name, and searches them each time an
 * object is made, so a builder must be registered before the objects that need it.
 */
#include "economy/theme_decorations.h"

#include "platform/scene/image.h"
#include "platform/scene/runtime.h"

namespace Tallowen {

void ThemeDecorations::Register(std::string path, PathBuilder builder) {
  builders_.insert_or_assign(std::move(path), std::move(builder));
}

void ThemeDecorations::RegisterKind(std::string fileName, Builder builder) {
  kinds_.insert_or_assign(std::move(fileName), std::move(builder));
}

Engine::Node* ThemeDecorations::Create(const std::string& path, Engine::Node& parent) const {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  const std::size_t slash = path.find_last_of('/');
  std::string name = path.substr(slash + 1);
  if (auto builder = builders_.find(path); builder != builders_.end()) {
    Engine::Node& node = parent.AddChild(name);
    builder->second(node);
    return &node;
  }
  if (auto kind = kinds_.find(name); kind != kinds_.end()) {
    Engine::Node& node = parent.AddChild(name);
    if (kind->second(node, slash == std::string::npos ? std::string() : path.substr(0, slash))) {
      return &node;
    }
    // A refusal ends here and is not retried as a picture; the node had to exist first for the
    // builder to fill.
    node.Destroy();
    return nullptr;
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

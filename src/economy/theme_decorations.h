#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/node.h"

namespace Tallowen {

// How a theme's decoration objects are made, by their resource path: a builder registered for
// the path fills the node made for the object; else one registered for the file's name (a kind
// of object that any theme's folder may hold) fills it from that folder, when the folder has what
// it needs; any other path names a picture that the node shows whole.
class ThemeDecorations {
 public:
  using PathBuilder = std::function<void(Engine::Node& decoration)>;
  // False when the theme's folder lacks what the object needs.
  using Builder = std::function<bool(Engine::Node& decoration, const std::string& folder)>;

  // Replaces the builder of a path.
  void Register(std::string path, PathBuilder builder);
  // Replaces the builder of a kind of object, by its file name.
  void RegisterKind(std::string fileName, Builder builder);
  // Makes the object under the parent; none, with nothing made, when the path names neither a
  // builder nor a packaged picture.
  Engine::Node* Create(const std::string& path, Engine::Node& parent) const;

 private:
  std::map<std::string, PathBuilder, std::less<>> builders_;
  std::map<std::string, Builder, std::less<>> kinds_;
};

}  // namespace Tallowen

#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/node.h"

namespace Tallowen {

// How a theme's decoration objects are made, by their resource path: a registered builder fills
// the node made for the object; any other path names a picture that the node shows whole.
class ThemeDecorations {
 public:
  using Builder = std::function<void(Engine::Node& decoration)>;

  // Replaces the builder of a path.
  void Register(std::string path, Builder builder);
  // Makes the object under the parent; none, with nothing made, when the path names neither a
  // builder nor a packaged picture.
  Engine::Node* Create(const std::string& path, Engine::Node& parent) const;

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace Tallowen

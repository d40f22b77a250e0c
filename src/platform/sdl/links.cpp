/*
 * Checks a link's characters and scheme, then passes it to the desktop; OpenLink makes the check
 * itself, so callers need not do it first.
 */
#include "platform/sdl/links.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/base/log.h"

namespace Engine {

bool IsOpenableLink(std::string_view url) {
  // Control characters and spaces have no place in a link and could confuse the handler.
  const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
  if (!clean) return false;
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  if (scheme == "http" || scheme == "https") return rest.starts_with("//") && rest.size() > 2;
  return false;
}

bool OpenLink(std::string_view url) {
  if (!IsOpenableLink(url)) {
    Log::Warning("Links: refused to open {:?}", std::string(url.substr(0, 200)));
    return false;
  }
  // SDL needs a terminated string, which a view does not promise.
  const std::string text(url);
  if (SDL_OpenURL(text.c_str()) != 0) {
    Log::Error("Links: cannot open {}: {}", text, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace Engine

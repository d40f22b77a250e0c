#pragma once

#include <string_view>

namespace Engine {

// Whether a link may be opened: http, https and mailto only (the scheme in any case).
bool IsOpenableLink(std::string_view url);

// Opens a link in the desktop's own handler, without a shell. Any other scheme is refused and
// logged; false when refused or when the desktop cannot open it.
bool OpenLink(std::string_view url);

}  // namespace Engine

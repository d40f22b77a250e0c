/*
 * Encodes a code point as UTF-8: kMenu, 0xe5d2, becomes the bytes EE 97 92.
 */
#include "widgets/type.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace Widgets {

std::string IconText(char32_t codePoint) {
  std::string text;
  utf8::append(static_cast<std::uint32_t>(codePoint), std::back_inserter(text));
  return text;
}

}  // namespace Widgets

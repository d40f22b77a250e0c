#pragma once

#include "widgets/buttons.h"
#include "widgets/panels.h"

// What the table's dialogs share in their templates.
namespace TableDialogs {

// The height of a dialog frame around its body: padding, title and button row, as the frame lays
// out its body.
inline constexpr float kFrameChrome = 2 * Widgets::DialogLayout::kPadding +
                                      Widgets::DialogLayout::kTitleHeight +
                                      Widgets::ButtonSize::kHeight - 8;

}  // namespace TableDialogs

#pragma once

#include "animation/pop.h"
#include "platform/scene/node.h"
#include "widgets/buttons.h"
#include "widgets/panels.h"

// What the table's dialogs share in their templates.
namespace TableDialogs {

// Slides the dialog's frame in from below while its shade fades in, and out again the same way.
// The Pop goes on `root`, the dialog's own object; the caller binds its `bumpOutComplete`.
// The height of a dialog frame around its body: padding, title and button row, as the frame lays
// out its body.
inline constexpr float kFrameChrome = 2 * Widgets::DialogLayout::kPadding +
                                      Widgets::DialogLayout::kTitleHeight +
                                      Widgets::ButtonSize::kHeight - 8;

Pop& AddSlide(Engine::Node& root, const Widgets::Dialog& dialog);

}  // namespace TableDialogs

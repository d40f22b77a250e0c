#pragma once

#include "animation/pop.h"
#include "platform/scene/node.h"
#include "widgets/panels.h"

namespace Widgets {

// Slides the dialog's frame in from below while its shade fades in, and out again the same way.
// The Pop goes on `root`, the dialog's own object; the caller binds its `bumpOutComplete`.
Pop& AddSlide(Engine::Node& root, const Dialog& dialog);

}  // namespace Widgets

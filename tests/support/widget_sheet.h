#pragma once

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Testing {

// A developer's sheet of every shared widget, on the felt: buttons in each state, labels, pills,
// badges, seat markers, a progress bar and a pie chart. "ShowDialog" opens a paper dialog (a score
// card, text fields) and "ShowDarkDialog" a dark one, each closed by its buttons; "Menu" lays menu
// cards over the sheet.
inline constexpr const char* kWidgetSheet = "WidgetSheet";
void BuildWidgetSheet(Engine::Node& sceneRoot);
void RegisterWidgetSheet(Engine::Runtime& runtime);

}  // namespace Testing

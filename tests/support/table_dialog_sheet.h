#pragma once

#include <memory>

#include "platform/scene/runtime.h"
#include "rules/board_services.h"

namespace Testing {

// The table's dialogs over the felt, each opened by a button of the sheet ("Open" and the
// dialog's name, as "OpenScoreCard"). The score cards and the game-over screen show boards of
// games played to their end by random seats: two seats, three seats and Persian.
inline constexpr const char* kTableDialogSheet = "TableDialogSheet";
// `services` are the outward calls of the sheet's boards (the application's, so that the
// game-over screen records its experience).
void RegisterTableDialogSheet(Engine::Runtime& runtime,
                              std::shared_ptr<Tallowen::BoardServices> services);

}  // namespace Testing

#pragma once

#include "platform/scene/runtime.h"
#include "table/scene/game_scene_script.h"

// The five table scenes, one a mode: the themed felt, the table view, the controller's objects
// over it and the dialogs above everything.
namespace GameScenes {

inline constexpr const char* kRegular = "GameScene";
inline constexpr const char* kThreePlayers = "ThreeGameScene";
inline constexpr const char* kPartnership = "PartnershipGameScene";
inline constexpr const char* kPersian = "PersianGameScene";
inline constexpr const char* kDealerGambit = "DealerGameScene";

// `services` must outlive the runtime's scenes.
void Register(Engine::Runtime& runtime, const GameSceneServices& services);

}  // namespace GameScenes

#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

// The first scene's script: fixes the frame rate, gives the starting balances on the first
// launch, clamps implausible score statistics, starts the profile and hands over to the main
// menu. On the very first run it sets up a guest profile and, for a player without experience,
// chooses the tutorial as the game type.
class LoadingSceneScript final : public Engine::Component {
 public:
  static constexpr const char* kFirstRunKey = "Welcome.FacebokConnect";
  static constexpr double kFrameRate = 30;
  static constexpr double kWelcomeDelay = 0.3;
  static constexpr int kStartingChips = 200;

 protected:
  void Start() override;

 private:
  Engine::Routine LoadMainMenu();
  Engine::Routine LoadWelcomeScene();
  void ProfileReady();
  void InitializeDesktop();
};

// The last scene: loading it ends the program.
class QuittingSceneScript final : public Engine::Component {
 protected:
  void Start() override;
};

/*
 * Maps each sound to its packaged clip and passes play and stop requests to the audio output.
 * Initialize, PlaySound and StopSound go through Started, which reads the sound setting on first
 * use and keeps it in a flag, so later plays need no store lookup. UpdatePlaySounds refreshes that
 * flag.
 */
#include "core/sound_manager.h"

#include <array>

#include "core/settings_access_layer.h"

namespace Tallowen {

std::string_view SoundResourcePath(Sounds sound) {
  // Indexed by the enum's number, so the order must follow Sounds and not the clip names: LevelUp
  // is 10 and gives "Sounds/magic_flourish_05". A number outside 0 to 14 makes at() throw
  // std::out_of_range.
  static constexpr std::array<std::string_view, 15> kPaths{"Sounds/ButtonTap",
                                                           "Sounds/CardFlip",
                                                           "Sounds/CardSlide",
                                                           "Sounds/DealingCards",
                                                           "Sounds/Lost",
                                                           "Sounds/PieceMove",
                                                           "Sounds/SndGin",
                                                           "Sounds/SndKnock",
                                                           "Sounds/SndPlayerPass",
                                                           "Sounds/Won",
                                                           "Sounds/magic_flourish_05",
                                                           "Sounds/CoinShower",
                                                           "Sounds/DominoAlert",
                                                           "Sounds/SlotPresent",
                                                           "Sounds/SlotSpinningTriggerOnSpinTap"};
  return kPaths.at(static_cast<std::size_t>(sound));
}

}  // namespace Tallowen

SoundManager* SoundManager::Started() {
  SoundManager* manager = Shared();
  if (manager != nullptr && !manager->started_) {
    manager->started_ = true;
    manager->playSounds_ = Tallowen::SettingsAccessLayer::GetPlaySounds();
  }
  return manager;
}

void SoundManager::Initialize() {
  Started();
}

void SoundManager::PlaySound(Tallowen::Sounds sound) {
  SoundManager* manager = Started();
  if (manager == nullptr || !manager->playSounds_ || manager->output_ == nullptr) return;
  manager->output_->Play(Tallowen::SoundResourcePath(sound), 1.0f);
}

void SoundManager::StopSound(Tallowen::Sounds sound) {
  SoundManager* manager = Started();
  // playSounds_ is left out of this test so that a sound begun before the setting was turned off
  // can still be stopped.
  if (manager == nullptr || manager->output_ == nullptr) return;
  manager->output_->Stop(Tallowen::SoundResourcePath(sound));
}

void SoundManager::UpdatePlaySounds() {
  SoundManager* manager = Shared();
  // Before the first start there is nothing to refresh, as Started will read the setting itself.
  if (manager == nullptr || !manager->started_) return;
  manager->playSounds_ = Tallowen::SettingsAccessLayer::GetPlaySounds();
}

#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <string_view>

#include "core/shared_instance.h"
#include "platform/scene/audio.h"

namespace Tallowen {

enum class Sounds : std::int32_t {
  ButtonTap = 0,
  CardFlip = 1,
  CardSlide = 2,
  DealingCards = 3,
  Lost = 4,
  PieceMove = 5,
  SndGin = 6,
  SndKnock = 7,
  SndPlayerPass = 8,
  Won = 9,
  LevelUp = 10,
  CoinShower = 11,
  SlotAlert = 12,
  SlotPresent = 13,
  SlotSpin = 14
};
BOOST_DESCRIBE_ENUM(Sounds, ButtonTap, CardFlip, CardSlide, DealingCards, Lost, PieceMove, SndGin,
                    SndKnock, SndPlayerPass, Won, LevelUp, CoinShower, SlotAlert, SlotPresent,
                    SlotSpin)

// The packaged clip of each sound.
std::string_view SoundResourcePath(Sounds sound);

}  // namespace Tallowen

// Plays the game's sound effects while the sound setting is on. The manager reads the setting
// when it first acts and again when the setting changes. Owned by the application; without the
// platform's audio it stays silent.
class SoundManager : public Tallowen::SharedInstance<SoundManager> {
 public:
  explicit SoundManager(Engine::Audio* output) : output_(output) {}

  static void Initialize();
  static void PlaySound(Tallowen::Sounds sound);
  // Stops the sound whatever the setting.
  static void StopSound(Tallowen::Sounds sound);
  // Reads the setting again; nothing before the manager first acted.
  static void UpdatePlaySounds();

 private:
  static SoundManager* Started();

  Engine::Audio* output_;
  bool started_ = false;
  bool playSounds_ = true;
};

/*
 * Tests SdlAudio on SDL's dummy driver and with a driver that does not exist. The fixture writes
 * two short WAV files into the resource folder, and the tests count busy mixer channels and log
 * lines to see what each call did. The driver is chosen through an environment variable, which
 * must be set before SdlAudio is constructed.
 */
#include "platform/sdl/sdl_audio.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/sdl/sdl_fixture.h"

namespace Engine {
namespace {

// A second of a quiet tone as 16-bit mono PCM.
void WriteWav(const std::filesystem::path& file) {
  constexpr std::uint32_t kRate = 22050;
  std::vector<std::int16_t> samples(kRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // A step of 0.1 radians at 22050 samples a second gives about 351 Hz, and the peak of 2000 is
    // far below the 16-bit limit of 32767.
    samples[i] = static_cast<std::int16_t>(2000 * std::sin(static_cast<double>(i) * 0.1));
  }
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // The bytes go out in the machine's own order. WAV fields are little-endian, so this needs a
  // little-endian machine.
  auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<char*>(&v), 2); };
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The size leaves out the first eight bytes of the file: 44100 bytes of data give 44136.
  u32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, kRate);
  u32(out, kRate * 2);
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class SdlAudioTest : public SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    WriteWav(root_ / "Sounds" / "CardSlide.wav");
    WriteWav(root_ / "Sounds" / "ButtonTap.wav");
  }
  void TearDown() override {
    // The variable belongs to the whole process and would otherwise carry over into later tests.
    unsetenv("SDL_AUDIODRIVER");  // NOLINT(concurrency-mt-unsafe): the audio thread has ended
    SdlFixture::TearDown();
  }
};

TEST_F(SdlAudioTest, EachClipHasOneVoiceThatPlayingAgainRestarts) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // NOLINT(concurrency-mt-unsafe): before audio starts
  SdlAudio audio{Resources(root_)};
  ASSERT_TRUE(audio.Available());

  audio.Play("Sounds/CardSlide", 1);
  audio.Play("Sounds/CardSlide", 0.5f);
  // Passing -1 counts all channels that are playing. The clips last a second, so the first is
  // still sounding here, and a second voice would make the count 2.
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.Play("Sounds/ButtonTap", 1);
  EXPECT_EQ(Mix_Playing(-1), 2);

  audio.Stop("Sounds/CardSlide");
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.Stop("Sounds/Unplayed");
  audio.StopAll();
  EXPECT_EQ(Mix_Playing(-1), 0);

  for (int i = 0; i < 3; ++i) audio.Play("Sounds/Missing", 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Three failed plays must leave a single line in the log.
  EXPECT_EQ(LogLinesContaining("Sounds/Missing"), 1) << log_.str();
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // NOLINT(concurrency-mt-unsafe): as above
  SdlAudio audio{Resources(root_)};
  EXPECT_FALSE(audio.Available());
  // Without a device these calls must still return normally and add no second message.
  audio.Play("Sounds/CardSlide", 1);
  audio.Stop("Sounds/CardSlide");
  audio.StopAll();
  EXPECT_EQ(LogLinesContaining("runs silent"), 1) << log_.str();
}

}  // namespace
}  // namespace Engine

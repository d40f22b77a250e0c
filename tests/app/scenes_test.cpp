/*
 * Draws the backdrop scene into an offscreen target and reads pixels back to see that the felt
 * reaches the edges. A temporary folder with one generated picture serves as the resources root,
 * and the runtime is driven by hand for two frames on a virtual clock.
 */
#include "app/scenes.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/clock.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/sdl_system.h"

namespace {

namespace fs = std::filesystem;

TEST(Scenes, TheBackdropCoversTheWindow) {
  char pattern[] = "/tmp/tallowen-scenes-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "Backdrops");
  {
    // Declared first in its own block, so that SDL is shut down after the surface, textures and
    // target made under it, and all before the folder is removed.
    Engine::SdlSystem sdl(Engine::SdlSystem::Video::None);
    Engine::SurfaceHandle felt(
        SDL_CreateRGBSurfaceWithFormat(0, 192, 108, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(felt.get(), nullptr, SDL_MapRGBA(felt->format, 0x1d, 0x7a, 0x63, 255));
    ASSERT_EQ(IMG_SavePNG(felt.get(), (root / "Backdrops" / "Felt.png").c_str()), 0);

    // The picture is 16:9 and the target 4:3: fitted whole it would be 160 x 90 and leave strips
    // of 15 pixels above and below, where the two corner points lie.
    Engine::OffscreenTarget target(160, 120);
    Engine::TextureStore textures;
    Engine::SdlGraphics graphics(target.Renderer(), textures, Engine::Resources(root));
    Engine::VirtualClock clock;
    Engine::Runtime runtime({clock, &graphics, 1});
    Scenes::RegisterAll(runtime);
    runtime.SetWindowSize(target.Width(), target.Height());
    runtime.LoadScene(Scenes::kBackdrop);
    for (int frame = 0; frame < 2; ++frame) {
      clock.Advance(0.02);
      runtime.BeginFrame(0.02);
      if (runtime.NeedsRedraw()) {
        Engine::DrawListRenderer(textures).Draw(target.Renderer(), runtime.BuildDrawList());
      }
      runtime.EndFrame();
    }
    for (auto [x, y] : {std::pair{1, 1}, std::pair{80, 60}, std::pair{158, 118}}) {
      const Engine::Rgba pixel = target.PixelAt(x, y);
      EXPECT_NEAR(pixel.g, 0x7a, 3) << x << "," << y;
      EXPECT_NEAR(pixel.r, 0x1d, 3) << x << "," << y;
    }
  }
  fs::remove_all(root);
}

}  // namespace

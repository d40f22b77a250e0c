#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/draw_list.h"

namespace Engine {

// Where a frame's pixels may differ from the frame before it.
struct FrameDamage {
  bool full = true;              // everything: draw the whole frame
  std::vector<PixelRect> areas;  // otherwise these, none when nothing changed
};

// The pixels that `command` can touch on a screen of `width` x `height`: its corners' box, a
// little wider for the rounding of the drawing paths, within its clip and the screen. Empty when
// it touches none; the whole screen when a corner is not a finite number.
PixelRect CommandBounds(const DrawList& list, const DrawCommand& command, int width, int height);

// Compares each frame's draw list with the one before it. A pixel outside every command that was
// added, removed or changed (its texture, clip, corners, colours or texture coordinates) meets the
// same commands in the same order in both frames, so it keeps its colour: only the changed
// commands' old and new bounds need drawing again. Textures are never changed under their id.
class DamageTracker {
 public:
  // More than this many areas are merged into fewer.
  static constexpr std::size_t kMaxAreas = 6;
  // Damage over this share of the screen is drawn whole.
  static constexpr double kFullShare = 0.5;

  // The damage of `list` against the list given last time; full the first time, after Reset and
  // when the screen's size changed.
  FrameDamage Next(const DrawList& list, int width, int height);
  // The next frame is drawn whole, as when what is on screen is lost.
  void Reset() { previous_.reset(); }

 private:
  // A command that touches the screen, with what tells it apart.
  struct Drawn {
    std::uint64_t hash = 0;
    PixelRect bounds;
    std::size_t command = 0;  // its index in the list
  };
  struct Frame {
    DrawList list;
    std::vector<Drawn> drawn;
    int width = 0, height = 0;
  };

  static std::vector<Drawn> Collect(const DrawList& list, int width, int height);
  static bool Same(const DrawList& a, const Drawn& x, const DrawList& b, const Drawn& y);

  std::optional<Frame> previous_;
};

// `a` and `b`'s overlap; empty (zero width or height) when they do not overlap.
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

}  // namespace Engine

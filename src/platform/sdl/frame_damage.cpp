/*
 * Finds the screen rectangles to draw again by diffing two draw lists as sequences of commands.
 * DamageTracker::Next reduces the new list to hashed, bounded entries through Collect, swaps that
 * frame into previous_, and pairs its entries with the old ones through Same. The bounds of
 * unpaired entries from either frame go through AddArea, which keeps the result short and its
 * rectangles apart. Since each call replaces the stored frame, Next has to see the frames in the
 * order they are shown, and an early return still leaves the new frame as the next reference.
 */
#include "platform/sdl/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace Engine {

namespace {

// The drawing paths move edges to pixel edges and turned copies round their box outwards: two
// pixels each way covers both.
constexpr int kMargin = 2;
// Past this many cells the comparison gives up and the frame is drawn whole.
constexpr std::size_t kMaxComparisons = std::size_t{1} << 20;

long long Area(const PixelRect& r) {
  return static_cast<long long>(r.width) * r.height;
}

bool Empty(const PixelRect& r) {
  return r.width <= 0 || r.height <= 0;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// Sharing just an edge or a corner counts: x 0 with width 10 touches x 10. Intersection calls the
// same pair empty.
bool Touch(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

// Adds `area` to `areas`, merging it with those it touches, and the pair whose union grows least
// while there are too many.
void AddArea(std::vector<PixelRect>& areas, PixelRect area) {
  // The scan starts over after each merge, because the grown rectangle may now reach entries it
  // had passed; the break is also needed as erase invalidates the iterator. On exit no two entries
  // touch.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = areas.begin(); it != areas.end(); ++it) {
      if (Touch(*it, area)) {
        area = Union(*it, area);
        areas.erase(it);
        merged = true;
        break;
      }
    }
  }
  areas.push_back(area);
  while (areas.size() > DamageTracker::kMaxAreas) {
    std::size_t bestA = 0, bestB = 1;
    long long bestGrowth = std::numeric_limits<long long>::max();
    for (std::size_t a = 0; a < areas.size(); ++a) {
      for (std::size_t b = a + 1; b < areas.size(); ++b) {
        // Growth is the number of pixels in neither rectangle that the union would add: two 10 x
        // 10 squares at x 0 and x 20 in one row give 300 - 100 - 100 = 100.
        const long long growth = Area(Union(areas[a], areas[b])) - Area(areas[a]) - Area(areas[b]);
        if (growth < bestGrowth) {
          bestGrowth = growth;
          bestA = a;
          bestB = b;
        }
      }
    }
    const PixelRect joined = Union(areas[bestA], areas[bestB]);
    // bestB is the larger index, so erasing it first leaves bestA pointing at the right entry.
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestA));
    // The union may touch other entries, so it goes through the merging again. Two entries left
    // and at most one comes back, so the list shrinks.
    AddArea(areas, joined);
  }
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash;
}

// Hashes the bit pattern, so 0.0 and -0.0 differ here though SameVertex finds them equal. Such a
// command counts as changed, which costs some drawing but leaves no stale pixels.
std::uint64_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool SameVertex(const Vertex& a, const Vertex& b) {
  return a.x == b.x && a.y == b.y && a.color == b.color && a.u == b.u && a.v == b.v;
}

}  // namespace

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

PixelRect CommandBounds(const DrawList& list, const DrawCommand& command, int width, int height) {
  const PixelRect screen{0, 0, width, height};
  // A range that runs past the index list gives empty bounds. Collect drops such commands, which
  // is why the loops there and in Same read indices without checking the range again.
  if (command.indexCount == 0 ||
      std::size_t{command.firstIndex} + command.indexCount > list.indices.size()) {
    return {0, 0, 0, 0};
  }
  float left = std::numeric_limits<float>::max(), top = left;
  float right = std::numeric_limits<float>::lowest(), bottom = right;
  bool any = false;
  for (std::uint32_t i = 0; i < command.indexCount; ++i) {
    const int index = list.indices[command.firstIndex + i];
    if (index < 0 || static_cast<std::size_t>(index) >= list.vertices.size()) continue;
    const Vertex& v = list.vertices[static_cast<std::size_t>(index)];
    // Returns before the clip is applied, so the result may be larger than the clip.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return screen;
    left = std::min(left, v.x);
    right = std::max(right, v.x);
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
    any = true;
  }
  if (!any) return {0, 0, 0, 0};
  // Far outside the screen is outside it: keep the arithmetic in range.
  const auto pixel = [](float value, int limit) {
    // Converting a float outside int's range is undefined, hence the clamp first. With a limit of
    // 800, 1e9 becomes 801, and the intersection with the screen cuts that to 800.
    return static_cast<int>(std::clamp(value, -1.0f, static_cast<float>(limit) + 1));
  };
  // Corners from x 10.4 to 20.2 give 10 - 2 = 8 and 21 + 2 = 23, a width of 15.
  const int x0 = pixel(std::floor(left) - kMargin, width);
  const int y0 = pixel(std::floor(top) - kMargin, height);
  const int x1 = pixel(std::ceil(right) + kMargin, width);
  const int y1 = pixel(std::ceil(bottom) + kMargin, height);
  PixelRect bounds = Intersection({x0, y0, x1 - x0, y1 - y0}, screen);
  if (command.clip) bounds = Intersection(bounds, *command.clip);
  return bounds;
}

std::vector<DamageTracker::Drawn> DamageTracker::Collect(const DrawList& list, int width,
                                                         int height) {
  std::vector<Drawn> drawn;
  drawn.reserve(list.commands.size());
  for (std::size_t at = 0; at < list.commands.size(); ++at) {
    const DrawCommand& command = list.commands[at];
    const PixelRect bounds = CommandBounds(list, command, width, height);
    // A command that has moved off the screen gets no entry, so its old entry finds no partner and
    // its old place is drawn again.
    if (Empty(bounds)) continue;
    std::uint64_t hash = Mix(command.texture, command.indexCount);
    if (command.clip) {
      const PixelRect& c = *command.clip;
      hash =
          Mix(Mix(Mix(Mix(hash, static_cast<std::uint32_t>(c.x)), static_cast<std::uint32_t>(c.y)),
                  static_cast<std::uint32_t>(c.width)),
              static_cast<std::uint32_t>(c.height));
    }
    // Hashes what the indices refer to, not their numbers, so a command still matches when its
    // vertices merely sit elsewhere in the list.
    for (std::uint32_t i = 0; i < command.indexCount; ++i) {
      const int index = list.indices[command.firstIndex + i];
      if (index < 0 || static_cast<std::size_t>(index) >= list.vertices.size()) {
        hash = Mix(hash, 0xffffffffULL);
        continue;
      }
      const Vertex& v = list.vertices[static_cast<std::size_t>(index)];
      std::uint32_t colour = 0;
      std::memcpy(&colour, &v.color, sizeof colour);
      hash = Mix(Mix(Mix(Mix(Mix(hash, Bits(v.x)), Bits(v.y)), colour), Bits(v.u)), Bits(v.v));
    }
    drawn.push_back({hash, bounds, at});
  }
  return drawn;
}

bool DamageTracker::Same(const DrawList& a, const Drawn& x, const DrawList& b, const Drawn& y) {
  // Different hashes settle it cheaply; equal ones may be a collision, so everything is compared
  // below. A NaN is unequal to itself, so a command with one at a valid vertex never matches.
  if (x.hash != y.hash) return false;
  const DrawCommand& p = a.commands[x.command];
  const DrawCommand& q = b.commands[y.command];
  if (p.texture != q.texture || p.clip != q.clip || p.indexCount != q.indexCount) return false;
  for (std::uint32_t i = 0; i < p.indexCount; ++i) {
    const int first = a.indices[p.firstIndex + i];
    const int second = b.indices[q.firstIndex + i];
    const bool firstValid = first >= 0 && static_cast<std::size_t>(first) < a.vertices.size();
    const bool secondValid = second >= 0 && static_cast<std::size_t>(second) < b.vertices.size();
    if (firstValid != secondValid) return false;
    if (firstValid && !SameVertex(a.vertices[static_cast<std::size_t>(first)],
                                  b.vertices[static_cast<std::size_t>(second)])) {
      return false;
    }
  }
  return true;
}

FrameDamage DamageTracker::Next(const DrawList& list, int width, int height) {
  // The frame holds its own copy of the list, as Same reads the vertices again on the next call.
  Frame current{list, {}, width, height};
  current.drawn = Collect(current.list, width, height);
  std::optional<Frame> previous = std::exchange(previous_, std::move(current));
  // A default FrameDamage has full set, so every `return {}` here asks for the whole frame.
  if (!previous || previous->width != width || previous->height != height) return {};

  const std::vector<Drawn>& before = previous->drawn;
  const std::vector<Drawn>& after = previous_->drawn;
  const auto same = [&](std::size_t i, std::size_t j) {
    return Same(previous->list, before[i], previous_->list, after[j]);
  };
  // Commands kept at the start and the end, then the longest run in order of those between.
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && same(head, head)) ++head;
  std::size_t tail = 0;
  // Subtracting head keeps a command from being counted at both ends: from A A to A A A, head is
  // 2, tail stays 0 and one added command remains.
  while (tail < before.size() - head && tail < after.size() - head &&
         same(before.size() - 1 - tail, after.size() - 1 - tail)) {
    ++tail;
  }
  const std::size_t n = before.size() - head - tail;
  const std::size_t m = after.size() - head - tail;
  // Bounds both time and the table's memory: 1024 by 1024 commands still pass, 1025 by 1024 do
  // not.
  if (n * m > kMaxComparisons) return {};

  std::vector<bool> beforeKept(n, false), afterKept(m, false);
  if (n > 0 && m > 0) {
    // lengths[i][j]: the longest common run of before[head + i...] and after[head + j...].
    std::vector<std::uint32_t> lengths((n + 1) * (m + 1), 0);
    const auto cell = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
      return lengths[i * (m + 1) + j];
    };
    // Runs backwards because each cell needs those after it; the extra last row and column stay
    // zero as the end of the lists.
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        cell(i, j) = same(head + i, head + j) ? cell(i + 1, j + 1) + 1
                                              : std::max(cell(i + 1, j), cell(i, j + 1));
      }
    }
    // Follows the table forwards, dropping whichever side leaves the longer run. From A B C to B C
    // D it drops A, keeps B and C, and leaves D as added. From A B to B A just B is kept, so A's
    // bounds are redrawn and the new overlap comes out right.
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (same(head + i, head + j)) {
        beforeKept[i++] = true;
        afterKept[j++] = true;
      } else if (cell(i + 1, j) >= cell(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }

  FrameDamage damage{false, {}};
  for (std::size_t i = 0; i < n; ++i) {
    if (!beforeKept[i]) AddArea(damage.areas, before[head + i].bounds);
  }
  for (std::size_t j = 0; j < m; ++j) {
    if (!afterKept[j]) AddArea(damage.areas, after[head + j].bounds);
  }
  // The areas do not overlap, so the sum counts no pixel twice.
  long long covered = 0;
  for (const PixelRect& area : damage.areas) covered += Area(area);
  const double screen = static_cast<double>(width) * height;
  // On 1920 x 1080 the limit is 1036800 pixels; exactly that many are still drawn as areas.
  if (static_cast<double>(covered) > kFullShare * screen) return {};
  return damage;
}

}  // namespace Engine

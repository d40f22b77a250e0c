/*
 * Does the geometry of upright rectangles: the thresholded overlap test builds on Intersection,
 * which first asks the plain overlap test.
 */
#include "cards/rectangle.h"

#include <algorithm>
#include <cmath>

namespace CardLibrary {

bool Rectangle::ContainsPoint(float px, float py) const {
  double dx = px;
  double dy = py;
  return x <= dx && dx <= x + width && y <= dy && dy <= y + height;
}

bool Rectangle::OverlapsRectangle(const Rectangle& r) const {
  return !(y > r.y + r.height || y + height < r.y || x > r.x + r.width || x + width < r.x);
}

bool Rectangle::OverlapsRectangle(const Rectangle& r, float threshold) const {
  double area = r.width * r.height;
  if (area == 0) return false;
  // With r 10 by 10 and a shared part of 5 by 10, this is 50 / 100 = 0.5, so a threshold of 0.5
  // still passes.
  return Intersection(r).ComputeArea() / area >= static_cast<double>(threshold);
}

Rectangle Rectangle::Intersection(const Rectangle& r) const {
  if (!OverlapsRectangle(r)) return {};
  double left = std::max(x, r.x);
  double top = std::max(y, r.y);
  return {left, top, std::abs(std::min(x + width, r.x + r.width) - left),
          std::abs(std::min(y + height, r.y + r.height) - top)};
}

void Rectangle::MergeWith(const Rectangle& r) {
  if (width == 0 && r.width != 0) {
    *this = r;
    return;
  }
  // A negative width, or zero width on both sides, leaves this rectangle as it is; otherwise a
  // zero x and y would pull the union towards the origin.
  if (width <= 0) return;
  double left = std::min(x, r.x);
  double top = std::min(y, r.y);
  double right = std::max(x + width, r.x + r.width);
  double bottom = std::max(y + height, r.y + r.height);
  *this = {left, top, right - left, bottom - top};
}

}  // namespace CardLibrary

#pragma once

namespace CardLibrary {

// A rectangle in its parent's coordinates; (x, y) is the corner with the smallest coordinates.
// The table's views build one for each hit test.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  // Edges included.
  bool ContainsPoint(float px, float py) const;
  // Rectangles that only touch overlap.
  bool OverlapsRectangle(const Rectangle& r) const;
  // Whether the intersection covers at least `threshold` of r's area; false when r has none.
  bool OverlapsRectangle(const Rectangle& r, float threshold) const;
  Rectangle Intersection(const Rectangle& r) const;
  // Grows this rectangle to cover r; a zero-width rectangle takes r over whole.
  void MergeWith(const Rectangle& r);
  double ComputeArea() const { return width * height; }
};

}  // namespace CardLibrary

#pragma once

#include <vector>

#include "platform/scene/graphic.h"

namespace Widgets {

// One slice: its colour and its share of the full circle, in percent.
struct ChartDatum {
  Engine::Color color;
  float percent = 0;
};

// A pie of slices drawn as its own mesh, from the bottom of the circle clockwise, slice after
// slice. The circle fills the node's rectangle (an ellipse when it is not square), centred on the
// pivot. A slice is a fan of equal segments, `resolution` of them to a full circle; a slice too
// small for one segment is not drawn, but still takes its room.
class PieChart : public Engine::Graphic {
 public:
  static constexpr int kDefaultResolution = 20;
  static constexpr int kMinimumResolution = 2;
  static constexpr int kMaximumResolution = 100;

  const std::vector<ChartDatum>& Data() const { return data_; }
  // Stores the slices and rebuilds the mesh. A caller that edits `MutableData` in place calls
  // SetDirty afterwards.
  void SetData(std::vector<ChartDatum> data);
  std::vector<ChartDatum>& MutableData() { return data_; }
  int Resolution() const { return resolution_; }
  void SetResolution(int segments);  // clamped to 2 to 100

  bool IsValidData() const { return !data_.empty(); }

 protected:
  void Fill(Engine::MeshBuilder& mesh, const Engine::FillContext& context) override;

 private:
  void DrawArc(Engine::MeshBuilder& mesh, Engine::Vec2 center, Engine::Vec2 radii, float start,
               float end, Engine::Color color) const;

  std::vector<ChartDatum> data_;
  int resolution_ = kDefaultResolution;
};

}  // namespace Widgets

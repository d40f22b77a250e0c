#include "widgets/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/node.h"

namespace Widgets {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kBottom = 1.5f * std::numbers::pi_v<float>;

}  // namespace

void PieChart::SetData(std::vector<ChartDatum> data) {
  data_ = std::move(data);
  SetDirty();
}

void PieChart::SetResolution(int segments) {
  resolution_ = std::clamp(segments, kMinimumResolution, kMaximumResolution);
  SetDirty();
}

void PieChart::Fill(Engine::MeshBuilder& mesh, const Engine::FillContext& /*context*/) {
  mesh.Clear();
  if (!IsValidData()) return;
  const Engine::Rect rect = GetNode().LocalRect();
  // The centre is the pivot (the local origin), whatever the rectangle's placement.
  const Engine::Vec2 radii{rect.width / 2, rect.height / 2};
  float start = kBottom;
  for (const ChartDatum& slice : data_) {
    if (slice.percent <= 0) continue;
    // Angles fall as slices follow one another, which runs clockwise with y up.
    const float end = start - slice.percent / 100 * kTwoPi;
    DrawArc(mesh, {0, 0}, radii, start, end, slice.color);
    start = end;
  }
}

void PieChart::DrawArc(Engine::MeshBuilder& mesh, Engine::Vec2 center, Engine::Vec2 radii,
                       float start, float end, Engine::Color color) const {
  const float sweep = start - end;
  const int quads = static_cast<int>(sweep / (kTwoPi / static_cast<float>(resolution_)));
  if (quads <= 0) return;
  const float half = -sweep / static_cast<float>(2 * quads);
  const Engine::Rgba rgba = color.ToRgba();
  auto at = [&](float angle) {
    return Engine::Vec2{center.x + radii.x * std::cos(angle), center.y + radii.y * std::sin(angle)};
  };
  // Each quad is the centre and three points along the rim, so the fan follows the curve at
  // twice the segment count.
  float angle = start;
  for (int k = 0; k < quads; ++k) {
    const Engine::Vec2 corners[4] = {center, at(angle), at(angle + half), at(angle + 2 * half)};
    const Engine::Vec2 uvs[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    mesh.AddQuad(corners, rgba, uvs);
    angle += 2 * half;
  }
}

}  // namespace Widgets

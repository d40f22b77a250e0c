#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/graphic.h"
#include "platform/scene/graphics.h"

namespace Engine {

// UTF-8 text laid out in the node's rectangle: aligned, wrapped at spaces (a word too long for a
// line is broken), shrunk to fit between a least and a largest size, and cut with an ellipsis
// where it still does not fit. Lines are measured with `Graphics::MeasureText` and drawn as one
// texture each.
class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  struct Line {
    std::string text;
    float x = 0;      // left edge, node units
    float top = 0;    // top edge, node units
    float width = 0;  // units
  };
  struct Layout {
    float fontSize = 0;  // units, after shrinking
    float lineHeight = 0;
    std::vector<Line> lines;
  };

  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  FontFace Face() const { return face_; }
  void SetFace(FontFace face);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float units);
  void SetAlignment(Align horizontal, VerticalAlign vertical = VerticalAlign::Middle);
  void SetWrap(bool wrap);
  void SetEllipsis(bool ellipsis);
  // Shrinks from the font size down to `minimum` until the text fits; off with 0.
  void SetShrinkToFit(float minimum);

  // Lays the text out for a scale (window pixels per unit); kept until something changes.
  const Layout& LayOut(Graphics& graphics, float pixelsPerUnit);
  // The x of a caret before byte `offset` of the first line, in node units; none before layout.
  std::optional<float> CaretX(std::size_t offset) const;

 protected:
  void Fill(MeshBuilder& mesh, const FillContext& context) override;
  bool NeedsRefill(const FillContext& context) override;

 private:
  int PixelSize(float units, float pixelsPerUnit) const;
  std::vector<std::string> Wrap(Graphics& graphics, int pixelSize, float maxPixels) const;
  bool Fits(Graphics& graphics, float units, float pixelsPerUnit) const;
  void Touch() {
    laidOut_ = false;
    SetDirty();
  }

  std::string text_;
  FontFace face_ = FontFace::Body;
  float fontSize_ = 36;
  Align align_ = Align::Left;
  VerticalAlign verticalAlign_ = VerticalAlign::Middle;
  bool wrap_ = false;
  bool ellipsis_ = false;
  float shrinkMinimum_ = 0;

  bool laidOut_ = false;
  float laidOutScale_ = 0;
  Rect laidOutRect_;
  Layout layout_;
  float laidOutPixelsPerUnit_ = 1;
  std::vector<TextureId> lineTextures_;
};

}  // namespace Engine

/*
 * Breaks UTF-8 text into lines, places them in the node's rectangle and draws each as a textured
 * quad. A changed setting goes through Touch, which voids the layout; Fill then calls LayOut,
 * which picks a size with Fits, breaks lines with Wrap, cuts with an ellipsis and positions the
 * result. Measuring is done in window pixels while the layout is kept in node units, so
 * pixelsPerUnit converts between them. CaretX and NeedsRefill read the kept layout and need one to
 * have been made.
 */
#include "platform/scene/text.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Engine {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Byte offsets of each code point boundary, the end included.
std::vector<std::size_t> Boundaries(const std::string& text) {
  // Entry k is the byte length of the first k code points: "A€" gives 0, 1, 4, and empty text just
  // 0.
  std::vector<std::size_t> cuts{0};
  auto it = text.begin();
  while (it != text.end()) {
    // The unchecked step trusts the lead byte for the length, so it needs the valid UTF-8 that
    // SetText stores.
    utf8::unchecked::next(it);
    cuts.push_back(static_cast<std::size_t>(it - text.begin()));
  }
  return cuts;
}

// Empty parts are kept: "a,,b" split at commas gives "a", "", "b", and empty text gives one empty
// part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

Text::Text() {
  SetRaycastTarget(false);
}

void Text::SetText(std::string text) {
  // Invalid UTF-8 from outside would break the layout: replace the bad bytes.
  if (!utf8::is_valid(text.begin(), text.end())) {
    std::string fixed;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed));
    text = std::move(fixed);
  }
  // Compared after the repair, so setting the same malformed text again keeps the layout.
  if (text == text_) return;
  text_ = std::move(text);
  Touch();
}

void Text::SetFace(FontFace face) {
  if (face == face_) return;
  face_ = face;
  Touch();
}

void Text::SetFontSize(float units) {
  if (units == fontSize_) return;
  fontSize_ = units;
  Touch();
}

void Text::SetAlignment(Align horizontal, VerticalAlign vertical) {
  align_ = horizontal;
  verticalAlign_ = vertical;
  Touch();
}

void Text::SetWrap(bool wrap) {
  wrap_ = wrap;
  Touch();
}

void Text::SetEllipsis(bool ellipsis) {
  ellipsis_ = ellipsis;
  Touch();
}

void Text::SetShrinkToFit(float minimum) {
  shrinkMinimum_ = minimum;
  Touch();
}

int Text::PixelSize(float units, float pixelsPerUnit) const {
  // Measuring and drawing both take their size from here, so they agree: 36 units at scale 1.5 are
  // 54 pixels. Tiny sizes stop at 1.
  return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

// Fills lines greedily, word by word. Each paragraph yields at least one line, even an empty one,
// which Fits relies on when it subtracts one from the line count.
std::vector<std::string> Text::Wrap(Graphics& graphics, int pixelSize, float maxPixels) const {
  auto px = static_cast<float>(pixelSize);
  auto width = [&](const std::string& s) { return graphics.MeasureText(face_, px, s); };
  std::vector<std::string> lines;
  for (const std::string& paragraph : Split(text_, '\n')) {
    if (!wrap_) {
      lines.push_back(paragraph);
      continue;
    }
    std::string current;
    for (const std::string& word : Split(paragraph, ' ')) {
      std::string candidate = current;
      // No space is added to an empty line, so spaces that start a paragraph are dropped, while
      // doubled spaces inside a line survive through the empty words from Split.
      if (!candidate.empty()) candidate += ' ';
      candidate += word;
      if (width(candidate) <= maxPixels || candidate.empty()) {
        current = std::move(candidate);
        continue;
      }
      if (!current.empty()) lines.push_back(std::move(current));
      current = word;
      // A word wider than the line is broken at the last code point that fits (at least one).
      while (width(current) > maxPixels) {
        auto cuts = Boundaries(current);
        // A single code point stays even when it is too wide; otherwise this loop would not end.
        if (cuts.size() <= 2) break;
        std::size_t keep = 1;
        // The bound leaves at least one code point for the next round. "abcd" with room for three
        // gives the line "abc" and leaves "d".
        while (keep + 1 < cuts.size() - 1 &&
               width(current.substr(0, cuts[keep + 1])) <= maxPixels) {
          ++keep;
        }
        lines.push_back(current.substr(0, cuts[keep]));
        // The remainder stays open, so the next word can join it on the same line.
        current = current.substr(cuts[keep]);
      }
    }
    lines.push_back(std::move(current));
  }
  return lines;
}

bool Text::Fits(Graphics& graphics, float units, float pixelsPerUnit) const {
  Vec2 size = GetNode().Size();
  int pixelSize = PixelSize(units, pixelsPerUnit);
  float maxPixels = size.x * pixelsPerUnit;
  auto lines = Wrap(graphics, pixelSize, maxPixels);
  FontMetrics metrics = graphics.Metrics(face_, static_cast<float>(pixelSize));
  // One line step between neighbours plus one glyph height: three lines with step 20, ascent 15
  // and descent 4 take 59 pixels.
  float height =
      static_cast<float>(lines.size() - 1) * metrics.lineHeight + metrics.ascent + metrics.descent;
  // Half a pixel of slack absorbs rounding, here and in the widths below.
  if (height > size.y * pixelsPerUnit + 0.5f) return false;
  // Widths still need checking after Wrap, which leaves lines whole when wrapping is off and keeps
  // a lone wide code point.
  return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return graphics.MeasureText(face_, static_cast<float>(pixelSize), line) <= maxPixels + 0.5f;
  });
}

const Text::Layout& Text::LayOut(Graphics& graphics, float pixelsPerUnit) {
  Rect rect = GetNode().LocalRect();
  // Setters clear laidOut_, while a new scale or a resized node is noticed here by comparison.
  if (laidOut_ && laidOutScale_ == pixelsPerUnit && laidOutRect_ == rect) return layout_;
  laidOut_ = true;
  laidOutScale_ = pixelsPerUnit;
  laidOutRect_ = rect;
  laidOutPixelsPerUnit_ = pixelsPerUnit;

  float units = fontSize_;
  if (shrinkMinimum_ > 0 && !Fits(graphics, units, pixelsPerUnit)) {
    // The largest whole size that fits, between the least and the set size.
    float low = std::min(shrinkMinimum_, fontSize_), high = fontSize_;
    // Stands if no whole size fits. A set size of 36.5 and a least size of 20.5 try 36, 35 and so
    // on to 21, then settle on 20.5.
    units = low;
    for (auto size = static_cast<int>(std::floor(high)); static_cast<float>(size) >= low; --size) {
      if (Fits(graphics, static_cast<float>(size), pixelsPerUnit)) {
        units = static_cast<float>(size);
        break;
      }
    }
  }
  int pixelSize = PixelSize(units, pixelsPerUnit);
  auto px = static_cast<float>(pixelSize);
  float maxPixels = rect.width * pixelsPerUnit;
  auto lines = Wrap(graphics, pixelSize, maxPixels);
  FontMetrics metrics = graphics.Metrics(face_, px);
  float lineHeight = metrics.lineHeight / pixelsPerUnit;
  float glyphHeight = (metrics.ascent + metrics.descent) / pixelsPerUnit;

  if (ellipsis_) {
    std::size_t maxLines = 1;
    if (wrap_ && lineHeight > 0) {
      // Counts the line steps that fit below the first line: height 100, glyph height 28 and step
      // 30 give 72 / 30 = 2.4, so three lines. The small addend keeps an exact fit from rounding
      // down.
      maxLines = std::max<std::size_t>(
          1, static_cast<std::size_t>(std::floor((rect.height - glyphHeight) / lineHeight + 1e-3)) +
                 1);
    }
    // Without wrapping no line is dropped; each one is only shortened to the width.
    bool cut = lines.size() > maxLines && wrap_;
    if (cut) lines.resize(maxLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      bool last = i + 1 == lines.size();
      std::string& line = lines[i];
      // The last line kept after a cut gets the ellipsis even if it fits, because text is missing
      // after it.
      if (!(cut && last) && graphics.MeasureText(face_, px, line) <= maxPixels + 0.5f) continue;
      auto cuts = Boundaries(line);
      std::size_t keep = cuts.size() - 1;
      // Drops whole code points until the rest and the ellipsis fit: "Hello" with room for four
      // equal glyphs becomes "Hel…". At zero only the ellipsis remains.
      while (keep > 0 &&
             graphics.MeasureText(face_, px, line.substr(0, cuts[keep]) + std::string(kEllipsis)) >
                 maxPixels + 0.5f) {
        --keep;
      }
      line = line.substr(0, cuts[keep]) + std::string(kEllipsis);
    }
  }

  layout_ = {units, lineHeight, {}};
  float block = lines.empty() ? 0 : static_cast<float>(lines.size() - 1) * lineHeight + glyphHeight;
  float top = rect.y + rect.height;
  // y grows upwards, so half the block lies above the centre: height 100 and block 40 put the top
  // at 70 and the bottom at 30.
  if (verticalAlign_ == VerticalAlign::Middle) top = rect.y + rect.height / 2 + block / 2;
  if (verticalAlign_ == VerticalAlign::Bottom) top = rect.y + block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Measured again because the ellipsis may have changed the line.
    float width = graphics.MeasureText(face_, px, lines[i]) / pixelsPerUnit;
    float x = rect.x;
    if (align_ == Align::Center) x = rect.x + (rect.width - width) / 2;
    if (align_ == Align::Right) x = rect.x + rect.width - width;
    layout_.lines.push_back({lines[i], x, top - static_cast<float>(i) * lineHeight, width});
  }
  return layout_;
}

std::optional<float> Text::CaretX(std::size_t offset) const {
  if (!laidOut_) return std::nullopt;
  Graphics* graphics = GetRuntime().GetGraphics();
  if (!graphics || layout_.lines.empty()) return std::nullopt;
  const Line& line = layout_.lines.front();
  // An offset past the end puts the caret after the last glyph of the line as laid out, which may
  // be shorter than the full text.
  offset = std::min(offset, line.text.size());
  float px = static_cast<float>(PixelSize(layout_.fontSize, laidOutPixelsPerUnit_));
  return line.x +
         graphics->MeasureText(face_, px, line.text.substr(0, offset)) / laidOutPixelsPerUnit_;
}

bool Text::NeedsRefill(const FillContext& context) {
  if (!context.graphics || !laidOut_ || context.pixelsPerUnit != laidOutScale_) return false;
  // Asking again keeps the backend's line textures alive and tells when one was made anew.
  float px = static_cast<float>(PixelSize(layout_.fontSize, context.pixelsPerUnit));
  // The second bound matters after Fill has returned early, which leaves lineTextures_ empty
  // beside an older layout.
  for (std::size_t i = 0; i < layout_.lines.size() && i < lineTextures_.size(); ++i) {
    if (context.graphics->RenderText(face_, px, layout_.lines[i].text).id != lineTextures_[i]) {
      return true;
    }
  }
  return false;
}

void Text::Fill(MeshBuilder& mesh, const FillContext& context) {
  // Cleared before the early return, so that NeedsRefill has no stale textures to compare.
  lineTextures_.clear();
  if (!context.graphics || text_.empty()) return;
  const Layout& layout = LayOut(*context.graphics, context.pixelsPerUnit);
  float px = static_cast<float>(PixelSize(layout.fontSize, context.pixelsPerUnit));
  for (const Line& line : layout.lines) {
    Texture texture = context.graphics->RenderText(face_, px, line.text);
    // Recorded even for lines that are then skipped, so that index i here still means line i of
    // the layout.
    lineTextures_.push_back(texture.id);
    if (texture.id == kNoTexture || line.text.empty()) continue;
    mesh.SetTexture(texture.id);
    float w = static_cast<float>(texture.pixelWidth) / context.pixelsPerUnit;
    float h = static_cast<float>(texture.pixelHeight) / context.pixelsPerUnit;
    mesh.AddQuad(Rect{line.x, line.top - h, w, h}, Rgba{});
  }
}

}  // namespace Engine

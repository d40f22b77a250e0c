/*
 * Checks the draw list that the runtime builds from the node tree: image quads, slices, text
 * lines, custom triangles and the full-screen overlay. The fixture makes a canvas and registers a
 * sprite, tests add graphics, and Draw turns the tree into commands, vertices and indices to
 * compare. One unit is one pixel here and the canvas centre is at (960, 540), so a point (x, y) in
 * units lands at (960 + x, 540 - y). Commands are listed back to front.
 */
#include <gtest/gtest.h>

#include "platform/scene/image.h"
#include "platform/scene/overlay.h"
#include "platform/scene/text.h"
#include "platform/scene/tweens.h"
#include "scene_fixture.h"

namespace Engine::Testing {
namespace {

class Drawing : public SceneTest {
 protected:
  Node& canvas = MakeCanvas();

  // Images that use this sprite produce commands with texture 7, which is how the tests tell them
  // from others.
  Drawing() { graphics.images["Cards/Back"] = {7, 360, 504, 180, 252}; }

  Image& AddImage(Node& parent, std::string name, Vec2 size,
                  const std::string& sprite = "Cards/Back") {
    Node& node = parent.AddChild(std::move(name));
    node.SetSize(size);
    auto& image = node.AddComponent<Image>();
    // With an empty name no sprite is set, and the image still draws as a plain rectangle with
    // kNoTexture. That differs from a sprite that can't be found, which draws nothing.
    if (!sprite.empty()) image.SetSprite({sprite});
    return image;
  }
  const DrawList& Draw() { return runtime.BuildDrawList(); }
};

TEST_F(Drawing, AnImageIsAQuadInWindowPixelsTintedByItsColourAndGroups) {
  Image& image = AddImage(canvas, "Card", {180, 252});
  image.GetNode().SetLocalPosition({100, 0, 0});
  image.SetColor({1, 0, 0, 1});
  canvas.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  const DrawList& list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, 7u);
  // Two triangles share the four corners, hence six indices over four vertices.
  EXPECT_EQ(list.commands[0].indexCount, 6u);
  ASSERT_EQ(list.vertices.size(), 4u);
  // Lower left corner of the layout rectangle: y up in units, y down in pixels.
  EXPECT_FLOAT_EQ(list.vertices[0].x, 960 + 100 - 90);
  EXPECT_FLOAT_EQ(list.vertices[0].y, 540 + 126);
  // The group's alpha multiplies the image's own: 1 * 0.5 * 255 = 127.5, rounded to 128.
  EXPECT_EQ(list.vertices[0].color, (Rgba{255, 0, 0, 128}));
  EXPECT_FLOAT_EQ(list.vertices[0].v, 1);  // the bottom of the texture
}

TEST_F(Drawing, SlicedFilledAndMissingImages) {
  Image& sliced = AddImage(canvas, "Panel", {600, 400});
  sliced.SetSprite({"Cards/Back", {0, 0, 1, 1}, {30, 30, 30, 30}});
  sliced.SetType(Image::Type::Sliced);
  EXPECT_EQ(Draw().vertices.size(), 9u * 4);
  // The lower left slice keeps the border's size.
  const auto& v = Draw().vertices;
  // Vertices 0 and 2 of a quad are opposite corners, lower left and upper right, so their
  // differences give its width and height.
  EXPECT_FLOAT_EQ(v[2].x - v[0].x, 30);
  EXPECT_FLOAT_EQ(v[0].y - v[2].y, 30);

  sliced.SetType(Image::Type::FilledHorizontal);
  sliced.SetFillAmount(0.25f);
  const auto& filled = Draw().vertices;
  ASSERT_EQ(filled.size(), 4u);
  // A quarter of the 600-unit width is drawn, and u stops at 0.25 as well, so the picture is cut
  // off and not squeezed.
  EXPECT_FLOAT_EQ(filled[2].x - filled[0].x, 150);
  EXPECT_FLOAT_EQ(filled[2].u, 0.25f);

  sliced.SetSprite({"Nowhere/Missing"});
  EXPECT_TRUE(Draw().commands.empty());
}

TEST_F(Drawing, ChildrenDrawInOrderAndMasksClipWhatIsBelowThem) {
  Node& view = canvas.AddChild("View");
  view.SetSize({200, 100});
  view.AddComponent<RectMask>();
  AddImage(view, "A", {50, 50}, "");
  AddImage(view, "B", {50, 50}, "Cards/Back");
  AddImage(canvas, "Outside", {10, 10}, "");
  const DrawList& list = Draw();
  // The commands can't be merged: A and B differ in texture, and Outside differs from both in its
  // clip.
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[0].texture, kNoTexture);
  EXPECT_EQ(list.commands[1].texture, 7u);
  // The 200 by 100 mask around the centre starts at 960 - 100 = 860 and 540 - 50 = 490.
  EXPECT_EQ(list.commands[0].clip, (PixelRect{860, 490, 200, 100}));
  EXPECT_FALSE(list.commands[2].clip.has_value());
  // The last sibling is drawn last, so A moves in front of B and B's texture comes first.
  view.FindChild("A")->SetAsLastSibling();
  EXPECT_EQ(Draw().commands[0].texture, 7u);
}

TEST_F(Drawing, OnlyAChangedFrameNeedsDrawing) {
  Image& image = AddImage(canvas, "Card", {180, 252});
  driver.Frame();
  // Building the list takes up the changes so far; without this call the first frame's changes
  // would still ask for a redraw below.
  Draw();
  driver.Frame();
  EXPECT_FALSE(runtime.NeedsRedraw());
  image.GetNode().SetLocalPosition(image.GetNode().LocalPosition());  // same value: no change
  image.SetColor(image.GetColor());
  EXPECT_FALSE(runtime.NeedsRedraw());
  runtime.GetTweens().MoveLocal(image.GetNode(), {300, 0, 0}, 0.5f);
  driver.Frame();
  EXPECT_TRUE(runtime.NeedsRedraw());
  Draw();
  // One second outlasts the half-second tween, so after the next Draw nothing is left to change
  // the picture.
  driver.Advance(1);
  Draw();
  driver.Frame();
  EXPECT_FALSE(runtime.NeedsRedraw());
  runtime.SetWindowSize(1280, 720);
  EXPECT_TRUE(runtime.NeedsRedraw());
}

class TextDrawing : public Drawing {
 protected:
  Text& AddText(std::string content, Vec2 size, float fontSize = 20) {
    Node& node = canvas.AddChild("Label");
    node.SetSize(size);
    auto& text = node.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetText(std::move(content));
    return text;
  }
  std::vector<std::string> Lines(Text& text) {
    std::vector<std::string> lines;
    // Lays the text out without drawing it, at scale 1, and keeps just the strings, so wrapping
    // can be compared on its own.
    for (const auto& line : text.LayOut(graphics, 1).lines) lines.push_back(line.text);
    return lines;
  }
};

TEST_F(TextDrawing, WrapsAtSpacesAndBreaksWordsTooLongForALine) {
  // 20 units a character: ten characters to a 100-unit line.
  Text& text = AddText("one two three fourfivesixseven", {100, 400}, 20);
  text.SetWrap(true);
  // "one two three" needs 13 characters and breaks at a space. The last word has 16, so it is cut
  // after the tenth.
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"one two", "three", "fourfivesi", "xseven"}));
  text.SetText("a\nb");
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextDrawing, ShrinksToFitAndEndsWithAnEllipsisWhenStillTooLong) {
  Text& text = AddText("Grandmaster", {100, 40}, 40);  // 11 characters: 20 each at most
  text.SetShrinkToFit(12);
  // A character is half the font size wide: at 18 the word takes 11 * 9 = 99 units, while 19 would
  // need 104.5 and overflow the 100.
  EXPECT_EQ(text.LayOut(graphics, 1).fontSize, 18);
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"Grandmaster"}));
  text.SetShrinkToFit(0);
  text.SetEllipsis(true);
  // Zero turned shrinking off, so the size is 40 again and five characters of 20 units fill the
  // line: four letters and the ellipsis.
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"Gran\u2026"}));
  // Wrapped text keeps the lines that fit and ends the last with the ellipsis.
  Text& paragraph = AddText("aa bb cc dd ee", {50, 50}, 20);
  paragraph.SetWrap(true);
  paragraph.SetEllipsis(true);
  // Five characters fit across and two lines of 20 units fit in a height of 50. "cc dd" gives up a
  // letter to make room for the ellipsis.
  EXPECT_EQ(Lines(paragraph), (std::vector<std::string>{"aa bb", "cc d\u2026"}));
}

TEST_F(TextDrawing, AlignsEachLineAndDrawsItAsOneTexture) {
  Text& text = AddText("abc", {200, 100}, 20);
  text.SetAlignment(Text::Align::Right, Text::VerticalAlign::Top);
  const auto& line = text.LayOut(graphics, 1).lines.at(0);
  // Three characters of 10 units end at the right edge, x = 100, so the line starts at 70.
  EXPECT_FLOAT_EQ(line.x, 100 - 30);
  EXPECT_FLOAT_EQ(line.top, 50);
  const DrawList& list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_FLOAT_EQ(list.vertices[0].x, 960 + 70);
  // Vertex 0 is a lower corner: the top edge is at 540 - 50 = 490 and the line is 20 high, which
  // gives 510.
  EXPECT_FLOAT_EQ(list.vertices[0].y, 540 - 50 + 20);
  // Invalid UTF-8 is repaired rather than laid out.
  text.SetText("ok\xff");
  EXPECT_EQ(text.GetText(), "ok\uFFFD");
}

TEST_F(Drawing, ACanvasInsideAnotherIsDrawnOnceInItsOwnOrder) {
  graphics.images["Cards/Face"] = {8, 360, 504, 180, 252};
  Node& dialog = canvas.AddChild("Dialog");
  dialog.AddComponent<Canvas>().SetSortingOrder(5);
  AddImage(dialog, "Panel", {400, 300}, "Cards/Face");
  AddImage(canvas, "Table", {1920, 1080});  // later in the outer canvas, yet under the dialog
  const DrawList& list = Draw();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].texture, 7u);
  EXPECT_EQ(list.commands[1].texture, 8u);
  // Hit testing follows the drawing order, so the dialog's panel is found and not the table
  // beneath it.
  EXPECT_EQ(runtime.HitTest({960, 540}), canvas.Find("Dialog/Panel"));
  // It still fades with the groups above it.
  canvas.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  // The table, drawn first, owns vertices 0 to 3, so the panel's start at 4.
  const Vertex& panel = Draw().vertices[4];
  EXPECT_EQ(panel.color.a, 128);
}

// A graphic that fills its own triangles, as the pie chart does.
class Triangle : public Graphic {
 protected:
  void Fill(MeshBuilder& mesh, const FillContext&) override {
    auto a = mesh.AddVertex({0, 0}, {255, 0, 0, 255});
    auto b = mesh.AddVertex({100, 0}, {0, 255, 0, 255});
    auto c = mesh.AddVertex({0, 100}, {0, 0, 255, 255});
    mesh.AddTriangle(a, b, c);
  }
};

// Covers the whole window with black at the given alpha, using the painter's own screen size.
class Fade : public Overlay {
 public:
  float alpha = 0.5f;
  void Paint(OverlayPainter& painter) override {
    Vec2 size = painter.ScreenSize();
    painter.Fill({0, 0, size.x, size.y}, Color{0, 0, 0, alpha}.ToRgba());
  }
};

TEST_F(Drawing, SelfDrawnMeshesAndTheFullScreenPassInFrontOfEverything) {
  canvas.AddChild("Chart").AddComponent<Triangle>();
  runtime.SceneRoot().AddChild("Fader").AddComponent<Fade>();
  // This canvas is added after the overlay and sorted above the first one, yet the overlay must
  // still come last.
  Node& late = MakeCanvas("Late");
  late.GetComponent<Canvas>()->SetSortingOrder(5);
  AddImage(late, "Top", {10, 10});
  const DrawList& list = Draw();
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[0].indexCount, 3u);
  EXPECT_EQ(list.vertices[2].y, 540 - 100);
  EXPECT_EQ(list.vertices[1].color, (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(list.commands[1].texture, 7u);  // the later canvas
  // Indices point into the vertex list shared by the whole frame, so the corner is reached through
  // the command's firstIndex. The third index of the quad is a corner on the right edge.
  const Vertex& fade =
      list.vertices[static_cast<std::size_t>(list.indices[list.commands[2].firstIndex + 2])];
  EXPECT_EQ(fade.x, 1920);
  EXPECT_EQ(fade.color.a, 128);
}

}  // namespace
}  // namespace Engine::Testing

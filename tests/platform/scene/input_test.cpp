/*
 * Sends pointer, wheel, key and paste events through the runtime and checks how buttons, scroll
 * rects and input fields respond. The fixtures build on one another: Input supplies a canvas and
 * raw pointer helpers, Scrolling adds a viewport with wide content, and Fields adds text fields
 * with a placeholder. Raw events let a test stop halfway through a gesture, while driver calls
 * such as Tap and Drag play a whole one. Press, hover and focus carry over from one event to the
 * next, so the order of events in a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/button.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/input_router.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/text.h"
#include "scene_fixture.h"

namespace Engine::Testing {
namespace {

// Records the pointer events it gets.
class Surface : public Image {
 public:
  std::vector<std::string> events;
  std::uint32_t wanted = ~0u;

  std::uint32_t HandledPointerEvents() const { return wanted; }
};

// Logs a word for each pointer callback, so a test can compare the exact order of a gesture's
// events.
class Probe : public Component, public PointerHandler {
 public:
  std::vector<std::string> events;
  std::uint32_t HandledPointerEvents() const override {
    // The mask names the kinds this handler takes; it has to agree with the callbacks overridden
    // below.
    return kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag | kEndDrag;
  }
  void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { events.push_back("click"); }
  void OnBeginDrag(const PointerEvent&) override { events.push_back("begin"); }
  void OnDrag(const PointerEvent&) override { events.push_back("drag"); }
  void OnEndDrag(const PointerEvent&) override { events.push_back("end"); }
};

class Input : public SceneTest {
 protected:
  Node& canvas = MakeCanvas();

  Button& AddButton(Node& parent, std::string name, Vec2 position = {}) {
    Node& node = parent.AddChild(std::move(name));
    node.SetSize({200, 100});
    node.SetLocalPosition(position);
    // The image is what the pointer hits: a node whose image is no raycast target lets the pointer
    // through.
    node.AddComponent<Image>();
    return node.AddComponent<Button>();
  }
  Node& AddBlock(Node& parent, std::string name, Vec2 size) {
    Node& node = parent.AddChild(std::move(name));
    node.SetSize(size);
    node.AddComponent<Image>();
    return node;
  }
  // The pointer id keeps fingers apart; the default stands for the mouse.
  void Press(Vec2 at, std::int64_t pointer = kMousePointer) {
    runtime.HandleInput(PointerDown{pointer, at.x, at.y});
  }
  void MoveTo(Vec2 at, std::int64_t pointer = kMousePointer) {
    runtime.HandleInput(PointerMove{pointer, at.x, at.y});
  }
  void Release(Vec2 at, std::int64_t pointer = kMousePointer) {
    runtime.HandleInput(PointerUp{pointer, at.x, at.y});
  }
};

TEST_F(Input, WhatLiesOnTopTakesThePointerAndBlocksWhatIsUnder) {
  Button& button = AddButton(canvas, "Play");
  int clicks = 0;
  button.Clicked.Bind([&] { ++clicks; });
  EXPECT_TRUE(driver.Tap(button.GetNode()));
  EXPECT_EQ(clicks, 1);

  Node& dim = AddBlock(canvas, "Dim", {1920, 1080});  // a dialog's backdrop, drawn later
  // Tap reports whether the node itself was reached, so it is false when something else lies on
  // top.
  EXPECT_FALSE(driver.Tap(button.GetNode()));
  EXPECT_EQ(clicks, 1);
  // A group that lets the pointer through, then an image that is no raycast target.
  auto& group = dim.AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  EXPECT_TRUE(driver.Tap(button.GetNode()));
  // Blocking is switched back on so that the next tap gets through because of the image's flag
  // alone.
  group.SetBlocksRaycasts(true);
  dim.GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_TRUE(driver.Tap(button.GetNode()));
  // Three of the four taps arrived: the first, the one through the group and the one through the
  // image.
  EXPECT_EQ(clicks, 3);
  // Inactive, or clipped away by a mask, is not hit.
  button.GetNode().SetActive(false);
  EXPECT_FALSE(driver.Tap(button.GetNode()));
}

TEST_F(Input, ClickOrDragByTheThresholdWithPointersKeptApart) {
  Node& surface = AddBlock(canvas, "Table", {1920, 1080});
  auto& probe = surface.AddComponent<Probe>();
  Vec2 at{960, 540};
  Press(at);
  MoveTo({965, 540});  // under the threshold: still a click
  Release({965, 540});
  EXPECT_EQ(probe.events, (std::vector<std::string>{"down", "up", "click"}));
  probe.events.clear();

  Press(at, 7);
  Press({100, 100}, 8);  // a second finger: its own state
  // A move of 30 pixels passes the threshold that 5 did not, and this one move yields both "begin"
  // and "drag".
  MoveTo({990, 540}, 7);
  MoveTo({1000, 540}, 7);
  Release({1000, 540}, 7);
  Release({100, 100}, 8);
  // Finger 7 dragged, so it ends with "up" and "end" and gets no click. Finger 8 stayed in place
  // and still clicks, untouched by the other's drag.
  EXPECT_EQ(probe.events, (std::vector<std::string>{"down", "down", "begin", "drag", "drag", "up",
                                                    "end", "up", "click"}));
}

TEST_F(Input, ButtonsShowHoverPressedAndDisabledAndHonourCanvasGroups) {
  Button& button = AddButton(canvas, "Play");
  Vec2 centre = button.GetNode().ScreenCenter();
  MoveTo(centre);
  EXPECT_EQ(button.CurrentState(), Selectable::State::Highlighted);
  Press(centre);
  EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
  EXPECT_EQ(button.TargetGraphic()->Tint(), Selectable::Tints{}.pressed);
  Release(centre);
  // After the release the mouse still rests on the button, which would leave it highlighted;
  // leaving the window brings it back to normal.
  runtime.HandleInput(PointerLeave{});
  EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);

  int clicks = 0;
  button.Clicked.Bind([&] { ++clicks; });
  // The group sits on the canvas, above the button, so the button is disabled through its ancestor
  // and not by a setting of its own.
  canvas.AddComponent<CanvasGroup>().SetInteractable(false);
  driver.Frame();
  EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
  driver.Tap(button.GetNode());
  EXPECT_EQ(clicks, 0);
}

TEST_F(Input, AHandlerMayDestroyItsOwnNodeOrASibling) {
  Button& first = AddButton(canvas, "First", {-300, 0});
  Button& second = AddButton(canvas, "Second", {300, 0});
  // Handles turn empty when their node is freed, so they can be checked at the end, when the
  // references first and second no longer may be used.
  Handle<Node> firstNode(first.GetNode()), secondNode(second.GetNode());
  first.Clicked.Bind([&] {
    // Destroy only marks the node, which is freed at the end of the frame, so the rest of this
    // handler can still run.
    first.GetNode().Destroy();
    if (Node* other = secondNode.Get()) other->Destroy();
  });
  driver.Tap(first.GetNode());
  runtime.HandleInput(PointerMove{0, 960, 540});  // hover state still refers to the dying node
  driver.Frame();
  // By now both nodes are freed, so this move shows that the router kept no hold on the node it
  // last hovered.
  runtime.HandleInput(PointerMove{0, 100, 100});
  EXPECT_FALSE(firstNode);
  EXPECT_FALSE(secondNode);
}

// A 1000-unit viewport over 2000 units of content leaves 1000 units of travel: the content's x
// runs from -500 at position 0 to -1500 at position 1. The viewport's own image takes drags that
// start between children.
class Scrolling : public Input {
 protected:
  Node& viewport = AddBlock(canvas, "Carousel", {1000, 400});
  ScrollRect& scroll = viewport.AddComponent<ScrollRect>();
  Node& content = viewport.AddChild("Content");

  Scrolling() {
    viewport.AddComponent<RectMask>();
    content.SetSize({2000, 400});
    // With the pivot on the left edge, the content's local x is the place of that edge, which
    // keeps the sums simple.
    content.SetPivot({0, 0.5f});
    content.SetLocalPosition({-500, 0, 0});  // left edges together: position 0
    scroll.SetContent(&content);
    scroll.vertical = false;
  }
};

TEST_F(Scrolling, FollowsADragGlidesOnAndStopsAtTheEnds) {
  EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0);
  std::vector<float> changes;
  auto seen = scroll.ValueChanged.Subscribe([&](Vec2 p) { changes.push_back(p.x); });
  int ended = 0;
  auto end = scroll.DragEnded.Subscribe([&](const PointerEvent&) { ++ended; });
  driver.Drag(viewport, {-300, 0}, 10);
  EXPECT_EQ(ended, 1);
  float released = scroll.HorizontalNormalizedPosition();
  // Dragging 300 units to the left out of 1000 units of travel gives 0.3; the tolerance leaves
  // room for a little movement around the release.
  EXPECT_NEAR(released, 0.3f, 0.02f);
  EXPECT_LT(scroll.Velocity().x, -100);
  driver.Advance(0.3);
  EXPECT_GT(scroll.HorizontalNormalizedPosition(), released);  // inertia carries on
  driver.Advance(5);
  // The glide must come to a full stop and not just fade towards zero.
  EXPECT_EQ(scroll.Velocity().x, 0);
  EXPECT_FALSE(changes.empty());

  driver.Drag(viewport, {-3000, 0}, 5);
  EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 1);  // clamped at the right end
  scroll.SetHorizontalNormalizedPosition(0.5f);
  // Half of the 1000 units of travel from the start at -500 gives -1000.
  EXPECT_FLOAT_EQ(content.LocalPosition().x, -1000);
}

TEST_F(Scrolling, TheWheelScrollsSidewaysAndAButtonInsideLosesItsPressWhenADragBegins) {
  Vec2 centre = viewport.ScreenCenter();
  // Vertical scrolling is off here, so a turn of the ordinary wheel moves the content sideways.
  runtime.HandleInput(Wheel{centre.x, centre.y, -1});
  EXPECT_GT(scroll.HorizontalNormalizedPosition(), 0);

  Button& card = AddButton(content, "Card", {500, 0});
  int clicks = 0;
  card.Clicked.Bind([&] { ++clicks; });
  // Read after the wheel has moved the content, so the press lands on the card's present place.
  Vec2 at = card.GetNode().ScreenCenter();
  Press(at);
  EXPECT_EQ(card.CurrentState(), Selectable::State::Pressed);
  // Fifty pixels pass the drag threshold: the scroll rect takes over the gesture and the card
  // drops its press, so the release is no click.
  MoveTo({at.x - 50, at.y});
  EXPECT_NE(card.CurrentState(), Selectable::State::Pressed);
  Release({at.x - 50, at.y});
  EXPECT_EQ(clicks, 0);
  // The lost press leaves nothing behind: a fresh tap on the card clicks as usual.
  driver.Tap(card.GetNode());
  EXPECT_EQ(clicks, 1);
}

class Fields : public Input {
 protected:
  // Puts together a field from a block that takes the taps, a stretched child that shows the text
  // and a placeholder that shows while the field is empty.
  InputField& AddField(std::string name, Vec2 position) {
    Node& node = AddBlock(canvas, std::move(name), {400, 60});
    node.SetLocalPosition(position);
    auto& field = node.AddComponent<InputField>();
    auto& text = node.AddChild("Text").AddComponent<Text>();
    text.GetNode().Stretch();
    field.SetTextComponent(&text);
    Node& placeholder = node.AddChild("Placeholder");
    placeholder.AddComponent<Text>().SetText("E-mail");
    field.SetPlaceholder(&placeholder);
    return field;
  }
};

TEST_F(Fields, TakeTypingPasteAndEditingAtTheCaret) {
  InputField& email = AddField("Email", {0, 100});
  std::vector<std::string> values;
  email.ValueChanged.Bind([&](const std::string& v) { values.push_back(v); });
  EXPECT_EQ(driver.TextsShown(), (std::vector<std::string>{"E-mail"}));
  driver.Tap(email.GetNode());
  EXPECT_TRUE(email.IsFocused());
  EXPECT_TRUE(runtime.WantsTextInput());
  driver.Type("zoë");
  // The line break in the pasted text is dropped, which keeps the field to one line.
  runtime.HandleInput(Paste{"@example\n.com"});
  EXPECT_EQ(email.GetText(), "zoë@example.com");
  // Home and Delete remove the "z". End and three steps left put the caret just before "com", so
  // Backspace removes the dot.
  driver.Press(Key::Home);
  driver.Press(Key::Delete);
  driver.Press(Key::End);
  driver.Press(Key::Left);
  driver.Press(Key::Left);
  driver.Press(Key::Left);
  driver.Press(Key::Backspace);
  EXPECT_EQ(email.GetText(), "oë@examplecom");
  EXPECT_EQ(driver.TextsShown(), (std::vector<std::string>{"oë@examplecom"}));
  EXPECT_EQ(values.back(), "oë@examplecom");
  // A tap elsewhere takes the keyboard away.
  driver.TapAt({10, 10});
  EXPECT_FALSE(email.IsFocused());
  // Without focus the typed character is dropped and the text stays as it was.
  driver.Type("x");
  EXPECT_EQ(email.GetText(), "oë@examplecom");
}

TEST_F(Fields, PasswordsShowDotsTabMovesOnAndEnterSubmitsAndReachesListeners) {
  InputField& email = AddField("Email", {0, 100});
  InputField& password = AddField("Password", {0, -100});
  password.SetContentType(InputField::ContentType::Password);
  password.SetCharacterLimit(4);
  email.SetNext(&password);
  std::vector<Key> keys;
  auto listener = runtime.GetInput().KeyPressed.Subscribe([&](Key k) { keys.push_back(k); });
  std::string submitted;
  password.Submitted.Bind([&](const std::string& v) { submitted = v; });

  email.Activate();
  // The email field has a next field, so it uses up this Tab and the listener doesn't hear of it.
  driver.Press(Key::Tab);
  EXPECT_TRUE(password.IsFocused());
  driver.Type("sécret");
  // The limit counts characters, not bytes: "sécr" is four characters but five bytes in UTF-8.
  EXPECT_EQ(password.GetText(), "sécr");
  EXPECT_NE(
      std::find(driver.TextsShown().begin(), driver.TextsShown().end(), "\u2022\u2022\u2022\u2022"),
      driver.TextsShown().end());
  driver.Press(Key::Backspace);  // taken by the field
  driver.Press(Key::Tab);        // no next field: goes on
  driver.Press(Key::KeypadEnter);
  driver.Press(Key::Escape);
  EXPECT_EQ(submitted, "séc");
  // Enter both submits and reaches the listener. The one Tab here is the second, from the password
  // field.
  EXPECT_EQ(keys, (std::vector<Key>{Key::Tab, Key::KeypadEnter, Key::Escape}));
  // Sent as separate events so that the held state can be read between the press and the release.
  runtime.HandleInput(KeyDown{Key::Return});
  EXPECT_TRUE(runtime.GetInput().KeyHeld(Key::Return));
  runtime.HandleInput(KeyUp{Key::Return});
  EXPECT_FALSE(runtime.GetInput().KeyHeld(Key::Return));
}

TEST_F(Fields, TheCaretBlinksWhileFocused) {
  InputField& email = AddField("Email", {0, 0});
  email.Activate();
  runtime.BuildDrawList();
  Node* caret = email.GetNode().Find("Text/Caret");
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->ActiveSelf());
  // Switching about every half second, the caret is hidden at 0.6 s and shown again at 1.1 s.
  driver.Advance(0.6);
  EXPECT_FALSE(caret->ActiveSelf());
  driver.Advance(0.5);
  EXPECT_TRUE(caret->ActiveSelf());
  // Losing focus hides the caret at once, even in its visible phase and without another frame.
  email.Deactivate();
  EXPECT_FALSE(caret->ActiveSelf());
}

}  // namespace
}  // namespace Engine::Testing

#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/input_router.h"

namespace Engine {

class Image;
class Text;

// A one-line text field: a click (or `Activate`) gives it the keyboard; it takes typed and pasted
// text at its caret, Backspace and Delete, Left, Right, Home and End; Tab moves to `next` when one
// is set; Return and keypad Enter raise `Submitted` (and go on to the key listeners). A password
// field shows a dot for each character.
class InputField : public Selectable, public FocusTarget {
 public:
  enum class ContentType { Standard, Password };
  static constexpr float kCaretBlinkSeconds = 0.53f;
  static constexpr float kCaretWidth = 3;

  // The text that shows what was typed, and what shows while nothing is (both set by the template).
  void SetTextComponent(Text* text);
  void SetPlaceholder(Node* placeholder);
  void SetNext(InputField* next) { next_ = next; }
  void SetContentType(ContentType type);
  // At most this many characters (code points); 0 for no limit.
  void SetCharacterLimit(std::size_t limit) { characterLimit_ = limit; }

  const std::string& GetText() const { return text_; }
  // Sets the text, caret at its end; raises `ValueChanged` when it changes.
  void SetText(std::string text);

  void Activate();
  void Deactivate();
  bool IsFocused() const { return focused_; }

  Event<const std::string&> ValueChanged;
  Event<const std::string&> Submitted;
  Event<const std::string&> EditEnded;

  std::uint32_t HandledPointerEvents() const override {
    return Selectable::HandledPointerEvents() | kPointerClick;
  }
  void OnPointerClick(const PointerEvent& event) override;

  bool OnKey(const KeyDown& key) override;
  void OnText(std::string_view utf8) override;
  void OnFocusChanged(bool focused) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Insert(std::string_view utf8);
  void Changed();
  void ShowText();
  void PlaceCaret();
  std::size_t Previous(std::size_t offset) const;
  std::size_t Next(std::size_t offset) const;

  std::string text_;
  std::size_t caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0;
  ContentType contentType_ = ContentType::Standard;
  std::size_t characterLimit_ = 0;
  Handle<Text> textComponent_;
  Handle<Node> placeholder_;
  Handle<InputField> next_;
  Handle<Node> caretNode_;
};

}  // namespace Engine

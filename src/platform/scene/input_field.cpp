/*
 * Edits one line of UTF-8 text and shows it through a text component, a placeholder and a caret.
 * The caret is a byte offset into the text that must stay on a code point boundary. Edits that
 * alter the text end in Changed, which refreshes the display and then tells listeners. Focus is
 * requested from the runtime's input, and the field's own state follows in OnFocusChanged.
 */
#include "platform/scene/input_field.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"

namespace Engine {
namespace {

constexpr std::string_view kDot = "\u2022";

// Needs valid UTF-8, since the unchecked functions do not test it; SetText and Insert repair their
// input first. Counts code points, so a two-byte letter is 1 and a letter with a separate
// combining accent is 2.
std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(utf8::unchecked::distance(text.begin(), text.end()));
}

}  // namespace

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  ShowText();
}

void InputField::SetPlaceholder(Node* placeholder) {
  placeholder_ = placeholder;
  ShowText();
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  ShowText();
}

void InputField::SetText(std::string text) {
  std::string clean;
  if (!utf8::is_valid(text.begin(), text.end())) {
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(clean));
  } else {
    clean = std::move(text);
  }
  // Erasing single bytes cannot split a character, because bytes of a multi-byte sequence are all
  // 0x80 or above.
  std::erase_if(clean, [](char c) { return c == '\n' || c == '\r'; });
  // A limit of 0 means no limit.
  if (characterLimit_ > 0 && CodePoints(clean) > characterLimit_) {
    auto it = clean.begin();
    utf8::unchecked::advance(it, characterLimit_);
    clean.erase(it, clean.end());
  }
  // Set before the early return, so equal text still moves the offset to the end, and before
  // Changed, which places the caret from it.
  caret_ = clean.size();
  if (clean == text_) return;
  text_ = std::move(clean);
  Changed();
}

// With "a" followed by a two-byte letter, Previous(3) is 1 and Next(1) is 3. Both stop at the ends
// of the text.
std::size_t InputField::Previous(std::size_t offset) const {
  if (offset == 0) return 0;
  auto it = text_.begin() + static_cast<std::ptrdiff_t>(offset);
  utf8::unchecked::prior(it);
  return static_cast<std::size_t>(it - text_.begin());
}

std::size_t InputField::Next(std::size_t offset) const {
  if (offset >= text_.size()) return text_.size();
  auto it = text_.begin() + static_cast<std::ptrdiff_t>(offset);
  utf8::unchecked::next(it);
  return static_cast<std::size_t>(it - text_.begin());
}

void InputField::Activate() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  GetRuntime().GetInput().SetFocus(this);
}

void InputField::Deactivate() {
  // The check keeps an unfocused field from taking the focus away from another one.
  if (focused_) GetRuntime().GetInput().SetFocus(nullptr);
}

void InputField::OnFocusChanged(bool focused) {
  // Repeated notices are ignored, so EditEnded is raised once for each loss of focus.
  if (focused == focused_) return;
  focused_ = focused;
  focusTime_ = Time().unscaledTime;
  if (focused) {
    caret_ = text_.size();
  } else {
    EditEnded.Raise(text_);
  }
  PlaceCaret();
}

void InputField::OnPointerClick(const PointerEvent&) {
  Activate();
}

void InputField::OnDisable() {
  Deactivate();
  Selectable::OnDisable();
  if (Node* caret = caretNode_.Get()) caret->SetActive(false);
}

// Returns whether the field used the key. Edits return early because Changed has already restarted
// the blink and placed the caret; caret moves break out to do both below.
bool InputField::OnKey(const KeyDown& key) {
  switch (key.key) {
    case Key::Backspace:
      if (caret_ > 0) {
        std::size_t from = Previous(caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
      }
      return true;
    case Key::Delete:
      if (caret_ < text_.size()) {
        text_.erase(caret_, Next(caret_) - caret_);
        Changed();
      }
      return true;
    case Key::Left:
      caret_ = Previous(caret_);
      break;
    case Key::Right:
      caret_ = Next(caret_);
      break;
    case Key::Home:
      caret_ = 0;
      break;
    case Key::End:
      caret_ = text_.size();
      break;
    case Key::Tab:
      if (InputField* next = next_.Get()) {
        // Tab counts as used even when the next field is disabled and declines the focus.
        next->Activate();
        return true;
      }
      return false;
    case Key::Return:
    case Key::KeypadEnter:
      Submitted.Raise(text_);
      return false;
    case Key::Escape:
      return false;
  }
  focusTime_ = Time().unscaledTime;
  PlaceCaret();
  return true;
}

void InputField::OnText(std::string_view utf8) {
  Insert(utf8);
}

void InputField::Insert(std::string_view utf8) {
  std::string clean;
  if (!utf8::is_valid(utf8.begin(), utf8.end())) {
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(clean));
  } else {
    clean.assign(utf8);
  }
  // One line: line breaks and other control characters are dropped.
  std::erase_if(clean, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (characterLimit_ > 0) {
    // With a limit of 5 and 3 characters present, 2 more fit. The comparison guards the unsigned
    // subtraction when the text is already longer than the limit.
    std::size_t room =
        characterLimit_ > CodePoints(text_) ? characterLimit_ - CodePoints(text_) : 0;
    if (CodePoints(clean) > room) {
      auto it = clean.begin();
      utf8::unchecked::advance(it, room);
      clean.erase(it, clean.end());
    }
  }
  if (clean.empty()) return;
  text_.insert(caret_, clean);
  caret_ += clean.size();
  Changed();
}

void InputField::Changed() {
  // Restarts the blink, so the caret stays visible while typing.
  focusTime_ = Time().unscaledTime;
  ShowText();
  // Raised last, so listeners find the display already up to date.
  ValueChanged.Raise(text_);
}

void InputField::ShowText() {
  if (Node* placeholder = placeholder_.Get()) placeholder->SetActive(text_.empty());
  Text* text = textComponent_.Get();
  if (!text) return;
  if (contentType_ == ContentType::Password) {
    std::string dots;
    for (std::size_t i = CodePoints(text_); i > 0; --i) dots += kDot;
    text->SetText(std::move(dots));
  } else {
    text->SetText(text_);
  }
  PlaceCaret();
}

void InputField::PlaceCaret() {
  Text* text = textComponent_.Get();
  if (!text) return;
  Node* caret = caretNode_.Get();
  if (!caret) {
    // Created on first use as a child of the text's node, so that it shares the coordinates CaretX
    // is used in.
    caret = &text->GetNode().AddChild("Caret");
    // Otherwise the caret could take clicks meant for the field.
    caret->AddComponent<Image>().SetRaycastTarget(false);
    caretNode_ = caret;
  }
  caret->SetActive(focused_);
  if (!focused_) return;
  // In a password field the caret stands after as many dots as characters before it.
  std::size_t offset = caret_;
  if (contentType_ == ContentType::Password) {
    // Converts a text offset into one within the dots: after two characters it is 6, as each dot
    // takes three bytes.
    offset = CodePoints(std::string_view(text_).substr(0, caret_)) * kDot.size();
  }
  Rect rect = text->GetNode().LocalRect();
  float x = text->CaretX(offset).value_or(rect.x);
  caret->SetSize({kCaretWidth, text->FontSize() * 1.2f});
  caret->SetLocalPosition({x + kCaretWidth / 2, rect.y + rect.height / 2, 0});
  if (Image* image = caret->GetComponent<Image>()) image->SetColor(text->GetColor());
}

void InputField::Update() {
  Selectable::Update();
  Node* caret = caretNode_.Get();
  if (!focused_ || !caret) return;
  // Blinks, so the window redraws twice a second while a field has the focus.
  double since = Time().unscaledTime - focusTime_;
  // Visible in the first half of each period, counted from the last focus change, edit or caret
  // move.
  bool on = std::fmod(since, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  if (caret->ActiveSelf() != on) caret->SetActive(on);
  // Placed again on each visible frame, so it follows changes in the text's rectangle, size or
  // colour.
  if (on) PlaceCaret();
}

}  // namespace Engine

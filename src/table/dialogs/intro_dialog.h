#pragma once

#include <cstdint>
#include <vector>

#include "animation/bump.h"
#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"
#include "platform/scene/pointer.h"
#include "platform/scene/text.h"

// The tutorial's introduction to the rules: pages with one idea each and the cards that show it.
// Next, a tap or a swipe to the left turns to the next page, Back or a swipe to the right to the
// previous one; past the last page the dialog slides out and then raises `DialogDone`.
class IntroDialog final : public Engine::Component, public Engine::PointerHandler {
 public:
  static constexpr float kDragThreshold = 30;       // a shorter drag is a tap
  static constexpr float kPageDragThreshold = 100;  // the swipe that turns the page
  static constexpr float kPageSeconds = 0.3f;

  // A full-size child of `parent`, named "IntroDialog", sliding in on its first page. The scene's
  // card factory makes the pictures.
  static IntroDialog& Create(Engine::Node& parent);

  Engine::Event<> DialogDone;

  // Entrance side of a page; with the pages' holder as the reference only its sign counts.
  float pageOffset = 5;

  void MoveToNextPage();
  void MoveToPreviousPage();
  void PlayButtonTap();
  void OnClick();
  void DismissAnimationDone();

  int CurrentPage() const { return currentPage_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  bool TouchEnabled() const { return touchEnabled_; }

  std::uint32_t HandledPointerEvents() const override {
    return Engine::kBeginDrag | Engine::kDrag | Engine::kEndDrag | Engine::kPointerClick;
  }
  void OnBeginDrag(const Engine::PointerEvent& event) override;
  void OnDrag(const Engine::PointerEvent& event) override;
  void OnEndDrag(const Engine::PointerEvent& event) override;
  void OnPointerClick(const Engine::PointerEvent& event) override;

 private:
  struct Page {
    Engine::Handle<Engine::Node> node;
    Engine::Handle<Bump> bump;
  };

  // The point in the parent's space; none when it cannot be placed there.
  std::optional<Engine::Vec2> ToParent(Engine::Vec2 pixel) const;
  void ShowPage(int index, float offset);
  void HidePage(int index);
  void RefreshControls();

  std::vector<Page> pages_;
  Engine::Handle<Pop> pop_;
  Engine::Handle<Engine::Text> pageLabel_;
  Engine::Handle<Engine::Button> backButton_;
  Engine::Handle<Engine::Button> nextButton_;
  int currentPage_ = 0;
  bool touchEnabled_ = true;
  bool isPointerPressed_ = false;
  std::int64_t pointerId_ = 0;
  Engine::Vec2 startLocation_;
  Engine::Vec2 prevLocation_;
  float moveDelta_ = 0;
};

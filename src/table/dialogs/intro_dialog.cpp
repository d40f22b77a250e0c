/*
 * Builds all the rules pages up front, then switches their nodes on and off so that at most one is
 * active. Buttons, taps and swipes end in MoveToNextPage or MoveToPreviousPage, which hide the
 * current page, change currentPage_ and let ShowPage activate the new one. touchEnabled_ gates
 * these inputs; it goes false when the player steps past the last page and is not set again here.
 * After that the end of the slide-out calls DismissAnimationDone, which raises DialogDone.
 */
#include "table/dialogs/intro_dialog.h"

#include <string>
#include <string_view>

#include "core/sound_manager.h"
#include "platform/scene/canvas.h"
#include "table/dialogs/card_picture.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1400, 880};
constexpr float kPictureScale = 0.9f;

struct PageText {
  const char* title;
  const char* body;
  std::vector<std::string_view> cards;
};

// The rules as the table plays them, one idea a page.
std::vector<PageText> Pages() {
  // The order here is the page order, and the page count follows from the number of entries, so a
  // page can be added or moved without touching other code.
  return {
      {"Make melds",
       "Lay down melds to score their points. The first player to reach 500 points wins the game.",
       {"7H 7S 7D", "5C 6C 7C 8C"}},
      {"Sets",
       "A set is three or four cards of the same rank, each of a different suit.",
       {"9H 9S 9D", "QC QD QH QS"}},
      {"Runs",
       "A run is three or more cards in a row, all of one suit.",
       {"3S 4S 5S", "8D 9D 10D JD QD"}},
      {"Aces",
       "An ace goes below the 2 or above the king, but a run never turns the corner from king to "
       "2.",
       {"AH 2H 3H", "QS KS AS"}},
      {"Jokers",
       "A joker stands in for any card of a set or a run. On the table it shows that card.",
       {"5D 6D 0J=7D", "KC 1J=KH KS"}},
      {"Draw",
       "Start your turn by drawing the top card of the stock, or a card from the discard pile.",
       {"2C* 2C* 2C*", "4H JS 8C"}},
      {"Deeper in the pile",
       "Take a card from deeper in the pile and every card above it comes too. The card you took "
       "must go into a meld at once.",
       {"6S 10H 9C KD"}},
      {"Lay off",
       "Add cards of your hand to any meld on the table, your own or your opponent's.",
       {"4S 5S 6S", "7S"}},
      {"Discard", "End your turn by putting one card from your hand on the discard pile.", {"3D"}},
      {"Scoring",
       "When someone has no cards left, the hand ends. You score the points you melded, less the "
       "points still in your hand.",
       {"AH 0J", "KC QD 10S", "7D"}},
      {"Card points",
       "Aces and jokers count 15, tens and picture cards 10, and every other card its number.",
       {"AS 1J KD", "9C 2H"}},
  };
}

}  // namespace

// The lambda fills made before AddChild returns, which the dereference at the end depends on.
// Callbacks are bound through the self handle rather than the raw pointer.
IntroDialog& IntroDialog::Create(Engine::Node& parent) {
  IntroDialog* made = nullptr;
  parent.AddChild("IntroDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<IntroDialog>();
    Engine::Handle<IntroDialog> self(made);
    Widgets::Dialog dialog =
        Widgets::DialogFrame(root, "Shade", "How to play", kFrameSize, Widgets::DialogTheme::Dark);
    const float width = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;

    Engine::Node& holder = dialog.body.AddChild("Pages");
    holder.Stretch(0, Widgets::Type::kCaption * 2, 0, 0);
    holder.AddComponent<Engine::RectMask>();
    const std::vector<PageText> texts = Pages();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Engine::Node& page = holder.AddChild("Page" + std::to_string(i + 1));
      page.Stretch();
      page.AddComponent<Engine::CanvasGroup>();
      Engine::Text& heading =
          Widgets::Label(page, "Heading", texts[i].title, Widgets::TextRole::Heading, {width, 60},
                         Widgets::Palette::kGold);
      heading.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
      heading.GetNode().SetAnchoredPosition({0, -30});
      Engine::Text& body = Widgets::Paragraph(page, "Text", texts[i].body, {width - 120, 100},
                                              Widgets::DialogText(dialog));
      body.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
      body.GetNode().SetAnchoredPosition({0, -120});
      TableDialogs::CardPicture(page, "Cards", texts[i].cards, kPictureScale)
          .SetAnchoredPosition({0, -100});

      Bump& bump = page.AddComponent<Bump>();
      bump.bump.SourceScene = &holder;
      bump.bump.BumpSpeed = kPageSeconds;
      bump.bump.FadeIn = kPageSeconds;
      made->pages_.push_back({&page, &bump});
      // The first page alone starts active, to match currentPage_ starting at 0; HidePage and
      // ShowPage keep the two in step from there.
      if (i > 0) page.SetActive(false);
    }

    Engine::Text& pageLabel =
        Widgets::Label(dialog.body, "PageNumber", "", Widgets::TextRole::Caption, {width, 40},
                       Widgets::DialogMutedText(dialog));
    pageLabel.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    pageLabel.GetNode().SetAnchoredPosition({0, 20});
    made->pageLabel_ = &pageLabel;

    auto buttons = Widgets::DialogButtons(dialog, {{"Next", "Next"}, {"Back", "Back"}});
    // Back stands on the left, as the pages run.
    Engine::Vec2 nextAt = buttons[0]->GetNode().AnchoredPosition();
    // nextAt is a copy taken beforehand, since this line overwrites Next's position. Just the
    // positions swap: buttons[0] is still Next and buttons[1] still Back in the bindings below.
    buttons[0]->GetNode().SetAnchoredPosition(buttons[1]->GetNode().AnchoredPosition());
    buttons[1]->GetNode().SetAnchoredPosition(nextAt);
    buttons[0]->Clicked.Bind(self, &IntroDialog::MoveToNextPage);
    buttons[1]->Clicked.Bind(self, &IntroDialog::MoveToPreviousPage);
    made->nextButton_ = buttons[0];
    made->backButton_ = buttons[1];

    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &IntroDialog::DismissAnimationDone);
    made->pop_ = &pop;
    // Comes last because it needs pages_, the label and both buttons: it writes "1 / 11" and
    // disables Back. Called before those handles are set, it would silently skip the controls.
    made->RefreshControls();
  });
  return *made;
}

void IntroDialog::PlayButtonTap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

void IntroDialog::MoveToNextPage() {
  if (!touchEnabled_) return;
  PlayButtonTap();
  HidePage(currentPage_);
  if (currentPage_ + 1 >= PageCount()) {
    // Closing the gate before the slide-out keeps a second tap or swipe from starting it again.
    touchEnabled_ = false;
    if (Pop* pop = pop_.Get()) pop->BumpOut();
    return;
  }
  ++currentPage_;
  ShowPage(currentPage_, pageOffset);
}

void IntroDialog::MoveToPreviousPage() {
  // The index check matters for swipes, which arrive here without the Back button and so are not
  // stopped by its disabled state on the first page.
  if (!touchEnabled_ || currentPage_ <= 0) return;
  PlayButtonTap();
  HidePage(currentPage_);
  --currentPage_;
  ShowPage(currentPage_, -pageOffset);
}

// index must lie between 0 and PageCount() - 1, as both callers ensure; it is not checked here.
// currentPage_ must already be updated, because RefreshControls reads it and not index.
void IntroDialog::ShowPage(int index, float offset) {
  const Page& page = pages_[static_cast<std::size_t>(index)];
  if (Bump* bump = page.bump.Get()) bump->bump.BumpInOffset = {offset, 0};
  if (Engine::Node* node = page.node.Get()) node->SetActive(true);
  RefreshControls();
}

void IntroDialog::HidePage(int index) {
  if (Engine::Node* node = pages_[static_cast<std::size_t>(index)].node.Get()) {
    node->SetActive(false);
  }
}

void IntroDialog::RefreshControls() {
  if (Engine::Text* label = pageLabel_.Get()) {
    label->SetText(std::to_string(currentPage_ + 1) + " / " + std::to_string(PageCount()));
  }
  if (Engine::Button* back = backButton_.Get()) back->SetInteractable(currentPage_ > 0);
  if (Engine::Button* next = nextButton_.Get()) {
    if (Engine::Text* label = Widgets::ButtonLabel(*next)) {
      label->SetText(currentPage_ + 1 >= PageCount() ? "Play" : "Next");
    }
  }
}

// Points are compared in the parent's space, so the drag thresholds are in layout units and not in
// screen pixels.
std::optional<Engine::Vec2> IntroDialog::ToParent(Engine::Vec2 pixel) const {
  const Engine::Node* parent = GetNode().Parent();
  return parent ? parent->ScreenToLocal(pixel) : GetNode().ScreenToLocal(pixel);
}

void IntroDialog::OnBeginDrag(const Engine::PointerEvent& event) {
  if (!touchEnabled_) return;
  // From where the finger went down: the drag only begins once it has moved a little.
  auto at = ToParent(event.pressPosition);
  if (!at) return;
  startLocation_ = prevLocation_ = *at;
  moveDelta_ = 0;
  isPointerPressed_ = true;
  pointerId_ = event.pointer;
}

void IntroDialog::OnDrag(const Engine::PointerEvent& event) {
  if (!touchEnabled_ || !isPointerPressed_ || event.pointer != pointerId_) return;
  auto at = ToParent(event.position);
  if (!at) return;
  // Adds up the length of the path, not the distance from the start, so a finger that wanders off
  // and comes back is not taken for a tap.
  moveDelta_ += Engine::Distance(Engine::Vec3{at->x, at->y, 0},
                                 Engine::Vec3{prevLocation_.x, prevLocation_.y, 0});
  prevLocation_ = *at;
}

void IntroDialog::OnEndDrag(const Engine::PointerEvent& event) {
  if (!touchEnabled_ || !isPointerPressed_ || event.pointer != pointerId_) return;
  // Cleared first because OnClick refuses while it is set, and because the early return below must
  // not leave the drag open and block later taps.
  isPointerPressed_ = false;
  auto at = ToParent(event.position);
  if (!at) return;
  if (moveDelta_ < kDragThreshold) {
    OnClick();
    return;
  }
  // Just the sideways part decides a swipe. From x = 400 to 280, dx is -120 and the next page
  // comes; to 340, dx is -60 and, with a path of 30 or more, nothing happens.
  const float dx = at->x - startLocation_.x;
  if (dx > kPageDragThreshold) {
    MoveToPreviousPage();
  } else if (dx < -kPageDragThreshold) {
    MoveToNextPage();
  }
}

void IntroDialog::OnPointerClick(const Engine::PointerEvent& /*event*/) {
  OnClick();
}

void IntroDialog::OnClick() {
  // A click that arrives during a tracked drag is ignored here; OnEndDrag decides whether that
  // drag was a tap.
  if (touchEnabled_ && !isPointerPressed_) MoveToNextPage();
}

void IntroDialog::DismissAnimationDone() {
  DialogDone.Raise();
}

/*
 * Builds and runs the help dialog: a column of tabs on the left, a scrolling area on the right,
 * and the contact and privacy buttons with the version below the tabs. Create builds the fixed
 * parts and stores the handles and page functions that the other methods use. Start then notes the
 * area's height and selects the first page. Selecting a tab destroys the shown page, builds the
 * new one and fits the scrolling content to its height. The dialog closes through its slide or at
 * once by the back key, and both routes share done_, so DialogDone is raised at most once.
 */
#include "menus/instructions_dialog.h"

#include <algorithm>

#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "core/system_info.h"
#include "economy/theme_backdrop.h"
#include "engagement/review_manager.h"
#include "menus/instruction_pages.h"
#include "platform/base/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/input_router.h"
#include "platform/scene/runtime.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/scroll_indicator.h"

using Tallowen::InstructionsType;

namespace {

// Shared by the tabs, the two buttons and the version label, and subtracted from the body's width
// to size the scrolling area.
constexpr float kTabWidth = 380;
// The distance from one tab to the next; the tab itself is 12 units shorter, which leaves the
// space between them.
constexpr float kTabHeight = 80;
constexpr float kGap = 48;
constexpr float kPageInset = 32;

// What one tab needs: its node's name, its label, the method its button calls and the function
// that builds its page.
struct Tab {
  const char* name;
  const char* words;
  void (InstructionsDialog::*handler)();
  InstructionsDialog::PageTemplate page;
};

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

}  // namespace

InstructionsDialog& InstructionsDialog::Create(Engine::Node& parent) {
  InstructionsDialog* made = nullptr;
  // The callback has run by the time AddChild returns, which is what lets `made` be dereferenced
  // at the end.
  parent.AddChild("InstructionsDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<InstructionsDialog>();
    // The buttons and the slide are bound through this handle, not through the bare pointer.
    Engine::Handle<InstructionsDialog> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "How to play", kFrameSize);
    AddThemeBackdrop(dialog.shade);
    const float pad = Widgets::DialogLayout::kPadding;
    dialog.body.Stretch(pad, pad, pad, pad + Widgets::DialogLayout::kTitleHeight);
    Widgets::DialogCloseButton(dialog).Clicked.Bind(self, &InstructionsDialog::DismissSelected);
    // The room left inside the frame once the padding and the title are taken off. It repeats the
    // insets given to Stretch above, so the two must change together.
    const Engine::Vec2 body{kFrameSize.x - 2 * pad,
                            kFrameSize.y - 2 * pad - Widgets::DialogLayout::kTitleHeight};

    // Indexed by the page numbers.
    const std::array<Tab, kPages> tabs{{
        {"OverviewTab", "The aim", &InstructionsDialog::OverviewSelected,
         InstructionPages::Overview},
        {"GamePlayTab", "Your turn", &InstructionsDialog::GamePlaySelected,
         InstructionPages::GamePlay},
        {"ScoringTab", "Scoring", &InstructionsDialog::ScoringSelected, InstructionPages::Scoring},
        {"CreditsTab", "Credits", &InstructionsDialog::CreditsSelected, InstructionPages::Credits},
        {"GameTypesTab", "The modes", &InstructionsDialog::GameTypesSelected,
         InstructionPages::GameTypes},
        {"OnlineTab", "Online play", &InstructionsDialog::OnlineSelected, InstructionPages::Online},
    }};
    // Shown in the order a player reads them.
    constexpr std::array kShownOrder{InstructionsType::Overview, InstructionsType::GamePlay,
                                     InstructionsType::Scoring,  InstructionsType::GameTypes,
                                     InstructionsType::Online,   InstructionsType::Credits};
    Engine::Node& column = dialog.body.AddChild("Tabs");
    column.SetAnchors({0, 1}, {0, 1});
    column.SetPivot({0, 1});
    column.SetSizeDelta({kTabWidth, kPages * kTabHeight});
    // The first tab's centre is half a step below the column's top; the six centres run from -40
    // to -440 in steps of 80.
    float y = -kTabHeight / 2;
    // kShownOrder decides only the place on screen, while `type` picks the entry in the table.
    // Credits is fourth in the table and yet comes last. Each type has to appear here once, as
    // this loop also fills selectedImages_ and pages_.
    for (InstructionsType type : kShownOrder) {
      const Tab& tab = tabs[static_cast<std::size_t>(type)];
      Engine::Node& node = column.AddChild(tab.name);
      node.SetAnchors({0.5f, 1}, {0.5f, 1});
      node.SetSizeDelta({kTabWidth, kTabHeight - 12});
      node.SetAnchoredPosition({0, y});
      y -= kTabHeight;
      auto& back = node.AddComponent<Engine::Image>();
      back.SetSprite(Widgets::Art::Rounded());
      back.SetType(Engine::Image::Type::Sliced);
      back.SetColor(Widgets::Palette::kRowStripe);
      node.AddComponent<Engine::Button>().Clicked.Bind(self, tab.handler);
      Engine::Node& highlight = node.AddChild("Selected");
      highlight.Stretch();
      auto& gold = highlight.AddComponent<Engine::Image>();
      gold.SetSprite(Widgets::Art::Rounded());
      gold.SetType(Engine::Image::Type::Sliced);
      gold.SetColor(Widgets::Palette::kGold);
      // The highlight covers the whole tab, so it must not take the taps meant for the button
      // beneath it.
      gold.SetRaycastTarget(false);
      // Hidden until InstructionsSelected turns on the one for the chosen page.
      highlight.SetActive(false);
      Engine::Text& label = Widgets::Label(node, "Label", tab.words, Widgets::TextRole::Strong,
                                           {kTabWidth - 48, 48}, Widgets::Palette::kTextOnPaper);
      label.SetAlignment(Engine::Text::Align::Left);
      made->selectedImages_[static_cast<std::size_t>(type)] = &highlight;
      made->pages_[static_cast<std::size_t>(type)] = tab.page;
    }

    Engine::Button& contact =
        Widgets::SecondaryButton(dialog.body, "ContactButton", "Contact us", kTabWidth);
    // The buttons and the version are placed up from the body's bottom left corner, while the tabs
    // hang from its top. Another tab would bring the column 80 units closer to them.
    contact.GetNode().SetAnchors({0, 0}, {0, 0});
    contact.GetNode().SetAnchoredPosition({kTabWidth / 2, 190});
    contact.Clicked.Bind(self, &InstructionsDialog::ContactUsTapped);
    Engine::Button& privacy =
        Widgets::SecondaryButton(dialog.body, "PrivacyButton", "Privacy policy", kTabWidth);
    privacy.GetNode().SetAnchors({0, 0}, {0, 0});
    privacy.GetNode().SetAnchoredPosition({kTabWidth / 2, 80});
    privacy.Clicked.Bind(self, &InstructionsDialog::PrivacyTapped);
    Engine::Text& version = Widgets::Label(dialog.body, "Version", "", Widgets::TextRole::Caption,
                                           {kTabWidth, 36}, Widgets::Palette::kTextMutedOnPaper);
    version.GetNode().SetAnchors({0, 0}, {0, 0});
    version.GetNode().SetAnchoredPosition({kTabWidth / 2, 10});
    // The label is created empty; Start writes the version into it.
    made->versionLabel_ = &version;

    Engine::Node& area = dialog.body.AddChild("ScrollArea");
    area.SetAnchors({0, 0}, {0, 1});
    area.SetPivot({0, 0.5f});
    // The anchors span the body's full height, so 0 here means as high as the body. The width is
    // what the tab column and the gap leave over.
    area.SetSizeDelta({body.x - kTabWidth - kGap, 0});
    area.SetAnchoredPosition({kTabWidth + kGap, 0});
    auto& well = area.AddComponent<Engine::Image>();
    well.SetSprite(Widgets::Art::Rounded());
    well.SetType(Engine::Image::Type::Sliced);
    well.SetColor(Widgets::Palette::kRowStripe);
    area.AddComponent<Engine::RectMask>();
    auto& scroll = area.AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    Engine::Node& content = area.AddChild("Content");
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    // Spans the area's width and starts out as high as the body. InstructionsSelected changes only
    // this height.
    content.SetSizeDelta({0, body.y});
    scroll.SetContent(&content);
    Widgets::ScrollIndicator::Attach(scroll, Widgets::Palette::kTextMutedOnPaper);
    made->scrollRect_ = &scroll;
    made->contentPage_ = &content;

    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &InstructionsDialog::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void InstructionsDialog::Start() {
  // Read before the first page is selected, because selecting a page can make the content taller.
  // This is the least height the content is ever given again.
  if (Engine::Node* content = contentPage_.Get()) initialSize_ = content->Size().y;
  InstructionsSelected(InstructionsType::Overview);
  if (Engine::Text* label = versionLabel_.Get()) {
    label->SetText("Version: " + std::string(CurrentBundleVersion::version));
  }
  // If the key comes while the dialog is sliding out, DialogDone is raised now, and
  // DismissAnimationDone later finds done_ set and does nothing.
  Keep(GetRuntime().GetInput().KeyPressed.Subscribe([this](Engine::Key key) {
    // The back key closes the dialog at once, without its slide.
    if (key != Engine::Key::Escape || done_) return;
    done_ = true;
    DialogDone.Raise();
  }));
}

// Shows one page in place of another. The tab buttons and Start both come through here, so the tap
// also sounds when the dialog opens. Choosing the tab already shown builds its page afresh and
// scrolls back to the top.
void InstructionsDialog::InstructionsSelected(InstructionsType type) {
  Tap();
  if (Engine::Node* shown = activePage_.Get()) shown->Destroy();
  // Cleared at once, so that ActivePage returns null if the check below ends the method early.
  activePage_ = {};
  const auto index = static_cast<std::size_t>(type);
  for (std::size_t i = 0; i < selectedImages_.size(); ++i) {
    if (Engine::Node* highlight = selectedImages_[i].Get()) highlight->SetActive(i == index);
  }
  Engine::Node* content = contentPage_.Get();
  if (content == nullptr || index >= pages_.size() || pages_[index] == nullptr) return;
  const float width = content->Size().x - 2 * kPageInset;
  Engine::Node& page = content->AddChild("Page" + std::to_string(index));
  page.SetAnchors({0.5f, 1}, {0.5f, 1});
  page.SetPivot({0.5f, 1});
  // Gives the page its size, so it has to run before the height is read below.
  pages_[index](page, width);
  page.SetAnchoredPosition({0, -kPageInset});
  activePage_ = &page;
  const float height = page.SizeDelta().y + 2 * kPageInset;
  // A page shorter than the area keeps the content at the area's height. If that is 700, a page of
  // 1000 makes the content 1064 with its insets, while one of 500 leaves it at 700.
  if (height > initialSize_) {
    content->SetSizeDelta({content->SizeDelta().x, height});
  } else {
    content->SetSizeDelta({content->SizeDelta().x, initialSize_});
  }
  // 1 is the top. It is set after the height, since the position is a share of the content's
  // scrolling range.
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) scroll->SetVerticalNormalizedPosition(1);
}

// leaving_ makes a second tap during the slide do nothing. DialogDone is not raised here but in
// DismissAnimationDone, when the slide ends.
void InstructionsDialog::DismissSelected() {
  if (leaving_) return;
  leaving_ = true;
  Tap();
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void InstructionsDialog::DismissAnimationDone() {
  if (done_) return;
  // Set before the event is raised, so a listener that leads back here finds the dialog already
  // done.
  done_ = true;
  DialogDone.Raise();
}

void InstructionsDialog::ContactUsTapped() {
  Tap();
  ReviewManager::LaunchContactPage();
}

void InstructionsDialog::PrivacyTapped() {
  Tap();
  Tallowen::OutgoingLinks::LaunchPrivacyPolicyLink();
}

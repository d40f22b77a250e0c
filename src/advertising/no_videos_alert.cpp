/*
 * Builds the notice that no video can be watched and takes it through its exit. Create assembles
 * the dialog under the parent and binds both the button and the close control to ContinueSelected,
 * which starts the slide-out. When the slide ends, DismissAnimationDone passes that on as
 * AlertDone; nothing here destroys the node.
 */
#include "advertising/no_videos_alert.h"

#include "animation/pop.h"
#include "core/sound_manager.h"
#include "platform/base/handle.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{960, 460};
constexpr float kContentWidth = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;

}  // namespace

NoVideosAlert& NoVideosAlert::Create(Engine::Node& parent) {
  // AddChild runs the builder before it returns, so the pointer is set by the time it is
  // dereferenced below.
  NoVideosAlert* made = nullptr;
  parent.AddChild("NoVideosAlert", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<NoVideosAlert>();
    const Engine::Handle<NoVideosAlert> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "No videos", kFrameSize);
    Engine::Text& message = Widgets::Paragraph(
        dialog.body, "Message",
        "There is no video to watch right now. Please try again in a little while.",
        {kContentWidth, 120}, Widgets::DialogText(dialog));
    // Anchored to the middle of the top edge, so -60 counts downwards from there.
    message.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
    message.GetNode().SetAnchoredPosition({0, -60});
    Widgets::DialogButtons(dialog, {{"ContinueButton", "Continue"}})[0]->Clicked.Bind(
        self, &NoVideosAlert::ContinueSelected);
    Widgets::DialogCloseButton(dialog).Clicked.Bind(self, &NoVideosAlert::ContinueSelected);

    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &NoVideosAlert::DismissAnimationDone);
  });
  return *made;
}

void NoVideosAlert::ContinueSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // A second tap while it slides out would restart the slide.
  if (leaving_) return;
  // Not cleared again, so one notice slides out once; the tap sound still plays for a repeated
  // tap.
  leaving_ = true;
  if (Pop* pop = GetNode().GetComponent<Pop>()) pop->BumpOut();
}

void NoVideosAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

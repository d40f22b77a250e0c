/*
 * Builds a modal sheet that asks for a name and hands it, or nothing, to the callback given to
 * Create. The buttons, the close button and the field's submit all lead to SignInSelected or
 * CancelSelected, and both end in Reply. Reply empties the stored callback before it uses it,
 * which is what limits the sheet to one answer.
 */
#include "account/social_sign_in_sheet.h"

#include "core/sound_manager.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/panels.h"
#include "widgets/text_field.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1000, 660};
constexpr float kFieldWidth = 640;

// Strips spaces at both ends but not tabs or inner spaces: "  Ann Lee " has its first letter at 2
// and its last at 8, so 7 characters from 2 give "Ann Lee". Text of spaces alone gives an empty
// string, which SignInSelected refuses.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

SocialSignInSheet& SocialSignInSheet::Create(Engine::Node& parent, Answer answer) {
  SocialSignInSheet* made = nullptr;
  parent.AddChild("SocialSignInSheet", [&](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<SocialSignInSheet>();
    made->answer_ = std::move(answer);
    Engine::Handle<SocialSignInSheet> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Sign in", kFrameSize);
    const float width = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;
    Engine::Text& message = Widgets::Paragraph(
        dialog.body, "Message",
        "This sheet stands in for a social network's sign-in: nothing leaves this computer. "
        "Type the name to play under.",
        {width, 110}, Widgets::DialogText(dialog));
    message.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
    message.GetNode().SetPivot({0.5f, 1});
    Engine::InputField& field =
        Widgets::TextField(dialog.body, "NameField", "Your name", kFieldWidth);
    field.SetCharacterLimit(kNameLimit);
    field.GetNode().SetAnchoredPosition({0, -20});
    // The submitted text is ignored because SignInSelected reads the field itself, so Enter and
    // the button take the same path.
    field.Submitted.Bind([self](const std::string&) {
      if (SocialSignInSheet* sheet = self.Get()) sheet->SignInSelected();
    });
    made->nameField_ = &field;
    Engine::Text& error =
        Widgets::Label(dialog.body, "NameError", "Type a name first.", Widgets::TextRole::Body,
                       {width, 40}, Widgets::Palette::kRed);
    error.GetNode().SetAnchoredPosition({0, -110});
    // Hidden until SignInSelected meets an empty name.
    error.GetNode().SetActive(false);
    made->nameError_ = &error.GetNode();
    auto buttons =
        Widgets::DialogButtons(dialog, {{"SignInButton", "Sign in"}, {"CancelButton", "Cancel"}});
    buttons[0]->Clicked.Bind(self, &SocialSignInSheet::SignInSelected);
    buttons[1]->Clicked.Bind(self, &SocialSignInSheet::CancelSelected);
    Widgets::DialogCloseButton(dialog).Clicked.Bind(self, &SocialSignInSheet::CancelSelected);
  });
  return *made;
}

void SocialSignInSheet::Start() {
  if (Engine::InputField* field = nameField_.Get()) field->Activate();
}

void SocialSignInSheet::SignInSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  const Engine::InputField* field = nameField_.Get();
  std::string name = field != nullptr ? Trimmed(field->GetText()) : std::string();
  // An empty name keeps the sheet open and the callback unused, so the player can try again.
  if (name.empty()) {
    if (Engine::Node* error = nameError_.Get()) error->SetActive(true);
    return;
  }
  Reply(std::move(name));
}

void SocialSignInSheet::CancelSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  Reply(std::nullopt);
}

void SocialSignInSheet::Reply(std::optional<std::string> name) {
  if (!answer_) return;
  auto answer = std::move(answer_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly for the check
  // above to stop a second reply.
  answer_ = nullptr;
  // From here on only locals are used, so the callback does not depend on the sheet still
  // existing.
  GetNode().Destroy();
  answer(std::move(name));
}

/*
 * Lets the player pick one of three joker powers, or picks one at random when the timer begun by
 * StartMoveTimer runs out. Taps and the timer both end in Choose, which acts once, guarded by
 * chosen_: it lifts the chosen card out of the frame, lights its glow and sends the frame away.
 * Once the frame has left, JokerSelectionDone is raised. In buttonObjects_, slot 0 is the timer's
 * notice and 1 to 3 are the cards; triggerObjects_ holds each card's glow under the same index.
 */
#include "table/dialogs/joker_selection_dialog.h"

#include <cmath>
#include <string>

#include "core/sound_manager.h"
#include "platform/base/random.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "table/dialogs/card_picture.h"
#include "table/dialogs/persian_intro_alert.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/panels.h"
#include "widgets/type.h"

namespace {

using Tallowen::JokerType;

constexpr float kCardGap = 48;
constexpr float kCardScale = 0.5f;
constexpr float kLeaveSeconds = 0.45f;
constexpr float kGlow = 36;
constexpr float kCardsDrop = 72;  // below the title and the timer's notice

struct Option {
  const char* name;
  const char* title;
  const char* caption;
  std::vector<std::string_view> cards;
};

// The order is tied to the handlers: entry i goes to slot i + 1, and slots 1, 2 and 3 are bound to
// Wild, Double and Split below. Swapping two entries here alone would make a card choose another
// card's power.
std::array<Option, 3> Options() {
  return {{
      {"Wild", "Wild", "Jokers stand in for any card", {"5D 0J=6D 7D"}},
      {"Double", "Double", "Melds with a joker score double", {"8C 8D 8S 0J"}},
      {"Split", "Split", "Spend a joker to clear the pile", {"6S 10H", "0J"}},
  }};
}

}  // namespace

JokerSelectionDialog& JokerSelectionDialog::Create(Engine::Node& parent) {
  JokerSelectionDialog* made = nullptr;
  parent.AddChild("JokerSelectionDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<JokerSelectionDialog>();
    Engine::Handle<JokerSelectionDialog> self(made);

    // Room for 3 cards and the 2 gaps between them; the 3 must match the number of options.
    const float cardsWidth = 3 * Widgets::MenuCardSize::kWidth + 2 * kCardGap;
    const Engine::Vec2 size{cardsWidth + 2 * Widgets::DialogLayout::kPadding,
                            Widgets::MenuCardSize::kHeight + Widgets::DialogLayout::kTitleHeight +
                                2 * Widgets::DialogLayout::kPadding + 72};
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Choose the jokers' power", size,
                                                  Widgets::DialogTheme::Dark);
    dialog.frame.AddComponent<Engine::CanvasGroup>();
    Bump& base = dialog.frame.AddComponent<Bump>();
    base.bump.SourceScene = &root;
    base.bump.BumpInOffset = {0, -1};
    base.bump.BumpOutOffset = {0, -1};
    base.bump.BumpSpeed = kLeaveSeconds;
    base.bump.FadeIn = kLeaveSeconds;
    base.bump.FadeOut = kLeaveSeconds;
    // The exit waits for the choice.
    base.bump.TriggerBumpOut = true;
    // The frame's exit alone is bound, so the dialog ends with it, whatever the notice is doing.
    base.bump.BumpOutComplete.Bind(self, &JokerSelectionDialog::DismissAnimationDone);
    made->baseObject_ = &base;

    // The timer's notice under the title; it leaves on its own when the timer chooses.
    Engine::Node& notice = dialog.frame.AddChild("TimerNotice");
    notice.SetAnchors({0.5f, 1}, {0.5f, 1});
    notice.SetSizeDelta({size.x - 2 * Widgets::DialogLayout::kPadding, 48});
    notice.SetAnchoredPosition(
        {0, -Widgets::DialogLayout::kPadding - Widgets::DialogLayout::kTitleHeight - 12});
    notice.AddComponent<Engine::CanvasGroup>();
    Engine::Text& timer = Widgets::Label(notice, "Label", "", Widgets::TextRole::Body,
                                         notice.SizeDelta(), Widgets::DialogMutedText(dialog));
    Bump& noticeBump = notice.AddComponent<Bump>();
    noticeBump.bump.BumpOutOffset = {0, 80};
    noticeBump.bump.BumpSpeed = kLeaveSeconds;
    noticeBump.bump.FadeOut = kLeaveSeconds;
    noticeBump.bump.TriggerBumpOut = true;
    // Hidden until StartMoveTimer, so a choice without a time limit shows no notice.
    notice.SetActive(false);
    made->buttonObjects_[0] = &notice;
    made->timerLabel_ = &timer;

    const auto options = Options();
    for (std::size_t i = 0; i < options.size(); ++i) {
      const Option& option = options[i];
      Widgets::MenuCardFace card = Widgets::MakeMenuCard(dialog.frame, option.name,
                                                         Widgets::Palette::kCards[i], option.title);
      // Centres the row on the frame: with cards W wide, the three stand at -(W + 48), 0 and W +
      // 48.
      const float x = -cardsWidth / 2 + Widgets::MenuCardSize::kWidth / 2 +
                      static_cast<float>(i) * (Widgets::MenuCardSize::kWidth + kCardGap);
      card.root.SetAnchoredPosition({x, -kCardsDrop});
      TableDialogs::CardPicture(card.art, "Cards", option.cards, kCardScale);
      Engine::Text& caption = Widgets::Paragraph(card.root, "Caption", option.caption,
                                                 {Widgets::MenuCardSize::kWidth - 48, 88},
                                                 Widgets::Palette::kTextOnCard);
      caption.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
      caption.GetNode().SetAnchoredPosition({0, 64});

      Engine::Node& glow = card.root.AddChild("Chosen");
      // Negative insets let the glow reach 36 past each edge of its card; as the card's child it
      // moves along when the card is relocated.
      glow.Stretch(-kGlow, -kGlow, -kGlow, -kGlow);
      auto& glowImage = glow.AddComponent<Engine::Image>();
      glowImage.SetSprite(Widgets::Art::GlowFrame());
      glowImage.SetType(Engine::Image::Type::Sliced);
      glowImage.SetRaycastTarget(false);
      glow.SetActive(false);
      made->buttonObjects_[i + 1] = &card.root;
      made->triggerObjects_[i + 1] = &glow;
    }
    made->buttonObjects_[1]->GetComponent<Engine::Button>()->Clicked.Bind(
        self, &JokerSelectionDialog::WildOptionSelected);
    made->buttonObjects_[2]->GetComponent<Engine::Button>()->Clicked.Bind(
        self, &JokerSelectionDialog::DoubleOptionSelected);
    made->buttonObjects_[3]->GetComponent<Engine::Button>()->Clicked.Bind(
        self, &JokerSelectionDialog::SplitOptionSelected);

    // The dialog's close button is turned into the help button, so there is no control here that
    // leaves without a choice.
    Engine::Button& help = Widgets::DialogCloseButton(dialog);
    help.GetNode().SetName("Help");
    if (Engine::Text* icon = Widgets::ButtonLabel(help)) {
      icon->SetText(Widgets::IconText(Widgets::Icons::kHelp));
    }
    help.Clicked.Bind(self, &JokerSelectionDialog::HelpOptionSelected);

    // Above the frame, so that what moves here stays in sight while the frame leaves.
    Engine::Node& relocation = root.AddChild("Relocated");
    relocation.Stretch();
    made->buttonRelocationObject_ = &relocation;
  });
  return *made;
}

// Calling it again before a choice starts the full time over; after a choice it does nothing.
void JokerSelectionDialog::StartMoveTimer() {
  if (chosen_) return;
  moveTimeLeft_ = kMoveSeconds;
  moveTimeActive_ = true;
  if (Engine::Node* notice = buttonObjects_[0].Get()) notice->SetActive(true);
}

void JokerSelectionDialog::FixedUpdate() {
  // The second test stops the countdown once it has run out, so the random pick is not asked for
  // again on later steps.
  if (!moveTimeActive_ || moveTimeLeft_ <= 0) return;
  moveTimeLeft_ -= Time().fixedDeltaTime;
  if (moveTimeLeft_ <= 0) RandomOptionSelected();
}

void JokerSelectionDialog::Update() {
  if (!moveTimeActive_) return;
  // Rounds up, so 4.2 s left reads as 5 and the notice says 1 until the time is really over.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0f, moveTimeLeft_)));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (Engine::Text* label = timerLabel_.Get()) {
    label->SetText("A power is picked for you in " + std::to_string(seconds) + " s");
  }
}

void JokerSelectionDialog::RandomOptionSelected() {
  // chosen_ is tested but not set here, because Choose would then turn the pick away; the option's
  // own method does the rest, as if the card had been tapped.
  if (chosen_) return;
  const int pick = GetRandom().Range(0, 3);
  // The notice is taken out of the frame first, so it makes its own exit and is not carried off
  // with the frame. When the player chooses, it stays in the frame and leaves with it.
  Relocate(0);
  if (Engine::Node* notice = buttonObjects_[0].Get()) {
    if (Bump* bump = notice->GetComponent<Bump>()) bump->TriggerBumpOut();
  }
  switch (pick) {
    case 0:
      WildOptionSelected();
      break;
    case 1:
      DoubleOptionSelected();
      break;
    default:
      SplitOptionSelected();
      break;
  }
}

void JokerSelectionDialog::WildOptionSelected() {
  Choose(1, JokerType::Wild);
}

void JokerSelectionDialog::DoubleOptionSelected() {
  Choose(2, JokerType::Double);
}

void JokerSelectionDialog::SplitOptionSelected() {
  Choose(3, JokerType::DiscardSplit);
}

void JokerSelectionDialog::Choose(int index, JokerType type) {
  if (chosen_) return;
  chosen_ = true;
  moveTimeActive_ = false;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // Has to happen before the frame starts to leave, or the chosen card would slide away with it.
  Relocate(index);
  if (Engine::Node* trigger = triggerObjects_[static_cast<std::size_t>(index)].Get()) {
    trigger->SetActive(true);
  }
  if (Bump* base = baseObject_.Get()) base->TriggerBumpOut();
  type_ = type;
}

void JokerSelectionDialog::Relocate(int index) {
  Engine::Node* object = buttonObjects_[static_cast<std::size_t>(index)].Get();
  Engine::Node* relocation = buttonRelocationObject_.Get();
  if (object && relocation) object->SetParent(*relocation, true);
}

void JokerSelectionDialog::HelpOptionSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PersianIntroAlert& help = PersianIntroAlert::Create(GetNode(), Tallowen::GameMode::DealerGambit);
  // The callback holds a handle and not the reference, so a help alert that is already gone when
  // AlertDone comes is simply skipped. The countdown is not paused meanwhile.
  Engine::Handle<Engine::Node> node(&help.GetNode());
  help.AlertDone.Bind([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  });
}

void JokerSelectionDialog::DismissAnimationDone() {
  JokerSelectionDone.Raise(type_);
}

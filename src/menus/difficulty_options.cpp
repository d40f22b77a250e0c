/*
 * Builds the difficulty picker and its four cards, and turns taps into events for whoever opened
 * it. Create makes the frame, and Start later fills it with cards for the current game mode,
 * subscribing to each card's tap. A card's UpdateGameMode sets its words, stars, colour and lock,
 * then loads its statistics unless it is locked. The statistics and unlock notices keep a card up
 * to date until OnDisable drops them.
 */
#include "menus/difficulty_options.h"

#include "core/game_access_layer.h"
#include "core/sound_manager.h"
#include "core/statistics_access_layer.h"
#include "core/stored_configuration.h"
#include "economy/currency_manager.h"
#include "menus/card_look.h"
#include "menus/mode_names.h"
#include "platform/scene/image.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"

using Tallowen::Difficulty;
using Tallowen::GameMode;

namespace {

// Cards are 400 wide, so this step leaves 40 units between neighbours.
constexpr float kCardStep = 440;
constexpr float kCardsY = -90;
constexpr float kStatsY = -150;

std::string Blurb(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return "A gentle start";
    case Difficulty::Medium:
      return "Plays sensibly";
    case Difficulty::Hard:
      return "Watches your discards";
    case Difficulty::Expert:
      return "Counts every card";
  }
  // Reached only by a value outside the four enumerators, which gets an empty text.
  return {};
}

Engine::Color DifficultyColor(Difficulty difficulty) {
  const auto& colors = Widgets::Palette::kCards;
  switch (difficulty) {
    case Difficulty::Easy:
      return colors[5];
    case Difficulty::Medium:
      return colors[0];
    case Difficulty::Hard:
      return colors[4];
    case Difficulty::Expert:
      return colors[1];
  }
  return colors[5];
}

}  // namespace

DifficultyMenuCard& DifficultyMenuCard::Create(Engine::Node& parent) {
  // Easy's colour and the empty title are only a starting look; UpdateGameMode sets the real ones.
  Widgets::MenuCardFace face = Widgets::MakeMenuCard(parent, "DifficultyMenuCard",
                                                     DifficultyColor(Difficulty::Easy), "", kSize);
  CardLook::Finish(face, DifficultyColor(Difficulty::Easy));
  face.title.GetNode().SetAnchoredPosition({0, 330});
  auto& card = face.root.AddComponent<DifficultyMenuCard>();
  card.type = Tallowen::MenuCardType::Difficulty;
  card.face_ = &face.root;
  card.title_ = &face.title;
  card.BindTap(face.button);
  Engine::Text& blurb = Widgets::Label(face.root, "Blurb", "", Widgets::TextRole::Body,
                                       {kSize.x - 48, 44}, Widgets::Palette::kTextOnCard);
  blurb.GetNode().SetAnchoredPosition({0, 40});
  card.blurb_ = &blurb;
  Engine::Node& stars = face.root.AddChild("Stars");
  stars.SetSizeDelta({kSize.x - 48, 64});
  stars.SetAnchoredPosition({0, -40});
  card.stars_ = &stars;
  card.statistics_ = CardStatistics::Build(face.root, kStatsY, kSize.x - 64);

  Engine::Node& locked = face.root.AddChild("Locked");
  locked.SetSizeDelta({kSize.x, 160});
  // The lock covers nearly the same area as the statistics, which is why UpdateGameMode hides the
  // statistics whenever it shows the lock.
  locked.SetAnchoredPosition({0, kStatsY - 10});
  Widgets::Icon(locked, "Lock", Widgets::Icons::kLock, 64, Widgets::Palette::kTextOnCard)
      .GetNode()
      .SetAnchoredPosition({0, 30});
  Widgets::Label(locked, "Label", "Unlock in the store", Widgets::TextRole::Caption,
                 {kSize.x - 48, 40}, Widgets::Palette::kTextOnCard)
      .GetNode()
      .SetAnchoredPosition({0, -40});
  locked.SetActive(false);
  card.lockedLayer_ = &locked;
  return card;
}

// Runs once when the card is made and again when the picker changes mode, so it replaces
// everything an earlier call left behind.
void DifficultyMenuCard::UpdateGameMode(GameMode mode, Tallowen::Difficulty difficulty) {
  gameVariant_ = mode;
  difficulty_ = difficulty;
  if (Engine::Text* title = title_.Get()) title->SetText(MenuWords::DifficultyName(difficulty));
  if (Engine::Text* blurb = blurb_.Get()) blurb->SetText(Blurb(difficulty));
  // One star for Easy up to four for Expert.
  if (Engine::Node* stars = stars_.Get()) {
    for (const auto& child : stars->Children()) child->Destroy();
    // Counts on the enumerators being numbered from 0 at Easy, in order of strength.
    const int count = static_cast<int>(difficulty) + 1;
    for (int i = 0; i < count; ++i) {
      Engine::Text& star = Widgets::Icon(*stars, "Star" + std::to_string(i), Widgets::Icons::kStar,
                                         56, Widgets::Palette::kGold);
      // Centres the row with 60 units between stars: three stars stand at -60, 0 and 60, four at
      // -90, -30, 30 and 90.
      star.GetNode().SetAnchoredPosition(
          {(static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 60, 0});
    }
  }
  if (Engine::Node* face = face_.Get()) {
    CardLook::SetColor(*face, DifficultyColor(difficulty));
  }
  // Only Expert can be locked. Any other difficulty clears the flag, so a card that changes from a
  // locked Expert opens again.
  if (difficulty == Tallowen::Difficulty::Expert && lockedLayer_) {
    isLocked_ = !CurrencyManager::IsPurchaseUnlocked(Tallowen::UnlockType::Expert);
    lockedLayer_->SetActive(isLocked_);
    if (isLocked_) statistics_.Hide();
  } else if (lockedLayer_) {
    isLocked_ = false;
    lockedLayer_->SetActive(false);
  }
  // Show would light one of the statistics layers again, so a locked card must not reload.
  if (!isLocked_) Reload();
}

// Call this only on an open card, because it makes the statistics visible.
void DifficultyMenuCard::Reload() {
  ModeRecord record = ModeRecord::Of(gameVariant_, difficulty_);
  statistics_.Show(record.games, record.wins, record.losses);
}

void DifficultyMenuCard::Start() {
  // The event may be absent, in which case the card just does without live updates.
  if (Engine::Event<>* updated = Tallowen::StatisticsAccessLayer::PlayerExperienceUpdated()) {
    experience_ = updated->Subscribe([this] {
      if (!isLocked_) Reload();
    });
  }
  NotificationManager::AddObserver(
      observer_, CurrencyManager::GameModeUnlockedNotification, [this](const Notification&) {
        // The notification's content is not read, so the handler asks for itself whether Expert is
        // now bought. A card that is already open has nothing to change.
        if (!isLocked_ || !CurrencyManager::IsPurchaseUnlocked(Tallowen::UnlockType::Expert)) {
          return;
        }
        isLocked_ = false;
        if (Engine::Node* layer = lockedLayer_.Get()) layer->SetActive(false);
        Reload();
      });
}

// Both callbacks hold a bare pointer to this card, so they must be dropped before it goes away.
void DifficultyMenuCard::OnDisable() {
  experience_.Reset();
  NotificationManager::RemoveObserver(observer_);
}

DifficultyOptions& DifficultyOptions::Create(Engine::Node& parent) {
  DifficultyOptions* made = nullptr;
  // The callback hands its result back through `made`, so it has to run before AddChild returns.
  parent.AddChild("DifficultyOptions", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<DifficultyOptions>();
    Engine::Handle<DifficultyOptions> self(made);
    Engine::Text& mode = Widgets::Label(root, "Mode", "", Widgets::TextRole::Title, {1200, 96});
    mode.GetNode().SetAnchoredPosition({0, 300});
    Widgets::Label(root, "Prompt", "Choose your opponent", Widgets::TextRole::Heading, {1200, 60},
                   Widgets::Palette::kTextOnDark)
        .GetNode()
        .SetAnchoredPosition({0, 226});
    Engine::Node& content = root.AddChild("Cards");
    content.SetSizeDelta({4 * kCardStep, DifficultyMenuCard::kSize.y});
    content.SetAnchoredPosition({0, kCardsY});
    Engine::Button& back = Widgets::SecondaryButton(root, "CancelButton", "Back", 300);
    back.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    back.GetNode().SetAnchoredPosition({0, 110});
    back.Clicked.Bind(self, &DifficultyOptions::CancelSelectionTapped);
    made->contentTransform_ = &content;
    made->modeLabel_ = &mode;
  });
  return *made;
}

void DifficultyOptions::Start() {
  Engine::Node* content = contentTransform_.Get();
  if (content == nullptr) return;
  const GameMode mode = Tallowen::GameAccessLayer::GetCurrentGameMode();
  // Centres four cards on the content node: their x positions are -660, -220, 220 and 660.
  float x = -1.5f * kCardStep;
  for (Tallowen::Difficulty difficulty :
       {Tallowen::Difficulty::Easy, Tallowen::Difficulty::Medium, Tallowen::Difficulty::Hard,
        Tallowen::Difficulty::Expert}) {
    DifficultyMenuCard& card = DifficultyMenuCard::Create(*content);
    card.GetNode().SetName(MenuWords::DifficultyName(difficulty));
    card.GetNode().SetAnchoredPosition({x, 0});
    x += kCardStep;
    card.UpdateGameMode(mode, difficulty);
    Keep(card.EventHandler.Subscribe(
        [this](MainMenuCard& tapped) { CardTapped(static_cast<DifficultyMenuCard&>(tapped)); }));
    difficultyCards_.emplace_back(&card);
  }
  ShowMode(mode);
}

void DifficultyOptions::UpdateGameMode(GameMode mode) {
  ShowMode(mode);
  // Each card keeps its own difficulty and only the mode changes. Before Start has run the list is
  // empty, and only the heading is updated.
  for (const auto& handle : difficultyCards_) {
    if (DifficultyMenuCard* card = handle.Get()) card->UpdateGameMode(mode, card->Difficulty());
  }
}

void DifficultyOptions::ShowMode(GameMode mode) {
  if (Engine::Text* label = modeLabel_.Get()) label->SetText(MenuWords::ModeName(mode));
}

void DifficultyOptions::CardTapped(DifficultyMenuCard& card) {
  // Returns before the buttons are disabled, so the picker can still be used after the store was
  // asked for.
  if (card.Difficulty() == Tallowen::Difficulty::Expert && card.IsLocked()) {
    DisplayExpertStore.Raise();
    return;
  }
  DisableButtons();
  // Stored before the event is raised, so a listener that reads the configuration finds the new
  // choice.
  Tallowen::StoredConfiguration::StoreDifficulty(card.Difficulty());
  StartGame.Raise(*this);
}

void DifficultyOptions::CancelSelectionTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  DisableButtons();
  CancelDifficulty.Raise();
}

// Reaches the cards' buttons as well as the back button, since all of them sit under this node.
// Nothing in this class enables them again, so a choice is final for this picker.
void DifficultyOptions::DisableButtons() {
  for (Engine::Button* button : GetNode().GetComponentsInChildren<Engine::Button>(true)) {
    button->SetInteractable(false);
  }
}

#pragma once

#include <array>

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

// The help: six tabs, one page shown at a time in a scrolling area, the version, and links to
// the support page and the privacy policy. Its close button slides it out; the back key closes
// it at once.
class InstructionsDialog final : public Engine::Component {
 public:
  static constexpr int kPages = 6;
  static constexpr Engine::Vec2 kFrameSize{1760, 960};

  // Builds a page's content under `page` and gives `page` its height.
  using PageTemplate = void (*)(Engine::Node& page, float width);

  // A full-size child of `parent` named "InstructionsDialog", sliding in.
  static InstructionsDialog& Create(Engine::Node& parent);

  Engine::Event<> DialogDone;

  void OverviewSelected() { InstructionsSelected(Tallowen::InstructionsType::Overview); }
  void GamePlaySelected() { InstructionsSelected(Tallowen::InstructionsType::GamePlay); }
  void ScoringSelected() { InstructionsSelected(Tallowen::InstructionsType::Scoring); }
  void CreditsSelected() { InstructionsSelected(Tallowen::InstructionsType::Credits); }
  void GameTypesSelected() { InstructionsSelected(Tallowen::InstructionsType::GameTypes); }
  void OnlineSelected() { InstructionsSelected(Tallowen::InstructionsType::Online); }
  void InstructionsSelected(Tallowen::InstructionsType type);
  void DismissSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();
  void ContactUsTapped();
  void PrivacyTapped();

  Engine::Node* ActivePage() const { return activePage_.Get(); }
  Engine::ScrollRect* Scroll() const { return scrollRect_.Get(); }
  Engine::Node* ContentPage() const { return contentPage_.Get(); }

 protected:
  void Start() override;

 private:
  std::array<Engine::Handle<Engine::Node>, kPages> selectedImages_;
  std::array<PageTemplate, kPages> pages_{};
  Engine::Handle<Engine::ScrollRect> scrollRect_;
  Engine::Handle<Engine::Node> contentPage_;
  Engine::Handle<Engine::Text> versionLabel_;
  Engine::Handle<Engine::Node> activePage_;
  Engine::Handle<Pop> pop_;
  float initialSize_ = 0;
  bool leaving_ = false;
  bool done_ = false;
};

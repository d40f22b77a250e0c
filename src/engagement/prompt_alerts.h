#pragma once

#include <vector>

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "widgets/panels.h"

// The small dialogs of the review, update, new-features and follow prompts. Each raises
// `AlertDone` once it has slid out; the presenter then destroys it. The first answer stands:
// taps while the dialog slides out do nothing.
class PromptAlert : public Engine::Component {
 public:
  Engine::Event<> AlertDone;

  // Bound to the end of the slide-out.
  void DismissAnimationDone() { AlertDone.Raise(); }

 protected:
  // Plays the tap and starts the slide-out; false when an answer was already given.
  bool Answer();

  // The dialog's template: its texts, its icon and its buttons, the first the gold one.
  struct Template {
    const char* name;
    const char* title;
    const char* message;
    char32_t icon;
    std::vector<Widgets::ButtonSpec> buttons;
  };
  // A full-size child of `parent` with an `Alert`, sliding in; the buttons as made.
  template <class Alert>
  static Alert& Build(Engine::Node& parent, const Template& look,
                      std::vector<Engine::Button*>& buttons);

 private:
  Engine::Handle<Pop> pop_;
  bool leaving_ = false;
};

// Asks a winning player for a store review.
class RateUsAlert final : public PromptAlert {
 public:
  // A full-size child of `parent` named "RateUsAlert", sliding in; buttons "RateUsButton" and
  // "LaterButton".
  static RateUsAlert& Create(Engine::Node& parent);

  void LaterSelected();
  void RateUsSelected();

  // Rate Us was tapped.
  bool accepted = false;
};

// Offers a newer version. As the invalid-version notice it tells that online play needs one.
class UpdatePromptAlert final : public PromptAlert {
 public:
  // A full-size child of `parent` named "UpdatePromptAlert", sliding in; buttons
  // "DownloadButton" and "LaterButton".
  static UpdatePromptAlert& Create(Engine::Node& parent);
  // The same dialog named "InvalidVersionAlert", with the notice's texts.
  static UpdatePromptAlert& CreateInvalidVersion(Engine::Node& parent);

  void LaterSelected();
  void DownloadSelected();
};

// What is new in this version, once after an update.
class NewFeaturesAlert final : public PromptAlert {
 public:
  // A full-size child of `parent` named "NewFeaturesAlert", sliding in; button "ContinueButton".
  static NewFeaturesAlert& Create(Engine::Node& parent);

  void ContinueSelected();
};

// Invites the player to follow the maker's social page, for a few coins.
class InstagramFollowAlert final : public PromptAlert {
 public:
  // A full-size child of `parent` named "InstagramFollowAlert", sliding in; buttons "LikeButton"
  // and "NoThanksButton".
  static InstagramFollowAlert& Create(Engine::Node& parent);

  void NoThanksSelected();
  // Opens the page and pays the coins, once however often it is tapped.
  void LikeSelected();
};

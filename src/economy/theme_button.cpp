/*
 * Redraws a button's image whenever the applied theme changes, and once at the start.
 */
#include "economy/theme_button.h"

#include "economy/theme_manager.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"

void ThemeButton::Awake() {
  Join();
}

void ThemeButton::Start() {
  Join();
  UpdatePicture();
}

void ThemeButton::OnDestroy() {
  themeUpdated_.Reset();
  joined_ = false;
}

// Runs from Awake and again from Start, in case no manager existed earlier; joined_ stops a second
// subscription.
void ThemeButton::Join() {
  if (joined_) return;
  ThemeManager* manager = ThemeManager::Shared();
  if (manager == nullptr) return;
  themeUpdated_ = manager->ThemeUpdated().Subscribe([this] { UpdatePicture(); });
  joined_ = true;
}

void ThemeButton::UpdatePicture() {
  ThemeManager::UpdateImage(GetNode().GetComponent<Engine::Image>(), "button");
}

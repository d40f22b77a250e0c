#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"

// The sheet of the social sign-in stand-in: it says what it is and asks for the name to sign in
// with. The answer comes once, the name or nothing for Cancel, and the sheet then removes itself.
class SocialSignInSheet final : public Engine::Component {
 public:
  using Answer = std::function<void(std::optional<std::string> name)>;
  static constexpr std::size_t kNameLimit = 25;

  // A full-size child of `parent` named "SocialSignInSheet".
  static SocialSignInSheet& Create(Engine::Node& parent, Answer answer);

  void SignInSelected();
  void CancelSelected();

 protected:
  void Start() override;

 private:
  void Reply(std::optional<std::string> name);

  Answer answer_;
  Engine::Handle<Engine::InputField> nameField_;
  Engine::Handle<Engine::Node> nameError_;
};

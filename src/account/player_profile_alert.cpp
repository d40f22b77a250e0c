/*
 * Builds and runs a dialog of five pages, of which ShowPage keeps one active at a time. Create
 * makes the nodes through Template, which stores handles to them in the dialog and binds the
 * buttons to its methods; Start then picks the first page from the account type. Handlers check
 * the input, switch to the processing page and pass the request to PlayerManager or
 * PlayFabManager. The answer comes back through a callback or through the events subscribed in
 * OnEnable, and leads to another page or to ShowError.
 */
#include "account/player_profile_alert.h"

#include <re2/re2.h>
#include <utf8.h>

#include <array>
#include <utility>

#include "account/censor_manager.h"
#include "account/playfab_manager.h"
#include "analytics/analytics_manager.h"
#include "animation/pop.h"
#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/text_field.h"
#include "widgets/type.h"

using Engine::Button;
using Engine::InputField;
using Engine::Node;
using Engine::Vec2;
using Widgets::Palette;
using Widgets::TextRole;

namespace {

constexpr Vec2 kFrameSize{1240, 900};
constexpr float kBodyWidth = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;
constexpr float kFieldWidth = 720;
constexpr float kWideButton = 640;
// Subtracted from a field's height to place its error line: the login e-mail field at 275 has its
// error at 209, the password field at 125 has its at 59.
constexpr float kErrorBelowField = 66;
// The heights of the input pages' fields, each with its error line under it.
constexpr std::array<float, 2> kLoginRows{275, 125};
// Top to bottom: name, e-mail, password, password again. The even step of 140 leaves room for the
// error line that sits 66 under each field.
constexpr std::array<float, 4> kCreateRows{290, 150, 10, -130};

// Icons are single code points from the private use area, drawn as text, so they show a picture
// only in a font that has these glyphs.
constexpr char32_t kEditIcon = 0xe3c9;
constexpr char32_t kGroupIcon = 0xe7ef;
constexpr char32_t kGameIcon = 0xe338;
constexpr char32_t kMailIcon = 0xe158;
constexpr char32_t kPhoneIcon = 0xe325;

// The icon of each account type, by its number.
constexpr std::array<char32_t, 6> kPlatformIcons{
    Widgets::Icons::kPerson, Widgets::Icons::kPerson, kGroupIcon, kGameIcon, kMailIcon, kPhoneIcon};
// Indexed by the account type's number like kPlatformIcons, so the two tables must keep the same
// length and order: ShowPage checks the number against the size of the icons only.
constexpr std::array<const char*, 6> kAccountKinds{"Playing as a guest",
                                                   "Playing as a guest",
                                                   "Signed in with a social account",
                                                   "Signed in with a game service",
                                                   "Signed in with e-mail",
                                                   "Signed in with a phone account"};

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// Does nothing when the handle has no node, so callers can switch parts on and off without
// checking each one.
void Show(const Engine::Handle<Node>& node, bool shown) {
  if (Node* target = node.Get()) target->SetActive(shown);
}

// A field that is gone reads as empty text, which the callers then treat like a field left blank.
std::string TextOf(const Engine::Handle<InputField>& field) {
  const InputField* input = field.Get();
  return input == nullptr ? std::string() : input->GetText();
}

Node& Place(Node& node, Vec2 at) {
  node.SetAnchoredPosition(at);
  return node;
}

// Each page fills its parent, so sibling pages lie on top of one another and the code must keep at
// most one of them active.
Node& PageNode(Node& body, std::string name) {
  Node& page = body.AddChild(std::move(name));
  page.Stretch();
  return page;
}

// A cover over the whole page, in the paper of the dialog, that blocks what lies under it.
Node& Cover(Node& page, std::string name) {
  Node& cover = page.AddChild(std::move(name));
  cover.Stretch();
  cover.AddComponent<Engine::Image>().SetColor(Palette::kPaper);
  return cover;
}

Engine::Text& Message(Node& parent, std::string name, std::string text, float y,
                      float height = 110) {
  Engine::Text& message = Widgets::Paragraph(parent, std::move(name), std::move(text),
                                             {kBodyWidth - 80, height}, Palette::kTextOnPaper);
  Place(message.GetNode(), {0, y});
  return message;
}

// Made inactive, so a fresh page shows no errors; a failed check switches the line on through the
// handle that the caller stores.
Node& ErrorLine(Node& parent, std::string name, std::string text, float y) {
  Engine::Text& line = Widgets::Label(parent, std::move(name), std::move(text), TextRole::Caption,
                                      {kBodyWidth, 32}, Palette::kRed);
  Place(line.GetNode(), {0, y});
  line.GetNode().SetActive(false);
  return line.GetNode();
}

// The height is measured from the middle of the page, as for the error lines, so one row constant
// can place both.
InputField& Field(Node& parent, std::string name, std::string placeholder, float y,
                  Widgets::FieldKind kind = Widgets::FieldKind::Text) {
  InputField& field =
      Widgets::TextField(parent, std::move(name), std::move(placeholder), kFieldWidth, kind);
  Place(field.GetNode(), {0, y});
  return field;
}

Button& PageButton(Node& parent, std::string name, std::string label, Widgets::ButtonKind kind,
                   Vec2 at, float width = Widgets::ButtonSize::kWidth) {
  Button& button = Widgets::TextButton(parent, std::move(name), std::move(label), kind, width);
  Place(button.GetNode(), at);
  return button;
}

Button& RoundAt(Node& parent, std::string name, char32_t icon, Vec2 at) {
  Button& button = Widgets::RoundButton(parent, std::move(name), icon);
  Place(button.GetNode(), at);
  return button;
}

}  // namespace

// Builds the dialog's pages; reads like the dialog from top to bottom.
struct PlayerProfileAlert::Template {
  // Nested in the dialog's class, so it can fill the private handles directly. It must be the
  // component that self points to.
  PlayerProfileAlert& alert;
  // Copied into every lambda below. The Template is a local of Create and is gone when a button is
  // tapped, so a lambda must capture this handle and not the Template's own this.
  Engine::Handle<PlayerProfileAlert> self;

  // Binds by handle and method, so the button holds no bare pointer to the dialog.
  template <class Method>
  void Bind(Button& button, Method method) {
    button.Clicked.Bind(self, method);
  }

  void SaveProgress(Node& body) {
    Node& page = PageNode(body, "SaveProgressPage");
    alert.saveProgressPage_ = &page;
    Message(page, "Message",
            "Sign in to keep your level, coins and statistics safe, and to play on with them on "
            "another device.",
            270);
    // UpdateCurrency shows or hides this whole panel. The amount in its label is fixed text, while
    // ConnectionResult pays out kConnectionReward, so the two have to be changed together.
    Node& reward = Place(page.AddChild("CurrencyPanel"), {0, 170});
    reward.SetSizeDelta({kWideButton, 64});
    Node& coin = Place(reward.AddChild("Coin"), {-170, 0});
    coin.SetSizeDelta({56, 56});
    coin.AddComponent<Engine::Image>().SetSprite(Engine::Sprite("Widgets/Coin"));
    Place(Widgets::Label(reward, "Amount", "+5 coins for signing in", TextRole::Strong, {440, 56},
                         Palette::kTextOnPaper)
              .GetNode(),
          {60, 0});
    alert.currencyTransform_ = &reward;
    Bind(PageButton(page, "SocialButton", "Sign in with a social account",
                    Widgets::ButtonKind::Secondary, {0, 50}, kWideButton),
         &PlayerProfileAlert::FacebookConnectSelected);
    Bind(PageButton(page, "EmailButton", "Sign in with e-mail", Widgets::ButtonKind::Primary,
                    {0, -80}, kWideButton),
         &PlayerProfileAlert::EmailConnectSelected);
    // Shares its place at height -210 with the button made next, so at most one of the two can be
    // on show.
    Button& gameCenter = PageButton(page, "GameCenterButton", "Sign in with a game service",
                                    Widgets::ButtonKind::Secondary, {0, -210}, kWideButton);
    Bind(gameCenter, &PlayerProfileAlert::GameCenterConnectSelected);
    alert.gameCenterButton_ = &gameCenter.GetNode();
    Button& apple = PageButton(page, "AppleButton", "Sign in with a phone account",
                               Widgets::ButtonKind::Secondary, {0, -210}, kWideButton);
    Bind(apple, &PlayerProfileAlert::AppleSignInSelected);
    alert.appleSignInButton_ = &apple.GetNode();
    Bind(PageButton(page, "PrivacyButton", "Privacy policy", Widgets::ButtonKind::Secondary,
                    {-200, -290}, 360),
         &PlayerProfileAlert::PrivacyButtonTapped);
    Bind(PageButton(page, "TermsButton", "Terms of service", Widgets::ButtonKind::Secondary,
                    {200, -290}, 360),
         &PlayerProfileAlert::TermsOfServiceButtonTapped);
  }

  void Account(Node& body) {
    Node& page = PageNode(body, "AccountPage");
    alert.accountPage_ = &page;
    // The icon is a text component, which is how ShowPage can change it later by setting another
    // glyph. The person glyph stays if the account type has no entry in the table.
    alert.platformIconImage_ =
        &Widgets::Icon(page, "PlatformIcon", Widgets::Icons::kPerson, 120, Palette::kCards[0]);
    Place(alert.platformIconImage_.Get()->GetNode(), {-430, 250});

    // NameDisplay and NameEdit take the same place and size and replace each other:
    // EditNameSelected swaps in the edit, CloseNameEdit swaps the display back.
    Node& display = Place(page.AddChild("NameDisplay"), {70, 250});
    display.SetSizeDelta({820, 120});
    alert.playerNameLabel_ = &Widgets::NameLabel(display, "PlayerName", "", TextRole::Title,
                                                 {640, 100}, Palette::kTextOnPaper);
    Place(alert.playerNameLabel_.Get()->GetNode(), {-90, 0});
    Bind(RoundAt(display, "EditNameButton", kEditIcon, {340, 0}),
         &PlayerProfileAlert::EditNameSelected);
    alert.nameDisplayTransform_ = &display;

    Node& edit = Place(page.AddChild("NameEdit"), {70, 250});
    edit.SetSizeDelta({820, 120});
    InputField& nameField = Widgets::TextField(edit, "AccountNameField", "Player name", 560);
    Place(nameField.GetNode(), {-130, 0});
    // Submitting the field does the same as tapping the check button. The handle is looked up at
    // that moment, and nothing happens if the dialog is gone.
    nameField.Submitted.Bind([self = self](const std::string&) {
      if (PlayerProfileAlert* dialog = self.Get()) dialog->ConfirmNameEditSelected();
    });
    alert.accountNameField_ = &nameField;
    Bind(RoundAt(edit, "ConfirmNameButton", Widgets::Icons::kCheck, {240, 0}),
         &PlayerProfileAlert::ConfirmNameEditSelected);
    Bind(RoundAt(edit, "CancelNameButton", Widgets::Icons::kClose, {370, 0}),
         &PlayerProfileAlert::CancelNameEditSelected);
    alert.nameEditTransform_ = &edit;
    // Both name errors share the height 160, so ConfirmNameEditSelected hides one before it shows
    // the other.
    alert.editNameError_ = &ErrorLine(page, "EditNameError", "Type a name.", 160);
    alert.editNameBadWordError_ =
        &ErrorLine(page, "EditNameBadWordError", "That name is not allowed: pick another.", 160);

    // Left empty here and filled by ShowPage. At height 150 it would run into the error lines at
    // 160, so it is hidden while the name is being edited.
    Engine::Text& kind = Widgets::Label(page, "AccountKind", "", TextRole::Body, {kBodyWidth, 44},
                                        Palette::kTextMutedOnPaper);
    Place(kind.GetNode(), {0, 150});
    alert.accountKindLabel_ = &kind;
    Message(page, "Message",
            "Your level, coins, unlocks and statistics are kept with this account.", 10);
    Bind(
        PageButton(page, "SignOutButton", "Sign out", Widgets::ButtonKind::Secondary, {-200, -260}),
        &PlayerProfileAlert::DisconnectSelected);
    Bind(PageButton(page, "DeleteAccountButton", "Delete account", Widgets::ButtonKind::Secondary,
                    {200, -260}),
         &PlayerProfileAlert::DeleteAccountSelected);

    // Added after the page's own controls so that it lies over them. It is a child of the account
    // page, so it disappears with that page but keeps its own active state.
    Node& signOut = Cover(page, "SignOutCheck");
    Message(signOut, "Message",
            "Sign out of this account? Your progress stays with it, and you can sign in again at "
            "any time.",
            120, 160);
    Bind(PageButton(signOut, "SignOutConfirmButton", "Sign out", Widgets::ButtonKind::Primary,
                    {-200, -200}),
         &PlayerProfileAlert::SignOutConfirmed);
    Bind(PageButton(signOut, "SignOutCancelButton", "Stay signed in",
                    Widgets::ButtonKind::Secondary, {200, -200}),
         &PlayerProfileAlert::SignOutCancelled);
    alert.signOutCheckTransform_ = &signOut;

    Deletion(page);
  }

  // Builds one cover with three steps on it. The path is the password step for e-mail accounts or
  // the plain question for the others, and then the last chance; the handlers show one step at a
  // time.
  void Deletion(Node& page) {
    Node& checks = Cover(page, "DeleteAccountChecks");
    alert.deleteAccountChecksTransform_ = &checks;

    Node& password = PageNode(checks, "CheckEnterPassword");
    Message(password, "Message", "To delete this account, type its password.", 220);
    InputField& field =
        Field(password, "CheckPasswordField", "Password", 80, Widgets::FieldKind::Password);
    alert.checkEnterPasswordField_ = &field;
    alert.errorPasswordTransform_ =
        &ErrorLine(password, "ErrorPassword", "That password is not right.", 80 - kErrorBelowField);
    // In all three steps the button that keeps the account has the primary style, and the one that
    // goes on with the deletion has the secondary style.
    Bind(PageButton(password, "CheckPasswordConfirmButton", "Continue",
                    Widgets::ButtonKind::Secondary, {-200, -200}),
         &PlayerProfileAlert::DeleteAccountCheckEnterPasswordConfirmed);
    Bind(PageButton(password, "CheckPasswordCancelButton", "Keep account",
                    Widgets::ButtonKind::Primary, {200, -200}),
         &PlayerProfileAlert::DeleteAccountCheckEnterPasswordCancelled);
    alert.checkEnterPasswordTransform_ = &password;

    Node& noPassword = PageNode(checks, "CheckNoPassword");
    Message(noPassword, "Message",
            "Delete this account, with the level, coins, unlocks and statistics kept with it?", 120,
            160);
    Bind(PageButton(noPassword, "CheckNoPasswordConfirmButton", "Continue",
                    Widgets::ButtonKind::Secondary, {-200, -200}),
         &PlayerProfileAlert::DeleteAccountCheckNoPasswordConfirmed);
    Bind(PageButton(noPassword, "CheckNoPasswordCancelButton", "Keep account",
                    Widgets::ButtonKind::Primary, {200, -200}),
         &PlayerProfileAlert::DeleteAccountCheckNoPasswordCancelled);
    alert.checkNoPasswordTransform_ = &noPassword;

    Node& lastChance = PageNode(checks, "CheckLastChance");
    Message(lastChance, "Message", "This cannot be undone. Delete the account for good?", 120, 160);
    Bind(PageButton(lastChance, "CheckLastChanceConfirmButton", "Delete for good",
                    Widgets::ButtonKind::Secondary, {-200, -200}),
         &PlayerProfileAlert::DeleteAccountCheckLastChanceConfirmed);
    Bind(PageButton(lastChance, "CheckLastChanceCancelButton", "Keep account",
                    Widgets::ButtonKind::Primary, {200, -200}),
         &PlayerProfileAlert::DeleteAccountCheckLastChanceCancelled);
    alert.checkLastChanceTransform_ = &lastChance;
  }

  // One page serves three states: waiting, password e-mail sent, and failed. ShowPage sets it to
  // waiting, the recovery event switches to the second and ShowError to the third.
  void Processing(Node& body) {
    Node& page = PageNode(body, "ProcessingPage");
    alert.processingPage_ = &page;
    Engine::Text& working =
        Widgets::Label(page, "ProcessingMessage", "One moment\xe2\x80\xa6", TextRole::Heading,
                       {kBodyWidth, 80}, Palette::kTextOnPaper);
    Place(working.GetNode(), {0, 60});
    alert.processingMessage_ = &working.GetNode();
    alert.passwordResetMessage_ =
        &Message(page, "PasswordResetMessage",
                 "If an account uses that address, an e-mail with a link to choose a new password "
                 "is on its way.",
                 60, 160)
             .GetNode();
    Engine::Text& failed = Widgets::Label(page, "ErrorMessage", "That did not work",
                                          TextRole::Heading, {kBodyWidth, 80}, Palette::kRed);
    Place(failed.GetNode(), {0, 160});
    alert.errorMessage_ = &failed.GetNode();
    // Starts empty, as ShowError writes the text of each failure into it.
    alert.errorDescription_ = &Message(page, "ErrorDescription", "", 0, 200);
  }

  void Login(Node& body) {
    Node& page = PageNode(body, "LoginPage");
    alert.loginPage_ = &page;
    InputField& email = Field(page, "LoginEmailField", "E-mail address", kLoginRows[0]);
    InputField& password =
        Field(page, "LoginPasswordField", "Password", kLoginRows[1], Widgets::FieldKind::Password);
    // The two fields form a ring, so moving to the next field from the password goes back to the
    // e-mail address.
    email.SetNext(&password);
    password.SetNext(&email);
    // A change in either field clears the errors of both, since the old verdict no longer fits
    // what is typed.
    for (InputField* field : {&email, &password}) {
      field->ValueChanged.Bind([self = self](const std::string&) {
        if (PlayerProfileAlert* dialog = self.Get()) dialog->OnLoginValueChanged();
      });
    }
    alert.loginEmailField_ = &email;
    alert.loginPasswordField_ = &password;
    alert.loginEmailError_ = &ErrorLine(page, "LoginEmailError", "Type a valid e-mail address.",
                                        kLoginRows[0] - kErrorBelowField);
    alert.loginPasswordError_ =
        &ErrorLine(page, "LoginPasswordError", "A password has 6 to 20 characters.",
                   kLoginRows[1] - kErrorBelowField);
    Bind(PageButton(page, "LoginButton", "Log in", Widgets::ButtonKind::Primary, {0, -20}),
         &PlayerProfileAlert::LoginButtonSelected);
    Bind(PageButton(page, "ResetPasswordButton", "Forgot your password?",
                    Widgets::ButtonKind::Secondary, {0, -165}, kWideButton),
         &PlayerProfileAlert::ResetPasswordSelected);
    Bind(PageButton(page, "CreateAccountButton", "Create an account",
                    Widgets::ButtonKind::Secondary, {0, -290}, kWideButton),
         &PlayerProfileAlert::RegisterAccountSelected);
  }

  void CreateAccount(Node& body) {
    Node& page = PageNode(body, "CreateAccountPage");
    alert.createAccountPage_ = &page;
    InputField& name = Field(page, "CreateNameField", "Player name", kCreateRows[0]);
    InputField& email = Field(page, "CreateEmailField", "E-mail address", kCreateRows[1]);
    InputField& password = Field(page, "CreatePasswordField", "Password", kCreateRows[2],
                                 Widgets::FieldKind::Password);
    InputField& confirm = Field(page, "CreatePasswordConfirmField", "Password again",
                                kCreateRows[3], Widgets::FieldKind::Password);
    // The ring follows the order on the page and closes from the last field to the name.
    name.SetNext(&email);
    email.SetNext(&password);
    password.SetNext(&confirm);
    confirm.SetNext(&name);
    for (InputField* field : {&name, &email, &password, &confirm}) {
      field->ValueChanged.Bind([self = self](const std::string&) {
        if (PlayerProfileAlert* dialog = self.Get()) dialog->OnCreateValueChanged();
      });
    }
    alert.createNameField_ = &name;
    alert.createEmailField_ = &email;
    alert.createPasswordField_ = &password;
    alert.createPasswordConfirmField_ = &confirm;
    alert.createNameError_ =
        &ErrorLine(page, "CreateNameError", "Type a name.", kCreateRows[0] - kErrorBelowField);
    alert.createNameBadWordError_ =
        &ErrorLine(page, "CreateNameBadWordError", "That name is not allowed: pick another.",
                   kCreateRows[0] - kErrorBelowField);
    alert.createEmailError_ = &ErrorLine(page, "CreateEmailError", "Type a valid e-mail address.",
                                         kCreateRows[1] - kErrorBelowField);
    alert.createPasswordError_ =
        &ErrorLine(page, "CreatePasswordError", "A password has 6 to 20 characters.",
                   kCreateRows[2] - kErrorBelowField);
    alert.createPasswordConfirmError_ =
        &ErrorLine(page, "CreatePasswordConfirmError", "The two passwords differ.",
                   kCreateRows[3] - kErrorBelowField);
    Bind(PageButton(page, "RegisterButton", "Create account", Widgets::ButtonKind::Primary,
                    {0, -275}),
         &PlayerProfileAlert::CreateAccountSelected);
  }
};

// Adds the whole dialog under parent and returns its component. The caller gets a reference into
// the node tree, not an object to delete.
PlayerProfileAlert& PlayerProfileAlert::Create(Node& parent) {
  PlayerProfileAlert* made = nullptr;
  // AddChild has to run this callback before it returns: made is set inside it and dereferenced
  // right after.
  parent.AddChild("PlayerProfileAlert", [&made](Node& root) {
    root.Stretch();
    made = &root.AddComponent<PlayerProfileAlert>();
    Engine::Handle<PlayerProfileAlert> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Dialog", "Save your progress", kFrameSize);
    made->title_ = &dialog.title;
    const float pad = Widgets::DialogLayout::kPadding;
    // The body keeps the padding on all four sides and leaves the title's height free in addition
    // at the top.
    dialog.body.Stretch(pad, pad, pad, pad + Widgets::DialogLayout::kTitleHeight);
    Template build{*made, self};
    build.SaveProgress(dialog.body);
    build.Account(dialog.body);
    build.Processing(dialog.body);
    build.Login(dialog.body);
    build.CreateAccount(dialog.body);
    Widgets::DialogCloseButton(dialog).Clicked.Bind(self, &PlayerProfileAlert::CloseButtonTapped);
    Button& back = Widgets::RoundButton(dialog.frame, "BackButton", Widgets::Icons::kBack);
    // Anchored to the frame's top left corner; the offset then goes right and down, hence the
    // negative second value.
    back.GetNode().SetAnchors({0, 1}, {0, 1});
    const float corner = pad / 2 + Widgets::ButtonSize::kRound / 2 - 12;
    back.GetNode().SetAnchoredPosition({corner, -corner});
    back.Clicked.Bind(self, &PlayerProfileAlert::BackButtonTapped);
    made->backButton_ = &back.GetNode();

    Pop& pop = Widgets::AddSlide(root, dialog);
    // The end of the closing animation is what reports the dialog as done, so a caller hears of it
    // only after the slide has finished.
    pop.bumpOutComplete.Bind(self, &PlayerProfileAlert::DismissAnimationDone);
    made->pop_ = &pop;

    // Nothing but the frame is on show until Start picks a page. The covers, the deletion steps
    // and the name edit must be hidden here too, because ShowPage switches whole pages and does
    // not touch these parts.
    for (const auto* hidden :
         {&made->backButton_, &made->saveProgressPage_, &made->accountPage_, &made->loginPage_,
          &made->createAccountPage_, &made->processingPage_, &made->signOutCheckTransform_,
          &made->deleteAccountChecksTransform_, &made->checkEnterPasswordTransform_,
          &made->errorPasswordTransform_, &made->checkNoPasswordTransform_,
          &made->checkLastChanceTransform_, &made->nameEditTransform_}) {
      Show(*hidden, false);
    }
  });
  return *made;
}

// The whole text has to match, not just a part of it. The pattern is compiled on the first call
// and kept for all later ones.
bool PlayerProfileAlert::IsEmailAddress(std::string_view address) {
  static const RE2 kPattern{std::string(kMatchEmailPattern)};
  return !address.empty() && RE2::FullMatch(address, kPattern);
}

// Counts UTF-16 units, not bytes or visible characters, and includes both limits. An accented
// letter such as é, two bytes in UTF-8, counts as one unit if it is a single code point; an emoji
// outside the basic plane counts as two, so three of them make 6.
bool PlayerProfileAlert::IsPasswordLength(std::string_view password) {
  std::u16string units;
  // The checked conversion to UTF-16 throws on malformed UTF-8, so broken sequences are replaced
  // first and count as replacement characters.
  const std::string valid = utf8::replace_invalid(std::string(password));
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
  const auto length = static_cast<int>(units.size());
  return length >= kMinimumPassword && length <= kMaximumPassword;
}

// The flag does more than show the panel: ConnectionResult reads it to decide whether a successful
// sign-in earns the coins. Call it before the player can sign in.
void PlayerProfileAlert::UpdateCurrency(bool display) {
  awardCurrency_ = display;
  Show(currencyTransform_, display);
}

// Subscribes for as long as the dialog is enabled. The manager's events come as pointers that may
// be null, and such an event is skipped. The lambdas capture this directly, so OnDisable has to
// drop the subscriptions.
void PlayerProfileAlert::OnEnable() {
  // Login and Registration pass no callback, so this event and the login error below are how they
  // leave the processing page.
  if (auto* event = PlayFabManager::PlayFabManagerSynchronized()) {
    synchronized_ = event->Subscribe([this] { ShowSignedInOrSaveProgress(); });
  }
  if (auto* event = PlayFabManager::PlayFabManagerLoginError()) {
    loginError_ = event->Subscribe([this](const std::string& message) {
      // During a social sign-in two answers can arrive, one from the backend and one from the
      // service. The backend's refusal is kept here until ConnectionResult has the other, so that
      // a success from the service cannot cover it up.
      if (connecting_) {
        refusedWhileConnecting_ = message;
      } else {
        ShowError(message);
      }
    });
  }
  // Replaces the waiting text with the confirmation. Error heading and description are hidden as
  // well, because all of them share the processing page.
  if (auto* event = PlayFabManager::PlayFabManagerRecoverySent()) {
    recoverySent_ = event->Subscribe([this] {
      Show(passwordResetMessage_, true);
      Show(processingMessage_, false);
      Show(errorMessage_, false);
      if (Engine::Text* description = errorDescription_.Get()) {
        description->GetNode().SetActive(false);
      }
    });
  }
  keys_ = GetRuntime().GetInput().KeyPressed.Subscribe([this](Engine::Key key) { OnKey(key); });
}

// Ends what OnEnable began; a later OnEnable subscribes afresh.
void PlayerProfileAlert::OnDisable() {
  synchronized_.Reset();
  loginError_.Reset();
  recoverySent_.Reset();
  keys_.Reset();
}

// The input pages' keys, whether a field is being edited or not: Return logs in or registers. Tab
// comes here only when no field took it, and goes to the page's first field.
void PlayerProfileAlert::OnKey(Engine::Key key) {
  // The page stays in place while the closing animation runs, so without this check Return could
  // still send a request.
  if (closing_) return;
  const bool enter = key == Engine::Key::Return || key == Engine::Key::KeypadEnter;
  if (page_ == Page::Login) {
    // With a blank field Return does nothing here, whereas the create page below runs its checks
    // and shows what is missing. Login is called directly, so the key makes no tap sound.
    if (enter && !TextOf(loginEmailField_).empty() && !TextOf(loginPasswordField_).empty()) {
      Login();
    } else if (key == Engine::Key::Tab) {
      if (InputField* email = loginEmailField_.Get()) email->Activate();
    }
  } else if (page_ == Page::Create) {
    if (enter) {
      Registration();
    } else if (key == Engine::Key::Tab) {
      if (InputField* name = createNameField_.Get()) name->Activate();
    }
  }
}

void PlayerProfileAlert::Start() {
  ShowSignedInOrSaveProgress();
}

// Guest and None both count as not signed in; every other type leads to the account page. Also
// runs on each synchronization, and so takes the player off the processing page once a login has
// gone through.
void PlayerProfileAlert::ShowSignedInOrSaveProgress() {
  const PlayerManager::AccountType type = PlayerManager::GetAccountType();
  const bool signedIn =
      type != PlayerManager::AccountType::Guest && type != PlayerManager::AccountType::None;
  ShowPage(signedIn ? Page::Account : Page::SaveProgress);
}

// The one place that changes page_, which OnKey relies on to know what a key means. Besides
// switching the nodes it brings the new page to its starting state, so a caller that wants
// something else on it, as ShowError does, must make its changes afterwards.
void PlayerProfileAlert::ShowPage(Page page) {
  page_ = page;
  Show(saveProgressPage_, page == Page::SaveProgress);
  Show(accountPage_, page == Page::Account);
  Show(processingPage_, page == Page::Processing);
  Show(loginPage_, page == Page::Login);
  Show(createAccountPage_, page == Page::Create);
  // Only the two input pages can be left by going back. While a request is being processed there
  // is no way back, just the close button.
  Show(backButton_, page == Page::Login || page == Page::Create);
  // Indexed by the page's number, so the order must follow the Page enum, and a new page needs a
  // title here. The processing page shares the account page's title.
  static constexpr std::array<const char*, 5> kTitles{
      "Save your progress", "Your account", "Your account", "Log in", "Create an account"};
  if (Engine::Text* title = title_.Get()) title->SetText(kTitles[static_cast<std::size_t>(page)]);
  switch (page) {
    case Page::SaveProgress:
      // Their hooks never answer here: the buttons would leave the dialog waiting.
      Show(gameCenterButton_, false);
      Show(appleSignInButton_, false);
      break;
    case Page::Account: {
      if (Engine::Text* name = playerNameLabel_.Get())
        name->SetText(PlayerManager::GetPlayerName());
      // A number past the end of the tables leaves the icon and the text as they were. With number
      // 4 the page gets the mail icon and "Signed in with e-mail".
      const auto type = static_cast<std::size_t>(PlayerManager::GetAccountType());
      if (type < kPlatformIcons.size()) {
        if (Engine::Text* icon = platformIconImage_.Get()) {
          icon->SetText(utf8::utf32to8(std::u32string(1, kPlatformIcons[type])));
        }
        if (Engine::Text* kind = accountKindLabel_.Get()) kind->SetText(kAccountKinds[type]);
      }
      break;
    }
    // Clears what an earlier error or recovery message left on the page, so every request starts
    // with the waiting text alone.
    case Page::Processing:
      Show(processingMessage_, true);
      Show(errorMessage_, false);
      Show(passwordResetMessage_, false);
      if (Engine::Text* description = errorDescription_.Get()) {
        description->GetNode().SetActive(false);
      }
      break;
    // The typed text is kept and only the errors are cleared, so coming back to this page lets the
    // player correct the old entry. The create page below starts with blank fields instead.
    case Page::Login:
      Show(loginEmailError_, false);
      Show(loginPasswordError_, false);
      if (InputField* email = loginEmailField_.Get()) email->Activate();
      break;
    case Page::Create:
      for (const auto* error : {&createNameError_, &createNameBadWordError_, &createEmailError_,
                                &createPasswordError_, &createPasswordConfirmError_}) {
        Show(*error, false);
      }
      for (const auto* field : {&createNameField_, &createEmailField_, &createPasswordField_,
                                &createPasswordConfirmField_}) {
        if (InputField* input = field->Get()) input->SetText("");
      }
      if (InputField* email = createEmailField_.Get()) email->Activate();
      break;
  }
}

// The description is shown again too, also after a recovery confirmation hid it.
void PlayerProfileAlert::ShowError(const std::string& message) {
  // A backend refusal may come after the social sign-in already showed the account page.
  ShowPage(Page::Processing);
  // These changes must follow ShowPage, which has just set the page to its waiting state and
  // hidden the error texts.
  Show(processingMessage_, false);
  Show(passwordResetMessage_, false);
  Show(errorMessage_, true);
  if (Engine::Text* description = errorDescription_.Get()) {
    description->SetText("Error: " + message);
    description->GetNode().SetActive(true);
  }
}

// A second tap still makes its sound but does not start the animation again, so closing_ is set
// before BumpOut. Nothing in the dialog sets it back.
void PlayerProfileAlert::CloseButtonTapped() {
  Tap();
  if (closing_) return;
  closing_ = true;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

// The dialog does not remove itself; that is left to whoever listens to AlertDone.
void PlayerProfileAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

// Both input pages go back to the first page, also when the create page was reached from the login
// page.
void PlayerProfileAlert::BackButtonTapped() {
  Tap();
  ShowPage(Page::SaveProgress);
}

void PlayerProfileAlert::PrivacyButtonTapped() {
  Tap();
  Tallowen::OutgoingLinks::LaunchPrivacyPolicyLink();
}

void PlayerProfileAlert::TermsOfServiceButtonTapped() {
  Tap();
  Tallowen::OutgoingLinks::LaunchTermsOfServiceLink();
}

// The answer may come long after the tap, so the callback holds a handle and does nothing if the
// dialog is gone by then.
void PlayerProfileAlert::FacebookConnectSelected() {
  Tap();
  ShowPage(Page::Processing);
  // Set before the call, because the callback clears it: if the answer came during the call
  // itself, setting it afterwards would leave the flag on and hold back later errors.
  connecting_ = true;
  PlayerManager::LoginWithFacebook(
      [self = Engine::Handle<PlayerProfileAlert>(this)](const std::string& error) {
        if (PlayerProfileAlert* dialog = self.Get()) dialog->ConnectionResult(error, "Facebook");
      });
}

void PlayerProfileAlert::GameCenterConnectSelected() {
  Tap();
  ShowPage(Page::Processing);
  PlayerManager::LoginWithGameCenter(
      [self = Engine::Handle<PlayerProfileAlert>(this)](const std::string& error) {
        if (PlayerProfileAlert* dialog = self.Get()) dialog->ConnectionResult(error, "GameCenter");
      });
}

void PlayerProfileAlert::AppleSignInSelected() {
  Tap();
  ShowPage(Page::Processing);
  PlayerManager::LoginWithAppleSignIn(
      [self = Engine::Handle<PlayerProfileAlert>(this)](const std::string& error) {
        if (PlayerProfileAlert* dialog = self.Get()) dialog->ConnectionResult(error, "Apple");
      });
}

// The common end of the service sign-ins. An empty error means success, "Cancelled" returns to the
// first page without a message, and any other text is shown as an error. The service name is used
// only for analytics.
void PlayerProfileAlert::ConnectionResult(const std::string& error, std::string_view service) {
  connecting_ = false;
  // Takes the stored refusal and clears it in one step, whatever the outcome, so it cannot spoil
  // the next attempt. It counts only if the service itself reported success: with an empty error
  // and a refusal the player sees the refusal and gets no coins. If both failed, the service's own
  // error decides.
  if (std::optional<std::string> refusal = std::exchange(refusedWhileConnecting_, std::nullopt);
      refusal && error.empty()) {
    ShowError(*refusal);
  } else if (error.empty()) {
    // Reached only when neither the service nor the backend refused, so a failed attempt pays
    // nothing and is not logged as a registration.
    if (awardCurrency_) PlayerManager::AddCoins(kConnectionReward);
    AnalyticsManager::LogCompletedRegistration(service);
    ShowPage(Page::Account);
  } else if (error == "Cancelled") {
    ShowPage(Page::SaveProgress);
  } else {
    ShowError(error);
  }
}

void PlayerProfileAlert::EmailConnectSelected() {
  Tap();
  ShowPage(Page::Login);
}

// Adds the tap sound to Login, which the Return key calls without it.
void PlayerProfileAlert::LoginButtonSelected() {
  Tap();
  Login();
}

// Checks the e-mail address first and stops at the first failure, so one error is shown at a time
// and nothing is sent until both checks pass.
void PlayerProfileAlert::Login() {
  const std::string email = TextOf(loginEmailField_);
  if (!IsEmailAddress(email)) {
    Show(loginEmailError_, true);
    return;
  }
  Show(loginEmailError_, false);
  const std::string password = TextOf(loginPasswordField_);
  if (!IsPasswordLength(password)) {
    Show(loginPasswordError_, true);
    return;
  }
  Show(loginPasswordError_, false);
  // The waiting page comes up before the request goes out. In the other order an answer given
  // during the call would be covered by the waiting text.
  ShowPage(Page::Processing);
  PlayFabManager::LoginEmailAccount(email, password, true);
}

// Uses the address typed on the login page and ignores the password. The confirmation arrives
// through the recovery event subscribed in OnEnable.
void PlayerProfileAlert::ResetPasswordSelected() {
  Tap();
  const std::string email = TextOf(loginEmailField_);
  if (!IsEmailAddress(email)) {
    Show(loginEmailError_, true);
    return;
  }
  Show(loginEmailError_, false);
  ShowPage(Page::Processing);
  PlayFabManager::SendEmailRecovery(email);
}

void PlayerProfileAlert::RegisterAccountSelected() {
  Tap();
  ShowPage(Page::Create);
}

void PlayerProfileAlert::CreateAccountSelected() {
  Tap();
  Registration();
}

// A name is refused only by the filter's own verdict; when there is no CensorManager, every name
// passes.
bool PlayerProfileAlert::Verify(const std::string& name) const {
  const CensorManager* filter = CensorManager::Shared();
  return filter == nullptr || filter->VerifyText(name);
}

// Runs the checks from the top of the page to the bottom and returns at the first failure, with
// that field's error on show. Called by the button and by the Return key.
void PlayerProfileAlert::Registration() {
  const std::string name = TextOf(createNameField_);
  if (name.empty()) {
    Show(createNameError_, true);
    return;
  }
  if (!Verify(name)) {
    Show(createNameBadWordError_, true);
    return;
  }
  // The name passed: no error about it stays on show.
  Show(createNameError_, false);
  Show(createNameBadWordError_, false);
  const std::string email = TextOf(createEmailField_);
  if (!IsEmailAddress(email)) {
    Show(createEmailError_, true);
    return;
  }
  Show(createEmailError_, false);
  // Length comes before the comparison: "abc" typed twice matches but fails on its length, and the
  // second field is not looked at.
  const std::string password = TextOf(createPasswordField_);
  if (!IsPasswordLength(password)) {
    Show(createPasswordError_, true);
    return;
  }
  if (TextOf(createPasswordConfirmField_) != password) {
    Show(createPasswordConfirmError_, true);
    return;
  }
  Show(createPasswordError_, false);
  Show(createPasswordConfirmError_, false);
  // The three values were copied out of the fields above, so switching the page does not affect
  // what is sent.
  ShowPage(Page::Processing);
  PlayerManager::RegisterEmailAccount(name, email, password);
}

void PlayerProfileAlert::OnLoginValueChanged() {
  Show(loginEmailError_, false);
  Show(loginPasswordError_, false);
}

void PlayerProfileAlert::OnCreateValueChanged() {
  for (const auto* error : {&createNameError_, &createEmailError_, &createPasswordError_,
                            &createPasswordConfirmError_}) {
    Show(*error, false);
  }
}

// Only opens the question; the logout itself waits for SignOutConfirmed.
void PlayerProfileAlert::DisconnectSelected() {
  Tap();
  Show(signOutCheckTransform_, true);
}

// The cover is closed by hand because ShowPage hides the account page around it but not the cover
// itself. Left active, it would be there again at the next sign-in.
void PlayerProfileAlert::SignOutConfirmed() {
  Tap();
  Show(signOutCheckTransform_, false);
  PlayerManager::Logout();
  ShowPage(Page::SaveProgress);
}

void PlayerProfileAlert::SignOutCancelled() {
  Tap();
  Show(signOutCheckTransform_, false);
}

// Starts from the name as PlayerManager has it, and remembers it in currentName_ so that the
// confirmation can tell whether anything changed.
void PlayerProfileAlert::EditNameSelected() {
  Tap();
  currentName_ = PlayerManager::GetPlayerName();
  Show(nameDisplayTransform_, false);
  Show(nameEditTransform_, true);
  // The edit's error lines take the place of the account's kind.
  if (Engine::Text* kind = accountKindLabel_.Get()) kind->GetNode().SetActive(false);
  if (InputField* field = accountNameField_.Get()) {
    field->SetText(currentName_);
    field->Activate();
  }
}

// The common end of confirming and cancelling. It brings back the account's kind and clears both
// errors, so the next edit starts without them.
void PlayerProfileAlert::CloseNameEdit() {
  Show(nameDisplayTransform_, true);
  if (Engine::Text* kind = accountKindLabel_.Get()) kind->GetNode().SetActive(true);
  Show(nameEditTransform_, false);
  Show(editNameError_, false);
  Show(editNameBadWordError_, false);
}

// An empty or refused name keeps the edit open with its error, so the player can go on typing.
void PlayerProfileAlert::ConfirmNameEditSelected() {
  Tap();
  const std::string name = TextOf(accountNameField_);
  if (name.empty()) {
    Show(editNameBadWordError_, false);
    Show(editNameError_, true);
    return;
  }
  if (!Verify(name)) {
    Show(editNameError_, false);
    Show(editNameBadWordError_, true);
    return;
  }
  // An unchanged name closes the edit without any update being sent. The comparison is exact, so a
  // change from "ann" to "Ann" does go out.
  if (name == currentName_) {
    CloseNameEdit();
    return;
  }
  // PlayerManager must have the new name first, as the PlayFabManager call is not handed one.
  PlayerManager::UpdatePlayerName(name);
  PlayFabManager::UpdatePlayerName();
  CloseNameEdit();
  // Reads the name back from PlayerManager, so the label shows what is stored there and not simply
  // what was typed.
  if (Engine::Text* label = playerNameLabel_.Get()) label->SetText(PlayerManager::GetPlayerName());
}

void PlayerProfileAlert::CancelNameEditSelected() {
  Tap();
  CloseNameEdit();
}

// Opens the cover with the first step that fits the account: e-mail accounts have to type their
// password, all others only confirm. Nothing is deleted before the last chance step.
void PlayerProfileAlert::DeleteAccountSelected() {
  Tap();
  Show(deleteAccountChecksTransform_, true);
  if (PlayerManager::GetAccountType() == PlayerManager::AccountType::Email) {
    Engine::Log::Info("DeleteAccountSelected: checkEnterPassword");
    // Clears the password and the error of an earlier attempt, which the hidden step would
    // otherwise still hold.
    if (InputField* field = checkEnterPasswordField_.Get()) field->SetText("");
    Show(errorPasswordTransform_, false);
    Show(checkEnterPasswordTransform_, true);
  } else {
    Engine::Log::Info("DeleteAccountSelected: checkNoPassword");
    Show(checkNoPasswordTransform_, true);
  }
}

// A match moves on to the last chance. Otherwise the step stays open with its error and the typed
// text, and the player can try again or cancel.
void PlayerProfileAlert::DeleteAccountCheckEnterPasswordConfirmed() {
  Tap();
  if (PlayerManager::CheckEmailPassword(TextOf(checkEnterPasswordField_))) {
    Engine::Log::Info("DeleteAccountCheckEnterPasswordConfirmed: matched: checkLastChance");
    Show(checkLastChanceTransform_, true);
    Show(checkEnterPasswordTransform_, false);
  } else {
    Engine::Log::Info("DeleteAccountCheckEnterPasswordConfirmed: Not Matched");
    Show(errorPasswordTransform_, true);
  }
}

void PlayerProfileAlert::DeleteAccountCheckEnterPasswordCancelled() {
  Tap();
  Engine::Log::Info("DeleteAccountCheckEnterPasswordCancelled");
  Show(checkEnterPasswordTransform_, false);
  Show(errorPasswordTransform_, false);
  Show(deleteAccountChecksTransform_, false);
}

// Swaps this step for the last chance on the same cover, which therefore stays active.
void PlayerProfileAlert::DeleteAccountCheckNoPasswordConfirmed() {
  Tap();
  Engine::Log::Info("DeleteAccountCheckNoPasswordConfirmed");
  Show(checkNoPasswordTransform_, false);
  Show(checkLastChanceTransform_, true);
}

void PlayerProfileAlert::DeleteAccountCheckNoPasswordCancelled() {
  Tap();
  Engine::Log::Info("DeleteAccountCheckNoPasswordCancelled");
  Show(checkNoPasswordTransform_, false);
  Show(deleteAccountChecksTransform_, false);
}

// The player is signed out only once the backend has removed the account; a refusal is shown.
void PlayerProfileAlert::DeleteAccountCheckLastChanceConfirmed() {
  Tap();
  Engine::Log::Info("DeleteAccountCheckLastChanceConfirmed");
  // The step and the cover are both closed before the page changes, since ShowPage leaves them
  // alone and they would otherwise return with the account page, for instance after a refused
  // deletion.
  Show(checkLastChanceTransform_, false);
  Show(deleteAccountChecksTransform_, false);
  ShowPage(Page::Processing);
  PlayFabManager::DeletePlayerAccount(
      [self = Engine::Handle<PlayerProfileAlert>(this)](const std::string& error) {
        // Comes before the check on the dialog, so a deleted account is signed out even if the
        // dialog was closed while the request was running. Only the page change needs the dialog.
        if (error.empty()) PlayerManager::Logout();
        PlayerProfileAlert* dialog = self.Get();
        if (dialog == nullptr) return;
        if (error.empty()) {
          dialog->ShowPage(Page::SaveProgress);
        } else {
          dialog->ShowError(error);
        }
      });
}

// Closes the cover as well as the step, so the account page is usable again and a new attempt
// starts from the first step.
void PlayerProfileAlert::DeleteAccountCheckLastChanceCancelled() {
  Tap();
  Engine::Log::Info("DeleteAccountCheckLastChanceCancelled");
  Show(checkLastChanceTransform_, false);
  Show(deleteAccountChecksTransform_, false);
}

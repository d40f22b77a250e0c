/*
 * Builds the dialog for last week's tournament result, pays its prizes and reports when it is
 * finished. Create lays out the nodes and stores handles to the parts that change; Start then
 * fills them from PlayFabManager's weekly result and picks one of three outcomes: already
 * collected, no room in the balances, or paid now. The OK button starts the closing animation,
 * whose end raises AlertDone. With no result, AlertDone is raised from Start, so a listener has to
 * be bound before that.
 */
#include "economy/tournament/tournament_prize_alert.h"

#include <algorithm>
#include <string>

#include "account/playfab_manager.h"
#include "animation/pop.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/price_text.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/pills.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Engine::Vec2;
using namespace Widgets;

constexpr Vec2 kFrameSize{900, 920};
// Used with both signs: coins stand at -190 and chips at 190. The 300 wide parts then reach from
// 40 to 340 on each side, inside the frame's half width of 450.
constexpr float kColumnX = 190;
constexpr float kPrizesY = 0;
constexpr float kPrizeIcon = 80;
constexpr float kBalancesY = -210;
constexpr float kEffectY = -125;

void SetActive(const Engine::Handle<Node>& node, bool active) {
  if (Node* shown = node.Get()) shown->SetActive(active);
}

// A prize: the currency's picture over its amount.
Node& PrizePart(Node& body, std::string name, const char* sprite, float x,
                Engine::Handle<Engine::Text>& label) {
  Node& part = body.AddChild(std::move(name));
  part.SetSizeDelta({300, 170});
  part.SetAnchoredPosition({x, kPrizesY});
  Node& icon = part.AddChild("Icon");
  icon.SetSizeDelta({kPrizeIcon, kPrizeIcon});
  icon.SetAnchoredPosition({0, 36});
  auto& image = icon.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite(sprite));
  image.SetRaycastTarget(false);
  Engine::Text& amount =
      Label(part, "Amount", "0", TextRole::Score, {300, 72}, Palette::kTextOnPaper);
  amount.GetNode().SetAnchoredPosition({0, -48});
  label = &amount;
  return part;
}

// The gold "+5,000" that shows what was just added to a balance.
Node& WinEffect(Node& body, std::string name, float x, Engine::Handle<Engine::Text>& label) {
  Node& effect = body.AddChild(std::move(name));
  effect.SetSizeDelta({220, 60});
  effect.SetAnchoredPosition({x, kEffectY});
  auto& back = effect.AddComponent<Engine::Image>();
  back.SetSprite(Art::Rounded());
  back.SetType(Engine::Image::Type::Sliced);
  back.SetColor(Palette::kGold);
  back.SetRaycastTarget(false);
  label = &Label(effect, "Amount", "+0", TextRole::Strong, {200, 48}, Palette::kTextOnGold);
  return effect;
}

void BuildContent(Node& body, TournamentPrizeAlert& alert) {
  Label(body, "Caption", "Last week you finished", TextRole::Heading, {700, 56},
        Palette::kTextMutedOnPaper)
      .GetNode()
      .SetAnchoredPosition({0, 260});
  Engine::Text& rank = Label(body, "Rank", "#0", TextRole::Display, {400, 110}, Palette::kInk);
  rank.GetNode().SetAnchoredPosition({0, 180});
  alert.rankLabel = &rank;
  alert.coinsTransform = &PrizePart(body, "CoinPrize", "Widgets/Coin", -kColumnX, alert.coinsLabel);
  alert.chipsTransform = &PrizePart(body, "ChipPrize", "Widgets/Chip", kColumnX, alert.chipsLabel);

  // Begins with the text for a collected prize; Start swaps it when the balances lack room and
  // destroys the node when it pays.
  Node& warning = body.AddChild("Warning");
  warning.SetSizeDelta({720, 120});
  warning.SetAnchoredPosition({0, kBalancesY + 20});
  Paragraph(warning, "Message", "You have collected this prize already.", {720, 110},
            Palette::kTextMutedOnPaper);
  alert.warningIndicator = &warning;

  BalancePill coins = MakeBalancePill(body, "PlayerCoins", Currency::Coins, "0", 300);
  coins.root.SetAnchoredPosition({-kColumnX, kBalancesY});
  coins.plus.GetNode().SetActive(false);
  alert.playerCoins = &coins.root;
  alert.playerCoinsLabel = &coins.amount;
  BalancePill chips = MakeBalancePill(body, "PlayerChips", Currency::Chips, "0", 300);
  chips.root.SetAnchoredPosition({kColumnX, kBalancesY});
  chips.plus.GetNode().SetActive(false);
  alert.playerChips = &chips.root;
  alert.playerChipsLabel = &chips.amount;
  alert.winCoinsEffect = &WinEffect(body, "WinCoins", -kColumnX, alert.winCoinsLabel);
  alert.winChipsEffect = &WinEffect(body, "WinChips", kColumnX, alert.winChipsLabel);
}

}  // namespace

TournamentPrizeAlert& TournamentPrizeAlert::Create(Engine::Node& parent) {
  // Set inside the callback and dereferenced after AddChild, so the callback has to run before
  // AddChild returns.
  TournamentPrizeAlert* made = nullptr;
  parent.AddChild("TournamentPrizeAlert", [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<TournamentPrizeAlert>();
    Dialog dialog = DialogFrame(root, "Dialog", "Weekly tournament", kFrameSize);
    BuildContent(dialog.body, *made);
    auto buttons = DialogButtons(dialog, {{"Ok", "OK"}});
    // The button and the animation are bound through a handle instead of the raw pointer, which
    // would dangle once the alert is destroyed.
    const Engine::Handle<TournamentPrizeAlert> target(made);
    buttons[0]->Clicked.Bind(target, &TournamentPrizeAlert::OkSelected);

    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(target, &TournamentPrizeAlert::DismissAnimationDone);
  });
  return *made;
}

void TournamentPrizeAlert::Start() {
  const Tallowen::TournamentResult* result = PlayFabManager::WeeklyResult();
  if (result == nullptr) {
    // Nothing to show: whoever waits for the alert can go on at once, without the closing
    // animation.
    AlertDone.Raise();
    return;
  }
  if (Engine::Text* label = rankLabel.Get()) label->SetText("#" + std::to_string(result->rank));
  // Each part shows its prize's quantity (a later one of the same kind replaces it); the sums are
  // what is paid.
  bool coinPrize = false;
  bool chipPrize = false;
  for (const Tallowen::TournamentPrize& prize : result->prizes) {
    if (prize.type == Tallowen::PrizeType::Coins) {
      coinPrize = true;
      if (Engine::Text* label = coinsLabel.Get()) label->SetText(GroupedDigits(prize.quantity));
    } else if (prize.type == Tallowen::PrizeType::Chips) {
      chipPrize = true;
      if (Engine::Text* label = chipsLabel.Get()) label->SetText(GroupedDigits(prize.quantity));
    }
  }
  const std::int64_t coins = result->Coins();
  const std::int64_t chips = result->Chips();
  // Decided by the presence of a prize, not by its sum, so a coin prize of 0 still shows its part.
  SetActive(coinsTransform, coinPrize);
  SetActive(chipsTransform, chipPrize);
  SetActive(winCoinsEffect, false);
  SetActive(winChipsEffect, false);

  // A collected prize only shows the notice. Otherwise room for both sums is tested before either
  // is paid, so that coins are not paid while the chips do not fit; a negative sum counts as 0.
  if (result->rewarded) {
    SetActive(warningIndicator, true);
    SetActive(playerCoins, false);
    SetActive(playerChips, false);
  } else if (!CurrencyManager::CanAddCurrency(std::max<std::int64_t>(coins, 0)) ||
             !CurrencyManager::CanAddChips(std::max<std::int64_t>(chips, 0))) {
    // Paid in full or not at all: the prize stays unpaid, and is offered again, until the
    // balances have room for it.
    Engine::Log::Warning(
        "TournamentPrizeAlert: the prize does not fit the balances; kept for later");
    if (Node* warning = warningIndicator.Get()) {
      warning->SetActive(true);
      if (auto* message = warning->FindChild("Message")) {
        if (auto* text = message->GetComponent<Engine::Text>()) text->SetText(kNoRoomText);
      }
    }
    ShowBalances();
    // Leaving here skips ClearWeeklyPrizes, which is what keeps the prize for later.
    return;
  }
  // A result that was rewarded before skips the payment but still reaches the clearing below.
  if (!result->rewarded) {
    if (Node* warning = warningIndicator.Get()) warning->Destroy();
    if (coins > 0) {
      CurrencyManager::AddCurrency(coins, false);
      if (Engine::Text* label = winCoinsLabel.Get()) label->SetText("+" + GroupedDigits(coins));
      SetActive(winCoinsEffect, true);
    }
    if (chips > 0) {
      CurrencyManager::AddChips(chips, false);
      if (Engine::Text* label = winChipsLabel.Get()) label->SetText("+" + GroupedDigits(chips));
      SetActive(winChipsEffect, true);
    }
    // Comes after the additions, so the pills show the new totals: a balance of 2,000 and a prize
    // of 500 read 2,500 and "+500".
    ShowBalances();
    SoundManager::PlaySound(Tallowen::Sounds::CoinShower);
  }
  // Kept last: result is a pointer from PlayFabManager, so it is not read again once the prizes
  // are cleared.
  PlayFabManager::ClearWeeklyPrizes();
}

// Also runs when nothing was paid for want of room, and then shows the untouched balances.
void TournamentPrizeAlert::ShowBalances() {
  SetActive(playerCoins, true);
  SetActive(playerChips, true);
  if (Engine::Text* label = playerCoinsLabel.Get()) {
    label->SetText(GroupedDigits(CurrencyManager::CurrentBalance()));
  }
  if (Engine::Text* label = playerChipsLabel.Get()) {
    label->SetText(GroupedDigits(CurrencyManager::CurrentChipsBalance()));
  }
}

void TournamentPrizeAlert::OkSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // AddSlide got the same root that holds this component, so the Pop is sought on this node; the
  // alert ends only when its animation has.
  if (Pop* pop = GetNode().GetComponent<Pop>()) pop->BumpOut();
}

void TournamentPrizeAlert::DismissAnimationDone() {
  // Only tells the listeners; the node is not removed here.
  AlertDone.Raise();
}

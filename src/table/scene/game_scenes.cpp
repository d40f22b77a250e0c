/*
 * Registers a builder under each table scene's name; when it runs, it assembles that scene under
 * its root node. Canvas layers are added in stacking order, later ones over earlier ones. The
 * controller comes after the view, its objects and the dialogs, because it is constructed from
 * them.
 */
#include "table/scene/game_scenes.h"

#include <utility>

#include "core/ui_manager.h"
#include "economy/theme_scene.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "table/scene/game_scene_template.h"
#include "table/scene/table_dialog_presenter.h"
#include "table/view/table_template.h"
#include "table/view/table_view.h"

namespace GameScenes {
namespace {

Engine::Node& Layer(Engine::Node& parent, std::string name) {
  Engine::Node& layer = parent.AddChild(std::move(name));
  layer.Stretch();
  return layer;
}

void Build(Engine::Node& root, Tallowen::GameMode variant, const GameSceneServices& services) {
  Engine::Node& canvas = root.AddChild("Canvas");
  canvas.AddComponent<Engine::Canvas>();

  Engine::Node& backdrop = Layer(canvas, "Backdrop");
  auto& felt = backdrop.AddComponent<Engine::Image>();
  felt.SetRaycastTarget(false);
  // The two theme layers enclose the table view and the controller's buttons, so a theme has room
  // both beneath and above them.
  Engine::Node& behind = Layer(canvas, "ThemeBehind");
  TableView& view = BuildTableView(canvas, variant);
  GameSceneObjects objects = BuildGameSceneObjects(canvas);
  Engine::Node& inFront = Layer(canvas, "ThemeInFront");
  auto& theme = canvas.AddComponent<ThemeScene>();
  theme.SetBackgroundImage(&felt);
  theme.SetParents(behind, inFront);
  theme.SetPosition(Tallowen::ThemePosition::Game);

  auto& dialogs = Layer(canvas, "Dialogs").AddComponent<TableDialogPresenter>(variant);
  canvas.AddChild("GameSceneScript")
      .AddComponent<GameSceneScript>(variant, view, dialogs, services, objects);
  // The table leaves without a fade, so its transition needs no fade picture.
  root.AddChild("SceneTransition").AddComponent<UIManager>();
}

}  // namespace

void Register(Engine::Runtime& runtime, const GameSceneServices& services) {
  const std::pair<const char*, Tallowen::GameMode> scenes[] = {
      {kRegular, Tallowen::GameMode::Regular},
      {kThreePlayers, Tallowen::GameMode::ThreePlayers},
      {kPartnership, Tallowen::GameMode::Partnership},
      {kPersian, Tallowen::GameMode::Persian},
      {kDealerGambit, Tallowen::GameMode::DealerGambit}};
  for (const auto& [name, variant] : scenes) {
    // Captured by value, since the builder can outlast the array and the caller's reference. The
    // copy shares ownership of the board services, but the preferences and session stay plain
    // pointers that own nothing.
    runtime.RegisterScene(
        name, [variant, services](Engine::Node& root) { Build(root, variant, services); });
  }
}

}  // namespace GameScenes

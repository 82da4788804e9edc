/*
 * Lays out the game modes' places in the main scene and hands them to the view switch.
 * BuildModeViews checks its parts, adds one area of the world per mode at that mode's camera
 * position, then a hidden interface layer on the canvas for four of the five. Last it makes the
 * GotoMINIgame behaviour and points it at those layers and at the home screen's own nodes. The
 * returned pointers refer to nodes in the scene, for the modes' builders to fill.
 */
#include "modes/ModeViews.h"

#include <string>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "modes/GotoMINIgame.h"
#include "shell/HomeMenu.h"
#include "training/TrainingScene.h"

namespace modes {

namespace {

// A higher z is drawn in front, so what a builder adds at z 1 or 2 covers this background.
constexpr float kWorldBackgroundZ = -10.0f;
// Above the home screen's layer, below the pop-ups.
constexpr float kModeCanvasZ = 2.0f;

engine::Node& AddArea(engine::Scene& scene, std::string name, engine::Vec2 view) {
  engine::Node& area = scene.AddNode(std::move(name));
  area.transform.localPosition = {view.x, view.y, 0.0f};
  // As at home, the world's pictures let taps through to the mode's own tap areas.
  area.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  // The name is read back from the node because the parameter was moved from above. The mini
  // game's builder looks up "MiniGameAreaBackground" to change its picture, so the suffix must
  // stay.
  engine::Node& background = area.AddChild(area.name() + "Background");
  background.AddComponent<engine::Image>().sprite = "bg_home";
  background.transform.localPosition.z = kWorldBackgroundZ;
  return area;
}

engine::Node& AddLayer(engine::Node& canvas, std::string name) {
  engine::Node& layer = canvas.AddChild(std::move(name));
  layer.transform.localPosition.z = kModeCanvasZ;
  layer.SetActive(false);
  return layer;
}

}  // namespace

base::Expected<ModeViews> BuildModeViews(const ModeViewParts& parts) {
  if (!parts.scene || !parts.camera || !parts.canvas || !parts.mainCanvas || !parts.loop) {
    return base::Error{"the mode views need the scene, the camera, both canvases and the loop"};
  }
  const training::TrainingLoop& loop = *parts.loop;
  // Checked before the first node is added, so an error leaves the scene as it was.
  if (!loop.field || !loop.body.body || !loop.body.hpBar) {
    return base::Error{"the mode views need the home body and its HP bar"};
  }
  engine::Scene& scene = *parts.scene;
  engine::Node& canvas = *parts.canvas;

  ModeViews built;
  built.infinityArea = &AddArea(scene, "InfinitiArea", kInfinityView);
  built.miniGameArea = &AddArea(scene, "MiniGameArea", kMiniGameView);
  built.muganArea = &AddArea(scene, "MuganArea", kMuganView);
  built.defenceArea = &AddArea(scene, "DefenceArea", kDefenceView);
  built.pvpArea = &AddArea(scene, "PVPArea", kPvpView);
  built.DefenceModeCanvas = &AddLayer(canvas, "DefenceModeCanvas");
  built.MiniGameCanvas = &AddLayer(canvas, "MiniGameCanvas");
  built.MuGanGameCanvas = &AddLayer(canvas, "MuGanGameCanvas");
  built.PVP_Canvas = &AddLayer(canvas, "PVP_Canvas");

  auto& views = scene.AddNode("GotoMINIgame").AddBehaviour<GotoMINIgame>(*loop.field);
  views.MainCamera = parts.camera;
  views.MainCanvas = parts.mainCanvas;
  views.DefenceModeCanvas = built.DefenceModeCanvas;
  views.MiniGameCanvas = built.MiniGameCanvas;
  views.MuGanGameCanvas = built.MuGanGameCanvas;
  views.PVP_Canvas = built.PVP_Canvas;
  // A lookup by name that finds nothing leaves its field null, and the build goes on.
  views.TOP_Panel = canvas.Find("WalletHeader");
  views.TopCanvasLeft = canvas.Find("TopCanvasLeft");
  views.MainBody = loop.body.body;
  views.MainHP_fill = loop.body.hpBar;
  views.MainHP_Text = loop.body.hpBar->Find("HP_BarText");
  views.Auto = loop.boosters.autoAttack;
  views.LeftBuffDisp = canvas.Find("BoosterBar");
  views.DailyCheckBtn = canvas.Find("DailyCheckBtn");
  views.dailyCheckBtn = views.DailyCheckBtn;
  // The modes' doors go on the side column, which their builders fill after this one.
  views.homeMenus.push_back(&shell::HomeSideColumn(*parts.mainCanvas));
  if (engine::Node* menu = parts.mainCanvas->Find(shell::kHomeMenuName)) {
    views.homeMenus.push_back(menu);
  }
  built.views = &views;
  return built;
}

}  // namespace modes

/*
 * Builds the artifact window and its two result pop-ups as node trees under the canvas and
 * connects them to one manager that does the drawing. The manager is created first, the draw
 * buttons' callbacks point to it, and the covers, images, texts and pop-ups are then handed to it
 * to fill and show. The home menu button shows the window and has the manager refresh it. The save
 * is checked before anything is added, because the manager and the pop-ups work on it.
 */
#include "progression/GatChaWindow.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "progression/ArtifactPopManager.h"
#include "progression/GatChaManager.h"
#include "progression/WindowParts.h"
#include "shell/HomeMenu.h"
#include "training/HomeField.h"

namespace progression {
namespace {

using namespace parts;

// Under the pop-ups of the shell, so their messages and offers open over it; the result
// pop-ups over everything but the messages.
constexpr float kWindowZ = 46.0f;
constexpr float kResultZ = 52.0f;
constexpr float kDrawRowY = 335.0f;
constexpr float kDrawX = 150.0f;
// The list spans these two heights: AddArtifactRows turns them into a centre of -172.5 and a
// height of 815.
constexpr float kListTop = 235.0f;
constexpr float kListBottom = -580.0f;
constexpr engine::Colour kGreyCover{0.55f, 0.55f, 0.6f, 0.85f};

// Two digits, counted from 1: artifact 0 gives "01" and artifact 16 gives "17".
std::string Numbered(int artifact) {
  const int number = artifact + 1;
  return (number < 10 ? "0" : "") + std::to_string(number);
}

// What a row calls the artifact: its name without the quotes and particle of the result.
std::string ShortName(int artifact) {
  // Takes what stands between the first two quotes, so "'런닝화'를 " becomes "런닝화". Without quotes
  // find returns npos and the whole name is used.
  const std::string_view said = GatChaManager::ArtifactName(artifact);
  const std::size_t open = said.find('\'');
  const std::size_t close = said.find('\'', open + 1);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::string(said);
  return std::string(said.substr(open + 1, close - open - 1));
}

// Image names count from 0, unlike the row and text names, which count from 1.
std::string Icon(int artifact) { return "artifact_" + std::to_string(artifact); }

// A draw button: caption, diamond price, the cover while the diamonds are short and the
// all-collected image.
struct DrawButton {
  engine::Node* cover = nullptr;
  engine::Node* complete = nullptr;
};
// The label given to AddButton is empty because caption, diamond and price are separate nodes on
// the button. The cover and the complete image are its children too, start hidden, and are
// returned for the manager to switch.
DrawButton AddDrawButton(engine::Node& window, const std::string& name, const char* coverName,
                         const char* caption, std::string_view price, float x,
                         std::function<void()> draw) {
  engine::Node& button =
      AddButton(window, name, "btn_normal", "", {x, kDrawRowY, 2.0f}, 0.8f, std::move(draw));
  AddText(button, name + "Caption", caption, 40.0f, {0.0f, 20.0f, 0.2f});
  AddImage(button, name + "Dia", "icon_diamond", {-46.0f, -24.0f, 0.2f}, 0.3f);
  AddText(button, name + "Price", std::string(price), 34.0f, {14.0f, -24.0f, 0.2f});
  DrawButton parts;
  parts.cover = &AddImage(button, coverName, "btn_disabled", {0.0f, 0.0f, 0.3f});
  parts.cover->GetComponent<engine::Image>()->colour = kGreyCover;
  parts.cover->SetActive(false);
  // Its depth of 0.5 puts it over the cover at 0.3, so a finished collection shows even when
  // diamonds are short.
  parts.complete = &AddImage(button, name + "Complete", "gacha_complete", {0.0f, 0.0f, 0.5f});
  AddText(*parts.complete, name + "CompleteText", "모두 획득!", 40.0f, {0.0f, 0.0f, 0.1f},
          engine::TextAlign::Center, 0.0f, kGoldInk);
  parts.complete->SetActive(false);
  return parts;
}

// Row i belongs to artifact i, the index under which the manager later fills the texts. Level and
// effect are created empty and stay so until RefreshItem runs.
void AddArtifactRows(engine::Node& window, GatChaManager& manager) {
  const Page page = AddPage(window, "GatChaView", (kListTop + kListBottom) / 2.0f,
                            kListTop - kListBottom, GatChaManager::kArtifactCount);
  for (int i = 0; i < GatChaManager::kArtifactCount; ++i) {
    const std::string number = Numbered(i);
    engine::Node& card = AddCard(*page.list, "Artifact" + std::to_string(i + 1), i);
    Unsqueezed(AddImage(card, "Artifact" + number + "Icon", Icon(i), {-235.0f, 0.0f, 0.2f}, 0.6f));
    Unsqueezed(AddText(card, "Arti" + number + "_Name", ShortName(i), 26.0f, {-160.0f, 32.0f, 0.2f},
                       engine::TextAlign::Left));
    manager.Arti_Lv[i] = &Unsqueezed(AddText(card, "Arti" + number + "_Lv", "", 22.0f,
                                             {-160.0f, 2.0f, 0.2f}, engine::TextAlign::Left, 420));
    manager.Arti_Effect[i] =
        &Unsqueezed(AddText(card, "Arti" + number + "_Effect", "", 20.0f, {-160.0f, -30.0f, 0.2f},
                            engine::TextAlign::Left, 420.0f));
  }
}

// A result pop-up: the dimmed screen, its frame (child 0, which pops), the icon of every
// artifact (one shown), the text and the confirm and close buttons.
ArtifactPopManager& AddResultPop(engine::Node& canvas, const std::string& name,
                                 core::PlayerPrefsManager& prefs) {
  engine::Node& pop = AddImage(canvas, name, "bg_home", {0.0f, 0.0f, kResultZ});
  pop.GetComponent<engine::Image>()->colour = {0.0f, 0.0f, 0.0f, 0.6f};
  (void)pop.AddComponent<engine::Animator>().AddClip(std::string(ArtifactPopManager::kOpenClip),
                                                     ArtifactPopManager::kOpenSeconds);
  // Has to be the first child added to keep its place as child 0; a node added before it would
  // take that place.
  engine::Node& frame = AddImage(pop, name + "Frame", "panel_window", {0.0f, 20.0f, 1.0f});
  frame.transform.localScale = {0.85f, 0.62f};
  (void)frame.AddComponent<engine::Animator>().AddClip(std::string(ArtifactPopManager::kPopClip),
                                                       ArtifactPopManager::kOpenSeconds);
  ArtifactPopManager& manager = pop.AddBehaviour<ArtifactPopManager>(prefs);
  AddText(pop, name + "Title", "유물 획득", 36.0f, {0.0f, 250.0f, 2.0f}, engine::TextAlign::Center,
          0.0f, kWhite);
  AddImage(pop, name + "Glow", "gacha_glow", {0.0f, 80.0f, 1.5f}, 1.4f);
  engine::Node& icons = pop.AddChild(name + "Icons");
  icons.transform.localPosition = {0.0f, 80.0f, 2.0f};
  // Added in artifact order, so child i matches the artifact numbers that a draw stores in index.
  for (int i = 0; i < GatChaManager::kArtifactCount; ++i) {
    AddImage(icons, name + "Icon" + std::to_string(i + 1), Icon(i), {}, 1.3f).SetActive(false);
  }
  manager.IconSet = &icons;
  manager.DescText = &AddText(pop, name + "Desc", "", 32.0f, {0.0f, -90.0f, 2.0f},
                              engine::TextAlign::Center, 520.0f);
  // The callbacks copy this pointer. The manager sits on the pop-up node, and the buttons that
  // hold the callbacks are that node's children.
  ArtifactPopManager* target = &manager;
  AddButton(pop, name + "OkBtn", "btn_green_normal", "확인", {0.0f, -180.0f, 2.0f}, 0.7f,
            [target] { target->CheakArtiPop(); });
  engine::Node& close = AddImage(pop, name + "Close", "icon_close", {240.0f, 250.0f, 2.0f}, 0.7f);
  close.SetTag("popup");
  close.AddComponent<engine::Button>().onClick.AddListener([target] { target->HideArtiPop(); });
  pop.SetActive(false);
  return manager;
}

}  // namespace

base::Expected<GatChaWindow> BuildGatChaWindow(engine::Node& canvas, training::HomeField& field) {
  if (!field.prefs) return base::Error{"the artifact window needs the home field's save"};
  GatChaWindow built;
  // Sits directly under the canvas, not in the window, so hiding the window does not deactivate
  // the manager. It keeps a reference to field, which must live at least as long.
  GatChaManager& manager =
      canvas.AddChild(std::string(GatChaManager::kObjectName)).AddBehaviour<GatChaManager>(field);
  built.manager = &manager;
  engine::Node& window = AddWindow(canvas, "GatChaPopUp", "유물", kWindowZ);
  built.window = &window;

  GatChaManager* target = &manager;
  const DrawButton one =
      AddDrawButton(window, "GatCha1Btn", "Gat_01", "1회 뽑기", GatChaManager::kSinglePrice,
                    -kDrawX, [target] { target->GatCha_1(); });
  const DrawButton eleven =
      AddDrawButton(window, "GatCha11Btn", "Gat_11", "11회 뽑기", GatChaManager::kElevenPrice,
                    kDrawX, [target] { target->GatCha_11(); });
  // PanelShown asks this cover's parent whether the panel is visible, so the cover has to stay a
  // direct child of its button.
  manager.Gat_01 = one.cover;
  manager.Gat_11 = eleven.cover;
  manager.getGatChaImg = {one.complete, eleven.complete};
  AddText(window, "GatChaHint", "뽑을 때마다 유물 하나의 레벨이 오릅니다", 22.0f,
          {0.0f, kDrawRowY - 82.0f, 2.0f});
  AddArtifactRows(window, manager);

  built.drawPop = &AddResultPop(canvas, "ArtifactPop", *field.prefs);
  built.boxPop = &AddResultPop(canvas, "RanArtiPop", *field.prefs);
  manager.artifactPopManager = built.drawPop;
  manager.ranArtiPopManager = built.boxPop;

  engine::Node* windowNode = &window;
  // The row texts start empty and the covers do not follow the diamonds while the window is
  // hidden, so each opening refreshes both.
  shell::AddHomeMenuButton(canvas, "GatChaBtn", "icon_artifact", "유물", [windowNode, target] {
    windowNode->SetActive(true);
    target->GatchaUpdate();
  });
  return built;
}

}  // namespace progression

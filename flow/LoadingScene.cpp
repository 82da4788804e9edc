/*
 * Builds the loading scene's node tree in code and wires it to the behaviours that run it. The
 * canvas and its children come first, then the loader and, if the game has none yet, the sign-in
 * manager. The loader's fields are then looked up by node path, so the names used while building
 * must match the paths used there. Button listeners are attached only after that lookup has passed
 * its check.
 */
#include "flow/LoadingScene.h"

#include <typeinfo>

#include "engine/Game.h"
#include "engine/Scene.h"
#include "flow/LoadingM.h"
#include "online/GPGSManager.h"
#include "platform/Links.h"
#include "platform/Services.h"
#include "platform/StorePageSettings.h"
#include "shell/TextPlate.h"

namespace flow {

namespace {

constexpr float kScreenWidth = 720.0f;
constexpr float kScreenHeight = 1280.0f;
// The start prompt and the sign-in note share one place above the bars.
constexpr float kPromptY = -380.0f;
// Used at y -380, the plate's position is 100 units above the bars at -480.
constexpr engine::Vec2 kPromptPlate{600.0f, 84.0f};

engine::Node& AddLabel(engine::Node& parent, std::string name, std::string text, float size) {
  engine::Node& node = parent.AddChild(std::move(name));
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  return node;
}

// Starts the bar empty; code holding the image raises fillAmount to fill it horizontally.
engine::Node& AddBar(engine::Node& parent, std::string name, std::string sprite, float y) {
  engine::Node& node = parent.AddChild(std::move(name));
  auto& image = node.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.fillAmount = 0.0f;
  image.fillMethod = engine::FillMethod::Horizontal;
  node.transform.localPosition = {0.0f, y, 1.0f};
  return node;
}

}  // namespace

base::Status BuildLoadingScene(engine::Scene& scene, platform::Services& services) {
  // Checked before any node is added, so this failure leaves the scene untouched; the store is
  // dereferenced further down.
  if (!services.store) return base::Error{"the loading scene needs the save store"};

  engine::Node& canvas = scene.AddNode("Canvas");
  canvas.AddChild("Background").AddComponent<engine::Image>().sprite = "bg_home";
  // The bars fill inside one gauge frame (the fills sit centred in it).
  canvas.AddChild("loadingFrame").AddComponent<engine::Image>().sprite = "gauge_frame";
  canvas.Find("loadingFrame")->transform.localPosition = {0.0f, -480.0f, 0.5f};
  AddBar(canvas, "loadingBar", "gauge_skill_fill", -480.0f);
  // Both bars share one position, so z decides the overlap: frame 0.5, loadingBar 1, loadingComp
  // 2.
  AddBar(canvas, "loadingComp", "gauge_toughness_fill", -480.0f).transform.localPosition.z = 2.0f;

  // The whole screen is the start button, over the bars and notes; it waits hidden until the
  // bars are full. Its prompt sits on a plate, readable over the mat.
  engine::Node& start = canvas.AddChild("ClikMe");
  start.transform.localPosition.z = 4.0f;
  auto& startButton = start.AddComponent<engine::Button>();
  startButton.tapSize = {kScreenWidth, kScreenHeight};
  // Switched off as well as hidden, so showing the node alone does not make the button usable.
  startButton.interactable = false;
  shell::AddTextPlate(start, "ClikMePlate", kPromptPlate, {0.0f, kPromptY, 0.0f});
  AddLabel(start, "ClikMeText", "화면을 터치하면 시작합니다", 40.0f).transform.localPosition = {
      0.0f, kPromptY, 0.1f};
  start.SetActive(false);

  engine::Node& signing = AddLabel(canvas, "SignME", "게임 서비스에 로그인하고 있습니다…", 36.0f);
  signing.transform.localPosition = {0.0f, kPromptY, 3.0f};
  // The plate is a child of the note, so a zero offset already puts it at kPromptY; z -0.1 keeps
  // it behind the text.
  shell::AddTextPlate(signing, "SignMEPlate", kPromptPlate, {0.0f, 0.0f, -0.1f});
  signing.SetActive(false);

  AddLabel(canvas, "loginPlease",
           "로그인하지 않아 게스트로 시작합니다. 로그인하면 기록이 계정에 남습니다.", 28.0f)
      .transform.localPosition = {0.0f, 520.0f, 3.0f};
  canvas.Find("loginPlease")->SetActive(false);

  engine::Node& pop = canvas.AddChild("updatePop");
  pop.AddComponent<engine::Image>().sprite = "panel_window";
  // Above the start button's z of 4, so the pop-up is drawn over the full-screen tap area.
  pop.transform.localPosition.z = 5.0f;
  AddLabel(pop, "UpdateText", "새로운 버전이 나왔습니다.\n스토어에서 업데이트해 주세요.", 36.0f);
  engine::Node& goOn = pop.AddChild("UpdateButton");
  goOn.AddComponent<engine::Image>().sprite = "btn_normal";
  AddLabel(goOn, "UpdateButtonText", "계속하기", 36.0f);
  goOn.transform.localPosition = {0.0f, -160.0f, 1.0f};
  pop.SetActive(false);

  platform::StorePageSettings storePage;
  if (services.storePage) {
    storePage = *services.storePage;
  } else {
    // Without supplied settings, the page address comes from default-constructed links.
    storePage = platform::LoadStorePageSettings(platform::LinkSettings{}, nullptr).value();
  }

  engine::Node& loader = scene.AddNode("LoadingM");
  LoadingM& loading =
      loader.AddBehaviour<LoadingM>(*services.store, services.http, services.application);
  loading.url = storePage.url;

  // The sign-in manager is made once per game; after that it lives on among the survivors.
  auto* manager =
      static_cast<online::GPGSManager*>(scene.game().FindInstance(typeid(online::GPGSManager)));
  // Worked out before a manager may be created: a first start gives false, while a later visit
  // with isSignInDone true and isUserLogin false gives true and shows the notice.
  const bool guest = manager && manager->isSignInDone && !manager->isUserLogin;
  if (!manager) {
    manager =
        &scene.AddNode("GPGSManager").AddBehaviour<online::GPGSManager>(services.gameServices);
  }

  engine::SceneRefs refs(scene);
  loading.loadingBar = refs.NeedComponent<engine::Image>("Canvas/loadingBar", "image");
  loading.loadingComp = refs.NeedComponent<engine::Image>("Canvas/loadingComp", "image");
  loading.updatePop = refs.Need("Canvas/updatePop");
  loading.ClikMe = refs.Need("Canvas/ClikMe");
  loading.SignME = refs.Need("Canvas/SignME");
  engine::Node* notice = refs.Need("Canvas/loginPlease");
  // Must precede the use of notice below.
  if (base::Status checked = refs.Check(); !checked) return checked;

  LoadingM* target = &loading;
  startButton.onClick.AddListener([target] { target->TimeToStart(); });
  goOn.AddComponent<engine::Button>().onClick.AddListener([target] { target->UpdatePopClicked(); });
  // The manager outlives this scene, so it gets the node's id, renewed on each build, instead of a
  // pointer.
  manager->loginPlease = notice->id();
  notice->SetActive(guest);
  return base::Ok();
}

}  // namespace flow

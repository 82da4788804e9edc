/*
 * Registers one small scene under the name flow::kFirstScene. Its builder hangs a canvas below a
 * camera and fills it with a background, a title, a figure and a start button.
 */
#include "app/StandInScenes.h"

#include <string>

#include "flow/Scenes.h"

namespace app {

core::Status RegisterStandInScenes(engine::Game& game) {
  // The builder captures nothing, so it depends on no local of this function and can run after it
  // has returned.
  game.RegisterScene(std::string(flow::kFirstScene), [](engine::Scene& scene) -> core::Status {
    engine::Node& camera = scene.AddNode("MainCamera");
    camera.AddComponent<engine::Camera>().background = {0.16f, 0.14f, 0.2f, 1.0f};
    engine::Node& canvas = camera.AddChild("Canvas");
    engine::Node& background = canvas.AddChild("Background");
    background.AddComponent<engine::Image>().sprite = "bg_home";
    engine::Node& title = canvas.AddChild("Title");
    title.transform.localPosition = {0.0f, 540.0f, 1.0f};
    auto& titleText = title.AddComponent<engine::TextLabel>();
    titleText.text = "투그라";
    titleText.fontSize = 96.0f;
    titleText.colour = {1.0f, 0.9f, 0.3f, 1.0f};
    engine::Node& hero = canvas.AddChild("Body");
    hero.transform.localPosition = {0.0f, -60.0f, 1.0f};
    hero.AddComponent<engine::Image>().sprite = "chara_idle";
    engine::Node& start = canvas.AddChild("TapToStart");
    start.transform.localPosition = {0.0f, -480.0f, 2.0f};
    start.AddComponent<engine::Image>().sprite = "btn_normal";
    // Image, button and label sit on the same node, so a script finds the button under the name
    // TapToStart. No action is attached to it here.
    start.AddComponent<engine::Button>();
    auto& startText = start.AddComponent<engine::TextLabel>();
    startText.text = "화면을 터치하세요";
    startText.fontSize = 34.0f;
    startText.colour = {0.2f, 0.15f, 0.1f, 1.0f};
    return core::Ok();
  });
  return core::Ok();
}

}  // namespace app

/*
 * Builds small pieces of screen by hanging a child node under the given parent and putting
 * components on it. AddTab and AddCaptionedButton start from AddPicture and add the click handler
 * to the same node, so the picture is also what takes the tap. The nodes live under their parents;
 * callers get references or pointers to place, fill or hide them.
 */
#include "shell/SceneParts.h"

#include <utility>

namespace shell {

engine::Node& AddPicture(engine::Node& parent, std::string name, std::string sprite,
                         engine::Vec3 at, engine::Vec2 scale, engine::Colour colour) {
  engine::Node& node = parent.AddChild(std::move(name));
  auto& image = node.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.colour = colour;
  node.transform.localPosition = at;
  node.transform.localScale = scale;
  return node;
}

engine::Node& AddTextNode(engine::Node& parent, std::string name, std::string text, float size,
                          engine::Vec3 at, engine::Colour colour, engine::TextAlign align,
                          float maxWidth) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.transform.localPosition = at;
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.colour = colour;
  label.alignment = align;
  label.maxWidth = maxWidth;
  return node;
}

Tab AddTab(engine::Node& parent, std::string name, std::string highlightName, engine::Vec3 at,
           float scale, std::function<void()> onTap) {
  engine::Node& button = AddPicture(parent, std::move(name), "panel_tab_off", at, {scale, scale});
  button.AddComponent<engine::Button>().onClick.AddListener(std::move(onTap));
  // The highlight is a child of the button at a scale of 1, so it takes on the button's scale and
  // matches the face; z 0.1 puts it in front.
  engine::Node& highlight =
      AddPicture(button, std::move(highlightName), "panel_tab_on", {0.0f, 0.0f, 0.1f});
  highlight.SetActive(false);
  return {&button, &highlight};
}

engine::Node& AddCaptionedButton(engine::Node& parent, std::string name, const ButtonLook& look,
                                 std::string caption, engine::Vec3 at,
                                 std::function<void()> onClick) {
  engine::Node& node =
      AddPicture(parent, std::move(name), look.sprite, at, {look.scale, look.scale});
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(caption);
  // The label sits on the scaled node, so its size is divided by the scale first: 22 pixels at
  // 0.62 become about 35.5 units and show as 22 again. The scale must not be zero.
  label.fontSize = look.captionPixels / look.scale;
  label.colour = look.ink;
  label.maxWidth = look.captionWidth;
  node.AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));
  return node;
}

}  // namespace shell

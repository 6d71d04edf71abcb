#include "scenes/SceneKit.h"

#include <utility>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop::scene_kit {

Camera& MainCamera(World& w, Color clear) {
  auto& camObj = w.Create("Main Camera");
  camObj.localPosition = {0, 0, -10};
  auto& camera = camObj.Add<Camera>();
  camera.clearColor = clear;
  return camera;
}

UiRect& Place(GameObject& o, const UiPlace& p, int order) {
  auto& rect = o.Add<UiRect>();
  rect.anchor = p.anchor;
  rect.offset = p.offset;
  rect.size = p.size;
  rect.sortingOrder = order;
  return rect;
}

UiRect& FullScreenBackdrop(UiRect& rect) {
  rect.fill = true;
  rect.fullScreen = true;
  rect.stacked = true;
  return rect;
}

UiImage& Image(GameObject& o, const char* picture, Color color) {
  auto& image = o.Add<UiImage>();
  image.picture = {picture};
  image.color = color;
  return image;
}

UiLabel& Label(GameObject& o, std::string text, float fontSize, Color color) {
  auto& label = o.Add<UiLabel>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

UiLabel& PlacedLabel(GameObject& o, const UiPlace& p, Color color, std::string text, int order) {
  Place(o, p, order);
  return Label(o, std::move(text), p.fontSize, color);
}

UiButton& Control(World& w, GameObject& parent, const std::string& name, const std::string& labelName, const UiPlace& p,
                  const ControlLook& look, int order) {
  auto& o = w.Create(name, &parent);
  Place(o, p, order);
  Image(o, look.picture, look.color);
  auto& button = o.Add<UiButton>();
  button.pressSound = MakeClip(kPressSound);
  auto& words = w.Create(labelName, &o);
  PlacedLabel(words, {{0.5f, 0.5f}, {0, 0}, p.size, p.fontSize}, look.textColor, look.text, order).mustRead = true;
  return button;
}

}  // namespace gloop::scene_kit

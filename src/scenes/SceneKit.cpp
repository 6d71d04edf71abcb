/*
 * Builds interface pieces on game objects from places and looks. The small helpers set up one
 * component and return it for further changes; the larger ones create objects and chain those
 * helpers, so a control ends up with rect, image and button on one object and its words on a
 * child. The store notice also removes its predecessor before it builds anew.
 */
#include "scenes/SceneKit.h"

#include <utility>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "scenes/FrontEndData.h"

namespace gloop::scene_kit {

Camera& MainCamera(World& w, Color clear) {
  auto& camObj = w.Create("Main Camera");
  camObj.localPosition = {0, 0, -10};
  auto& camera = camObj.Add<Camera>();
  camera.clearColor = clear;
  return camera;
}

// The place's font size is not used here; `PlacedLabel` hands it to the label itself.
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

UiButton& Button(GameObject& o) {
  auto& button = o.Add<UiButton>();
  button.pressSound = MakeClip(kPressSound);
  return button;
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
  auto& button = Button(o);
  auto& words = w.Create(labelName, &o);
  // Centred at the control's own size, so one place sets both the control's box and the font size
  // of its words.
  PlacedLabel(words, {{0.5f, 0.5f}, {0, 0}, p.size, p.fontSize}, look.textColor, look.text, order).mustRead = true;
  return button;
}

// The old notice goes before the switch, so `kept`, which returns early, still clears the screen.
void StoreNotice(World& w, StoreKeeping keeping) {
  namespace data = front_end;
  // A notice already up said something else (or the store saves again): it goes.
  if (GameObject* shown = w.Find("StoreNotice")) w.Destroy(*shown);
  // A new `StoreKeeping` value needs its own case that sets this or returns; otherwise the loop
  // below would index a null pointer.
  const char* const* words = nullptr;
  switch (keeping) {
    case StoreKeeping::kept:
      return;
    case StoreKeeping::heldElsewhere:
      words = data::storeInUseText;
      break;
    case StoreKeeping::unsaved:
      words = data::storeUnsavedText;
      break;
  }
  auto& notice = w.Create("StoreNotice");
  Place(notice, data::storeNotice, data::storeNoticeOrder);
  Image(notice, "menuCard", data::storeNoticeCard);
  // Two lines, one label each: every backend sets a label on one line.
  const UiPlace* lines[2] = {&data::storeNoticeLine1, &data::storeNoticeLine2};
  // Each text must hold two strings, since `words[0]` and `words[1]` are both read.
  for (int i = 0; i < 2; ++i) {
    auto& line = w.Create(i == 0 ? "Line1" : "Line2", &notice);
    PlacedLabel(line, *lines[i], data::storeNoticeColor, words[i]).mustRead = true;
  }
}

}  // namespace gloop::scene_kit

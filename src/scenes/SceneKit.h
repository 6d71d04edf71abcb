#pragma once
// The small interface builders the scenes share: an element at a place, a picture, words, and a
// control with its words on it.
#include <string>

#include "platform/Math.h"
#include "scenes/UiPlace.h"

namespace gloop {

class Camera;
class GameObject;
class UiButton;
class UiImage;
class UiLabel;
class UiRect;
class World;
enum class StoreKeeping;

namespace scene_kit {

/// Creates the "Main Camera" of a scene that is all interface, in front of everything, clearing
/// the screen to `clear`. The camera lives as long as `w` holds it.
Camera& MainCamera(World& w, Color clear);

/// The soft tick every control gives as it acts, unless its action has a sound of its own.
constexpr const char* kPressSound = "pressSound";

/// Adds to `o` a rect at `p`, drawn at `order` among the top-level elements. The rect lives as
/// long as `o`.
UiRect& Place(GameObject& o, const UiPlace& p, int order = 0);
/// Makes `rect` a backdrop over the whole screen, its unsafe edges included, that dims what is
/// under it on purpose; returns it.
UiRect& FullScreenBackdrop(UiRect& rect);

/// Adds to `o` a button that gives the press tick as it acts; it lives as long as `o`.
UiButton& Button(GameObject& o);

/// Adds to `o` an image of `picture` in `color`; it lives as long as `o`.
UiImage& Image(GameObject& o, const char* picture, Color color);

/// Adds to `o` a label of `text` at `fontSize` reference pixels in `color`; it lives as long as `o`.
UiLabel& Label(GameObject& o, std::string text, float fontSize, Color color);

/// Adds to `o` a rect at `p` and a label on it at `p`'s font size; the label lives as long as `o`.
UiLabel& PlacedLabel(GameObject& o, const UiPlace& p, Color color, std::string text = {}, int order = 0);

/// What a control shows: the picture under it and its colour, its words and theirs.
struct ControlLook {
  const char* picture;
  Color color;
  const char* text;
  Color textColor;
};

/// Creates the control `name` under `parent` at `p`: its picture and button, and its words on a
/// child `labelName` that fills it, so they scale with a press. The button lives as long as the
/// control's object.
UiButton& Control(World& w, GameObject& parent, const std::string& name, const std::string& labelName, const UiPlace& p,
                  const ControlLook& look, int order = 0);

/// Shows what `keeping` says in the scene playing: when the store does not keep what is stored
/// (another window or tab holds it, or saving fails), "StoreNotice" at the top of the screen,
/// over everything, saying so; when it does, no notice (one shown before goes).
void StoreNotice(World& w, StoreKeeping keeping);

}  // namespace scene_kit
}  // namespace gloop

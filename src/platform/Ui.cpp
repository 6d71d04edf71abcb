#include "platform/Ui.h"

#include "platform/GameObject.h"
#include "platform/State.h"

namespace gloop {

UiRect::Rect UiRect::ScreenRect(Vec2 screenSize) const {
  // The canvas is 1080 reference pixels wide; its height follows the screen.
  float k = screenSize.x / kUiReferenceWidth;
  float w = size.x * k, h = size.y * k;
  float ax = anchor.x * screenSize.x + offset.x * k;
  float ay = anchor.y * screenSize.y + offset.y * k;
  return {ax - pivot.x * w, ay - pivot.y * h, w, h};
}

bool UiButton::Press() {
  if (!interactable || !isActiveAndEnabled() || !onPress) return false;
  onPress();
  return true;
}

void UiButton::DumpState(StateWriter& w) const { w.Field("interactable", interactable); }
void UiLabel::DumpState(StateWriter& w) const { w.Field("text", text); }
void TextLabel::DumpState(StateWriter& w) const { w.Field("text", text); }

}  // namespace gloop

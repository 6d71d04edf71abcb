#include "frontend/YesNoSelect.h"

#include "platform/Animation.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "services/FeedbackSettings.h"
#include "services/Vibration.h"

namespace gloop {

void YesNoSelect::Start() {
  ApplyStoredFeedback(world());
  world().time().targetFrameRate = 60;
  world().platform().WarmUpShaders(collection);
}

void YesNoSelect::yesSelect() {
  if (anim) anim->SetTrigger("Load");
  if (soundSrc) soundSrc->PlayOneShot(select);
}

// The app goes to the background without closing; on return the prompt is still answerable.
void YesNoSelect::noSelect() { world().services().MoveToBackground(); }

void YesNoSelect::Vibrate() { Vibration::Vibrate(world(), 10); }

void YesNoSelect::SceneLoad() { world().LoadScene(gameScene); }

void YesNoSelect::ListContent(ContentNames& names) const {
  if (select) names.clips.push_back(select->name);
}

}  // namespace gloop

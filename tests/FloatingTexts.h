#pragma once
// What the floating-text spawner has on screen: its live copies of one kind and their words.
#include <string>
#include <vector>

#include "game/score/TextMaker.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

namespace gloop::testing {

/// The spawner's live texts carrying a `T` (`DeathText` or `MilestoneText`), oldest first.
template <class T>
std::vector<GameObject*> LiveTexts(const TextMaker& maker) {
  std::vector<GameObject*> out;
  for (GameObject* child : maker.gameObject().children())
    if (!child->destroyed() && child->Get<T>()) out.push_back(child);
  return out;
}

/// The words a text shows.
inline std::string WordsOf(const GameObject& text) {
  const TextLabel* label = text.GetInChildren<TextLabel>();
  return label ? label->text : std::string();
}

/// The words of the newest live text of kind `T`, or "" when there is none.
template <class T>
std::string NewestWords(const TextMaker& maker) {
  auto texts = LiveTexts<T>(maker);
  return texts.empty() ? std::string() : WordsOf(*texts.back());
}

}  // namespace gloop::testing

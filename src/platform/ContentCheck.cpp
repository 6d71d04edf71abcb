/*
 * Walks the live objects of a world, asks their components which pictures and clips they name, and
 * looks those up in the scene libraries, stopping at the first name without a recipe.
 */
#include "platform/ContentCheck.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace gloop {

std::string FindUnknownContent(const World& world) {
  const PictureLibrary& pictures = world.scenes().pictures();
  const SoundLibrary& sounds = world.scenes().sounds();
  for (const GameObject* o : world.objects()) {
    if (o->destroyed()) continue;
    for (const auto& c : o->components()) {
      ContentNames names;
      c->ListContent(names);
      // Pictures are tested before clips, so a component lacking both reports the picture.
      for (const auto& p : names.pictures)
        if (!pictures.Find(p)) return "unknown picture '" + p + "' on object '" + o->Path() + "'";
      for (const auto& s : names.clips)
        if (!sounds.Find(s)) return "unknown clip '" + s + "' on object '" + o->Path() + "'";
    }
  }
  return {};
}

void CheckContent(const World& world) {
  std::string unknown = FindUnknownContent(world);
  if (!unknown.empty()) throw UnknownContentError(unknown);
}

}  // namespace gloop

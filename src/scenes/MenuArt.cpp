#include "scenes/MenuArt.h"

namespace gloop {

namespace {

// A panel: a rounded slab with a faint lit rim, so it stands off the scene behind it.
PictureRecipe Panel() {
  Shape rim = RoundBoxShape(0.16f, Grey(1));
  rim.inset = 0.02f;
  rim.minInsetPixels = 2;
  rim.shade = {.kind = Shade::Kind::Vertical, .from = -1, .to = 1, .change = 0.12f};
  PictureRecipe p;
  p.tinted = {RoundBoxShape(0.16f, Grey(1.25f)), rim};
  p.keepsShape = true;
  return p;
}

// A control: a pill, a little darker along its lower half, so it stands up off the panel.
PictureRecipe Control() {
  PictureRecipe p;
  p.tinted = {Capsule(1, 0.18f)};
  p.keepsShape = true;
  return p;
}

// A plain box that fills its rectangle: the dimmed screen behind a panel.
PictureRecipe ScreenShade() {
  Shape box = RoundBoxShape(0, Grey(1));
  box.kind = Shape::Kind::Box;
  box.margin = {0, 0};
  PictureRecipe p;
  p.tinted = {box};
  return p;
}

}  // namespace

void RegisterMenuArt(PictureLibrary& library) {
  library.Add("menuPanel", Panel());
  library.Add("menuControl", Control());
  library.Add("menuShade", ScreenShade());
}

}  // namespace gloop

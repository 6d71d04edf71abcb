#pragma once
// The game as a phone keeps it on its home screen: its icons, drawn from the logo's emblem on
// the game's night blue, and the web app manifest that names them.
#include <string>
#include <vector>

#include "platform/ShapeRasterizer.h"

namespace gloop {

struct AppIconFile {
  std::string name;  // file name beside the page
  int size = 0;      // pixels, square
  bool maskable = false;
};

/// Every icon the page and its manifest name.
const std::vector<AppIconFile>& AppIconFiles();

/// The icon at `size` pixels. A maskable one fills the square and keeps the emblem inside the
/// middle circle a launcher never cuts (radius 0.4 of the side); the other sits on a rounded
/// card with clear corners.
PixelImage AppIcon(int size, bool maskable);

/// The web app manifest (JSON) that names the icons, the game's colours and a portrait screen.
std::string WebAppManifest();

}  // namespace gloop

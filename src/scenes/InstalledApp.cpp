/*
 * Renders square app icons to pixels and writes the JSON that lists them. One table of names,
 * sizes and purposes feeds the manifest, and its fields match the parameters of the icon painter.
 * The painter fills a base in the background colour, then blends the slime-coloured emblem over
 * its middle. Both outputs take the background from `front_end`, so a change there reaches icons
 * and manifest alike.
 */
#include "scenes/InstalledApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Art.h"
#include "platform/PicturePrint.h"
#include "scenes/FrontEndArt.h"
#include "scenes/FrontEndData.h"

namespace gloop {

namespace {

// The clamp comes before the cast, so a channel outside 0 to 1 cannot wrap around as a byte.
// Rounding takes 0.5 to 127.5 and then to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

std::string Hex(Color c) {
  // Exactly enough for "#rrggbb": seven characters and the terminator. The colour's alpha is
  // dropped.
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", Byte(c.r), Byte(c.g), Byte(c.b));
  return s;
}

// `top` (straight alpha) laid over `under` at x, y.
void Over(PixelImage& under, const PixelImage& top, int x0, int y0) {
  for (int y = 0; y < top.height; ++y) {
    for (int x = 0; x < top.width; ++x) {
      const int ux = x0 + x, uy = y0 + y;
      // Parts of `top` that fall outside `under` are skipped, so negative or overhanging offsets
      // are allowed.
      if (ux < 0 || uy < 0 || ux >= under.width || uy >= under.height) continue;
      const uint8_t* t = &top.rgba[(static_cast<size_t>(y) * top.width + x) * 4];
      uint8_t* u = &under.rgba[(static_cast<size_t>(uy) * under.width + ux) * 4];
      const float ta = t[3] / 255.0f, ua = u[3] / 255.0f;
      // Source-over blending. With a top alpha of 51 (0.2) over an opaque pixel, `a` is 0.2 + 1 *
      // 0.8 = 1, and a channel of 255 over 100 becomes 255 * 0.2 + 100 * 0.8 = 131.
      const float a = ta + ua * (1 - ta);
      // Where both pixels are clear there is no colour to mix, and the division by `a` below would
      // be by zero.
      if (a <= 0) continue;
      // The weighted sum is divided by `a` because the stored colours are not multiplied by their
      // alpha.
      for (int c = 0; c < 3; ++c) u[c] = static_cast<uint8_t>(std::lround((t[c] * ta + u[c] * ua * (1 - ta)) / a));
      u[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
}

}  // namespace

const std::vector<AppIconFile>& AppIconFiles() {
  // Built on the first call and kept, so the returned reference stays valid between calls.
  static const std::vector<AppIconFile> files = {
      {"icon-192.png", 192, false},
      {"icon-512.png", 512, false},
      {"icon-maskable-512.png", 512, true},
      {"icon.png", 180, true},  // the home-screen icon of browsers that round it themselves
  };
  return files;
}

PixelImage AppIcon(int size, bool maskable) {
  PictureLibrary art;
  RegisterFrontEndArt(art);
  const Color bg = front_end::background;
  PixelImage icon;
  if (maskable) {
    icon.width = icon.height = size;
    icon.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < icon.rgba.size(); i += 4) {
      icon.rgba[i] = Byte(bg.r);
      icon.rgba[i + 1] = Byte(bg.g);
      icon.rgba[i + 2] = Byte(bg.b);
      icon.rgba[i + 3] = 255;
    }
  } else {
    PictureRecipe card;
    card.tinted = {RoundBoxShape(0.22f, Grey(1))};
    card.tinted[0].margin = {0, 0};
    icon = MakePrint(ShapeRasterizer::Rasterize(card, size, size, ShapeRasterizer::Layer::Tinted), nullptr,
                     {Byte(bg.r), Byte(bg.g), Byte(bg.b)});
  }
  // The emblem's bar reaches about 0.6 of its picture's side from the middle at its ends, so
  // at 0.62 of the icon it stays inside the circle a launcher keeps.
  const int e = static_cast<int>(std::lround(size * (maskable ? 0.62f : 0.8f)));
  // The result is dereferenced at once, so the registration above must come first and must include
  // this name.
  const PictureRecipe& emblem = *art.Find("emblem");
  const PixelImage tinted = ShapeRasterizer::Rasterize(emblem, e, e, ShapeRasterizer::Layer::Tinted);
  const PixelImage overlay = ShapeRasterizer::Rasterize(emblem, e, e, ShapeRasterizer::Layer::Overlay);
  const Color slime = front_end::slimeColor;
  const PixelImage print = MakePrint(tinted, &overlay, {Byte(slime.r), Byte(slime.g), Byte(slime.b)});
  // Centres the emblem by whole pixels. At 192 unmasked, `e` is 153.6 rounded to 154 and the
  // offset is 19; at 512 maskable, `e` is 317 and the offset 97, which leaves 98 on the far side.
  Over(icon, print, (size - e) / 2, (size - e) / 2);
  return icon;
}

std::string WebAppManifest() {
  const std::string bg = Hex(front_end::background);
  std::string icons;
  for (const AppIconFile& f : AppIconFiles()) {
    // This icon stays in the table for other readers of it, but the manifest does not list it.
    if (f.name == "icon.png") continue;
    if (!icons.empty()) icons += ",\n";
    const std::string size = std::to_string(f.size);
    // Names go into the JSON unescaped, so one in the table must hold no quote or backslash.
    icons += "    {\"src\": \"" + f.name + "\", \"sizes\": \"" + size + "x" + size +
             "\", \"type\": \"image/png\", \"purpose\": \"" + (f.maskable ? "maskable" : "any") + "\"}";
  }
  return "{\n"
         "  \"name\": \"Gloop\",\n"
         "  \"short_name\": \"Gloop\",\n"
         "  \"description\": \"A one-finger arcade game: stretch the slime, throw it, catch the bars.\",\n"
         "  \"id\": \"./\",\n"
         "  \"start_url\": \"./\",\n"
         "  \"scope\": \"./\",\n"
         "  \"display\": \"standalone\",\n"
         "  \"display_override\": [\"fullscreen\", \"standalone\"],\n"
         "  \"orientation\": \"portrait\",\n"
         "  \"background_color\": \"" + bg + "\",\n"
         "  \"theme_color\": \"" + bg + "\",\n"
         "  \"icons\": [\n" + icons + "\n  ]\n"
         "}\n";
}

}  // namespace gloop

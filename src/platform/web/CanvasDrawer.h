#pragma once
// Draws a frame on the page's canvas with the Canvas 2D API: the pictures rasterised from their
// recipes (as the other backends make them) and put on the canvas as bitmaps, tinted on canvases
// of their own, one for each colour; text set with fillText in a dark edge and shadow; the glow of over-bright colours
// with shadowBlur and the "lighter" composite.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/DrawList.h"

namespace gloop {

class PictureLibrary;
class SimulatedVideo;
class World;

class CanvasDrawer {
 public:
  /// The colour of the bands around the view.
  static constexpr Color kBorderColor{0.02f, 0.02f, 0.03f, 1};

  /// Draws on the canvas that `selector` names (a CSS selector).
  explicit CanvasDrawer(const std::string& selector);
  ~CanvasDrawer();
  CanvasDrawer(const CanvasDrawer&) = delete;
  CanvasDrawer& operator=(const CanvasDrawer&) = delete;

  /// Draws `world` into the view at `x`, `y` (pixels from the canvas's top-left) of `w` x `h`,
  /// the rest of the canvas a dark band; then the simulated video over it while it shows.
  void Draw(World& world, int x, int y, int w, int h, const SimulatedVideo& video);
  /// How many pictures are held on the page (for tests).
  size_t pictureCount() const { return entries_.size(); }

 private:
  struct Images {
    int tinted = 0, overlay = 0;  // page bitmap ids; 0: none
  };
  struct Entry {
    Images images;
    int64_t lastUsed = 0;
  };
  struct Glow {
    Images images;
    DrawOp op;
    Color excess;
  };
  Images Get(const PictureLibrary& library, const std::string& name, float w, float h);
  void DrawOps(const PictureLibrary& library, const std::vector<DrawOp>& ops, bool bloom, float viewH);
  void DrawGlows(float intensity, float viewH);
  void EndFrame();

  std::map<std::tuple<std::string, int, int>, Entry> entries_;
  std::vector<Glow> glows_;
  DrawFrameBuilder frames_;
  int64_t frame_ = 0;
};

}  // namespace gloop

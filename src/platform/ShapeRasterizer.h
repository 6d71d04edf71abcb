#pragma once
// Pictures drawn by the program itself: a picture recipe's anti-aliased signed-distance shapes
// rasterised into pixel images at the size they are shown. What each picture shows is the
// game's: this knows only the shapes and their shading.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Art.h"

namespace gloop {

/// Straight-alpha RGBA pixels, top row first.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  /// The pixel at x, y counted from the top-left corner, as 0xRRGGBBAA.
  uint32_t At(int x, int y) const;
};

class ShapeRasterizer {
 public:
  enum class Layer { Tinted, Overlay };
  /// One layer of `recipe` at width x height pixels (at least 1 x 1), the whole reach of the
  /// picture: its sprite's rectangle is the middle 1 / `recipe.reach` of it.
  static PixelImage Rasterize(const PictureRecipe& recipe, int width, int height, Layer layer);
  /// The same, into `out`, whose pixels' room serves again (as does the band of floats each
  /// thread paints in): a picture made into an image that has held one as large takes no
  /// allocation.
  static void Rasterize(const PictureRecipe& recipe, int width, int height, Layer layer, PixelImage& out);

  /// The same picture made a few rows at a time, for a renderer with no thread to make it on:
  /// the bytes come out as Rasterize makes them. The recipe must outlive the job.
  class Job {
   public:
    Job(const PictureRecipe& recipe, int width, int height, Layer layer);
    /// A job with no picture begun: Restart begins one.
    Job();
    ~Job();
    Job(Job&&) noexcept;
    Job& operator=(Job&&) noexcept;
    /// Paints rows until about `pixels` pixels more are done; true once the picture is whole.
    bool Step(int64_t pixels);
    /// The picture, once Step has said it is whole.
    PixelImage Take();
    /// Begins another picture, made in this job's band of floats and in `room`'s pixels (a
    /// buffer let go of, or none): a job begun again and again takes no allocation once its
    /// pictures have room.
    void Restart(const PictureRecipe& recipe, int width, int height, Layer layer, std::vector<uint8_t> room = {});

   private:
    struct State;
    std::unique_ptr<State> state_;
  };
};

}  // namespace gloop

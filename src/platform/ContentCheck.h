#pragma once
// The check that every picture and clip a scene names has a recipe, so a misspelt name is an
// error where the scene is built rather than a blank sprite or a silent cue in play.
#include <stdexcept>
#include <string>

namespace gloop {

class World;

/// A name with no recipe; the message names it and its object.
class UnknownContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The first picture or clip named by a live object of `world` that the world's libraries have
/// no recipe for, as "unknown picture 'xyz' on object 'A/B'"; empty when every one has one.
std::string FindUnknownContent(const World& world);

/// Throws UnknownContentError with FindUnknownContent's message when it finds one.
void CheckContent(const World& world);

}  // namespace gloop

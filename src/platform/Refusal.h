#pragma once
// Misuse that is refused rather than obeyed (an object moved under itself, a scene index or a
// warm-up nobody registered, a sound cue the table has no row for) is said, naming what was
// refused, through this one channel: the error stream, or a listener that takes it (a test).
// It is said in every build, so that a run built for speed still tells why something did not
// happen; only a Release build configured with GLOOP_QUIET keeps it off the error stream.
#include <functional>
#include <string>

namespace gloop {

/// Says that `what` was refused.
void ReportRefusal(const std::string& what);

/// While one lives, every refusal goes to it instead of the error stream; the one it replaced
/// hears them again once it is gone.
class RefusalListener {
 public:
  explicit RefusalListener(std::function<void(const std::string&)> hear);
  ~RefusalListener();
  RefusalListener(const RefusalListener&) = delete;
  RefusalListener& operator=(const RefusalListener&) = delete;

 private:
  friend void ReportRefusal(const std::string& what);
  std::function<void(const std::string&)> hear_;
  RefusalListener* previous_;
};

}  // namespace gloop

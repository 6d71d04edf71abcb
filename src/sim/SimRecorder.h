#pragma once
// Writes a session, as a backend hands it to the world, in the `gloop sim` script language, so
// that `gloop sim` plays it again to the same state.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/SessionRecorder.h"

namespace gloop {

class SimRecorder : public SessionRecorder {
 public:
  /// How the session began: the world's seed, the store before the first scene loaded, that
  /// scene, the screen in whole pixels, and whether rewarded videos were offered at all.
  struct Start {
    uint32_t seed = 1;
    std::map<std::string, int32_t> store;
    int scene = 0;
    Vec2 screen{1080, 1920};
    bool adsReady = true;
    /// The screen's unsafe edges, which move the interface: a replay keeps them so its touches
    /// land on the same controls.
    SafeInsets safeArea{};
  };
  explicit SimRecorder(const Start& start);

  void FrameBegins(int64_t frame, float seconds, Vec2 screen) override;
  void TouchesRead(int64_t frame, const std::vector<Touch>& touches) override;
  void ForegroundChanged(int64_t frame, bool leaving) override;
  void VideoClosed(int64_t frame, AdResult result) override;

  /// The script of the frames recorded so far, ending with a run of all of them.
  std::string Script() const;
  /// What the script cannot hold and so will not replay (a store key it cannot spell, a
  /// second finger), one line each; empty for a faithful record.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  void Warn(const std::string& line);
  std::string head_, body_;
  int64_t frames_ = 0;
  Vec2 screen_;
  std::vector<Touch> touches_;
  std::vector<std::string> warnings_;
};

}  // namespace gloop

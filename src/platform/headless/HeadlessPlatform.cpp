/*
 * Turns the game's sound, vibration, link and advert calls into entries in one event list. Record
 * stamps and appends an entry, then its caller fills in the fields that kind uses. Adverts span
 * frames: ShowAd queues a callback, CloseAd may choose its result, and BeginFrame delivers it.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "platform/ContentCheck.h"
#include "platform/World.h"

namespace gloop {

HeadlessPlatform::HeadlessPlatform(float frameSeconds, std::unique_ptr<Store> store)
    : frameSeconds_(frameSeconds), store_(store ? std::move(store) : std::make_unique<MemoryStore>()) {}

std::vector<RecordedEvent> HeadlessPlatform::EventsOf(const std::string& kind) const {
  std::vector<RecordedEvent> out;
  for (const auto& e : events_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

// The reference points into events_, so it holds only until another event is appended or the list
// is cleared. Without a world the frame is 0.
RecordedEvent& HeadlessPlatform::Record(const char* kind) {
  RecordedEvent e;
  e.frame = world_ ? world_->time().frameCount : 0;
  e.kind = kind;
  events_.push_back(std::move(e));
  return events_.back();
}

float HeadlessPlatform::BeginFrame() {
  if (!pendingAds_.empty() && (!adsWait_ || closeAd_)) {
    const AdResult result = closeAd_ ? *closeAd_ : adResult_;
    // The queue is emptied before a callback runs, so one that shows another advert adds to a
    // fresh queue for a later BeginFrame and leaves this loop undisturbed.
    auto pending = std::move(pendingAds_);
    pendingAds_.clear();
    for (auto& done : pending) {
      Record("ad").text = "result";
      // Set before the callback, which may record events of its own and so change which is last.
      events_.back().detail = AdResultName(result);
      done(result);
    }
  }
  closeAd_.reset();
  return frameSeconds_;
}

bool HeadlessPlatform::CloseAd(AdResult r) {
  if (pendingAds_.empty()) return false;
  closeAd_ = r;
  return true;
}

void HeadlessPlatform::OnSceneLoaded(int index) {
  // Recorded first, so the load stays in the list even when the check throws.
  Record("scene").scene = index;
  // Nothing here draws or sounds, so this is where a name without a recipe must show.
  if (world_) CheckContent(*world_);
}

void HeadlessPlatform::PlayOneShot(const AudioClip& clip, const std::string& player, float pitch, float volume) {
  auto& e = Record("sound");
  e.clip = clip.name;
  e.player = player;
  e.pitch = pitch;
  e.volume = volume;
}

void HeadlessPlatform::SetListenerVolume(float volume) {
  listenerVolume_ = volume;
  Record("volume").volume = volume;
}

void HeadlessPlatform::Vibrate(long milliseconds) { Record("vibrate").ms = milliseconds; }
void HeadlessPlatform::VibratePattern(const std::vector<long>& pattern, int repeat) {
  RecordedEvent& e = Record("vibratePattern");
  e.pattern = pattern;
  e.repeat = repeat;
}
void HeadlessPlatform::CancelVibration() { Record("cancel"); }
void HeadlessPlatform::MoveToBackground() { Record("background").text = "game"; }

void HeadlessPlatform::RecordForeground(bool leaving, int64_t frame) {
  auto& e = Record(leaving ? "background" : "foreground");
  // Replaces the world's frame count that Record stamped.
  e.frame = frame;
  e.text = "script";
}
void HeadlessPlatform::OpenUrl(const std::string& url) { Record("url").text = url; }
void HeadlessPlatform::Log(const std::string& line) { Record("log").text = line; }

void HeadlessPlatform::InitializeAds(const std::string& gameId) {
  auto& e = Record("ad");
  e.text = "init";
  e.detail = gameId;
}

bool HeadlessPlatform::IsAdReady(const std::string& placement) {
  auto& e = Record("ad");
  e.text = "ready";
  e.detail = placement;
  return adReady_ && !(adsWait_ && !pendingAds_.empty());
}

void HeadlessPlatform::ShowAd(const std::string& placement, std::function<void(AdResult)> done) {
  auto& e = Record("ad");
  e.text = "show";
  e.detail = placement;
  // Without a callback nothing is queued, so no "result" event follows this "show".
  if (done) pendingAds_.push_back(std::move(done));
}

}  // namespace gloop

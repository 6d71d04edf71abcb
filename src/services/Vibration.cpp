#include "services/Vibration.h"

#include "platform/Services.h"

namespace gloop {

// Switched on when the process starts; only the pause menu's setting turns it off, and no scene
// load turns it back on.
bool Vibration::vibrateEnabled = true;
long Vibration::defaultPulse = 400;
Services* Vibration::services_ = nullptr;

void Vibration::Bind(Services* services) { services_ = services; }

void Vibration::Vibrate(long milliseconds) {
  if (!vibrateEnabled || !services_) return;
  services_->Vibrate(milliseconds);
}

void Vibration::Vibrate() { Vibrate(defaultPulse); }

void Vibration::Cancel() {
  if (services_) services_->CancelVibration();
}

}  // namespace gloop

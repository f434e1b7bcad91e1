#pragma once
// Where the mixer's output goes. The SDL device pulls samples from its own thread through a
// callback; the null device (headless, or no sound card) has no output and moves the voices on
// by the frame's real time, so "is it still playing?" reads the same either way.

#include <memory>

namespace tp {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Held around every change to the mixer from the game thread; the SDL device holds it for the
  /// length of one callback (a few milliseconds at most).
  virtual void lock() {}
  virtual void unlock() {}
  /// Called once a frame with the frame's unscaled seconds.
  virtual void update(double /*seconds*/) {}
  virtual bool hasOutput() const = 0;
};

/// Opens the default output as float stereo at the mixer's rate. Null when SDL cannot open it;
/// the caller then falls back to the null device.
std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer);
std::unique_ptr<AudioDevice> makeNullAudioDevice(Mixer& mixer);

/// Holds the device's lock for a scope.
class AudioLock {
 public:
  explicit AudioLock(AudioDevice* d) : d_(d) {
    if (d_) d_->lock();
  }
  ~AudioLock() {
    if (d_) d_->unlock();
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  AudioDevice* d_;
};

}  // namespace tp

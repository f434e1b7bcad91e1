// The SDL output and the null device behind AudioDevice.

#include <cmath>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

namespace tp {

namespace {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(SDL_AudioDeviceID id, bool ownsSubsystem) : id_(id), ownsSubsystem_(ownsSubsystem) {}
  ~SdlAudioDevice() override {
    SDL_CloseAudioDevice(id_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void lock() override { SDL_LockAudioDevice(id_); }
  void unlock() override { SDL_UnlockAudioDevice(id_); }
  bool hasOutput() const override { return true; }

 private:
  SDL_AudioDeviceID id_;
  bool ownsSubsystem_;
};

void callback(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream),
                                  bytes / static_cast<int>(2 * sizeof(float)));
}

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  void update(double seconds) override {
    // Whole samples only, carrying the remainder, so voices end on the same frame every run.
    carry_ += seconds * mixer_.sampleRate();
    const double whole = std::floor(carry_);
    carry_ -= whole;
    if (whole > 0) mixer_.advance(static_cast<int>(whole));
  }
  bool hasOutput() const override { return false; }

 private:
  Mixer& mixer_;
  double carry_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer) {
  const bool ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::info("audio: no sound output ({}); sounds are tracked but not heard", SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms a callback: short enough for a tap's blip to feel immediate
  want.callback = &callback;
  want.userdata = &mixer;  // SDL's callback signature; the mixer outlives the device
  SDL_AudioSpec got{};
  // No allowed changes: SDL converts to whatever the hardware wants, so the mixer's rate holds.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (id == 0) {
    spdlog::info("audio: no sound output ({}); sounds are tracked but not heard", SDL_GetError());
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto device = std::make_unique<SdlAudioDevice>(id, ownsSubsystem);
  SDL_PauseAudioDevice(id, 0);
  spdlog::info("audio: {} Hz stereo on \"{}\"", mixer.sampleRate(),
               SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return device;
}

std::unique_ptr<AudioDevice> makeNullAudioDevice(Mixer& mixer) {
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace tp

/*
 * Ties the audio facade to the life of a world: building the system starts it, and destroying the
 * system shuts it down.
 */
#include "platform/audio/audio_module.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_def.h"
#include "platform/scene/assets.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp {

AudioSystem::AudioSystem(World& world, bool withDevice) {
  Audio::start(world.assets(), withDevice);
}

AudioSystem::~AudioSystem() {
  Audio::shutdown();
}

void AudioSystem::afterLateTick(float) {
  // Unscaled time, not the tick's own dt, sets the pace of the update.
  Audio::update(Time::unscaledDelta);
}

void registerAudioTypes(TypeRegistry& r) {
  r.add<AudioSource>("AudioSource");
  Assets::registerDataCheck("sounds", &checkSounds);
}

void installAudio(World& w, bool withDevice) {
  // A second call changes nothing, whatever its withDevice says.
  if (!w.system<AudioSystem>()) w.addSystem<AudioSystem>(w, withDevice);
}

}  // namespace tp

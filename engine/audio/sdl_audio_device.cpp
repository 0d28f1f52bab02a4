#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>

#include <string>

#include "engine/audio/null_audio_device.h"

namespace engine::audio {

namespace {
// 1024 frames (23 ms at 44100 Hz): short enough that a play starts within a frame at 30 fps,
// long enough that llvmpipe-loaded machines do not underrun.
constexpr int kBufferFrames = 1024;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(Mixer& mixer, Console& console) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    console.print(std::string("audio: no audio (") + SDL_GetError() + "); sound is silent");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(mixer, 0, kBufferFrames));
  want.callback = &SdlAudioDevice::callback;
  want.userdata = dev.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts if the hardware differs, so mix() always sees our format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    console.print(std::string("audio: cannot open an audio device (") + SDL_GetError() +
                  "); sound is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  dev->id_ = id;
  dev->bufferFrames_ = have.samples;
  SDL_PauseAudioDevice(id, 0);
  return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_ == 0) return;  // never opened: open() has already undone the init
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int bytes) {
  auto* dev = static_cast<SdlAudioDevice*>(self);
  dev->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<AudioDevice> openAudioDevice(Mixer& mixer, Console& console) {
  if (auto sdl = SdlAudioDevice::open(mixer, console)) return sdl;
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace engine::audio

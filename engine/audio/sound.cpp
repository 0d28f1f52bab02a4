/*
 * Builds sounds in two forms behind one class: samples held in memory, or an open decoder that a
 * voice reads while it plays. Both file builders set `error` on success as well as on failure.
 */
#include "engine/audio/sound.h"

namespace engine::audio {

std::shared_ptr<Sound> Sound::fromPcm(std::vector<float> interleavedStereo, std::string name) {
  std::shared_ptr<Sound> s(new Sound());
  // Half a frame cannot be played: 5 values become 4, so frames_ is 2 and pcm_ holds exactly 2 *
  // frames_ values.
  if (interleavedStereo.size() % 2) interleavedStereo.pop_back();
  s->frames_ = static_cast<int64_t>(interleavedStereo.size() / 2);
  s->pcm_ = std::move(interleavedStereo);
  s->path_ = std::move(name);
  return s;
}

std::shared_ptr<Sound> Sound::decodeWhole(const std::string& path, int rate,
                                          VorbisDecoder::OpenError& error, bool& truncated) {
  VorbisDecoder decoder;
  truncated = false;
  if (!decoder.open(path, rate)) {
    error = decoder.lastError();
    return nullptr;
  }
  error = VorbisDecoder::OpenError::None;
  std::vector<float> pcm(static_cast<size_t>(decoder.lengthFrames()) * 2);
  const int64_t got = decoder.read(pcm.data(), static_cast<int>(decoder.lengthFrames()));
  // A file cut short still keeps its declared length, because read pads with silence; only
  // `truncated` reveals it.
  pcm.resize(static_cast<size_t>(got) * 2);
  truncated = decoder.faulted();
  return fromPcm(std::move(pcm), path);
}

std::shared_ptr<Sound> Sound::openStream(const std::string& path, int rate,
                                         VorbisDecoder::OpenError& error) {
  auto decoder = std::make_unique<VorbisDecoder>();
  if (!decoder->open(path, rate)) {
    error = decoder->lastError();
    return nullptr;
  }
  error = VorbisDecoder::OpenError::None;
  std::shared_ptr<Sound> s(new Sound());
  s->path_ = path;
  // Must come before the move below, which leaves `decoder` null.
  s->frames_ = decoder->lengthFrames();
  s->stream_ = std::move(decoder);
  return s;
}

}  // namespace engine::audio

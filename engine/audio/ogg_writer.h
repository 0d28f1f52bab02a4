#pragma once
// Encodes samples as an Ogg Vorbis file with libvorbisenc. Deterministic: the same samples give
// the same bytes.
#include <cstdint>
#include <string>

#include "engine/system/console.h"

namespace engine::audio {

/// Writes `frames` interleaved frames of `channels` (1 or 2) channels at `sampleRate` Hz, values
/// -1 to 1, to `path`. `quality` is Vorbis VBR quality, -0.1 to 1 (default 0.5, about 160 kbit/s
/// stereo). false and one console line when the file cannot be written or the encoder refuses
/// the format.
bool writeOgg(const std::string& path, const float* interleaved, int64_t frames, int channels,
              int sampleRate, Console& console, float quality = 0.5f);

}  // namespace engine::audio

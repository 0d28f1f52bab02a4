// Ogg Vorbis encoding of synthesised audio with a fixed stream serial number, so the same
// samples always give the same bytes.
#pragma once
#include <vector>

namespace assetgen {

// left and right hold the same number of samples (right may be empty for mono). With
// loop set, the encoder sees the start again after the end and the stream is cut at the
// true length, so the coded end leads into the start without a click.
bool encodeOgg(const std::vector<float>& left, const std::vector<float>& right, int rate, float quality,
               std::vector<unsigned char>& out, bool loop = false);

}  // namespace assetgen

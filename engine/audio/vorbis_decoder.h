#pragma once
// Incremental Ogg Vorbis decoding into the mixer's format: interleaved stereo float frames at
// the mixer's rate. Effects are decoded whole through it at load and music is streamed through
// it while it plays, so a streamed file yields exactly the samples of the same file decoded whole.
#include <cstdint>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine::audio {

class VorbisDecoder {
public:
  /// Why open() failed.
  enum class OpenError { None, CannotOpen, NotVorbis, Empty };

  VorbisDecoder() = default;
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  /// Opens the file, reads its headers and its length, and positions at frame 0 (this decodes
  /// the first Vorbis packet, nothing more). `outputRate` in Hz, > 0. On failure the decoder
  /// stays closed and lastError() tells why.
  bool open(const std::string& path, int outputRate);
  void close();
  bool isOpen() const { return vorbis_ != nullptr; }
  OpenError lastError() const { return error_; }

  /// Length of one pass in output frames; 0 when closed.
  int64_t lengthFrames() const { return length_; }
  /// The file's own rate (Hz) and channel count; 0 when closed.
  int sourceRate() const { return sourceRate_; }
  int sourceChannels() const { return sourceChannels_; }
  /// Output frames delivered since the start of the pass, 0 to lengthFrames().
  int64_t position() const { return position_; }

  /// Moves to output frame `frame` (clamped to 0 .. lengthFrames()); 0 rewinds for the next loop.
  bool seek(int64_t frame);
  /// Writes up to `frames` interleaved stereo frames and answers how many; fewer only at the end
  /// of the pass, or when the file holds fewer samples than its header claims (then faulted()).
  int read(float* stereo, int frames);
  /// True once a read came up short of the declared length (truncated or corrupt file).
  bool faulted() const { return faulted_; }

private:
  bool decodeChunk();
  void mapToStereo(int frames);

  stb_vorbis* vorbis_ = nullptr;
  OpenError error_ = OpenError::None;
  int outputRate_ = 0;
  int sourceRate_ = 0;
  int sourceChannels_ = 0;
  int64_t sourceLength_ = 0;  // frames at the source rate
  int64_t length_ = 0;        // frames at the output rate
  int64_t position_ = 0;      // output frame of the next read
  bool faulted_ = false;

  // Decoded source frames [bufferStart_, bufferStart_ + bufferFrames_), stereo interleaved.
  std::vector<float> buffer_;
  int64_t bufferStart_ = 0;
  int bufferFrames_ = 0;
  std::vector<float> planar_;      // stb's per-channel output, one chunk
  std::vector<float*> planarPtr_;
};

}  // namespace engine::audio

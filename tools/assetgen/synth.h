// Building blocks of the sound synthesis: oscillators, filters, envelopes, a reverb that
// can wrap around a loop, and the musical key shared by all music.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;

struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(size_t n = 0) : l(n), r(n) {}
    size_t size() const { return l.size(); }
};

// Frequency of a MIDI note.
float midiHz(float note);
// The shared key: D major pentatonic (D E F# A B). Degree 0 is D; octaves continue.
float pentatonicNote(int degree, int baseMidi = 50);
// Rounds a frequency so that it completes whole cycles in `samples` (loops stay seamless).
float loopFreq(float hz, size_t samples);

// Band-limited single-cycle wavetable from harmonic amplitudes.
struct Wavetable {
    std::vector<float> t;  // one cycle, 4096 samples
    explicit Wavetable(const std::vector<float>& harmonics);
    float at(double phase) const;  // phase in cycles
};

// Deterministic white noise in -1..1.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 747796405U + 2891336453U) {}
    float next();
};

// State-variable filter: low, band and high outputs.
struct Svf {
    float lp = 0, bp = 0;
    float process(float x, float cutoffHz, float q, int mode);  // mode 0 low, 1 band, 2 high
};

// A plate-like reverb (four feedback delay lines). With wrap, the signal is run through
// twice and the second pass kept, so the tail of the end sounds at the start: loops stay
// seamless.
void reverb(Stereo& s, float mix, float decay, float damp, bool wrap);

// Turns a loop (a circular signal) so that it starts at its quietest moment: the codec's
// small error at a stream's first samples then falls where nothing sounds.
void rotateToQuietest(Stereo& s);

// Scales to a peak level.
void normalize(Stereo& s, float peak);
// Short raised-cosine fades at both ends (one-shots).
void fadeEdges(Stereo& s, float inSec, float outSec);

}  // namespace assetgen

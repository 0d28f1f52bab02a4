/*
 * Generates and shapes audio held as plain sample vectors at kRate. Pitch helpers give frequencies
 * for the oscillators, Noise and Svf carry state from one sample to the next, and the Stereo
 * functions edit a whole buffer in place. Loops are treated as circular by loopFreq, reverb with
 * wrap and rotateToQuietest, whereas fadeEdges brings both ends to silence.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

float midiHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

float pentatonicNote(int degree, int baseMidi) {
    static const int steps[5] = {0, 2, 4, 7, 9};
    // Division is rounded down for negative degrees too, so d stays in 0..4: degree -1 gives oct
    // -1 and d 4, three semitones below baseMidi.
    int oct = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    int d = degree - oct * 5;
    return float(baseMidi + 12 * oct + steps[d]);
}

float loopFreq(float hz, size_t samples) {
    // At least one cycle is kept, so low notes are not rounded to 0 Hz. For 440 Hz over 1000
    // samples, 9.98 cycles become 10 and the result is 441 Hz.
    double cycles = std::max(1.0, std::round(double(hz) * samples / kRate));
    return float(cycles * kRate / samples);
}

Wavetable::Wavetable(const std::vector<float>& h) : t(4096) {
    for (size_t i = 0; i < t.size(); ++i) {
        double ph = 2 * M_PI * double(i) / t.size(), v = 0;
        for (size_t k = 0; k < h.size(); ++k) v += h[k] * std::sin(ph * double(k + 1));
        t[i] = float(v);
    }
    // The small floor avoids dividing by zero when there are no harmonics or all are zero.
    float m = 1e-6f;
    for (float v : t) m = std::max(m, std::fabs(v));
    for (float& v : t) v /= m;
}

float Wavetable::at(double phase) const {
    double p = (phase - std::floor(phase)) * t.size();
    size_t i = size_t(p);
    float f = float(p - double(i));
    return t[i % t.size()] * (1 - f) + t[(i + 1) % t.size()] * f;
}

float Noise::next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s) * (2.f / 4294967296.f) - 1.f;
}

float Svf::process(float x, float cutoff, float q, int mode) {
    // Capping the cutoff at a fifth of the sample rate (8820 Hz) limits the feedback coefficient.
    // lp and bp persist between calls, so each channel needs its own filter.
    float f = 2.f * std::sin(float(M_PI) * std::min(cutoff, kRate * 0.2f) / kRate);
    float damp = 1.f / std::max(q, 0.5f);
    float hp = x - lp - damp * bp;
    bp += f * hp;
    lp += f * bp;
    return mode == 0 ? lp : mode == 1 ? bp : hp;
}

void reverb(Stereo& s, float mix, float decay, float damp, bool wrap) {
    const int lens[4] = {1687, 2053, 2477, 2971};
    std::vector<float> lines[4];
    int idx[4] = {0, 0, 0, 0};
    float lpState[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) lines[k].assign(size_t(lens[k] * 2), 0.f);
    size_t n = s.size();
    std::vector<float> outL(n), outR(n);
    int passes = wrap ? 2 : 1;
    // The delay lines are not cleared between passes, and s stays unmodified until both are done,
    // so the second pass hears the same dry input plus the first one's tail.
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            float in = (s.l[i] + s.r[i]) * 0.5f;
            float o[4];
            for (int k = 0; k < 4; ++k) {
                size_t L = size_t(lens[k] * 2);
                o[k] = lines[k][size_t(idx[k]) % L];
                lpState[k] += (o[k] - lpState[k]) * (1 - damp);
                o[k] = lpState[k];
            }
            // Householder feedback matrix keeps the energy and mixes the lines.
            float sum = (o[0] + o[1] + o[2] + o[3]) * 0.5f;
            for (int k = 0; k < 4; ++k) {
                size_t L = size_t(lens[k] * 2);
                // The slot just read is overwritten, which makes the delay the full line length.
                // decay must stay below 1 for the tail to die away.
                lines[k][size_t(idx[k]) % L] = in * 0.35f + (o[k] - sum) * decay;
                idx[k] = int((size_t(idx[k]) + 1) % L);
            }
            outL[i] = o[0] + o[2] * 0.6f;
            outR[i] = o[1] + o[3] * 0.6f;
        }
    for (size_t i = 0; i < n; ++i) {
        s.l[i] = s.l[i] * (1 - mix * 0.5f) + outL[i] * mix;
        s.r[i] = s.r[i] * (1 - mix * 0.5f) + outR[i] * mix;
    }
}

void normalize(Stereo& s, float peak) {
    float m = 1e-9f;
    for (size_t i = 0; i < s.size(); ++i) m = std::max({m, std::fabs(s.l[i]), std::fabs(s.r[i])});
    float g = peak / m;
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

void rotateToQuietest(Stereo& s) {
    const size_t n = s.size(), w = 2048;
    if (n < 4 * w) return;
    // Energy in a window centred on each candidate start, as a running sum around the loop.
    auto e = [&](size_t i) { return double(s.l[i % n]) * s.l[i % n] + double(s.r[i % n]) * s.r[i % n]; };
    double sum = 0;
    for (size_t i = n - w; i < n + w; ++i) sum += e(i);
    double best = sum;
    size_t at = 0;
    for (size_t p = 1; p < n; ++p) {
        // Moves the window from p - 1 to p; adding n keeps the unsigned indices from going below
        // zero.
        sum += e(p + w - 1 + n) - e(p - 1 + n - w);
        if (sum < best) {
            best = sum;
            at = p;
        }
    }
    std::rotate(s.l.begin(), s.l.begin() + long(at), s.l.end());
    std::rotate(s.r.begin(), s.r.begin() + long(at), s.r.end());
}

void fadeEdges(Stereo& s, float inSec, float outSec) {
    size_t n = s.size(), a = size_t(inSec * kRate), b = size_t(outSec * kRate);
    for (size_t i = 0; i < std::min(a, n); ++i) {
        // The gain starts at 0, so the outermost sample is silent. A zero length skips the loop
        // and its division.
        float g = 0.5f - 0.5f * std::cos(float(M_PI) * i / a);
        s.l[i] *= g;
        s.r[i] *= g;
    }
    for (size_t i = 0; i < std::min(b, n); ++i) {
        float g = 0.5f - 0.5f * std::cos(float(M_PI) * i / b);
        s.l[n - 1 - i] *= g;
        s.r[n - 1 - i] *= g;
    }
}

}  // namespace assetgen

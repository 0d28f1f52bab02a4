// Music: base pads (seamless loops) and hit sounds, all on D major pentatonic, so any
// two bases cross-fade and any hit sits over any base without a clash.
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/sounds.h"

namespace assetgen {

namespace {

// Chords as pentatonic degrees above D2 (degree 0 = D2, 5 = D3 ...).
const std::vector<std::vector<int>> kChords = {
    {0, 3, 5, 7, 8, 11},     // D A D F# A E
    {-1, 2, 4, 6, 8, 9},     // B F# B E A B : B minor colour
    {3, 5, 8, 9, 11, 13},    // A D A B E F#
    {1, 4, 6, 8, 10, 12},    // E B E A D F#
    {2, 4, 7, 9, 10, 12},    // F# B F# B D F#
    {0, 5, 7, 9, 11, 14},    // D D F# B E B
    {-2, 3, 5, 8, 9, 12},    // A A D A B F#
};

struct PadStyle {
    std::vector<float> harmonics;  // timbre of one voice
    float detune;                  // cents between the voices of one note
    float brightness;              // low-pass cutoff factor
    float shimmer;                 // level of an octave-up sine layer
    float breath;                  // level of filtered noise
};

// Every timbre carries harmonics well into the 1 to 4 kHz range, where small speakers
// play, and a breath of filtered noise above 2 kHz for air; the pads stay slow and soft.
const PadStyle kStyles[] = {
    {{1, 0.75f, 0.6f, 0.5f, 0.42f, 0.36f, 0.3f, 0.26f, 0.22f, 0.19f, 0.16f, 0.14f, 0.12f, 0.1f}, 7, 1.f, 0.3f, 0.05f},  // strings
    {{1, 0.3f, 0.7f, 0.15f, 0.5f, 0.1f, 0.35f, 0.05f, 0.25f, 0.04f, 0.18f}, 4, 1.3f, 0.5f, 0.035f},                    // glass
    {{1, 0.85f, 0.7f, 0.8f, 0.6f, 0.35f, 0.25f, 0.3f, 0.2f, 0.12f, 0.1f}, 10, 0.9f, 0.25f, 0.07f},                     // choir
    {{1, 0.7f, 0.1f, 0.55f, 0.05f, 0.4f, 0.02f, 0.3f, 0, 0.2f}, 3, 1.1f, 0.6f, 0.04f},                                 // organ
};

}  // namespace

Stereo makeBase(int n) {
    const float seconds = 20.f + float((n * 7) % 11);  // 20 .. 30 s
    const size_t len = size_t(seconds * kRate);
    Stereo s(len);
    const auto& chord = kChords[size_t(n - 1) % kChords.size()];
    const PadStyle& st = kStyles[size_t(n - 1) % 4];
    Wavetable wt(st.harmonics);
    // Pads sit from D3 upwards (every third one three scale steps higher, still in the key):
    // the root no longer drones below what a phone can play.
    const int lift = (n % 3 == 0) ? 3 : 0;
    // Voice swells: each note breathes with its own whole number of cycles per loop.
    for (size_t v = 0; v < chord.size(); ++v) {
        float note = pentatonicNote(chord[v] + lift, 50);
        float base = midiHz(note);
        int cycles = 1 + int((v * 3 + size_t(n)) % 4);
        float phase0 = float(v) * 1.7f + float(n);
        float level = 0.22f / (1 + 0.1f * float(v)) * (note > 86 ? 0.5f : 1.f) * (v == 0 ? 0.6f : 1.f);
        float pan = (float(v) / (chord.size() - 1) - 0.5f) * 0.8f;
        for (int voice = 0; voice < 3; ++voice) {
            float cents = (float(voice) - 1) * st.detune;
            float hz = loopFreq(base * std::pow(2.f, cents / 1200.f), len);
            double inc = double(hz) / kRate, ph = hashUnit(hash32(uint32_t(n * 100 + v * 10 + voice)));
            float vp = pan + (float(voice) - 1) * 0.25f;
            for (size_t i = 0; i < len; ++i) {
                float sw = 0.55f + 0.45f * std::sin(2 * float(M_PI) * cycles * float(i) / len + phase0);
                float x = wt.at(ph) * level * sw;
                ph += inc;
                s.l[i] += x * (1 - vp);
                s.r[i] += x * (1 + vp);
            }
        }
        // Shimmer: the octave and the twelfth above, breathing on their own cycle.
        for (int up = 2; up <= 3 && st.shimmer > 0; ++up) {
            if (base * float(up) > 4200) continue;
            float hz = loopFreq(base * float(up), len);
            double inc = double(hz) / kRate, ph = 0.25 * up;
            float amp = level * st.shimmer * (up == 2 ? 1.f : 0.6f);
            for (size_t i = 0; i < len; ++i) {
                float sw = std::pow(0.5f + 0.5f * std::sin(2 * float(M_PI) * (cycles + up - 1) * float(i) / len + phase0 * float(up)), 2.f);
                float x = float(std::sin(2 * M_PI * ph)) * amp * sw;
                ph += inc;
                s.l[i] += x * (1 + pan);
                s.r[i] += x * (1 - pan);
            }
        }
    }
    // A gentle low-pass whose cutoff drifts with the loop, run twice so it wraps.
    Svf fl, fr;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < len; ++i) {
            float cut = (3000 + 1200 * std::sin(2 * float(M_PI) * 2 * float(i) / len + float(n))) * st.brightness;
            float l = fl.process(s.l[i], cut, 0.8f, 0), r = fr.process(s.r[i], cut, 0.8f, 0);
            if (pass == 1) {  // the first pass only settles the filter state
                s.l[i] = l;
                s.r[i] = r;
            }
        }
    if (st.breath > 0) {
        Noise nz(uint32_t(n) * 77);
        std::vector<float> raw(len);
        for (float& v : raw) v = nz.next();
        Svf f;
        std::vector<float> b(len);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < len; ++i) b[i] = f.process(raw[i], 2600 + 900 * std::sin(2 * float(M_PI) * 3 * float(i) / len), 1.2f, 1);
        for (size_t i = 0; i < len; ++i) {
            s.l[i] += b[i] * st.breath;
            s.r[i] += b[(i + len / 3) % len] * st.breath;
        }
    }
    reverb(s, 0.55f, 0.78f, 0.35f, true);
    rotateToQuietest(s);
    normalize(s, 0.45f);
    return s;
}

Stereo makeHit(int n) {
    // Seven of each kind; within a kind every hit has its own root and voicing, so no two
    // of the 21 are alike.
    const int kind = (n - 1) % 3;  // 0 bell, 1 chime run, 2 swell
    const int v = (n - 1) / 3;     // 0..6
    const float seconds = kind == 2 ? 8.f + float(v % 3) : kind == 0 ? 5.f + float(v % 4) : 6.f + float(v % 3);
    const size_t len = size_t(seconds * kRate);
    Stereo s(len);
    auto strike = [&](size_t at, float hz, float amp, float decay, float pan) {
        static const float ratios[] = {1.f, 2.f, 2.76f, 3.5f, 4.07f, 5.43f, 6.8f};
        static const float amps[] = {1.f, 0.6f, 0.45f, 0.25f, 0.3f, 0.18f, 0.1f};
        for (int k = 0; k < 7; ++k) {
            float f = hz * ratios[k];
            if (f > 12000) continue;
            float d = decay / (1 + k * 0.7f);
            double ph = 0, inc = double(f) / kRate;
            for (size_t i = at; i < len; ++i) {
                float t = float(i - at) / kRate;
                float env = std::exp(-t / d) * std::min(1.f, t * 400.f);
                if (env < 2e-4f && t > 0.01f) break;
                float x = float(std::sin(2 * M_PI * ph)) * amp * amps[k] * env;
                ph += inc;
                s.l[i] += x * (1 - pan);
                s.r[i] += x * (1 + pan);
            }
        }
    };
    uint32_t h = hash32(uint32_t(n) * 131);
    if (kind == 0) {
        int deg = 5 + v;
        strike(0, midiHz(pentatonicNote(deg, 62)), 0.5f, 2.2f, -0.2f);
        strike(size_t((0.01f + 0.03f * float(v % 3)) * kRate), midiHz(pentatonicNote(deg + 2 + v % 2, 62)), 0.25f, 1.8f, 0.3f);
    } else if (kind == 1) {
        int deg = 5 + v;
        int count = 4 + v % 3;
        for (int k = 0; k < count; ++k) {
            float pan = (float(k) / count - 0.5f) * 1.2f * (v % 2 ? -1.f : 1.f);
            int step = int(hash32(h + k) % 3);
            deg += (k % 2 ? step : -1);
            strike(size_t((0.16f + 0.02f * float(v % 4) + 0.05f * (k % 2)) * k * kRate), midiHz(pentatonicNote(deg, 67)), 0.3f, 1.4f, pan);
        }
    } else {
        // A swell: a soft chord that rises and fades like a breath, a bell-like glint on top.
        std::vector<int> notes = {v, v + 3 + v % 2, v + 5};
        Wavetable wt({1, 0.55f, 0.4f, 0.3f, 0.22f, 0.16f, 0.12f, 0.08f});
        for (size_t k = 0; k < notes.size(); ++k) {
            float hz = midiHz(pentatonicNote(notes[k], 62));
            for (int voice = 0; voice < 2; ++voice) {
                double ph = 0.3 * voice, inc = double(hz * (voice ? 1.003f : 0.997f)) / kRate;
                float pan = (float(k) - 1) * 0.4f + (voice ? 0.2f : -0.2f);
                for (size_t i = 0; i < len; ++i) {
                    float u = float(i) / len;
                    float env = std::pow(std::sin(float(M_PI) * std::pow(u, 0.8f)), 2.f);
                    float x = wt.at(ph) * 0.18f * env;
                    ph += inc;
                    s.l[i] += x * (1 - pan);
                    s.r[i] += x * (1 + pan);
                }
            }
        }
        strike(size_t(seconds * 0.3f * kRate), midiHz(pentatonicNote(v + 10, 62)), 0.08f, 1.5f, 0.4f);
    }
    reverb(s, 0.5f, 0.75f, 0.3f, false);
    fadeEdges(s, 0.002f, 1.0f);
    normalize(s, kind == 2 ? 0.4f : 0.5f);
    return s;
}

}  // namespace assetgen

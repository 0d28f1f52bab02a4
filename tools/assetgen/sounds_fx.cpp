// Interface effects and the bodies' ambient loops.
#include <cmath>

#include "tools/assetgen/jobs.h"
#include "tools/assetgen/ogg_writer.h"
#include "tools/assetgen/sounds.h"

namespace assetgen {

namespace {

// The sample count is rounded down. Several effects add into this buffer, so it has to start
// silent.
Stereo make(float seconds) { return Stereo(size_t(seconds * kRate)); }

// 32-bit FNV-1a. It seeds the noise from the sound's name, so a name gives the same noise on every
// run; renaming a sound changes its noise. The cast to uint8_t keeps the result the same whether
// char is signed or not.
uint32_t fnv(const std::string& s) {
    uint32_t h = 2166136261U;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619U;
    return h;
}

// A struck glass or metal partial set: frequency ratios and decay per partial.
void bell(Stereo& s, size_t start, float hz, float amp, float decaySec, float pan, float bright = 1.f) {
    static const float ratios[] = {1.f, 2.01f, 2.76f, 4.07f, 5.43f, 6.8f};
    static const float amps[] = {1.f, 0.55f, 0.35f, 0.2f, 0.12f, 0.07f};
    for (int k = 0; k < 6; ++k) {
        float f = hz * ratios[k];
        // Partials close to half the sample rate are dropped, as they could fold back as false
        // lower tones.
        if (f > kRate * 0.45f) continue;
        float a = amp * amps[k] * (k == 0 ? 1.f : bright);
        // Higher partials die sooner: the sixth lasts 1 / 4.5 of decaySec.
        float d = decaySec / (1 + k * 0.7f);
        for (size_t i = start; i < s.size(); ++i) {
            float t = float(i - start) / kRate;
            float env = std::exp(-t / d) * std::min(1.f, t * 2000.f);
            // The 0.5 ms attack starts from zero, so without the test on t the loop would stop at
            // its first sample.
            if (env < 1e-4f && t > 0.01f) break;
            float v = a * env * std::sin(2 * float(M_PI) * f * t);
            // pan runs from -1 (left) to 1 (right). At -0.2 the left gets 1.2 times the level and
            // the right 0.8; at 0 both get it in full.
            s.l[i] += v * (1 - pan) ;
            s.r[i] += v * (1 + pan) ;
        }
    }
}

}  // namespace

// Builds one effect by name. Levels are set after any reverb so that its tail counts towards the
// peak, and the edges are faded last.
Stereo makeEffect(const std::string& name) {
    Noise nz(fnv(name));
    if (name == "press") {
        Stereo s = make(0.12f);
        bell(s, 0, 1318.5f, 0.5f, 0.03f, 0, 0.4f);
        bell(s, 0, 2637.f, 0.15f, 0.015f, 0, 0.2f);
        normalize(s, 0.6f);
        fadeEdges(s, 0.0005f, 0.02f);
        return s;
    }
    if (name == "type") {
        Stereo s = make(0.05f);
        Svf f;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            float v = f.process(nz.next(), 4200, 3, 1) * std::exp(-t / 0.006f) + 0.3f * std::sin(2 * float(M_PI) * 2349 * t) * std::exp(-t / 0.01f);
            s.l[i] = s.r[i] = v;
        }
        normalize(s, 0.35f);
        fadeEdges(s, 0.0003f, 0.01f);
        return s;
    }
    if (name == "notify") {
        Stereo s = make(1.2f);
        bell(s, 0, midiHz(81), 0.5f, 0.5f, -0.2f);
        bell(s, size_t(0.12f * kRate), midiHz(86), 0.45f, 0.6f, 0.2f);
        reverb(s, 0.35f, 0.6f, 0.3f, false);
        normalize(s, 0.55f);
        fadeEdges(s, 0.001f, 0.2f);
        return s;
    }
    if (name == "window_close") {
        Stereo s = make(0.45f);
        Svf f;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate, u = t / 0.45f;
            // The sine reaches zero at u = 1 / 1.3, about 0.35 s in, which leaves the last 0.1 s
            // to the reverb tail.
            float env = std::sin(float(M_PI) * std::min(1.f, u * 1.3f)) * (1 - u);
            float v = f.process(nz.next(), 3000 * (1 - u) + 300, 1.5f, 1) * env;
            // The falling frequency is multiplied by t, so the pitch heard drops twice as fast as
            // the bracket suggests: it follows 880 - 600 * u, about 420 Hz when the envelope
            // closes.
            v += 0.25f * std::sin(2 * float(M_PI) * (880 - 300 * u) * t) * env;
            s.l[i] = v;
            s.r[i] = v * 0.9f;
        }
        reverb(s, 0.2f, 0.5f, 0.4f, false);
        normalize(s, 0.45f);
        fadeEdges(s, 0.002f, 0.05f);
        return s;
    }
    if (name == "asteroid") {
        Stereo s = make(2.f);
        Svf f1, f2;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate, u = t / 2.f;
            float env = std::pow(std::sin(float(M_PI) * u), 2.f) * (0.6f + 0.4f * u);
            // The sweep peaks at 2100 Hz where u to the power 0.7 is 0.5, at u = 0.37, so the rise
            // is quicker than the fall.
            float fc = 300 + 1800 * std::sin(float(M_PI) * std::pow(u, 0.7f));
            // One noise sample feeds both filters, so the two layers move together as one sound.
            float n = nz.next();
            float v = f1.process(n, fc, 2.5f, 1) * 0.8f + f2.process(n, fc * 0.5f, 1.f, 0) * 0.4f;
            // Goes from 0.8 to -0.8, so the sound crosses from right to left.
            float pan = 0.8f * (1 - 2 * u);
            s.l[i] = v * env * (1 - pan);
            s.r[i] = v * env * (1 + pan);
        }
        reverb(s, 0.3f, 0.55f, 0.5f, false);
        normalize(s, 0.5f);
        fadeEdges(s, 0.01f, 0.2f);
        return s;
    }
    if (name == "impact") {
        Stereo s = make(2.8f);
        Svf f;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            // The bracket is the integral of 34 + 30 * exp(-t / 0.12): the pitch falls smoothly
            // from 64 Hz to 34 Hz. Change the 30 and both 0.12 with that in mind.
            float boom = std::sin(2 * float(M_PI) * (34 * t + 30 * 0.12f * (1 - std::exp(-t / 0.12f)))) * std::exp(-t / 0.7f);
            float crack = f.process(nz.next(), 900 * std::exp(-t * 3) + 120, 0.8f, 0) * std::exp(-t / 0.25f);
            float v = boom * 0.9f + crack * 1.2f;
            s.l[i] = v;
            s.r[i] = v;
        }
        reverb(s, 0.35f, 0.7f, 0.5f, false);
        normalize(s, 0.8f);
        fadeEdges(s, 0.001f, 0.5f);
        return s;
    }
    if (name == "planet_in" || name == "planet_out") {
        bool in = name == "planet_in";
        Stereo s = make(1.8f);
        Svf f;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate, u = t / 1.8f;
            // Runs forwards for planet_in and backwards for planet_out, which reverses the filter
            // sweep, the notes and the drift between the channels.
            float dirU = in ? u : 1 - u;
            float env = in ? std::pow(u, 1.5f) * (1 - std::pow(u, 6.f)) : std::pow(1 - u, 1.5f) * (1 - std::pow(1 - u, 8.f));
            float fc = 400 + 2600 * dirU;
            float air = f.process(nz.next(), fc, 2.f, 1) * 0.6f;
            float tone = 0;
            // A glissando through the key's notes.
            for (int k = 0; k < 3; ++k) {
                // The scale step changes every eighth of the sound, about 0.23 s, and the three
                // voices lie two steps apart.
                float note = pentatonicNote(int(dirU * 8) + k * 2, 62);
                tone += std::sin(2 * float(M_PI) * midiHz(note) * t) * 0.15f;
            }
            float v = (air + tone) * env;
            s.l[i] = v * (1 - 0.3f * dirU);
            s.r[i] = v * (0.7f + 0.3f * dirU);
        }
        reverb(s, 0.45f, 0.65f, 0.4f, false);
        normalize(s, 0.5f);
        fadeEdges(s, 0.01f, 0.15f);
        return s;
    }
    // A name with no branch above gives a 0.1 s buffer with nothing written to it instead of an
    // error.
    return make(0.1f);
}

// Builds a 20 s loop. What goes into it must repeat after n samples: filtered noise, whole-cycle
// modulation and tones fitted by loopFreq, with indices wrapped by % n.
Stereo makeAmbient(const std::string& name) {
    const size_t n = size_t(20 * kRate);
    Stereo s(n);
    Noise nz(fnv(name));
    // Noise made periodic: filters run over the loop twice, the second pass kept.
    std::vector<float> raw(n);
    for (float& v : raw) v = nz.next();
    auto filtered = [&](float cutoff, float q, int mode, const std::vector<float>* mod = nullptr) {
        std::vector<float> out(n);
        Svf f;
        // The first pass leaves the filter in the state it has at the loop's end, so the second
        // starts as if it had just come round. mod, if given, needs n values and scales the cutoff
        // at each sample.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) out[i] = f.process(raw[i], mod ? cutoff * (*mod)[i] : cutoff, q, mode);
        return out;
    };
    // cycles must be a whole number, or the curve jumps at the seam. Values lie between 1 - depth
    // and 1 + depth.
    auto lfo = [&](float cycles, float depth, float phase) {
        std::vector<float> m(n);
        for (size_t i = 0; i < n; ++i) m[i] = 1 + depth * std::sin(2 * float(M_PI) * cycles * i / n + phase);
        return m;
    };
    // In 20 s, whole cycles fit only at multiples of 0.05 Hz, which is why hz goes through
    // loopFreq first.
    auto tone = [&](float hz, size_t i) { return std::sin(2 * float(M_PI) * loopFreq(hz, n) * float(i) / kRate); };
    if (name == "rumble") {
        auto low = filtered(90, 0.7f, 0);
        auto mid = filtered(400, 1.2f, 1);
        // 3 and 5 cycles share no factor, so the two swells line up the same way only once per
        // loop.
        auto amp = lfo(3, 0.35f, 0.f), amp2 = lfo(5, 0.4f, 1.f);
        for (size_t i = 0; i < n; ++i) {
            float drone = 0.5f * tone(36.71f, i) + 0.3f * tone(55.f, i) * amp2[i] + 0.15f * tone(73.42f, i);
            float v = low[i] * 3.f * amp[i] + mid[i] * 0.4f * amp2[i] + drone * 0.5f;
            s.l[i] = v;
            // The right channel reads the same noise thousands of samples ahead, which gives width
            // without a second filter run. The drone is equal on both sides and stays in the
            // middle.
            s.r[i] = low[(i + 7000) % n] * 3.f * amp[i] + mid[(i + 3000) % n] * 0.4f * amp2[i] + drone * 0.5f;
        }
    } else if (name == "wind") {
        // With a depth of 0.6 the 700 Hz cutoff wanders between 280 and 1120 Hz.
        auto m = lfo(4, 0.6f, 0.f);
        auto w1 = filtered(700, 4.f, 1, &m);
        auto m2 = lfo(3, 0.5f, 2.f);
        auto w2 = filtered(1200, 6.f, 1, &m2);
        auto amp = lfo(2, 0.45f, 0.5f);
        for (size_t i = 0; i < n; ++i) {
            s.l[i] = (w1[i] * 0.8f + w2[i] * 0.3f) * amp[i];
            s.r[i] = (w1[(i + 9000) % n] * 0.8f + w2[(i + 4000) % n] * 0.3f) * amp[i];
        }
    } else if (name == "hum") {
        auto amp = lfo(2, 0.3f, 0.f), amp2 = lfo(3, 0.5f, 1.5f);
        auto air = filtered(250, 0.8f, 0);
        for (size_t i = 0; i < n; ++i) {
            float a = tone(73.42f, i) * 0.4f + tone(110.f, i) * 0.25f * amp2[i] + tone(146.83f, i) * 0.15f + tone(220.5f, i) * 0.05f * amp[i];
            // Tuned slightly above the left channel: 73.6 against 73.42 Hz makes the two drift
            // through a full turn every five to six seconds.
            float b = tone(73.6f, i) * 0.4f + tone(110.3f, i) * 0.25f * amp[i] + tone(147.1f, i) * 0.15f;
            s.l[i] = a * amp[i] + air[i] * 1.5f;
            s.r[i] = b * amp2[i] + air[(i + 5000) % n] * 1.5f;
        }
    } else if (name == "ice") {
        auto air = filtered(3000, 1.f, 2);
        auto amp = lfo(2, 0.5f, 0.f);
        for (size_t i = 0; i < n; ++i) {
            s.l[i] = air[i] * 0.05f * amp[i];
            s.r[i] = air[(i + 11000) % n] * 0.05f * amp[i];
        }
        // Crystalline tinkles on the key's high notes, placed around the loop.
        for (int k = 0; k < 14; ++k) {
            uint32_t h = uint32_t(k * 2654435761U);
            // Starts fall between 0.5 s and 18.5 s, so a one-second tinkle ends before the seam.
            // The hash of k also picks the note and, by its lowest bit, the louder side.
            size_t at = size_t(kRate / 2) + size_t((h >> 8) % (n - 2 * kRate));
            float hz = midiHz(pentatonicNote(int(h % 7), 86));
            for (size_t j = 0; j < size_t(kRate); ++j) {
                float t = float(j) / kRate;
                float v = 0.12f * std::sin(2 * float(M_PI) * hz * t) * std::exp(-t / 0.25f) * std::min(1.f, t * 800);
                size_t idx = (at + j) % n;
                s.l[idx] += v * ((h & 1) ? 1.f : 0.5f);
                s.r[idx] += v * ((h & 1) ? 0.5f : 1.f);
            }
        }
    }
    reverb(s, 0.4f, 0.7f, 0.3f, true);
    // Moving the start is harmless only because the buffer already repeats, so this follows the
    // reverb. There is no fadeEdges here: it would cut a dip into the loop.
    rotateToQuietest(s);
    normalize(s, 0.5f);
    return s;
}

// addSoundJobs makes its jobs from this list and cuts names out of the paths, so entries must keep
// the form snd/name.ogg.
std::vector<SoundInfo> soundList() {
    std::vector<SoundInfo> v;
    for (const char* e : {"press", "window_close", "notify", "type", "asteroid", "impact", "planet_in", "planet_out"})
        v.push_back({std::string("snd/") + e + ".ogg", false});
    for (int i = 1; i <= 19; ++i) v.push_back({"snd/base" + std::to_string(i) + ".ogg", true});
    for (int i = 1; i <= 21; ++i) v.push_back({"snd/hit" + std::to_string(i) + ".ogg", false});
    for (const char* a : {"rumble", "wind", "hum", "ice"}) v.push_back({std::string("snd/") + a + ".ogg", true});
    return v;
}

void addSoundJobs(std::vector<Job>& jobs) {
    for (const SoundInfo& info : soundList()) {
        // Drops the four characters of "snd/" and the four of ".ogg": "snd/press.ogg" has 13,
        // which leaves 5, "press".
        std::string stem = info.file.substr(4, info.file.size() - 8);
        // stem and info are captured by value because the job runs after this loop and its list
        // are gone.
        jobs.push_back({info.file, 1, [stem, info](Context& ctx) {
                            Stereo s;
                            float q = 0.45f;
                            // The prefixes are tested before info.loop: the base sounds loop too
                            // and would otherwise go to makeAmbient.
                            if (stem.rfind("base", 0) == 0) {
                                s = makeBase(std::stoi(stem.substr(4)));
                                q = 0.5f;  // finer coding keeps the loop's seam clean
                            } else if (stem.rfind("hit", 0) == 0) {
                                s = makeHit(std::stoi(stem.substr(3)));
                                q = 0.35f;
                            } else if (info.loop) {
                                s = makeAmbient(stem);
                                q = 0.5f;
                            } else {
                                s = makeEffect(stem);
                            }
                            std::vector<unsigned char> bytes;
                            // If encoding fails, saveBytes is not called and the job reports
                            // failure.
                            return encodeOgg(s.l, s.r, kRate, q, bytes, info.loop) && ctx.saveBytes(info.file, bytes);
                        }});
    }
}

}  // namespace assetgen

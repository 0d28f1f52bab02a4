// Every sound decodes with an independent decoder, at 44100 Hz, with its length; loops
// join without a click or a jump in level; the music carries on a small speaker (its
// spectrum reaches into the 1 to 4 kHz range); no two hit sounds are the same.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "res_fixture.h"

using namespace restest;

namespace {

struct Sound {
    std::string name;
    double minSec, maxSec;
    bool loop;
};

std::vector<Sound> expectedSounds() {
    std::vector<Sound> v;
    for (const char* e : {"press", "window_close", "notify", "type", "asteroid", "impact", "planet_in", "planet_out"})
        v.push_back({e, 0.02, 3.0, false});
    for (int i = 1; i <= 19; ++i) v.push_back({"base" + std::to_string(i), 20, 60, true});
    for (int i = 1; i <= 21; ++i) v.push_back({"hit" + std::to_string(i), 3, 10, false});
    for (const char* a : {"rumble", "wind", "hum", "ice"}) v.push_back({a, 10, 60, true});
    return v;
}

struct Decoded {
    int channels = 0, rate = 0, frames = 0;
    std::vector<short> pcm;
    int at(int frame, int ch) const { return pcm[size_t(frame) * channels + ch]; }
};

Decoded decode(const std::string& name) {
    Decoded d;
    short* out = nullptr;
    d.frames = stb_vorbis_decode_filename(resPath("snd/" + name + ".ogg").c_str(), &d.channels, &d.rate, &out);
    if (d.frames > 0) {
        d.pcm.assign(out, out + size_t(d.frames) * d.channels);
        free(out);
    }
    return d;
}

// Mono mix of a decoded file as floats in -1..1.
std::vector<float> mono(const Decoded& d) {
    std::vector<float> m(size_t(d.frames));
    for (int i = 0; i < d.frames; ++i) {
        float v = 0;
        for (int ch = 0; ch < d.channels; ++ch) v += d.at(i, ch);
        m[size_t(i)] = v / (32768.f * d.channels);
    }
    return m;
}

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * M_PI / double(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Power spectrum averaged over Hann-windowed blocks of 4096 samples (bin k is k * rate / 4096 Hz).
std::vector<double> powerSpectrum(const std::vector<float>& x) {
    const size_t N = 4096;
    std::vector<double> p(N / 2, 0.0);
    std::vector<std::complex<double>> buf(N);
    for (size_t start = 0; start + N <= x.size(); start += N / 2) {
        for (size_t i = 0; i < N; ++i) buf[i] = x[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / N));
        fft(buf);
        for (size_t k = 0; k < N / 2; ++k) p[k] += std::norm(buf[k]);
    }
    return p;
}

struct Presence {
    double centroidHz = 0;  // energy-weighted mean frequency
    double above2k = 0;     // share of the energy above 2 kHz
    double band1to4k = 0;   // share of the energy from 1 to 4 kHz
};

Presence presence(const std::vector<double>& p, int rate) {
    Presence r;
    const double binHz = double(rate) / (2.0 * p.size());
    double eF = 0, e = 0, e2k = 0, e14 = 0;
    for (size_t k = 1; k < p.size(); ++k) {
        double f = k * binHz;
        eF += p[k] * f;
        e += p[k];
        if (f > 2000) e2k += p[k];
        if (f >= 1000 && f <= 4000) e14 += p[k];
    }
    r.centroidHz = e > 0 ? eF / e : 0;
    r.above2k = e > 0 ? e2k / e : 0;
    r.band1to4k = e > 0 ? e14 / e : 0;
    return r;
}

// Level in dB of a block of samples.
double rmsDb(const std::vector<float>& x, size_t from, size_t count) {
    double s = 0;
    for (size_t i = from; i < from + count; ++i) s += double(x[i]) * x[i];
    return 10 * std::log10(s / double(count) + 1e-12);
}

}  // namespace

TEST(Sounds, EveryFileDecodesAtTheMixingRateWithItsLength) {
    for (const Sound& s : expectedSounds()) {
        Decoded d = decode(s.name);
        ASSERT_GT(d.frames, 0) << s.name << " does not decode";
        EXPECT_EQ(d.rate, 44100) << s.name;
        EXPECT_TRUE(d.channels == 1 || d.channels == 2) << s.name;
        double sec = double(d.frames) / d.rate;
        EXPECT_GE(sec, s.minSec) << s.name;
        EXPECT_LE(sec, s.maxSec) << s.name;
        int peak = 0;
        for (short v : d.pcm) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 2000) << s.name << " is nearly silent";
        EXPECT_LT(peak, 32767) << s.name << " clips";
    }
}

TEST(Sounds, LoopsJoinWithoutAClick) {
    for (const Sound& s : expectedSounds()) {
        if (!s.loop) continue;
        Decoded d = decode(s.name);
        ASSERT_GT(d.frames, 1000) << s.name;
        for (int ch = 0; ch < d.channels; ++ch) {
            // The signal's own fastest motion near the seam (last and first 4096 samples).
            double localMax = 0;
            for (int i = 1; i < 4096; ++i) {
                localMax = std::max(localMax, double(std::abs(d.at(i, ch) - d.at(i - 1, ch))));
                localMax = std::max(localMax, double(std::abs(d.at(d.frames - i, ch) - d.at(d.frames - i - 1, ch))));
            }
            // A click is a jump across the seam well beyond anything the signal does nearby.
            // Lossy coding leaves a small step at the stream's start, so allow some margin.
            double seam = std::abs(d.at(0, ch) - d.at(d.frames - 1, ch));
            EXPECT_LE(seam, localMax * 2.5 + 16) << s.name << " channel " << ch << " (local step " << localMax << ")";
        }
    }
}

TEST(Sounds, OneShotsStartAndEndInSilence) {
    for (const Sound& s : expectedSounds()) {
        if (s.loop) continue;
        Decoded d = decode(s.name);
        ASSERT_GT(d.frames, 0) << s.name;
        for (int ch = 0; ch < d.channels; ++ch) {
            EXPECT_LT(std::abs(d.at(0, ch)), 600) << s.name;
            EXPECT_LT(std::abs(d.at(d.frames - 1, ch)), 600) << s.name;
        }
    }
}

// Base tracks keep the key and the calm but have presence: harmonics and air that a phone or
// laptop speaker can play, not only a low drone.
TEST(Sounds, MusicReachesIntoTheSpeakersRange) {
    double minCentroid = 1e9, maxCentroid = 0, minAbove2k = 1, minBand = 1;
    for (int i = 1; i <= 19; ++i) {
        std::string name = "base" + std::to_string(i);
        Decoded d = decode(name);
        ASSERT_GT(d.frames, 0) << name;
        Presence pr = presence(powerSpectrum(mono(d)), d.rate);
        std::printf("%-8s centroid %6.0f Hz, above 2 kHz %5.2f %%, 1-4 kHz %5.2f %%\n", name.c_str(), pr.centroidHz,
                    pr.above2k * 100, pr.band1to4k * 100);
        EXPECT_GT(pr.centroidHz, 600) << name;
        EXPECT_GT(pr.band1to4k, 0.03) << name;
        EXPECT_GT(pr.above2k, 0.01) << name;
        minCentroid = std::min(minCentroid, pr.centroidHz);
        maxCentroid = std::max(maxCentroid, pr.centroidHz);
        minAbove2k = std::min(minAbove2k, pr.above2k);
        minBand = std::min(minBand, pr.band1to4k);
    }
    std::printf("bases: centroid %.0f to %.0f Hz, at least %.2f %% above 2 kHz, at least %.2f %% in 1-4 kHz\n", minCentroid,
                maxCentroid, minAbove2k * 100, minBand * 100);
}

// Two hits count as the same sound when their spectra and their loudness over time agree.
TEST(Sounds, EveryHitIsADifferentSound) {
    struct Print {
        std::vector<double> bands, envelope;
        double seconds;
    };
    std::vector<Print> prints;
    for (int i = 1; i <= 21; ++i) {
        Decoded d = decode("hit" + std::to_string(i));
        ASSERT_GT(d.frames, 0) << i;
        std::vector<float> m = mono(d);
        std::vector<double> p = powerSpectrum(m);
        Print pr;
        pr.seconds = double(d.frames) / d.rate;
        // 36 bands a third of an octave wide from 60 Hz, as shares of the whole energy.
        double total = 0;
        for (double v : p) total += v;
        for (int b = 0; b < 36; ++b) {
            double lo = 60 * std::pow(2.0, b / 3.0), hi = lo * std::pow(2.0, 1 / 3.0), e = 0;
            for (size_t k = 1; k < p.size(); ++k) {
                double f = double(k) * d.rate / (2.0 * p.size());
                if (f >= lo && f < hi) e += p[k];
            }
            pr.bands.push_back(std::sqrt(e / (total + 1e-12)));
        }
        // Loudness in 100 ms steps over the first 3 seconds.
        for (size_t at = 0; at + 4410 <= std::min<size_t>(m.size(), 3 * 44100); at += 4410)
            pr.envelope.push_back(std::pow(10.0, rmsDb(m, at, 4410) / 20));
        double peak = *std::max_element(pr.envelope.begin(), pr.envelope.end());
        for (double& v : pr.envelope) v /= peak + 1e-12;
        prints.push_back(pr);
    }
    int distinct = 0;
    for (size_t a = 0; a < prints.size(); ++a) {
        bool unique = true;
        for (size_t b = 0; b < prints.size(); ++b) {
            if (a == b) continue;
            double ds = 0, de = 0;
            for (size_t k = 0; k < prints[a].bands.size(); ++k) ds += std::pow(prints[a].bands[k] - prints[b].bands[k], 2);
            size_t ne = std::min(prints[a].envelope.size(), prints[b].envelope.size());
            for (size_t k = 0; k < ne; ++k) de += std::pow(prints[a].envelope[k] - prints[b].envelope[k], 2);
            double dist = std::sqrt(ds) + std::sqrt(de / double(ne)) + std::fabs(prints[a].seconds - prints[b].seconds) * 0.1;
            if (dist < 0.08) {
                unique = false;
                ADD_FAILURE() << "hit" << a + 1 << " sounds the same as hit" << b + 1 << " (distance " << dist << ")";
            }
        }
        distinct += unique;
    }
    std::printf("hits: %d of 21 distinct\n", distinct);
    EXPECT_EQ(distinct, 21);
}

// Across a loop's seam the waveform moves no faster than anywhere inside the file, and the
// level on both sides of the seam is the same.
TEST(Sounds, LoopSeamsAreInvisible) {
    for (const Sound& s : expectedSounds()) {
        if (!s.loop) continue;
        Decoded d = decode(s.name);
        ASSERT_GT(d.frames, 44100) << s.name;
        double worstSeam = 0, worstRatio = 0;
        for (int ch = 0; ch < d.channels; ++ch) {
            int largest = 0;
            for (int i = 1; i < d.frames; ++i) largest = std::max(largest, std::abs(d.at(i, ch) - d.at(i - 1, ch)));
            int seam = std::abs(d.at(0, ch) - d.at(d.frames - 1, ch));
            EXPECT_LE(seam, largest) << s.name << " channel " << ch;
            worstSeam = std::max(worstSeam, double(seam));
            worstRatio = std::max(worstRatio, double(seam) / std::max(1, largest));
        }
        std::vector<float> m = mono(d);
        const size_t w = 2205;  // 50 ms either side
        double jump = std::fabs(rmsDb(m, 0, w) - rmsDb(m, m.size() - w, w));
        std::printf("%-8s seam step %5.0f (%.2f of the largest step), level jump %.2f dB\n", s.name.c_str(), worstSeam,
                    worstRatio, jump);
        EXPECT_LT(jump, 1.5) << s.name;
    }
}

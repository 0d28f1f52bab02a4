// Every sound decodes with an independent decoder, at 44100 Hz, with its length; loops
// join without a click.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <gtest/gtest.h>

#include <cmath>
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

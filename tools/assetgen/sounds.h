// The app's sounds: interface effects, base pads, hit sounds and ambient loops.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {

struct SoundInfo {
    std::string file;  // "snd/press.ogg"
    bool loop;         // must repeat without a seam
};

// Every sound file the generator writes, with whether it loops.
std::vector<SoundInfo> soundList();

Stereo makeEffect(const std::string& name);
Stereo makeBase(int n);       // 1..19
Stereo makeHit(int n);        // 1..21
Stereo makeAmbient(const std::string& name);

}  // namespace assetgen

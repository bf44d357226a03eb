// The game's sound effects and music tracks, each composed in code.
#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

struct NamedSound {
    std::string fileName;
    StereoBuffer buffer;
};

// "1click.wav", "1connect1.wav" .. "1connect3.wav", "pop1.wav", "swoof1.wav", "swoof2.wav".
std::vector<NamedSound> RenderSoundEffects();

// Looping tracks of two to three minutes: each buffer's last frame leads straight into its
// first.
StereoBuffer RenderFloatingCities();  // dreamy arpeggios in D major, then a glassy tune
StereoBuffer RenderSpace();           // slow pads drifting in C minor, a tune in the middle
StereoBuffer RenderForest();          // pastoral flute tunes over a harp in G major, 6/8
StereoBuffer RenderHalloween();       // a playful spooky waltz in D minor

}  // namespace soundgen

// The percussion the tracks share, and a step pattern to play it with.
#pragma once

#include <cstdint>
#include <string>

#include "tools/soundgen/synth.h"

namespace soundgen {

Hit KickHit();        // a soft low thump, with a click that small speakers still give
Hit RimHit();         // a short woody click
Hit ShakerHit();      // a soft hiss with a rounded attack
Hit HatHit();         // a closed hi-hat, shorter and brighter than the shaker
Hit TambourineHit();  // a longer, jingling hiss

// Plays one stroke per step of the pattern from startSec, stepSec apart: 'X' at gain,
// 'x' at 60% of it, anything else rests. The pattern repeats for bars times.
void PlayPattern(StereoBuffer& buf, double startSec, double stepSec, const std::string& pattern,
                 int bars, const Hit& hit, double gain, double pan, uint64_t seed);

}  // namespace soundgen

// Contact sheets: each skin's pictures put together the way the game shows them (a board with
// paths, a bridge and a tube, buttons in their states, a dialog, the background), to judge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/artgen/art_output.h"
#include "tools/artgen/skin.h"

namespace artgen {

// Writes <dir>/<skin>.png for every skin and <dir>/all.png, a row of all of them.
bool WriteContactSheets(const ArtOutput& art, const std::vector<std::unique_ptr<SkinArt>>& skins,
                        const std::string& dir, std::string* error);

}  // namespace artgen

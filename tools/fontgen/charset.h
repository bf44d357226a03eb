// Which characters the fonts must hold: a built-in set plus every character of the texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace fontgen {

// Code point -> where it was first seen ("built-in" or a file path), kept sorted.
using CharSet = std::map<uint32_t, std::string>;

// ASCII, Latin-1, Latin Extended-A and Cyrillic: what 8-bit text and the Latin and
// Cyrillic languages need even before their texts exist.
void AddBuiltInSet(CharSet& chars);

// Adds the characters of every string (keys too) of one JSON text, which may carry
// comments. Control characters need no glyph and are left out. Returns false with a
// message in *error on bad UTF-8, a bad escape or an unterminated string.
bool AddJsonStrings(const std::string& json, const std::string& source, CharSet& chars,
                    std::string* error);

// Scans every *.json file under a folder, recursively, in sorted path order.
bool AddTextsFolder(const std::string& folder, CharSet& chars, std::string* error);

}  // namespace fontgen

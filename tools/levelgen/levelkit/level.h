// A level as plain data (board size, pairs with their solution paths, objects) and its text form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelkit {

struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Cell& o) const { return !(*this == o); }
};

// Unknown keeps a name the game would skip, so the checker can refuse it.
enum class ObjectKind { Wall, Bridge, TubeH, TubeV, Unknown };

struct LevelObject {
    ObjectKind kind = ObjectKind::Wall;
    int32_t x = 0;
    int32_t y = 0;
};

struct Level {
    int32_t width = 0;
    int32_t height = 0;
    // Pair i has colour i; its solution runs from endpoint A (first) to endpoint B (last).
    std::vector<std::vector<Cell>> pairs;
    std::vector<LevelObject> objects;
};

// The object's name as the file spells it ("WALL", "BRIDGE", "TUBE1", "TUBE2").
const char* ObjectName(ObjectKind kind);

// Reads the token form the game reads; false with a reason when the game would fail to load it.
bool ParseLevel(const std::string& text, Level* level, std::string* error);

// The braced form the editor writes: every line ends with line feed then carriage return.
std::string FormatLevel(const Level& level);

bool ReadTextFile(const std::string& path, std::string* text);
// Writes through a temporary file renamed over the target, so a failed write leaves the old file.
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace levelkit

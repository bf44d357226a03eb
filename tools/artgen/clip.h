// Animation clips as the game's ".act" text files: the model the painters fill, its writer
// and the checks every written clip must pass.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace artgen {

// One keyframe line. Positions, sizes and pivots are whole clip units in the file.
struct Key {
    int frame = 0;
    bool marker = false;  // a frame-only line: the keyframe before it holds until this frame
    std::string name;     // event name, "" for none
    std::string image;    // relative to the clip's folder, lower case; "" for none
    int rows = 1, columns = 1, cell = 0;
    int x = 0, y = 0, width = 0, height = 0, pivotX = 0, pivotY = 0;
    double rotation = 0;  // degrees, clockwise on screen
    bool visible = true;
    int alpha = 255, red = 255, green = 255, blue = 255;
    int blend = 0;  // 0 normal, 2 additive, 3 multiply
};

// A keyframe showing image centred on (cx, cy) at w x h, turning about its centre.
Key Sprite(int frame, const std::string& image, double cx, double cy, double w, double h,
           int alpha = 255);
// The frame-only marker that holds the previous keyframe until frame.
Key Hold(int frame);
// An element without picture: a rectangle the game lays a label or a button into.
Key Element(int frame, int x, int y, int w, int h);

struct Layer {
    std::string name;
    std::string parent;  // "" for a root layer
    std::vector<Key> keys;
};

struct Clip {
    int fps = 24;  // frame times are exact in single precision at 24 fps
    int width = 0, height = 0;
    int anchorX = 0, anchorY = 0;
    std::vector<Layer> layers;

    Layer& Add(const std::string& name, const std::string& parent = "");
    // The largest last frame over the layers: the clip lasts FrameCount() / fps seconds.
    int FrameCount() const;
    std::string Text() const;
};

// Size of an image of the output in pixels, (0, 0) when there is none.
struct PixelSize {
    int width = 0, height = 0;
};
using ImageLookup = std::function<PixelSize(const std::string& path)>;

// Folder of a path ("a/b/c.act" gives "a/b") and the join the game makes of a clip's folder
// with an image field ("..", "." and empty components handled, text lower-cased).
std::string FolderOf(const std::string& path);
std::string JoinImagePath(const std::string& folder, const std::string& image);

// Empty when the clip at path reads as intended, else what is wrong with it: the grammar's
// limits, ascending frames, a full first keyframe, parents, lower-case images that exist in
// the output with sheet cells of at least 3 x 3 pixels.
std::string CheckClip(const Clip& clip, const std::string& path, const ImageLookup& images);

}  // namespace artgen

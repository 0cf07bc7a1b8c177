// Pixels in memory: RGBA, 8 bits a channel, rows from the bottom up. Decoded pictures (the
// cross-promotion icon) and generated art are held in these; the front end uploads them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D {
public:
    Texture2D() = default;
    // A texture of the given size filled with transparent black; sizes below 0 become 0.
    Texture2D(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    std::vector<std::uint8_t>& pixels() { return _pixels; }

    // Takes over width x height x 4 bytes; false (texture unchanged) when the size doesn't match.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    std::string name;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace engine

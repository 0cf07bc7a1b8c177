/*
 * Keeps the pixel buffer at exactly width x height x 4 bytes when it is created or replaced;
 * _width and _height are declared before _pixels, so they are ready when its size is computed.
 */
#include "engine/render/texture_2d.h"

#include <algorithm>

namespace engine {

Texture2D::Texture2D(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4u, 0) {}

bool Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0) return false;
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        return false;
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    return true;
}

}  // namespace engine

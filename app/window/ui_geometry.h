// The shapes of interface pictures, in a node's own layout units: filled bars and rings cut
// from their rectangle, pictures kept at their aspect, texts placed by their alignment.
// No GL here, so the shapes can be checked on their own.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/image.h"
#include "engine/ui/text_graphic.h"

namespace app::window {

struct UiPoint {
    glm::vec2 position;
    glm::vec2 uv;
};

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// Triangles (three points each) covering the part of `rect` that an image filled by
// `amount` (0 .. 1) shows; texture coordinates follow linearly from `uv` over the rectangle.
// Radial fills sweep clockwise from their origin, as the platform's images do by default.
std::vector<UiPoint> FilledRect(UiRect rect, UiRect uv, engine::FillMethod method, int origin,
                                float amount);

// Nine quads of a sliced picture: the corners keep `border` (left, bottom, right, top, in the
// rectangle's units), the edges stretch one way and the middle both. Borders larger than the
// rectangle shrink evenly. `borderUv` is the same border in texture coordinates.
std::vector<UiPoint> SlicedRect(UiRect rect, UiRect uv, glm::vec4 border, glm::vec4 borderUv);

// The largest rectangle of the given width / height ratio centred in `rect`.
UiRect FitAspect(UiRect rect, float aspect);

// Where a block of `size` goes inside `rect` for an alignment (its bottom-left corner).
glm::vec2 AlignedCorner(UiRect rect, glm::vec2 size, engine::TextAnchor alignment);

// -1 left, 0 centre, 1 right: how the lines of a text line up with each other.
int HorizontalAlignment(engine::TextAnchor alignment);

}  // namespace app::window

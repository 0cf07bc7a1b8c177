// The generated pictures of the interface skin: a rounded, bordered panel with its shadow
// (drawn sliced, so it fits any size), a round face, a check mark. They are white and grey,
// so an image's colour tints them, and made once per run.
#pragma once

#include <memory>

#include "engine/render/sprite.h"

namespace engine {
class Image;
}

namespace engine::ui::skin {

std::shared_ptr<Sprite> RoundedPanel();  // body white, border a darker grey, shadow black
std::shared_ptr<Sprite> CheckMark();
std::shared_ptr<Sprite> Coin();          // a gold coin, not tinted: its colours are its own

// Gives an image the rounded panel look, sliced.
void Round(Image& image);

}  // namespace engine::ui::skin

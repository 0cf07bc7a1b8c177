// A plain text label.
#pragma once

#include "engine/ui/text_graphic.h"

namespace engine {

class Text final : public TextGraphic {};

}  // namespace engine

#include "game/campaign/map_zone_buttons.h"

#include "game/campaign/location_button.h"

// MapZoneButtons only holds its list; this unit keeps the class's one-pair-per-class layout
// and makes sure the element type is complete where the list is destroyed.
namespace game {}  // namespace game

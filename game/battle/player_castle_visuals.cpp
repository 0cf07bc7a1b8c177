#include "game/battle/player_castle_visuals.h"

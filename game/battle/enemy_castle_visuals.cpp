#include "game/battle/enemy_castle_visuals.h"

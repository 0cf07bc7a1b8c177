#include "game/battle/castle_visuals.h"

// The unit templates stored under "Units/" + kind: the opponent's units, tagged "Enemy", each
// a unit object with its behaviour's settings from the unit table and the children that the
// behaviour finds by name ("Health" with "Healthbar", "selected object").
#pragma once

#include "engine/core/game_object.h"
#include "game/content/art/unit_figure.h"
#include "game/content/unit_catalogue_data.h"

namespace game {

// Registers one template per unit kind. Called once at start-up from the content registration.
void RegisterUnitTemplates();

// Builds a unit of the entry's kind into `root` (already named after the kind).
void BuildUnitTemplate(engine::GameObject& root, const UnitCatalogueEntry& entry);

// Builds only the figure of the entry's kind into `root`, as its template dresses it, carrying
// the player's banner: the picture on the kind's unit button is drawn from it.
art::UnitFigure BuildUnitPortraitFigure(engine::GameObject& root, const UnitCatalogueEntry& entry);

}  // namespace game

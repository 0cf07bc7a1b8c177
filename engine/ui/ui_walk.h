// Every visible interface node in draw order, for the pointer tests of the EventSystem and for
// the front end's drawing: each enabled root canvas from the bottom up, each tree depth first
// with parents before children and siblings in order. Inactive subtrees are skipped. Walks
// only the interface trees, never the rest of the scene.
#pragma once

#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_space.h"

namespace engine {

class Canvas;
class GameObject;

struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas
    UiSpace space;
    ScreenRect screenRect;      // pixels
    CanvasGroup::State groups;  // what the canvas groups at and above it allow together
    int depth = 0;              // 0 for the canvas object
};

void ForEachUiNode(const std::function<void(const UiNode&)>& visit);

}  // namespace engine

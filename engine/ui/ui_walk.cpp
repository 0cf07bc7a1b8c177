#include "engine/ui/ui_walk.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

void Visit(GameObject& object, const UiSpace& space, const CanvasGroup::State& parentGroups,
           int depth, const std::function<void(const UiNode&)>& visit) {
    if (!object.activeSelf()) return;
    UiNode node;
    node.object = &object;
    node.canvas = space.canvas;
    node.space = space;
    node.screenRect = space.ToScreen();
    node.groups = CanvasGroup::Combine(parentGroups, object);
    node.depth = depth;
    visit(node);
    // Copied: a visitor may not change the hierarchy, but the copy keeps the walk safe if it does.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        Visit(child->gameObject(), space.ChildNode(child->gameObject()), node.groups, depth + 1,
              visit);
}

}  // namespace

void ForEachUiNode(const std::function<void(const UiNode&)>& visit) {
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
        Visit(canvas->gameObject(), canvas->RootSpace(), CanvasGroup::State{}, 0, visit);
}

}  // namespace engine

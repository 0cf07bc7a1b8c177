// A scene tells which components were made after a given creation number, so that a search for
// new ones need not walk the whole scene.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace {

class Marker : public engine::Component {};

class ComponentsCreatedAfterTest : public engine::testing::SceneTest {
protected:
    std::vector<engine::Component*> After(long mark) {
        auto span = scene().ComponentsCreatedAfter(mark);
        return {span.begin(), span.end()};
    }
};

TEST_F(ComponentsCreatedAfterTest, NewComponentsOnNewAndOldObjectsInCreationOrder) {
    EXPECT_EQ(scene().lastCreationIndex(), 0);
    engine::GameObject& old = scene().CreateGameObject("old");
    Marker& first = old.AddComponent<Marker>();
    const long mark = scene().lastCreationIndex();
    EXPECT_EQ(After(0), std::vector<engine::Component*>{&first});
    EXPECT_TRUE(After(mark).empty());

    engine::GameObject& fresh = scene().CreateGameObject("fresh");   // a Transform only: not listed
    EXPECT_TRUE(After(mark).empty());
    Marker& onFresh = fresh.AddComponent<Marker>();
    Marker& onOld = old.AddComponent<Marker>();
    EXPECT_EQ(After(mark), (std::vector<engine::Component*>{&onFresh, &onOld}));

    // Destroyed ones are gone once the frame has ended.
    scene().Destroy(fresh);
    Step();
    EXPECT_EQ(After(mark), std::vector<engine::Component*>{&onOld});
    EXPECT_EQ(After(0), (std::vector<engine::Component*>{&first, &onOld}));
}

}  // namespace

/*
 * Checks how a slash-separated name path is parsed and then looked up in a scene. Each test builds
 * a small tree of objects and searches it through the fixture's Find, which does both steps.
 */
#include "app/name_path.h"

#include "support/scene_test.h"

namespace app {
namespace {

class NamePathTest : public engine::testing::SceneTest {
protected:
    // A text that doesn't parse fails the test as well as giving null, so a case that expects null
    // can't pass on a bad path.
    engine::GameObject* Find(const std::string& text, bool activeOnly = false) {
        auto path = ParseNamePath(text);
        EXPECT_TRUE(path) << text;
        return path ? FindByNamePath(scene(), *path, activeOnly) : nullptr;
    }
};

TEST_F(NamePathTest, AncestorsInOrderNeedNotBeDirectParents) {
    auto& canvas = engine::GameObject::Create("Canvas");
    auto& panel = engine::GameObject::Create("Panel", &canvas.transform());
    auto& button = engine::GameObject::Create("Button", &panel.transform());
    auto& text = engine::GameObject::Create("Text", &button.transform());

    struct Case {
        std::string path;
        engine::GameObject* found;
    };
    // "Canvas/Text" matches across two levels, while "Panel/Canvas/Text" has the right names in
    // the wrong order. "Text/Text" would need a second Text above the one there is.
    for (const auto& c :
         {Case{"Text", &text}, Case{"Button/Text", &text}, Case{"Canvas/Text", &text},
          Case{"Canvas/Panel/Button/Text", &text}, Case{"Canvas/Button", &button},
          Case{"Panel/Canvas/Text", nullptr}, Case{"Text/Button", nullptr},
          Case{"Missing", nullptr}, Case{"Text/Text", nullptr}}) {
        EXPECT_EQ(Find(c.path), c.found) << c.path;
    }
}

TEST_F(NamePathTest, AnEscapedSlashBelongsToTheName) {
    auto& panel = engine::GameObject::Create("Game panel");
    auto& toggle = engine::GameObject::Create("Show/hide units", &panel.transform());
    EXPECT_EQ(Find("Show\\/hide units"), &toggle);
    EXPECT_EQ(Find("Game panel/Show\\/hide units"), &toggle);
    EXPECT_EQ(Find("Show/hide units"), nullptr) << "unescaped, it is a path of two names";
    // The text is a\//b: the escaped slash joins the first name and the plain one after it
    // separates.
    const auto path = ParseNamePath("a\\//b");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->names, (std::vector<std::string>{"a/", "b"}));
}

TEST_F(NamePathTest, FirstMatchInCreationOrderAndActiveOnlySkipsInactive) {
    auto& first = engine::GameObject::Create("Root");
    auto& hidden = engine::GameObject::Create("Item", &first.transform());
    auto& second = engine::GameObject::Create("Root");
    auto& shown = engine::GameObject::Create("Item", &second.transform());
    first.SetActive(false);  // its child is inactive in the hierarchy

    // Without activeOnly an inactive object still counts, so the Item created first wins.
    EXPECT_EQ(Find("Root/Item"), &hidden);
    EXPECT_EQ(Find("Root/Item", true), &shown);
    second.SetActive(false);
    EXPECT_EQ(Find("Item", true), nullptr);
}

TEST_F(NamePathTest, NamesMayRepeatAlongThePath) {
    auto& outer = engine::GameObject::Create("Group");
    auto& inner = engine::GameObject::Create("Group", &outer.transform());
    auto& leaf = engine::GameObject::Create("Leaf", &inner.transform());
    auto& lone = engine::GameObject::Create("Group");
    engine::GameObject::Create("Leaf", &lone.transform());

    EXPECT_EQ(Find("Group/Group/Leaf"), &leaf);
    // Each name needs an object of its own, and only two Groups are nested here; one can't stand
    // for two names.
    EXPECT_EQ(Find("Group/Group/Group/Leaf"), nullptr);
}

}  // namespace
}  // namespace app

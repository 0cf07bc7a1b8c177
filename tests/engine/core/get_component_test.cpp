// Looking a component up by type answers as dynamic_cast does, whatever shortcut it takes:
// the class a component was made as, its bases, final classes and the Transform.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace {

class Shape : public engine::Component {};
class Round : public Shape {};
class Ball final : public Round {};
class Box final : public Shape {};
class Lamp final : public engine::Component {};

class GetComponentTest : public engine::testing::SceneTest {};

TEST_F(GetComponentTest, FindsTheFirstOfTheClassOrOfAClassDerivedFromIt) {
    // The order of the three AddComponent calls decides the answers below, since a lookup returns
    // the first component that matches.
    engine::GameObject& object = scene().CreateGameObject("object");
    Box& box = object.AddComponent<Box>();
    Ball& ball = object.AddComponent<Ball>();
    Round& round = object.AddComponent<Round>();

    EXPECT_EQ(object.GetComponent<Box>(), &box);
    EXPECT_EQ(object.GetComponent<Ball>(), &ball);
    EXPECT_EQ(object.GetComponent<Round>(), &ball) << "a Ball is a Round, and comes first";
    EXPECT_EQ(object.GetComponent<Shape>(), &box);
    EXPECT_EQ(object.GetComponent<Lamp>(), nullptr);
    EXPECT_EQ(object.GetComponent<engine::Transform>(), &object.transform());
    // The Transform is itself a Component and comes before those added later, so asking for the
    // base class finds it and not the Box.
    EXPECT_EQ(object.GetComponent<engine::Component>(), &object.transform());

    EXPECT_EQ(object.GetComponents<Round>(), (std::vector<Round*>{&ball, &round}));
    // Box, Ball and Round all derive from Shape; the Transform does not and is left out.
    EXPECT_EQ(object.GetComponents<Shape>().size(), 3u);
    EXPECT_EQ(object.GetComponents<Ball>(), std::vector<Ball*>{&ball});
    EXPECT_TRUE(object.GetComponents<Lamp>().empty());

    // The Lamp goes on the child only after the checks above found none on the object. The
    // searches then run both ways: down from the object to the Lamp, and up from the child to the
    // Ball.
    engine::GameObject& child = scene().CreateGameObject("child", &object.transform());
    Lamp& lamp = child.AddComponent<Lamp>();
    EXPECT_EQ(object.GetComponentInChildren<Lamp>(), &lamp);
    EXPECT_EQ(lamp.GetComponent<engine::Transform>(), &child.transform());
    EXPECT_EQ(child.GetComponentInParent<Ball>(), &ball);
}

}  // namespace

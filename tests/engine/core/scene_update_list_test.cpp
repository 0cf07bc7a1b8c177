// The per-frame loops visit only the started components that run each frame: those without an
// Update or LateUpdate of their own drop out, the others keep their creation order.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "support/scene_test.h"

namespace {

using engine::GameObject;

std::vector<std::string> gCalls;

class Ticker : public engine::Component {
public:
    std::string label;
    bool spawn = false;

protected:
    void Update() override {
        gCalls.push_back(label + ".Update");
        if (spawn) {
            spawn = false;
            gameObject().AddComponent<Ticker>().label = label + "+";
        }
    }
    void LateUpdate() override { gCalls.push_back(label + ".Late"); }
};

// Runs no frames at all: the base callbacks take it out of both loops.
class Silent : public engine::Component {};

class SceneUpdateListTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        gCalls.clear();
    }
    Ticker& MakeTicker(const std::string& label) {
        auto& ticker = GameObject::Create(label).AddComponent<Ticker>();
        ticker.label = label;
        return ticker;
    }
    std::vector<std::string> Frame() {
        gCalls.clear();
        Step();
        return gCalls;
    }
};

TEST_F(SceneUpdateListTest, RunningComponentsKeepCreationOrderAroundSilentOnes) {
    MakeTicker("a");
    for (int i = 0; i < 3; ++i) GameObject::Create("quiet").AddComponent<Silent>();
    MakeTicker("b");
    GameObject::Create("quiet").AddComponent<Silent>();
    MakeTicker("c");
    const std::vector<std::string> expected = {"a.Update", "b.Update", "c.Update",
                                               "a.Late",   "b.Late",   "c.Late"};
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Frame(), expected) << "frame " << frame;
}

TEST_F(SceneUpdateListTest, AComponentAddedDuringUpdateRunsFromTheNextFrameInItsPlace) {
    Ticker& a = MakeTicker("a");
    MakeTicker("b");
    GameObject::Create("quiet").AddComponent<Silent>();
    Step();
    a.spawn = true;   // a's Update adds "a+" (created after b)
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update", "a.Late", "b.Late"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update", "a+.Update", "a.Late",
                                                 "b.Late", "a+.Late"}));
}

TEST_F(SceneUpdateListTest, SkippedComponentsStayInTheLoopUntilTheyRunAgain) {
    struct Case { const char* what; void (*pause)(Ticker&); void (*resume)(Ticker&); };
    const Case cases[] = {
        {"disabled", [](Ticker& t) { t.SetEnabled(false); }, [](Ticker& t) { t.SetEnabled(true); }},
        {"inactive", [](Ticker& t) { t.gameObject().SetActive(false); },
         [](Ticker& t) { t.gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        Ticker& ticker = MakeTicker(c.what);
        GameObject::Create("quiet").AddComponent<Silent>();
        Step();
        c.pause(ticker);
        EXPECT_TRUE(Frame().empty()) << c.what;
        EXPECT_TRUE(Frame().empty()) << c.what;
        c.resume(ticker);
        EXPECT_EQ(Frame(), (std::vector<std::string>{std::string(c.what) + ".Update",
                                                     std::string(c.what) + ".Late"}))
            << c.what;
        engine::Destroy(ticker.gameObject());
        Step();
    }
}

// A component that starts late (its object shown only later, or it was disabled) still runs
// in its creation place among those that ran from the first frame.
TEST_F(SceneUpdateListTest, AComponentThatStartsLateRunsInItsCreationPlace) {
    MakeTicker("a");
    Ticker& hidden = MakeTicker("hidden");
    hidden.gameObject().SetActive(false);
    Ticker& off = MakeTicker("off");
    off.SetEnabled(false);
    MakeTicker("b");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update", "a.Late", "b.Late"}));
    off.SetEnabled(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "off.Update", "b.Update", "a.Late",
                                                 "off.Late", "b.Late"}));
    hidden.gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "hidden.Update", "off.Update",
                                                 "b.Update", "a.Late", "hidden.Late", "off.Late",
                                                 "b.Late"}));
}

TEST_F(SceneUpdateListTest, ADestroyedComponentLeavesTheLoopAtTheEndOfItsFrame) {
    Ticker& a = MakeTicker("a");
    MakeTicker("b");
    Step();
    engine::Destroy(a);   // still present for the rest of this frame
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update", "a.Late", "b.Late"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"b.Update", "b.Late"}));
}

// Leaving components are cut out of the loops by their creation numbers: components and
// objects destroyed together at the first, the last and scattered places, some on objects
// that carry a second component, leave exactly those and keep the others in order.
TEST_F(SceneUpdateListTest, ManyLeavingTogetherKeepTheRestInCreationOrder) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 10; ++i) tickers.push_back(&MakeTicker(std::to_string(i)));
    Ticker& second = tickers[4]->gameObject().AddComponent<Ticker>();
    second.label = "4b";
    GameObject::Create("quiet").AddComponent<Silent>();
    Step();
    engine::Destroy(*tickers[0]);                 // a component, the first listed
    engine::Destroy(tickers[3]->gameObject());    // an object
    engine::Destroy(second);                      // the later of two on one object
    engine::Destroy(tickers[6]->gameObject());
    engine::Destroy(*tickers[6]);                 // a component whose object also goes
    engine::Destroy(tickers[9]->gameObject());    // the last listed
    Step();
    std::vector<std::string> updates;
    for (const std::string& call : Frame())
        if (call.ends_with(".Update")) updates.push_back(call.substr(0, call.size() - 7));
    EXPECT_EQ(updates, (std::vector<std::string>{"1", "2", "4", "5", "7", "8"}));
    EXPECT_EQ(scene().Objects().size(), 8u);       // 10 tickers and the quiet one, less three
}

TEST_F(SceneUpdateListTest, TheDeletedCountMovesOnlyWhenObjectsAreReallyDeleted) {
    GameObject& doomed = GameObject::Create("doomed");
    doomed.AddComponent<Silent>();
    Step();
    const std::uint64_t before = engine::Object::deletedCount();
    engine::Destroy(doomed);
    EXPECT_EQ(engine::Object::deletedCount(), before) << "still there until the end of the frame";
    Step();
    EXPECT_GE(engine::Object::deletedCount(), before + 3) << "object, transform and component";
    const std::uint64_t after = engine::Object::deletedCount();
    StepFrames(3);
    EXPECT_EQ(engine::Object::deletedCount(), after);
}

}  // namespace

// The endless-progress stars: the first GameModel::AfterMissions slots lit once, at start.
#include "game/campaign/after_progress_stars.h"

#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/ui/image.h"
#include "game/battle/game_model.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Differs from white in colour and alpha, so a slot the display has lit can be told from an
// untouched one by colour as well as by picture.
const engine::Color kUnlit{0.3f, 0.3f, 0.3f, 0.5f};

class AfterProgressStarsTest : public engine::testing::SceneTest {
protected:
    // A row of `slots` unlit star pictures and the display over them, not yet started.
    AfterProgressStars& Build(int slots) {
        starOff = engine::Sprite::Create("Star off", {32, 32});
        starOn = engine::Sprite::Create("Star on", {32, 32});
        engine::GameObject& row = scene().CreateGameObject("Progress stars");
        auto& stars = row.AddComponent<AfterProgressStars>();
        stars._starOn = starOn;
        // The table test calls Build once per case on the same fixture object, so pointers to the
        // previous case's pictures must go before the new row is recorded.
        images.clear();
        for (int i = 0; i < slots; ++i) {
            auto& image = scene().CreateGameObject("Star " + std::to_string(i), &row.transform())
                              .AddComponent<engine::Image>();
            image.sprite = starOff;
            image.color = kUnlit;
            images.push_back(&image);
            stars._stars.emplace_back(&image);
        }
        return stars;
    }

    // Counts by picture and checks on the way that the colour agrees: a lit star is white, an
    // unlit one is not. A slot with only one of the two changed fails here.
    int LitCount() const {
        int lit = 0;
        for (const engine::Image* image : images) {
            const bool on = image->sprite == starOn;
            EXPECT_EQ(on, image->color == engine::Color::white);
            lit += on ? 1 : 0;
        }
        return lit;
    }

    // Pins which slots are lit, which a bare count cannot do. With a count of 3, slots 0 to 2 must
    // be lit and slot 3 onwards must not; the first mismatch ends the check.
    bool OnlyFirstLit(int count) const {
        for (std::size_t i = 0; i < images.size(); ++i)
            if ((images[i]->sprite == starOn) != (static_cast<int>(i) < count)) return false;
        return true;
    }

    std::shared_ptr<engine::Sprite> starOff, starOn;
    std::vector<engine::Image*> images;
};

TEST_F(AfterProgressStarsTest, LightsTheFirstAfterMissionsSlots) {
    struct Case { int afterMissions, slots, lit; };
    // A count of 42 over 10 slots lights 10, a count of -2 lights none, and a row with no slots
    // takes a count of 5 without trouble.
    for (auto [afterMissions, slots, lit] :
         {Case{0, 10, 0}, Case{3, 10, 3}, Case{10, 10, 10}, Case{42, 10, 10}, Case{-2, 10, 0}, Case{5, 0, 0}}) {
        GameModel::SetAfterMissions(afterMissions);
        Build(slots);
        Step();
        EXPECT_EQ(LitCount(), lit) << afterMissions << " of " << slots;
        EXPECT_TRUE(OnlyFirstLit(lit)) << afterMissions << " of " << slots;
        for (int i = lit; i < slots; ++i) EXPECT_EQ(images[i]->color, kUnlit) << i;   // unlit look kept
        // Called by hand so that the next case starts in a new scene. The framework's own closing
        // TearDown then pairs with the SetUp of the last case.
        TearDown();
        SetUp();
    }
}

TEST_F(AfterProgressStarsTest, DrawnOnceAndNotFollowingLaterChanges) {
    GameModel::SetAfterMissions(2);
    Build(5);
    Step();
    // The stars were drawn from the value 2 during the first step, so raising it to 4 must leave
    // two lit.
    GameModel::SetAfterMissions(4);
    StepFrames(3);
    EXPECT_EQ(LitCount(), 2);
}

TEST_F(AfterProgressStarsTest, MissingSlotIsLoggedAndSkipped) {
    GameModel::SetAfterMissions(3);
    AfterProgressStars& stars = Build(3);
    // Only the display loses the slot; images[1] still points at the picture, so the test can see
    // that it was left alone. Slot 2 is still lit, because the gap does not shift the later slots.
    stars._stars[1] = nullptr;
    Step();
    EXPECT_EQ(images[0]->sprite, starOn);
    EXPECT_EQ(images[1]->sprite, starOff);
    EXPECT_EQ(images[2]->sprite, starOn);
    EXPECT_EQ(log.Count("AfterProgressStars has no star slot = 1"), 1);
}

}  // namespace
}  // namespace game

#include "game/content/unit_catalogue_data.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace game {
namespace {

// A value above the bound as a double can fall to the bound as a float: lives of 1e-50 gave a
// unit of zero lives.
TEST(UnitCatalogueDataTest, TheBoundHoldsForTheFloatTheTableKeeps) {
    struct Case {
        std::string value;
        float lives;
    };
    for (const Case& c : {Case{"1e-50", 100.0f}, Case{"-1e300", 100.0f}, Case{"1e39", 100.0f},
                          Case{"1e-30", 1e-30f}, Case{"250", 250.0f}}) {
        engine::LogCapture log;
        const UnitCatalogue table =
            UnitCatalogue::Parse(R"({"units": [{"kind": "GoldMiner", "lives": )" + c.value + "}]}", "t.json");
        EXPECT_EQ(table.Entry(UnitTypes::GoldMiner).stats.lives, c.lives) << c.value;
        EXPECT_EQ(log.Count("t.json: GoldMiner.lives must be a number above 0, using 100"), c.lives == 100.0f ? 1 : 0)
            << c.value;
    }
}

}  // namespace
}  // namespace game

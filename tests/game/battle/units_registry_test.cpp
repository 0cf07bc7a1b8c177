/*
 * Checks the table of unit kinds from its data file up to the templates that battles use. The
 * first tests compare the registry built by Init with a catalogue written out here, and try
 * lookups of kinds that have no entry. The next ones feed the table parser with broken JSON and
 * check that each problem is logged and replaced by fallback values. The last one registers the
 * templates and compares each with the shared table, so data, registry and templates have to
 * agree.
 */
#include "game/battle/units_registry.h"

#include <string>

#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/unit_catalogue_data.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"
#include "support/scene_test.h"

namespace game {
namespace {

using UnitsRegistryTest = engine::testing::SceneTest;

// One expected registry entry. The rows stand in the order of the enum values, which the first
// test relies on.
struct Row {
    UnitTypes type;
    const char* path;
    int costs;
    int buildTime;
};

// The catalogue every battle is built with.
const Row kCatalogue[] = {
    {UnitTypes::GoldMiner, "Units/GoldMiner", 45, 6},
    {UnitTypes::UnarmedKnight, "Units/UnarmedKnight", 30, 6},
    {UnitTypes::Archer, "Units/Archer", 70, 7},
    {UnitTypes::Giant, "Units/Giant", 120, 7},
    {UnitTypes::Goblin, "Units/Goblin", 20, 8},
    {UnitTypes::Bot, "Units/Bot", 300, 9},
    {UnitTypes::Wizard, "Units/Wizard", 100, 11},
    {UnitTypes::ShieldKnight, "Units/ShieldKnight", 80, 12},
    {UnitTypes::Cavalry, "Units/Cavalry", 150, 9},
    {UnitTypes::GoblinCavalry, "Units/GoblinCavalry", 180, 11},
    {UnitTypes::EnemyViking, "Units/EnemyViking", 30, 6},
    {UnitTypes::GoldMinerAlien, "Units/GoldMinerAlien", 45, 6},
    {UnitTypes::BotAlien, "Units/BotAlien", 300, 9},
    {UnitTypes::GoblinAlien, "Units/GoblinAlien", 20, 8},
    {UnitTypes::GiantAlien, "Units/GiantAlien", 120, 7},
    {UnitTypes::GoldMinerX, "Units/GoldMinerX", 20, 5},
    {UnitTypes::GoblinX, "Units/GoblinX", 40, 7},
    {UnitTypes::SpiderX, "Units/SpiderX", 100, 7},
    {UnitTypes::CyberBullX, "Units/CyberBullX", 70, 5},
    {UnitTypes::Zombie0, "Units/Zombie0", 1, 1},
    {UnitTypes::Zombie1, "Units/Zombie1", 1, 1},
    {UnitTypes::SpikyZombie, "Units/SpikyZombie", 1, 1},
    {UnitTypes::GiantSpikyZombie, "Units/GiantSpikyZombie", 1, 1},
    {UnitTypes::Golem, "Units/Golem", 1, 1},
    {UnitTypes::LandSharkArmored, "Units/LandSharkArmored", 1, 1},
    {UnitTypes::RadiumZombie, "Units/RadiumZombie", 1, 1},
    {UnitTypes::FastRed, "Units/FastRed", 1, 1},
    {UnitTypes::GiantSpikyRed, "Units/GiantSpikyRed", 1, 1},
    {UnitTypes::LavaGiant, "Units/LavaGiant", 1, 1},
    {UnitTypes::LavaGiantL, "Units/LavaGiantL", 1, 1},
};

// The second round runs Init on a filled map and must give the same 30 entries, with nothing
// doubled or lost.
TEST_F(UnitsRegistryTest, InitBuildsEveryKindWithItsPathPriceAndBuildTimeAndRebuildsTheSame) {
    // Stops the build when a kind is added without a row here.
    static_assert(std::size(kCatalogue) == kUnitTypesCount);
    for (int round = 0; round < 2; ++round) {
        UnitsRegistry::Init();
        ASSERT_EQ(UnitsRegistry::UnitsInfo.size(), 30u) << "round " << round;
        int expectedValue = 0;
        for (const Row& row : kCatalogue) {
            // The values must run from 0 without gaps in the order of the rows, so inserting a
            // kind in the middle of the enum fails here.
            EXPECT_EQ(static_cast<int>(row.type), expectedValue++);
            const UnitInfo& info = UnitsRegistry::UnitsInfo.at(row.type);
            EXPECT_EQ(info.TemplatePath, row.path);
            EXPECT_EQ(info.TroopCosts, row.costs) << row.path;
            EXPECT_EQ(info.BuildTime, row.buildTime) << row.path;
        }
    }
}

TEST_F(UnitsRegistryTest, InitReplacesAnEarlierMapAsAWhole) {
    UnitsRegistry::UnitsInfo.clear();
    UnitsRegistry::UnitsInfo[UnitTypes::Bot] = UnitInfo("Units/Elsewhere", 9999, 99);
    // A key outside the enum is one that Init never writes, so it disappears only if the map is
    // emptied first. The wrong Bot entry alone would not show this, as overwriting would mend it.
    UnitsRegistry::UnitsInfo[static_cast<UnitTypes>(77)] = UnitInfo("Units/Stray", 1, 1);
    UnitsRegistry::Init();
    EXPECT_EQ(UnitsRegistry::UnitsInfo.size(), 30u);
    EXPECT_EQ(UnitsRegistry::UnitsInfo.at(UnitTypes::Bot).TemplatePath, "Units/Bot");
    EXPECT_EQ(UnitsRegistry::UnitsInfo.at(UnitTypes::Bot).TroopCosts, 300);
}

// A failed lookup returns null and logs the number of the kind. It must not add an entry either,
// as indexing a map with [] would.
TEST_F(UnitsRegistryTest, FindOfAKindWithoutEntryIsAbsentWithOneLogLine) {
    UnitsRegistry::UnitsInfo.clear();   // as before the first battle
    EXPECT_EQ(UnitsRegistry::Find(UnitTypes::GoldMiner), nullptr);
    EXPECT_EQ(log.Count("UnitsRegistry.UnitsInfo has no entry for unit type 0"), 1);

    UnitsRegistry::Init();
    ASSERT_NE(UnitsRegistry::Find(UnitTypes::LavaGiantL), nullptr);
    EXPECT_EQ(UnitsRegistry::Find(UnitTypes::LavaGiantL)->TemplatePath, "Units/LavaGiantL");
    // The nearest values outside the valid range of 0 to 29.
    for (int outside : {-1, 30}) {
        EXPECT_EQ(UnitsRegistry::Find(static_cast<UnitTypes>(outside)), nullptr);
        EXPECT_EQ(log.Count("UnitsRegistry.UnitsInfo has no entry for unit type " + std::to_string(outside)), 1);
    }
}

TEST_F(UnitsRegistryTest, KindNamesRoundTrip) {
    for (const Row& row : kCatalogue) {
        const std::string name(UnitTypeName(row.type));
        // Ties the template path to the kind's name: it is always "Units/" followed by that name.
        EXPECT_EQ("Units/" + name, row.path);
        EXPECT_EQ(UnitTypeFromName(name), row.type);
    }
    // An unknown kind gives an empty name and an unknown name gives no kind. Case matters, so
    // "goldminer" is not found.
    EXPECT_EQ(UnitTypeName(static_cast<UnitTypes>(30)), "");
    EXPECT_FALSE(UnitTypeFromName("goldminer").has_value());
}

// --- the unit table behind the catalogue and the templates ---

TEST_F(UnitsRegistryTest, ShippedUnitTableLoadsWithoutComplaint) {
    const UnitCatalogue table = UnitCatalogue::LoadFile(STONEFRONT_SOURCE_DIR "/game/content/data/units.json");
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_TRUE(table.Entry(UnitTypes::GoldMiner).stats.goldCollector);
    EXPECT_FALSE(table.Entry(UnitTypes::UnarmedKnight).stats.goldCollector);
}

TEST_F(UnitsRegistryTest, BrokenUnitTablesFallBackWithOneLinePerProblem) {
    // A complete, valid entry. Tables that contain it next to a broken one show that a problem in
    // one entry leaves the others alone: the miner keeps its 45 and 60.
    const std::string goodMiner =
        R"({"kind": "GoldMiner", "troopCosts": 45, "buildTime": 6, "lives": 60, "damage": 5, "speed": 4,
            "stoppingDistance": 2, "minAttackDistance": 2, "goldCollector": true, "height": 1.6,
            "color": [0.5, 0.5, 0.5]})";
    // The fallback values are 1 for cost and build time and 100 for lives, so 1 and 100 below mean
    // that the miner's own numbers were missing or refused.
    struct Case {
        std::string json;
        std::string expectedLine;
        int minerCosts;      // what the gold miner ends up with
        float minerLives;
    };
    // A second entry of a kind is dropped and the first kept, so the cost stays 45 and not 9. The
    // cost 4294967296 is 2 to the power of 32: cut to 32 bits it would become 0, which is allowed,
    // so the range has to be checked before the number is narrowed.
    const Case cases[] = {
        {"{ not json", "t.json: not valid JSON", 1, 100.0f},
        {R"({"units": {}})", "t.json: has no \"units\" list", 1, 100.0f},
        {R"({"units": [)" + goodMiner + "]}", "t.json: no entry for unit kind, using the fallback values = Archer",
         45, 60.0f},
        {R"({"units": [{"troopCosts": 3}, )" + goodMiner + "]}", "t.json: entry without a kind name skipped, index = 0",
         45, 60.0f},
        {R"({"units": [{"kind": "Dragon"}, )" + goodMiner + "]}", "t.json: unknown unit kind skipped = Dragon", 45,
         60.0f},
        {R"({"units": [)" + goodMiner + R"(, {"kind": "GoldMiner", "troopCosts": 9}]})",
         "t.json: second entry of a unit kind skipped = GoldMiner", 45, 60.0f},
        {R"({"units": [{"kind": "GoldMiner", "troopCosts": -5, "lives": 0}]})",
         "t.json: GoldMiner.troopCosts must be a whole number of at least 0, using 1", 1, 100.0f},
        {R"({"units": [{"kind": "GoldMiner", "troopCosts": 2.5, "lives": "many"}]})",
         "t.json: GoldMiner.lives must be a number above 0, using 100", 1, 100.0f},
        {R"({"units": [{"kind": "GoldMiner", "troopCosts": 4294967296}]})",
         "t.json: GoldMiner.troopCosts must be a whole number of at least 0, using 1", 1, 100.0f},
        {R"({"units": [{"kind": "GoldMiner", "color": [2, 0, 0]}]})",
         "t.json: GoldMiner.color must be three numbers from 0 to 1", 1, 100.0f},
        {R"({"units": [{"kind": "GoldMiner", "livess": 5}]})", "t.json: GoldMiner has an unknown field = livess", 1,
         100.0f},
        {R"({"units": [{"kind": "GoldMiner"}]})", "t.json: GoldMiner.buildTime is missing, using 1", 1, 100.0f},
    };
    for (const Case& c : cases) {
        log.Clear();
        const UnitCatalogue table = UnitCatalogue::Parse(c.json, "t.json");
        // Counts this line only. A table may log more, as the entry with cost -5 also has lives of
        // 0 and lacks other fields.
        EXPECT_EQ(log.Count(c.expectedLine), 1) << c.json;
        const UnitCatalogueEntry& miner = table.Entry(UnitTypes::GoldMiner);
        EXPECT_EQ(miner.troopCosts, c.minerCosts) << c.json;
        EXPECT_FLOAT_EQ(miner.stats.lives, c.minerLives) << c.json;
        // None of these tables lists this kind, yet its entry exists and carries its own type, not
        // that of some shared default.
        EXPECT_EQ(table.Entry(UnitTypes::LavaGiantL).type, UnitTypes::LavaGiantL) << c.json;
    }
}

// A missing file must not stop the game: each kind still gets an entry.
TEST_F(UnitsRegistryTest, AnUnreadableTableOrAnOutsideKindGivesTheFallbackEntry) {
    const UnitCatalogue table = UnitCatalogue::LoadFile("/nonexistent/units.json");
    EXPECT_EQ(log.Count("Unit table unreadable, every unit uses the fallback values: /nonexistent/units.json"), 1);
    EXPECT_EQ(table.Entry(UnitTypes::Bot).troopCosts, 1);
    EXPECT_EQ(table.Entry(UnitTypes::Bot).buildTime, 1);

    // Entry returns a reference, so even a kind outside the table has to yield a usable entry; the
    // log line is the only sign of it.
    const UnitCatalogueEntry& outside = table.Entry(static_cast<UnitTypes>(31));
    EXPECT_EQ(outside.troopCosts, 1);
    EXPECT_EQ(log.Count("Unit table has no unit type = 31"), 1);
}

TEST_F(UnitsRegistryTest, EveryCataloguePathHoldsAnOpponentUnitTemplate) {
    RegisterUnitTemplates();
    UnitsRegistry::Init();
    // The expected values come from the shared table, not from numbers written here, so changing
    // the data file does not break this test.
    const UnitCatalogue& table = UnitCatalogue::Shared();
    for (const auto& [type, info] : UnitsRegistry::UnitsInfo) {
        engine::PrefabRef prefab = engine::Resources::Load(info.TemplatePath);
        ASSERT_TRUE(prefab) << info.TemplatePath;
        engine::GameObject& unit = prefab->Peek();
        EXPECT_EQ(unit.name(), UnitTypeName(type));
        // Templates carry the opponent's tag for every kind, including those with a price that a
        // player can pay.
        EXPECT_EQ(unit.tag(), "Enemy") << info.TemplatePath;
        const Character* character = unit.GetComponent<Character>();
        ASSERT_NE(character, nullptr) << info.TemplatePath;
        EXPECT_FLOAT_EQ(character->lives, table.Entry(type).stats.lives);
        EXPECT_EQ(character->_goldCollector, table.Entry(type).stats.goldCollector);
        // These children are found by path, so renaming one in a template fails here.
        EXPECT_NE(unit.transform().Find("Health/Healthbar"), nullptr) << info.TemplatePath;
        EXPECT_NE(unit.transform().Find("selected object"), nullptr) << info.TemplatePath;
        engine::Transform* body = unit.transform().Find("Body");
        ASSERT_NE(body, nullptr) << info.TemplatePath;
        // The pointers are asserted before use, because the colour check below reads through both
        // of them. It compares the green channel only.
        const auto* renderer = body->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->sharedMaterial()) << info.TemplatePath;
        EXPECT_FLOAT_EQ(renderer->sharedMaterial()->color.g, table.Entry(type).stats.color.g) << info.TemplatePath;
    }
}

}  // namespace
}  // namespace game

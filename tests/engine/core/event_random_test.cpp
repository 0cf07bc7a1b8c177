#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/random.h"

namespace {

std::vector<int> gOrder;
engine::Event* gEvent = nullptr;

void First() { gOrder.push_back(1); }
void Second() { gOrder.push_back(2); }
void RemovesSecondWhileFiring() {
    gOrder.push_back(3);
    gEvent->Unsubscribe(engine::Delegate::Of<&Second>());
}

TEST(EventTest, FiresInSubscriptionOrderWithDuplicatesAndRemovesTheMostRecentMatch) {
    engine::Event event;
    gOrder.clear();
    event.Subscribe(engine::Delegate::Of<&First>());
    event.Subscribe(engine::Delegate::Of<&Second>());
    event.Subscribe(engine::Delegate::Of<&First>());
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{1, 2, 1}));
    event.Unsubscribe(engine::Delegate::Of<&First>());
    gOrder.clear();
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{1, 2}));
    event.Unsubscribe(engine::Delegate::Of<&First>());
    event.Unsubscribe(engine::Delegate::Of<&First>());   // nothing left to remove: no effect
    EXPECT_EQ(event.Count(), 1);
}

TEST(EventTest, FiringWalksTheSnapshotItRead) {
    engine::Event event;
    gEvent = &event;
    gOrder.clear();
    event.Subscribe(engine::Delegate::Of<&RemovesSecondWhileFiring>());
    event.Subscribe(engine::Delegate::Of<&Second>());
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{3, 2}));   // the removed handler still ran this time
    gOrder.clear();
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{3}));
}

TEST(RandomTest, WholeNumbersExcludeTheUpperEndAndRealsIncludeBoth) {
    engine::Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = engine::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = engine::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

TEST(RandomTest, ASeedReplaysTheSameDrawsAndQueuedValuesComeFirst) {
    engine::Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(engine::Random::value());
    engine::Random::InitState(42);
    engine::Random::QueueInt(99);
    engine::Random::QueueFloat(0.25f);
    EXPECT_EQ(engine::Random::Range(0, 3), 99);
    EXPECT_EQ(engine::Random::value(), 0.25f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::Random::value(), first[i]);
}

}  // namespace

/*
 * Checks the order in which events call their handlers and the draws of the random generator. The
 * handlers write their marks to one global list, which a test clears before a firing and compares
 * afterwards. Some handlers change the event while it fires, reaching it through a global pointer
 * that the test must set first. A long random run then compares the event with a plain vector, and
 * the last tests cover the bounds of random ranges, replay from a seed and queued values.
 */
#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/random.h"

namespace {

std::vector<int> gOrder;
// Points to an event that is local to the running test, so it holds good only until that test
// returns. Handlers that change the event use it unchecked.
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
    // First was subscribed twice, and the later one goes: 1, 2, 1 becomes 1, 2. Removing the
    // earlier one would have left 2, 1.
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

void AddsFirstWhileFiring() {
    gOrder.push_back(4);
    gEvent->Subscribe(engine::Delegate::Of<&First>());
}
void ClearsWhileFiring() {
    gOrder.push_back(5);
    gEvent->Clear();
}

TEST(EventTest, HandlersThatSubscribeOrClearWhileFiringChangeOnlyLaterFirings) {
    engine::Event event;
    gEvent = &event;
    gOrder.clear();
    event.Subscribe(engine::Delegate::Of<&AddsFirstWhileFiring>());
    event.Subscribe(engine::Delegate::Of<&Second>());
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{4, 2}));   // the added handler waits for the next firing
    gOrder.clear();
    // The first handler runs again and subscribes First once more, but only the one added by the
    // previous firing is called in this one.
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{4, 2, 1}));

    event.Clear();
    event.Subscribe(engine::Delegate::Of<&ClearsWhileFiring>());
    event.Subscribe(engine::Delegate::Of<&Second>());
    gOrder.clear();
    // The event is emptied by its first handler, yet the second still runs because this firing had
    // already begun.
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{5, 2}));
    EXPECT_EQ(event.Count(), 0);
    event.Subscribe(engine::Delegate::Of<&First>());
    gOrder.clear();
    event.Invoke();
    EXPECT_EQ(gOrder, (std::vector<int>{1}));
}

// Many targets joining and leaving in a random order, duplicates included, against a plain
// list that copies as the event once did: the same callbacks fire in the same order however
// often the event has compacted in between.
struct Listener {
    int id = 0;
    void Fire() { gOrder.push_back(id); }
};

TEST(EventTest, LongRandomSubscribeAndUnsubscribeRunsMatchAPlainList) {
    engine::Random::InitState(11);
    // Made at full size at once, because the delegates hold the addresses of the elements and
    // growing the vector would move them.
    std::vector<Listener> listeners(40);
    for (int i = 0; i < 40; ++i) listeners[i].id = i;
    // Two delegates built for the same listener compare equal, so one made afresh can remove one
    // subscribed earlier.
    auto delegateOf = [&](int i) { return engine::Delegate::Of<&Listener::Fire>(&listeners[i]); };
    engine::Event event;
    std::vector<int> model;
    for (int step = 0; step < 5000; ++step) {
        const int who = engine::Random::Range(0, 40);
        // Subscribing is slightly more likely than removing, so the list tends to grow while
        // removals of absent listeners still occur.
        if (engine::Random::Range(0, 100) < 55) {
            event.Subscribe(delegateOf(who));
            model.push_back(who);
        } else {
            event.Unsubscribe(delegateOf(who));
            auto match = std::find(model.rbegin(), model.rend(), who);
            // The base of a reverse iterator lies one past its element, so stepping on first gives
            // the element itself. With 3, 7, 3 and who = 3, the last 3 is erased and 3, 7 remain,
            // as the event removes its most recent match.
            if (match != model.rend()) model.erase(std::next(match).base());
        }
        ASSERT_EQ(event.Count(), static_cast<int>(model.size()));
        // The count is compared at every step, but the order only at each 97th, starting with step
        // 0.
        if (step % 97 == 0) {
            gOrder.clear();
            event.Invoke();
            ASSERT_EQ(gOrder, model) << "step " << step;
        }
    }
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
    // Over 2000 draws each of 0, 1 and 2 must turn up, so the range is not just respected but
    // fully used.
    EXPECT_EQ(seen.size(), 3u);
    // An empty or reversed range gives its first argument back.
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
    // A queued whole number is returned as it is, even outside the range asked for.
    EXPECT_EQ(engine::Random::Range(0, 3), 99);
    EXPECT_EQ(engine::Random::value(), 0.25f);
    // The full first sequence follows, so the two queued values used up no draws of the generator.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::Random::value(), first[i]);
}

}  // namespace

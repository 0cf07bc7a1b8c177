/*
 * Checks the scene objects that carry the advertising and review components. The advertising ones
 * are built inactive and must start nothing until they are switched on, while the review object is
 * active from the beginning.
 */
#include "game/content/ads_objects.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/services/interstitial_integration.h"
#include "game/services/review.h"
#include "kit/interstitial_network_a.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

class AdsObjectsTest : public engine::testing::SceneTest {};

TEST_F(AdsObjectsTest, AdvertisingStaysAsleepUntilActivatedAndNetworkBCanBecomeARoot) {
    // Both classes keep static state, so an initialisation recorded by another test would spoil
    // the zero-calls check below.
    InterstitialIntegration::ResetForTests();
    kit::InterstitialNetworkA::ResetForTests();
    AdsObjects objects = BuildAdsObjects(scene());
    StepFrames(3);

    EXPECT_EQ(objects.interstitialIntegration.name(), "Interstitial integration");
    EXPECT_EQ(objects.networkB.name(), "Network B");
    EXPECT_NE(objects.interstitialIntegration.GetComponent<InterstitialIntegration>(), nullptr);
    EXPECT_FALSE(objects.interstitialIntegration.activeSelf());
    EXPECT_FALSE(objects.networkB.activeSelf());
    EXPECT_EQ(kit::InterstitialNetworkA::Recorded().initializeCalls, 0) << "nothing starts while inactive";
    EXPECT_FALSE(log.Contains("ADS"));

    ASSERT_NE(objects.networkB.transform().parent(), nullptr) << "has a parent to be detached from";
    // Detaching from the parent makes the object a root of its own; the lookup by name at the end
    // must still return this same object and not a copy.
    objects.networkB.transform().SetParent(nullptr);
    objects.networkB.SetActive(true);
    objects.interstitialIntegration.SetActive(true);
    // One frame after activation is enough for the integration to report itself initialised.
    Step();
    EXPECT_TRUE(InterstitialIntegration::inited());
    EXPECT_EQ(engine::GameObject::Find("Network B"), &objects.networkB);
}

TEST_F(AdsObjectsTest, ReviewIsActiveWithItsComponent) {
    AdsObjects objects = BuildAdsObjects(scene());
    EXPECT_EQ(objects.review.name(), "Review");
    EXPECT_TRUE(objects.review.activeInHierarchy());
    EXPECT_NE(objects.review.GetComponent<Review>(), nullptr);
}

}  // namespace
}  // namespace game

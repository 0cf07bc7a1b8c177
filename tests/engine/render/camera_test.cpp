// Camera rays and screen points, and which camera is the main one.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// Checks the conversions between pixels, rays and world points on a screen fixed at 1280 x 720,
// which puts the centre at pixel (640, 360). SetUp runs the base set-up first and then writes the
// static screen size, and MakeCamera adds a tagged camera to the fixture's scene. The conversion
// tests allow small rounding differences, while the last test compares camera addresses as cameras
// are switched off and on.
class CameraTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
    }
    Camera& MakeCamera(const char* name, const char* tag = "MainCamera") {
        GameObject& object = scene().CreateGameObject(name);
        object.SetTag(tag);
        return object.AddComponent<Camera>();
    }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, RayThroughTheScreenCentreGoesAlongForward) {
    for (bool orthographic : {false, true}) {
        Camera& camera = MakeCamera("Camera");
        camera.orthographic = orthographic;
        camera.transform().SetPosition({3, 20, -40});
        camera.transform().SetEulerAngles({30, 45, 0});
        const Ray ray = camera.ScreenPointToRay(glm::vec2(640, 360));
        ExpectNear(ray.direction, camera.transform().forward(), 1e-5f, "direction");
        // The ray starts on the near plane, not at the camera's own position, so the expected
        // origin is moved forward by nearClipPlane.
        ExpectNear(
            ray.origin,
            camera.transform().position() + camera.transform().forward() * camera.nearClipPlane,
            1e-4f, "origin");
    }
}

TEST_F(CameraTest, RaysAndScreenPointsAgree) {
    Camera& camera = MakeCamera("Camera");
    camera.transform().SetPosition({0, 10, -20});
    camera.transform().SetEulerAngles({20, -10, 0});
    for (glm::vec2 screen :
         {glm::vec2(0, 0), glm::vec2(1280, 720), glm::vec2(100, 600), glm::vec2(900, 50)}) {
        // The 35 units are measured along the ray, which is slanted for off-centre pixels. back.z
        // is therefore not compared with 35, only checked to be positive and then fed back in to
        // recover the same point.
        const glm::vec3 world = camera.ScreenPointToRay(screen).GetPoint(35.0f);
        const glm::vec3 back = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_GT(back.z, 0.0f);
        ExpectNear(camera.ScreenToWorldPoint({screen, back.z}), world, 1e-3f, "screen to world");
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheWorldForAnUnturnedCamera) {
    Camera& camera = MakeCamera("Camera");
    const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 10});
    const glm::vec3 up = camera.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 640.0f);  // +x is to the right
    EXPECT_GT(up.y, 360.0f);     // +y is up (screen origin at the bottom-left)
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first, so a lookup that went by creation order and ignored the tag would return this
    // one.
    Camera& untagged = MakeCamera("Untagged", "Untagged");
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    // The untagged camera still counts here: it and the re-enabled first one make two, while the
    // second sits on an inactive object.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    (void)untagged;
}

}  // namespace
}  // namespace engine

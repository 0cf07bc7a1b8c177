// A view into the world: what the front end draws the scene through, and what screen points
// are turned into world rays with. Screen points are pixels of engine::Screen, origin at the
// bottom-left; the camera looks along its transform's +z (left-handed, y up).
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
public:
    // The first enabled camera on an active object tagged "MainCamera", in creation order;
    // nullptr when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    float depth = 0.0f;             // drawing order between cameras: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    float aspect() const;  // screen width / height
    int pixelWidth() const;
    int pixelHeight() const;

    // The ray from the near plane through a screen point (z of the point is ignored).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const {
        return ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
    }
    // x, y in screen pixels; z the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen (x, y) and z world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    // For the front end: world to camera space (camera +z forward) and a left-handed
    // projection with clip depth -1 .. 1.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine

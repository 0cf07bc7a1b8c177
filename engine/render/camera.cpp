/*
 * Keeps a list of enabled cameras and converts between world space, camera space and screen
 * pixels. Cameras join the list in OnEnable and leave it in OnDisable or OnDestroy; main and
 * allCameras filter it afresh on each call, so a changed tag or active state shows at once. Screen
 * points become -1..1 coordinates, then a camera-space offset, then a world position through the
 * transform's rotation and position; WorldToScreenPoint runs the same path backwards.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/stable_math.h"
#include "engine/platform/screen.h"

namespace engine {

namespace {

// Enabled cameras; looked through in creation order so `main` is stable.
std::vector<Camera*>& Registry() {
    // Holds plain pointers and owns nothing, so a camera must leave the list before its memory
    // goes.
    static std::vector<Camera*> cameras;
    return cameras;
}

void Unregister(Camera* camera) {
    auto& cameras = Registry();
    // Removing a camera that is not listed changes nothing, so OnDestroy may follow OnDisable.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

constexpr float kMinDepth = 1e-6f;  // keeps points on the camera plane off a division by zero

}  // namespace

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : Registry()) {
        if (!camera->isActiveAndEnabled() || !camera->gameObject().CompareTag("MainCamera"))
            continue;
        // The list is in order of enabling, and a camera switched off and on again moves to its
        // end, so the creation index decides instead.
        if (!best || camera->gameObject().creationIndex() < best->gameObject().creationIndex())
            best = camera;
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* camera : Registry())
        if (camera->isActiveAndEnabled()) out.push_back(camera);
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->gameObject().creationIndex() < b->gameObject().creationIndex();
    });
    return out;
}

void Camera::OnEnable() {
    auto& cameras = Registry();
    // Keeps each camera listed once, otherwise allCameras would return it twice.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}
void Camera::OnDisable() {
    Unregister(this);
}
void Camera::OnDestroy() {
    Unregister(this);
}

int Camera::pixelWidth() const {
    // At least 1, so a zero-sized screen cannot cause a division by zero in aspect or the
    // conversions.
    return std::max(Screen::width, 1);
}
int Camera::pixelHeight() const {
    return std::max(Screen::height, 1);
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    // With a width of 800, x = 600 gives 2 * 600 / 800 - 1 = 0.5. Points off the screen are not
    // clamped and fall outside -1..1.
    const float ndcX = 2.0f * screenPoint.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ndcY = 2.0f * screenPoint.y / static_cast<float>(pixelHeight()) - 1.0f;
    const glm::quat rotation = transform().rotation();
    const glm::vec3 position = transform().position();
    Ray ray;
    if (orthographic) {
        const glm::vec3 local{ndcX * orthographicSize * aspect(), ndcY * orthographicSize,
                              nearClipPlane};
        ray.origin = position + rotation * local;
        ray.direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    } else {
        const float tanHalf = stable::Tan(glm::radians(fieldOfView) * 0.5f);
        // At depth 1 the half height of the view is tanHalf. Multiplying this offset by
        // nearClipPlane puts the origin on the near plane, so it must stay unnormalized until the
        // direction is taken.
        const glm::vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
        ray.origin = position + rotation * (local * nearClipPlane);
        ray.direction = glm::normalize(rotation * local);
    }
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float ndcX = 0.0f;
    float ndcY = 0.0f;
    if (orthographic) {
        ndcX = local.x / (orthographicSize * aspect());
        ndcY = local.y / orthographicSize;
    } else {
        const float tanHalf = stable::Tan(glm::radians(fieldOfView) * 0.5f);
        // copysign keeps the point on its own side of the camera. Behind the camera z is negative,
        // which mirrors x and y about the screen centre, so callers need the returned z to tell.
        const float z = std::abs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
        ndcX = local.x / (z * tanHalf * aspect());
        ndcY = local.y / (z * tanHalf);
    }
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const float ndcX = 2.0f * screenPoint.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ndcY = 2.0f * screenPoint.y / static_cast<float>(pixelHeight()) - 1.0f;
    glm::vec3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, screenPoint.z};
    } else {
        const float tanHalf = stable::Tan(glm::radians(fieldOfView) * 0.5f);
        // The view widens with depth, so x and y scale with z; at z = 0 every pixel gives the
        // camera's own position.
        local = {ndcX * tanHalf * aspect() * screenPoint.z, ndcY * tanHalf * screenPoint.z,
                 screenPoint.z};
    }
    return transform().position() + transform().rotation() * local;
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) *
                            glm::mat4_cast(transform().rotation());
    // Built without the transform's scale, so scaling the object does not distort the view.
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float halfWidth = orthographicSize * aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize,
                               nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine

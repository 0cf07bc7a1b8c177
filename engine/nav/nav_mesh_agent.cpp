/*
 * Hands an agent's calls on to the scene's NavMesh, which holds the crowd and does the moving.
 * OnEnable joins the mesh; disabling, destroying and destruction each leave it, and only while
 * _nav is set. While _nav is null the queries give resting values, and SetDestination and Warp log
 * a line and return false.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    if (_nav) _nav->Leave(*this);
}

void NavMeshAgent::OnEnable() { scene().System<NavMesh>().Join(*this); }

void NavMeshAgent::OnDisable() {
    if (_nav) _nav->Leave(*this);
}

void NavMeshAgent::OnDestroy() {
    if (_nav) _nav->Leave(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!_nav) {
        Log("NavMeshAgent.SetDestination: the agent is not active: " + gameObject().name());
        return false;
    }
    return _nav->SetDestination(*this, target);
}

glm::vec3 NavMeshAgent::destination() const {
    return _nav ? _nav->Destination(*this) : transform().position();
}

void NavMeshAgent::ResetPath() {
    // Cleared before the null test, so the destination is forgotten even while the agent belongs
    // to no NavMesh.
    _hasDestination = false;
    if (_nav) _nav->ResetPath(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!_nav) {
        Log("NavMeshAgent.Warp: the agent is not active: " + gameObject().name());
        return false;
    }
    return _nav->Warp(*this, position);
}

glm::vec3 NavMeshAgent::velocity() const { return _nav ? _nav->Velocity(*this) : glm::vec3(0.0f); }
glm::vec3 NavMeshAgent::desiredVelocity() const { return _nav ? _nav->DesiredVelocity(*this) : glm::vec3(0.0f); }

float NavMeshAgent::remainingDistance() const { return _nav ? _nav->RemainingDistance(*this) : 0.0f; }

bool NavMeshAgent::hasPath() const { return _nav && _nav->HasPath(*this); }

std::string NavMeshAgent::ToString() const { return gameObject().name() + " (NavMeshAgent)"; }

}  // namespace engine

#pragma once
// An agent that plans paths over the navigation mesh and steers along them. Agents are stepped
// once a frame, after the update hooks and before the animators.
#include <memory>

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace engine {

namespace detail {
struct NavAgentState;
}

class NavMeshAgent : public Behaviour {
 public:
  static void Bind();
  NavMeshAgent();
  NavMeshAgent(const NavMeshAgent& o);
  ~NavMeshAgent() override;

  // Steering settings.
  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  bool autoBraking = true;
  int areaMask = NavMesh::AllAreas;
  // With updatePosition off the agent follows its object instead of moving it: it reads the
  // object's position every step and reports where it would go (nextPosition, desiredVelocity).
  bool updatePosition = true;
  bool updateRotation = true;

  // Plans a path to target from where the agent stands; false when the agent is off the mesh or
  // no mesh point is near target.
  bool SetDestination(Vector3 target);
  // The goal on the mesh; the agent's position without a path; infinity off the mesh.
  Vector3 destination() const;
  void set_destination(Vector3 target) { SetDestination(target); }
  // Computes a path from the agent's position without following it.
  bool CalculatePath(Vector3 target, NavMeshPath& path) const;
  // Follows a path computed earlier (replanned to its end when the mesh changed since).
  bool SetPath(const NavMeshPath& path);
  NavMeshPath path() const;
  bool hasPath() const;
  // Paths are planned inside SetDestination, so none is ever waiting.
  bool pathPending() const { return false; }
  NavMeshPathStatus pathStatus() const;
  void ResetPath();

  // Distance left along the path (0 without one).
  float remainingDistance() const;
  // The next corner the agent heads for (its position without a path).
  Vector3 steeringTarget() const;
  Vector3 desiredVelocity() const;
  Vector3 velocity() const;
  void set_velocity(Vector3 v);
  // The agent's own position on the mesh (the object's position after the step when it moves it).
  Vector3 nextPosition() const;
  void set_nextPosition(Vector3 p);

  bool isStopped() const;
  void set_isStopped(bool stopped);
  bool isOnNavMesh() const;

  // Places the agent at the mesh point nearest to position, keeping its goal.
  bool Warp(Vector3 position);
  // Moves by offset along the surface (the object too when updatePosition is on).
  void Move(Vector3 offset);
  // Walks the current path from the agent up to maxDistance; stops early at the first polygon
  // whose area is not in areaMask. True when it stopped before maxDistance (an area left the
  // mask, or the path ended); hit holds the point, the distance walked and the area's bit.
  bool SamplePathPosition(int areaMask, float maxDistance, NavMeshHit& hit) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationModule;
  std::unique_ptr<detail::NavAgentState> state_;
};

}  // namespace engine

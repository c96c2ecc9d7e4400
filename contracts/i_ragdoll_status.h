#pragma once
// The health of a ragdoll that stands in for a character (RagdollStatus). Found on objects:
// GetComponentInChildren<contracts::IRagdollStatus>() on the ragdoll.

namespace contracts {

class IRagdollStatus {
 public:
  virtual ~IRagdollStatus() = default;
  // Changes the ragdoll's health by the amount.
  virtual void ChangeHealth(float amount) = 0;
};

}  // namespace contracts

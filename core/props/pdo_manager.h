#pragma once
// Applies the speed limit of each prop configuration every physics step.
#include <vector>

#include "core/props/pdo_configuration.h"
#include "engine/scene/component.h"

class PDOManager : public engine::Behaviour {
 public:
  static void Bind();
  std::vector<engine::Handle<PdoConfiguration>> m_PdoConfigs;
  int m_Lenght = 0;

  void Awake() override { m_Lenght = static_cast<int>(m_PdoConfigs.size()); }
  void FixedUpdate() override;
};

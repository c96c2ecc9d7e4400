#include "combat/install.h"

#include "combat/factions_manager.h"
#include "combat/weapon_name_list.h"
#include "core/seams.h"

namespace combat {
namespace {
class Progress final : public core::ICombatProgress {
 public:
  std::vector<std::string> WeaponNames() override {
    std::vector<std::string> names;
    for (auto w : engine::EnumValues<WeaponNameList>()) names.emplace_back(engine::EnumName(w));
    return names;
  }
  void ClearPlayerRelations() override { FactionsManager::ClearPlayerRelations(); }
};
}  // namespace

void Install() {
  RegisterDamageTypes();
  static Progress progress;
  core::Seam<core::ICombatProgress>::Connect(&progress);
}

}  // namespace combat

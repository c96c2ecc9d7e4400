#include "vehicles/install.h"

#include "core/seams.h"
#include "vehicles/garage_manager.h"

namespace vehicles {
namespace {
class Progress final : public core::IGarageProgress {
 public:
  void ClearGarageInfo() override { GarageManager::ClearGarageInfo(); }
};
}  // namespace

void Install() {
  static Progress progress;
  core::Seam<core::IGarageProgress>::Connect(&progress);
}

}  // namespace vehicles

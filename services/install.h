#pragma once
namespace services {
// Installs the library: registers its types. The hub and the ad-mediation script connect
// themselves to the core's seams when they wake. Called once at start-up.
void Install();
}  // namespace services

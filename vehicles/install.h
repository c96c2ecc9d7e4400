#pragma once
namespace vehicles {
// Installs the library: registers its types and connects what it offers the core through the core's
// seams (the garage of the progress reset). Called once at start-up, lower libraries first.
void Install();
}  // namespace vehicles

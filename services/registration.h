#pragma once
namespace services {
// Registers this library's types; called once at start-up.
void RegisterTypes();
}  // namespace services

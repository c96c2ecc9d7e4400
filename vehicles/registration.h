#pragma once
namespace vehicles {
// Registers this library's types and its owners of saved progress; called once at start-up.
void RegisterTypes();
}  // namespace vehicles

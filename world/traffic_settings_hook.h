#pragma once
// Connects the core's traffic density setting to the traffic manager.
namespace world {
void ConnectTrafficSettings();
}

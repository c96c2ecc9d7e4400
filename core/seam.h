#pragma once
// The one locator. The core's calls into code above it (core/seams.h) and the subsystems' calls
// into each other (the interfaces in contracts/) go through it. Each interface has a nested
// `Unconnected` class: the default, which logs once and does nothing. The final class in
// its own folder connects itself (from its library's Install() or when it wakes), and the core
// always calls through Seam<I>::Get(), which never gives null:
//
//   core::Seam<core::IGameSound>::Connect(&gameSound);            // world::Install()
//   core::Seam<core::IGameSound>::Get().GameSoundMuted(true);     // core
//   core::Seam<contracts::ITrafficManager>::Disconnect(this);     // a manager's OnDestroy
//
// Connection happens on the main thread.
namespace core {

template <typename I>
class Seam {
 public:
  static I& Get() {
    I* c = Slot();
    return c ? *c : Default();
  }
  static bool connected() { return Slot() != nullptr; }
  // The connected implementation, or null.
  static I* Find() { return Slot(); }
  // Connecting null clears the connection.
  static void Connect(I* impl) { Slot() = impl; }
  // Clears the connection only when impl is the connected one.
  static void Disconnect(I* impl) {
    if (Slot() == impl) Slot() = nullptr;
  }

 private:
  static I*& Slot() {
    static I* connected = nullptr;
    return connected;
  }
  static I& Default() {
    static typename I::Unconnected fallback;
    return fallback;
  }
};

namespace seam_detail {
enum class Level { Info, Warning, Error };
// One default's notice. It is logged the first time in each world: the game runs in one world, and
// a test that starts a fresh one (World::Reset) sees the notice again.
struct Notice {};
// Logs "<what> is not connected; the call is skipped" the first time in this world it is called
// with this notice.
void NotConnected(Notice& notice, const char* what, Level level);
}  // namespace seam_detail

}  // namespace core

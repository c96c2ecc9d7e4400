/*
 * Records in a shared RoutineState what a suspended coroutine waits for and which frame to resume.
 * Nested routines use their root's state: awaiting a child moves leaf down to it, and the child's
 * end moves leaf back to the parent, both by direct transfer of control. Completion callbacks of
 * asynchronous operations and the Time queries, which read the current world's clock, are also
 * implemented here.
 */
#include "engine/scene/routine.h"
#include "engine/scene/time.h"

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
detail::RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
void Suspend(Routine::Handle h, WaitKind kind) {
  auto& s = StateOf(h);
  s.leaf = h;
  s.wait = kind;
  // A wait begun in frame 10 is ready in frame 11 at the earliest, so a None wait cannot resume
  // within the same frame.
  s.readyFrame = World::Current().clock().frameCount + 1;
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.state) p.state->leaf = p.parent;
    // Returning the parent's handle resumes it at once, without waiting for a frame. A root has no
    // parent: it is marked done, and the no-op handle gives control back to whoever resumed it.
    return p.parent;
  }
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight so that the handlers can sort it by type.
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e, state ? state->owner : nullptr);
  } catch (...) {
    Log::Exception("unknown exception in a routine", Log::StackText(1), state ? state->owner : nullptr);
  }
  // The state is shared, so an exception in a child marks the whole chain as stopped.
  if (state) state->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  // The child has not run yet, because routines start suspended; it needs the state before its
  // first wait, which writes there.
  child.state = parent.promise().state;
  child.parent = parent;
  if (child.state) child.state->leaf = h_;
  return h_;
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::None); }

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Fixed);
  // For this kind, until holds the pass number at suspension, not a time.
  StateOf(h).until = static_cast<double>(World::Current().routinePass());
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::EndOfFrame);
  StateOf(h).until = static_cast<double>(World::Current().routinePass());
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Seconds);
  // An absolute deadline: 0.5 seconds awaited at time 12 gives 12.5.
  StateOf(h).until = World::Current().clock().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Realtime);
  StateOf(h).until = World::Current().clock().realtime + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Until);
  StateOf(h).predicate = pred;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::While);
  StateOf(h).predicate = pred;
}

void AsyncOperation::Awaiter::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Async);
  // Only a plain pointer is kept, so the operation must outlive the wait.
  StateOf(h).op = op;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
  if (done_)
    fn(*this);
  else
    completed_.push_back(std::move(fn));
}

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  // With done_ set and the list moved out first, a callback that calls OnCompleted runs its
  // function at once instead of growing the vector being iterated.
  auto fns = std::move(completed_);
  completed_.clear();
  for (auto& f : fns) f(*this);
}

// ---- time ----

namespace {
World::Clock& C() { return World::Current().clock(); }
}  // namespace

float Time::deltaTime() { return C().inFixed ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().inFixed ? C().fixedDeltaTime : C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::set_fixedDeltaTime(float step) {
  if (step <= 0.0001f) {
    Log::Error("The fixed time step must be above 0.0001 s");
    return;
  }
  C().fixedDeltaTime = step;
}
// A 0.02 step at time scale 0.5 lasts 0.04 unscaled seconds; at scale 0 the plain step is returned
// to avoid dividing by zero.
float Time::fixedUnscaledDeltaTime() { return C().timeScale > 0 ? C().fixedDeltaTime / C().timeScale : C().fixedDeltaTime; }
float Time::time() { return static_cast<float>(C().inFixed ? C().fixedTime : C().time); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtime); }
double Time::realtimeSinceStartupAsDouble() { return C().realtime; }
float Time::timeSinceLevelLoad() { return World::Current().timeSinceLevelLoad(); }
int Time::frameCount() { return C().frameCount; }
float Time::timeScale() { return C().timeScale; }
void Time::set_timeScale(float s) {
  if (s < 0) {
    Log::Error("The time scale cannot be negative");
    return;
  }
  C().timeScale = s;
}
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
// Zero or a negative value keeps the old limit without logging.
void Time::set_maximumDeltaTime(float s) { C().maximumDeltaTime = s > 0 ? s : C().maximumDeltaTime; }
bool Time::inFixedTimeStep() { return C().inFixed; }
float Time::smoothDeltaTime() { return C().smoothDeltaTime; }

}  // namespace engine

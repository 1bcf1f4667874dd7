/*
 * Runs coroutines for their owning components and resumes each when the wait it last asked for is
 * due. Start runs a new sequence at once up to its first wait, where WaitAwaiter stores the
 * suspended handle and the kind of wait in the running Routine, found through thread-local
 * pointers. The Resume passes then hand due routines to Run. A routine that ends or is stopped
 * leaves an entry marked dead, which is erased after a pass that no running sequence encloses.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
thread_local Scheduler::Routine* g_running = nullptr;
thread_local Scheduler* g_runningScheduler = nullptr;
}  // namespace

Scheduler::Routine* Scheduler::Running() { return g_running; }
Scheduler* Scheduler::RunningScheduler() { return g_runningScheduler; }

// An Until whose condition already holds goes on without suspending; the other kinds always
// suspend.
bool WaitAwaiter::await_ready() const noexcept {
  return kind == WaitKind::Until && until && until();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
  Scheduler::Routine* r = Scheduler::Running();
  Scheduler* s = Scheduler::RunningScheduler();
  if (!r || !s) {
    std::fprintf(stderr, "a sequence waited outside of Component::StartCoroutine\n");
    std::terminate();
  }
  // May be a nested sequence's handle, so the next resume enters there and not at the root.
  r->leaf = h;
  r->wait = kind;
  r->until = until;
  switch (kind) {
    case WaitKind::Seconds:
      r->wakeAt = s->time().time + seconds;
      break;
    case WaitKind::RealSeconds:
      r->wakeAt = s->time().unscaledTime + seconds;
      break;
    default:
      r->wakeAt = 0;
      break;
  }
}

Scheduler::~Scheduler() {
  for (auto& r : routines_) {
    if (!r->dead && r->root) r->root.destroy();
  }
}

CoroutineId Scheduler::Start(Component* owner, Task task) {
  if (!task.valid()) return {};
  auto r = std::make_unique<Routine>();
  r->id = nextId_++;
  r->owner = owner;
  r->root = task.release();
  r->leaf = r->root;
  // Stays valid if the sequence starts others and routines_ grows, since each Routine has its own
  // allocation.
  Routine& ref = *r;
  routines_.push_back(std::move(r));
  const CoroutineId id{ref.id};
  Run(ref);
  return ref.dead ? CoroutineId{} : id;
}

void Scheduler::Run(Routine& r) {
  // A running sequence may start another, so the outer pair is restored afterwards.
  Routine* prev = g_running;
  Scheduler* prevS = g_runningScheduler;
  g_running = &r;
  g_runningScheduler = this;
  r.wait = WaitKind::None;
  ++r.running;
  ++depth_;
  r.leaf.resume();
  --depth_;
  // Must drop before the Kill below, which would otherwise only request the stop again.
  --r.running;
  g_running = prev;
  g_runningScheduler = prevS;
  r.suspendedInPass = pass_;
  r.suspendedFrame = time_.frameCount;
  if (r.root.done() || r.stopRequested) Kill(r);
}

void Scheduler::Kill(Routine& r) {
  if (r.dead) return;
  if (r.running > 0) {
    // Still on the call stack: it is destroyed once it returns to us.
    r.stopRequested = true;
    return;
  }
  // Set before the frame is destroyed, so a destructor in it that calls Stop finds nothing left to
  // do.
  r.dead = true;
  // Destroying the outermost frame destroys the nested sequences it awaits.
  r.root.destroy();
  r.root = {};
  r.leaf = {};
  r.until = nullptr;
}

void Scheduler::Stop(CoroutineId id) {
  for (auto& r : routines_)
    if (r->id == id.value) Kill(*r);
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) Kill(*r);
}

bool Scheduler::IsRunning(CoroutineId id) const {
  for (auto& r : routines_)
    if (r->id == id.value) return !r->dead && !r->stopRequested;
  return false;
}

std::size_t Scheduler::CountOf(const Component* owner) const {
  std::size_t n = 0;
  for (auto& r : routines_)
    if (r->owner == owner && !r->dead && !r->stopRequested) ++n;
  return n;
}

std::size_t Scheduler::count() const {
  std::size_t n = 0;
  for (auto& r : routines_)
    if (!r->dead && !r->stopRequested) ++n;
  return n;
}

void Scheduler::Resume(bool (*due)(const Routine&, const Time&)) {
  ++pass_;
  // Routines appended during the pass lie beyond n, and indexing survives the vector's
  // reallocation.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine& r = *routines_[i];
    // A sequence that started or waited during this pass goes on in a later one.
    if (r.dead || r.running || r.suspendedInPass == pass_) continue;
    if (due(r, time_)) Run(r);
  }
  // Inside a running sequence, Run and the outer pass still use their routines and indices, so
  // erasing waits.
  if (depth_ == 0) Compact();
}

void Scheduler::Compact() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::unique_ptr<Routine>& r) { return r->dead; }),
                  routines_.end());
}

void Scheduler::ResumeFixedStep() {
  Resume([](const Routine& r, const Time&) { return r.wait == WaitKind::FixedStep; });
}

void Scheduler::ResumeFrame() {
  Resume([](const Routine& r, const Time& t) {
    // Frame waits last at least until the next frame, wherever in a frame they began.
    if (r.suspendedFrame >= t.frameCount) return false;
    switch (r.wait) {
      case WaitKind::NextFrame:
        return true;
      case WaitKind::Seconds:
        return t.time >= r.wakeAt;
      case WaitKind::RealSeconds:
        return t.unscaledTime >= r.wakeAt;
      case WaitKind::Until:
        // An empty condition counts as met, so such a wait lasts just until a later frame.
        return !r.until || r.until();
      default:
        return false;
    }
  });
}

void Scheduler::ResumeEndOfFrame() {
  Resume([](const Routine& r, const Time&) { return r.wait == WaitKind::EndOfFrame; });
}

}  // namespace eng

#pragma once
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

namespace eng {

// Runs the timed sequences of every component. Sequences are resumed at fixed points of the
// frame (see docs/ARCHITECTURE.md): after each physics step, after the per-frame calls, and
// at the end of the frame.
class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  CoroutineId Start(Component* owner, Task task);
  void Stop(CoroutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(CoroutineId id) const;
  std::size_t CountOf(const Component* owner) const;
  std::size_t count() const;

  void ResumeFixedStep();
  void ResumeFrame();  // next-frame, timed and condition waits
  void ResumeEndOfFrame();

  // Used by the awaitables to record what the running sequence waits for.
  struct Routine {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    std::function<bool()> until;
    std::uint64_t suspendedInPass = 0;
    std::uint64_t suspendedFrame = 0;
    int running = 0;
    bool stopRequested = false;
    bool dead = false;
  };
  static Routine* Running();
  const Time& time() const { return time_; }
  static Scheduler* RunningScheduler();

 private:
  void Run(Routine& r);
  void Kill(Routine& r);
  void Resume(bool (*due)(const Routine&, const Time&));
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<Routine>> routines_;
  std::uint64_t nextId_ = 1;
  std::uint64_t pass_ = 1;
  int depth_ = 0;
};

}  // namespace eng

#pragma once
// The millisecond clock the frame loop is handed. Nothing else in the engine reads the
// OS clock, so a test or a scripted run can step time exactly.
#include <chrono>

namespace engine {

class Clock {
public:
  virtual ~Clock() = default;
  /// Milliseconds since the program started (with fractions).
  virtual double now() const = 0;
  /// Called once per frame before the frame's work; a virtual clock steps here.
  virtual void beginFrame() {}
  virtual bool isVirtual() const { return false; }
};

class SteadyClock : public Clock {
public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  double now() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

private:
  std::chrono::steady_clock::time_point start_;
};

/// Advances exactly one frame (1000/30 ms by default) at each beginFrame, or on request.
class VirtualClock : public Clock {
public:
  explicit VirtualClock(double frameMs = 1000.0 / 30.0) : frameMs_(frameMs) {}
  double now() const override { return now_; }
  void beginFrame() override { now_ += frameMs_; }
  bool isVirtual() const override { return true; }
  void advance(double ms) { now_ += ms; }
  double frameMs() const { return frameMs_; }

private:
  double frameMs_;
  double now_ = 0;
};

}  // namespace engine

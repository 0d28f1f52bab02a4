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
/// The time is computed from the frame count, never summed frame by frame: a sum of 1800
/// thirtieths of a second is not 60000, and periodic decisions compared against it slip a
/// frame each period.
class VirtualClock : public Clock {
public:
  VirtualClock() = default;
  explicit VirtualClock(double frameMs) : frameNum_(frameMs), frameDen_(1) {}
  double now() const override { return base_ + static_cast<double>(frames_) * frameNum_ / frameDen_; }
  void beginFrame() override { ++frames_; }
  bool isVirtual() const override { return true; }
  void advance(double ms) { base_ += ms; }
  double frameMs() const { return frameNum_ / frameDen_; }

private:
  double frameNum_ = 1000, frameDen_ = 30;  ///< one frame is frameNum_ / frameDen_ ms
  long long frames_ = 0;
  double base_ = 0;  ///< time added by advance()
};

}  // namespace engine

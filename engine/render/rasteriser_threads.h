#pragma once
// How many threads Mesa's software rasteriser draws with. Left to itself, llvmpipe starts one
// per CPU the machine has, and each more than a frame needs costs CPU of its own: in a
// 480 × 860 window the app took 40 % of a core with one thread, 58 % with two and 109 % with
// fifteen, though one already draws its frames in a third of the budget of 30 a second. A
// screensaver should use the fewest that keep its frame rate.

namespace engine {

/// Megapixels one rasteriser thread keeps at 30 frames a second with room to spare (at
/// 1920 × 1080 one thread drew 20 frames a second, two held 30).
constexpr double kMegapixelsPerRasteriserThread = 0.7;

/// Threads for frames of `pixels` with `cpus` CPUs to run on: one per
/// kMegapixelsPerRasteriserThread, at least one, at most one fewer than the CPUs (the app's
/// own thread needs one too) unless there is only one.
int rasteriserThreads(double pixels, unsigned cpus);

/// Sets LP_NUM_THREADS for frames of up to `pixels` before the first GL context is made,
/// unless it is set already (by the user, a benchmark); other drivers do not read it.
void chooseRasteriserThreads(double pixels);

}  // namespace engine

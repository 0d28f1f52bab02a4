// Whole-frame benchmark: the real app on the harness, drawn offscreen by the real renderer on
// Mesa's software rasteriser, every frame finished before the next (so the time is what the
// rasteriser spends, not only what the renderer submits).
//
//   build/bin/bench_frame              every scene at 1 and 2 rasteriser threads (a table)
//   build/bin/bench_frame --only flat  scenes whose name holds "flat"
//   build/bin/bench_frame --frames 60  measured frames per scene (default 30)
//   build/bin/bench_frame --layers     also where each scene's covered pixels go (its last
//                                      frame at 2 threads, per picture, largest first)
//   build/bin/bench_frame --costs      instead of the table: what the drawn objects of each
//                                      picture cost the frame (the frame's time without them,
//                                      the tree held still; the median of rounds that alternate
//                                      with and without, as the machine's speed drifts), at the
//                                      rasteriser threads LP_NUM_THREADS gives (default 1); of
//                                      each, the part spent in render(), and the draw calls,
//                                      triangles and covered screens it takes
//   build/bin/bench_frame --batches    instead of the table: each scene's frame time with the
//                                      renderer's batches for llvmpipe's fast path and without,
//                                      frames of the two interleaved in one process
//   build/bin/bench_frame --shared     the same for layers that share a texture fetch
//   build/bin/bench_frame --window     in a real window (needs DISPLAY) instead of offscreen
//   build/bin/bench_frame --reference  with the renderer's savings off: every layer drawn
//                                      whole, as before they existed (the "before" figures)
//
// Columns: median frame time (step + draw + finish) at LP_NUM_THREADS=1 and 2, the median
// time the calling thread spends inside Renderer::render at 2 threads (submission plus any
// wait for the driver; snapshots with one frame of latency, as real windows draw them), draw
// calls, and covered pixels per screen pixel.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/frame/frame_scenes.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"

namespace {

constexpr int kW = 480, kH = 860;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Row {
  double frameMs[2] = {0, 0};  // at 1 and 2 threads
  double renderMs = 0, draws = 0, covered = 0;
};

/// The objects a frame draws (not groups), front of the tree last.
void drawnObjects(engine::DisplayObject& o, std::vector<engine::DisplayObject*>& out) {
  if (!o.isVisible || !(o.alpha > 0)) return;
  if (o.kind() != engine::Kind::Group) {
    out.push_back(&o);
    return;
  }
  for (const auto& c : static_cast<engine::Group&>(o).children()) drawnObjects(*c, out);
}

std::string labelOf(const engine::DisplayObject& o) {
  std::string l = o.kind() == engine::Kind::Image || o.kind() == engine::Kind::Sprite
                      ? static_cast<const engine::Image&>(o).path()
                      : engine::kindName(o.kind());
  if (!o.name.empty()) l += " (" + o.name + ")";
  return l;
}

// `compare`: "batches", "shared", "rects", "pairs", "shown", "views", "smooth" or "constants"
// for the comparison of the renderer with and without that saving (Renderer::setBinBatches,
// setSharedFetches, setExactRects, setTextPairs, setDrawAtPixels, setSnapshotViews,
// setSmoothSampling, setBlendConstants); empty for the table.
int worker(int frames, const std::string& only, bool reference, bool layers, bool costs, bool window,
           const std::string& compare) {
  const bool comparing = !compare.empty();
  if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Console quiet;
  engine::GlWindow win(quiet);
  engine::GlWindowOptions wo;
  wo.headless = !window;
  wo.vsync = false;
  wo.width = kW;
  wo.height = kH;
  if (!win.open(wo)) {
    std::fprintf(stderr, "bench_frame: no offscreen OpenGL context\n");
    return 1;
  }
  std::fprintf(stdout, "#gl\t%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (comparing)
    std::printf("| scene | without %s (ms) | with (ms) | ratio | ratio of CPU time | in render(), without / with (ms) |\n"
                "|---|---|---|---|---|---|\n",
                compare.c_str());
  using clock = std::chrono::steady_clock;
  auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (const framebench::Scene& sc : framebench::allScenes()) {
    if (!only.empty() && sc.name.find(only) == std::string::npos) continue;
    auto h = framebench::prepare(sc);
    engine::Renderer r(h->rt->resources, h->rt->fonts);
    if (!r.init()) return 1;
    r.setSnapshotLatency(!reference);  // as real windows draw
    if (reference) {
      r.setOcclusion(false);
      r.setTrimming(false);
      r.setUnmasking(false);
      r.setFusion(false);
    }
    engine::View v = engine::View::fit(kW, kH);
    v.scale = h->rt->pixelScale();
    std::vector<std::pair<std::string, double>> log;
    std::vector<double> frame, render, draws, covered;
    double flat = 0;    // of the last frame's covered pixels, those drawn without a texture fetch
    double smooth = 0;  // and those that read the nearest texel
    for (int i = -10; i < frames; ++i) {  // ten frames to upload textures and warm caches
      r.setCoverageLog(layers && i == frames - 1 ? &log : nullptr);
      const auto t0 = clock::now();
      h->rt->step();
      const auto t1 = clock::now();
      r.render(h->rt->stage, v);
      const auto t2 = clock::now();
      win.swap();  // headless: waits for the driver to finish the frame
      const auto t3 = clock::now();
      if (i < 0) continue;
      frame.push_back(ms(t3 - t0));
      render.push_back(ms(t2 - t1));
      draws.push_back(r.stats().drawCalls);
      covered.push_back(r.stats().coveredPixels / (static_cast<double>(kW) * kH));
      flat = r.stats().flatPixels;
      smooth = r.stats().smoothPixels;
    }
    r.setCoverageLog(nullptr);
    if (comparing) {
      // The same frames by a second renderer without the saving (without the batches for
      // llvmpipe's fast path: its pictures in RGBA, its sky fused), four frames each by
      // turns: this machine's speed drifts more between minutes than the difference.
      engine::Renderer without(h->rt->resources, h->rt->fonts);
      if (!without.init()) return 1;
      if (compare == "batches") without.setBinBatches(false);
      else if (compare == "rects") without.setExactRects(false);
      else if (compare == "pairs") without.setTextPairs(false);
      else if (compare == "shown") without.setDrawAtPixels(false);
      else if (compare == "views") without.setSnapshotViews(false);
      else if (compare == "smooth") without.setSmoothSampling(false);
      else if (compare == "constants") without.setBlendConstants(false);
      else without.setSharedFetches(false);
      without.setSnapshotLatency(true);
      // Wall time, and the process's CPU time (the rasteriser's threads included): with more
      // than one thread the two part, and a screensaver's cost is the second.
      std::vector<double> with, plain, withCpu, plainCpu, withRender, plainRender;
      // The second renderer first draws as many frames alone as the first did (its packs' and
      // products' cells are read back only after frames of its own), and the two take turns
      // going first: without that, two equal renderers compared 0.95 to 0.99 in sphere scenes.
      for (int k = -10; k < frames; ++k) {
        h->rt->step();
        without.render(h->rt->stage, v);
        win.swap();
      }
      auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
      };
      for (int round = 0; round < 14; ++round)
        for (engine::Renderer* rr : round % 2 == 0 ? std::array{&without, &r} : std::array{&r, &without}) {
          for (int k = 0; k < 4; ++k) {
            h->rt->step();
            const auto t0 = clock::now();
            const double c0 = cpuMs();
            rr->render(h->rt->stage, v);
            const auto t1 = clock::now();
            win.swap();
            if (k > 0 && round > 1) {
              (rr == &r ? with : plain).push_back(ms(clock::now() - t0));
              (rr == &r ? withCpu : plainCpu).push_back(cpuMs() - c0);
              (rr == &r ? withRender : plainRender).push_back(ms(t1 - t0));
            }
          }
        }
      std::fprintf(stdout, "| %s | %.2f | %.2f | %.3f | %.3f | %.2f / %.2f |\n", sc.name.c_str(), median(plain), median(with),
                   median(with) / median(plain), median(withCpu) / median(plainCpu), median(plainRender),
                   median(withRender));
      std::fflush(stdout);
      continue;
    }
    if (costs) {
      double stillRender = 0;  // the last still() call's median time in render()
      engine::RenderStats stillStats;
      auto still = [&](int n) {  // the same tree drawn again and again
        std::vector<double> t, inRender;
        for (int k = 0; k < n; ++k) {
          const auto a = clock::now();
          r.render(h->rt->stage, v);
          inRender.push_back(ms(clock::now() - a));
          stillStats = r.stats();
          win.swap();
          t.push_back(ms(clock::now() - a));
        }
        stillRender = median(inRender);
        return median(t);
      };
      still(10);  // the first frames drawn still settle what the moving ones left
      std::vector<engine::DisplayObject*> drawn;
      drawnObjects(*h->rt->stage.root(), drawn);
      std::map<std::string, std::vector<engine::DisplayObject*>> byLabel;
      for (engine::DisplayObject* o : drawn) byLabel[labelOf(*o)].push_back(o);
      // Objects of one label are hidden together, and each cost is the median of rounds
      // that alternate the whole frame with the frame without them: this machine's speed
      // drifts more between minutes than one layer costs.
      std::vector<double> bases;
      struct Saved {
        double frame, render;
        int draws, triangles;
        double screens;
        std::string label;
      };
      std::vector<Saved> saved;
      for (const auto& [label, objects] : byLabel) {
        std::vector<double> diffs, renderDiffs;
        engine::RenderStats baseStats;
        for (int round = 0; round < 7; ++round) {
          const double base = still(3);
          const double baseRender = stillRender;
          baseStats = stillStats;
          for (engine::DisplayObject* o : objects) o->isVisible = false;
          diffs.push_back(base - still(3));
          renderDiffs.push_back(baseRender - stillRender);
          for (engine::DisplayObject* o : objects) o->isVisible = true;
          bases.push_back(base);
        }
        const std::string counted = objects.size() > 1 ? " (" + std::to_string(objects.size()) + ")" : "";
        saved.push_back({median(diffs), median(renderDiffs), baseStats.drawCalls - stillStats.drawCalls,
                         baseStats.triangles - stillStats.triangles,
                         (baseStats.coveredPixels - stillStats.coveredPixels) / (static_cast<double>(kW) * kH),
                         label + counted});
      }
      std::sort(saved.begin(), saved.end(), [](const Saved& x, const Saved& y) { return x.frame > y.frame; });
      std::fprintf(stdout, "%s: %.2f ms a frame held still\n"
                           "  saved ms, of it in render(), draw calls, triangles, covered screens: without each\n",
                   sc.name.c_str(), median(bases));
      for (size_t k = 0; k < saved.size() && k < 40; ++k)
        std::fprintf(stdout, "  %6.2f ms  %5.2f  %3d  %5d  %5.3f  %s\n", saved[k].frame, saved[k].render, saved[k].draws,
                     saved[k].triangles, saved[k].screens, saved[k].label.c_str());
      std::fflush(stdout);
      continue;
    }
    std::map<std::string, double> byLabel;
    for (const auto& [label, px] : log) byLabel[label] += px;
    if (layers && flat > 0) byLabel["(of all these: drawn flat, without a texture fetch)"] = flat;
    if (layers && smooth > 0) byLabel["(of all these: reading the nearest texel, where smooth)"] = smooth;
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [label, px] : byLabel) sorted.emplace_back(px / (static_cast<double>(kW) * kH), label);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [screens, label] : sorted) std::fprintf(stdout, "L\t%s\t%.3f\t%s\n", sc.name.c_str(), screens, label.c_str());
    std::fprintf(stdout, "R\t%s\t%.2f\t%.2f\t%.0f\t%.2f\n", sc.name.c_str(), median(frame), median(render),
                 median(draws), median(covered));
    std::fflush(stdout);
  }
  return 0;
}

/// Runs this program as a worker with `threads` rasteriser threads; rows by scene name.
bool runWorker(const char* self, int threads, int frames, const std::string& only, bool reference, bool layers, bool window,
               std::vector<std::string>& layerLines, std::vector<std::string>& order,
               std::map<std::string, Row>& rows, std::string& gl) {
  std::string cmd = "LP_NUM_THREADS=" + std::to_string(threads) + " '" + self + "' --worker --frames " +
                    std::to_string(frames);
  if (!only.empty()) cmd += " --only '" + only + "'";
  if (reference) cmd += " --reference";
  if (window) cmd += " --window";
  if (layers && threads == 2) cmd += " --layers";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::vector<std::string> f;
    char* save = nullptr;
    for (char* t = strtok_r(line, "\t\n", &save); t; t = strtok_r(nullptr, "\t\n", &save)) f.emplace_back(t);
    if (f.size() == 2 && f[0] == "#gl") gl = f[1];
    if (f.size() == 4 && f[0] == "L") layerLines.push_back("| " + f[1] + " | " + f[3] + " | " + f[2] + " |");
    if (f.size() != 6 || f[0] != "R") continue;
    if (!rows.count(f[1])) order.push_back(f[1]);
    Row& r = rows[f[1]];
    r.frameMs[threads - 1] = std::atof(f[2].c_str());
    if (threads == 2) {
      r.renderMs = std::atof(f[3].c_str());
      r.draws = std::atof(f[4].c_str());
      r.covered = std::atof(f[5].c_str());
    }
  }
  return pclose(p) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool isWorker = false, reference = false, layers = false, costs = false, window = false;
  std::string compare;
  int frames = 30;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--worker") isWorker = true;
    else if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--reference") reference = true;
    else if (a == "--layers") layers = true;
    else if (a == "--costs") costs = true;
    else if (a == "--window") window = true;
    else if (a == "--batches") compare = "batches";
    else if (a == "--shared") compare = "shared";
    else if (a == "--rects") compare = "rects";
    else if (a == "--pairs") compare = "pairs";
    else if (a == "--shown") compare = "shown";
    else if (a == "--smooth") compare = "smooth";
    else if (a == "--constants") compare = "constants";
    else if (a == "--views") compare = "views";
    else if (a == "--help") {
      std::printf("usage: bench_frame [--frames N] [--only TEXT] [--layers | --costs | --batches | --shared | --rects | --pairs | --shown | --views | --smooth | --constants] [--reference] [--window]\n");
      return 0;
    } else {
      std::fprintf(stderr, "bench_frame: unknown argument %s (try --help)\n", a.c_str());
      return 2;
    }
  }
  if (isWorker) return worker(frames, only, reference, layers, false, window, "");
  if (costs) {
    setenv("LP_NUM_THREADS", "1", 0);
    return worker(frames, only, reference, false, true, window, "");
  }
  if (!compare.empty()) {
    setenv("LP_NUM_THREADS", "1", 0);
    return worker(frames, only, reference, false, false, window, compare);
  }

  std::vector<std::string> order;
  std::map<std::string, Row> rows;
  std::vector<std::string> layerLines;
  std::string gl;
  for (int threads : {1, 2}) {
    if (!runWorker(argv[0], threads, frames, only, reference, layers, window, layerLines, order, rows, gl)) {
      std::fprintf(stderr, "bench_frame: the worker at %d threads failed\n", threads);
      return 1;
    }
  }
  std::printf("%d x %d, %d frames a scene, %s%s\n\n", kW, kH, frames, gl.c_str(),
              reference ? ", reference renderer (savings off)" : "");
  std::printf("| scene | frame ms, 1 thread | frame ms, 2 threads | in render() ms | draw calls | covered / screen |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const std::string& name : order) {
    const Row& r = rows[name];
    std::printf("| %s | %.1f | %.1f | %.1f | %.0f | %.1f |\n", name.c_str(), r.frameMs[0], r.frameMs[1],
                r.renderMs, r.draws, r.covered);
  }
  if (!layerLines.empty()) {
    std::printf("\n| scene | picture | covered / screen |\n|---|---|---|\n");
    for (const std::string& l : layerLines) std::printf("%s\n", l.c_str());
  }
  return 0;
}

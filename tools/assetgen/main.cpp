// assetgen: makes every picture and sound of the app into a resource folder.
//   assetgen --out DIR [--contact-sheet PATH.png] [--only SUBSTRING] [--threads N]

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/cpus.h"
#include "tools/assetgen/app_icons.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/jobs.h"

using namespace assetgen;

namespace {

void usage() {
    std::fprintf(stderr, "usage: assetgen --out DIR [--contact-sheet PATH.png] [--only SUBSTRING] [--threads N]\n");
}

// Workers draw jobs from one shared counter, so a long job holds up only its own thread. Returning
// only after every job has finished is what lets phase 2 read the pictures phase 1 published.
bool runPhase(std::vector<Job*>& jobs, Context& ctx, unsigned threads) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // fetch_add hands each index to one worker. With 3 jobs and 2 threads the counter ends at
        // 5, since each worker stops on an index past the end.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            auto t0 = std::chrono::steady_clock::now();
            bool r = jobs[i]->run(ctx);
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("assetgen: %-40s %s %.2f s\n", jobs[i]->name.c_str(), r ? "ok" : "FAILED", s);
            // Only ever set to false, so a later success cannot hide a failure, and the remaining
            // jobs still run.
            if (!r) ok = false;
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, contact, only;
    // --threads replaces this and is raised to at least 1: with no workers a phase would report
    // success without running a job.
    unsigned threads = engine::usableCpus();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value matches no branch and ends in the usage text.
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--contact-sheet" && i + 1 < argc) contact = argv[++i];
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--threads" && i + 1 < argc) threads = unsigned(std::max(1, std::atoi(argv[++i])));
        else {
            usage();
            return 2;
        }
    }
    if (out.empty()) {
        usage();
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    auto t0 = std::chrono::steady_clock::now();
    std::vector<Job> all;
    addBodyJobs(all);
    addShadingJobs(all);
    addSpaceJobs(all);
    addSheetJobs(all);
    addThemeJobs(all);
    addAdvertJobs(all);
    addSoundJobs(all);
    addAppIconJobs(all);

    Context ctx(out);
    bool ok = true;
    for (int phase = 1; phase <= 2; ++phase) {
        // Points into all, which must not grow from here on.
        std::vector<Job*> todo;
        for (Job& j : all)
            if (j.phase == phase && (only.empty() || j.name.find(only) != std::string::npos))
                todo.push_back(&j);
        // runPhase stands left of && so that phase 2 still runs after a failed phase 1.
        ok = runPhase(todo, ctx, threads) && ok;
    }
    if (!contact.empty()) ok = writeContactSheet(out, contact) && ok;
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("assetgen: %s in %.1f s with %u threads\n", ok ? "done" : "FAILED", s, threads);
    return ok ? 0 : 1;
}

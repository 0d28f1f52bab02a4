/*
 * Gives jobs a shared place for their results and queues the jobs for bodies and cloud layers.
 * Files go below the output folder, while published images stay in memory under a key for jobs
 * that run later. One mutex guards the image map and the path list; encoding and disk writes
 * happen outside it, so threads don't wait for each other there.
 */
#include "tools/assetgen/jobs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/bodies.h"
#include "tools/assetgen/clouds.h"

namespace assetgen {

bool Context::savePicture(const std::string& relPath, const Image& img) {
    std::string full = outDir_ + "/" + relPath;
    makeDirs(std::filesystem::path(full).parent_path().string());
    // The match is case-sensitive, and any other ending is written as PNG.
    bool jpg = relPath.size() > 4 && relPath.substr(relPath.size() - 4) == ".jpg";
    bool ok = jpg ? img.writeJpg(full, 90) : img.writePng(full);
    if (ok) {
        std::lock_guard<std::mutex> lock(mu_);
        pictures_.push_back(relPath);
    }
    return ok;
}

bool Context::saveBytes(const std::string& relPath, const std::vector<unsigned char>& bytes) {
    std::string full = outDir_ + "/" + relPath;
    makeDirs(std::filesystem::path(full).parent_path().string());
    FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", full.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that it runs even after a short write. Its result
    // counts because buffered bytes may fail to reach the disk only now.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

void Context::publish(const std::string& key, Image img) {
    std::lock_guard<std::mutex> lock(mu_);
    published_[key] = std::move(img);
}

const Image* Context::find(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = published_.find(key);
    // The pointer is used after the lock is released. That works because std::map doesn't move its
    // entries when other keys are added.
    return it == published_.end() ? nullptr : &it->second;
}

const Image* Context::findOrLoad(const std::string& key, const std::string& relPath) {
    // find and publish each lock the non-recursive mutex, so this method must not hold it when
    // calling them.
    if (const Image* img = find(key)) return img;
    Image img;
    if (!loadPicture(outDir_ + "/" + relPath, img)) return nullptr;
    publish(key, std::move(img));
    return find(key);
}

std::vector<std::string> Context::writtenPictures() const {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::string> v = pictures_;
    // Paths were added in the order the threads finished; sorting makes the list repeatable.
    std::sort(v.begin(), v.end());
    return v;
}

void addBodyJobs(std::vector<Job>& jobs) {
    for (const BodyInfo& b : bodies()) {
        // The closure runs after this loop has ended, so it captures its own copy of b.
        jobs.push_back({b.file, 1, [b](Context& ctx) {
                            Image img = b.make();
                            // Saving must precede publish, which moves the pixels out of img.
                            bool ok = ctx.savePicture(b.file, img);
                            ctx.publish("body:" + b.key, std::move(img));
                            return ok;
                        }});
    }
    for (const CloudInfo& c : cloudLayers()) {
        std::string base = "gfx/planet_clouds" + std::to_string(c.number);
        jobs.push_back({base + ".jpg", 1, [c, base](Context& ctx) {
                            // Both pictures come from one density field, so the shadows match the
                            // clouds. If the first save fails, the second is skipped.
                            Field f = c.density();
                            return ctx.savePicture(base + ".jpg", cloudImage(f)) &&
                                   ctx.savePicture(base + "_shadow.jpg", cloudShadowImage(f));
                        }});
    }
}

}  // namespace assetgen

// The unit of work of the generator: one job writes one or a few files. Jobs of phase 1
// are independent; phase 2 jobs may read pictures that phase 1 published.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

class Context {
public:
    explicit Context(std::string outDir) : outDir_(std::move(outDir)) {}
    const std::string& outDir() const { return outDir_; }
    // Writes a picture as JPEG or PNG by the path's extension, relative to the output folder.
    bool savePicture(const std::string& relPath, const Image& img);
    // Writes raw bytes relative to the output folder.
    bool saveBytes(const std::string& relPath, const std::vector<unsigned char>& bytes);
    // Keeps a picture for later phases (body maps for icons and the splash).
    void publish(const std::string& key, Image img);
    const Image* find(const std::string& key) const;
    // A published picture, or else the file of an earlier run read back (for --only runs).
    const Image* findOrLoad(const std::string& key, const std::string& relPath);
    std::vector<std::string> writtenPictures() const;  // every picture path saved so far, sorted

private:
    std::string outDir_;
    mutable std::mutex mu_;
    std::map<std::string, Image> published_;
    std::vector<std::string> pictures_;
};

struct Job {
    std::string name;  // what it makes, for the log
    int phase = 1;
    std::function<bool(Context&)> run;
};

void addBodyJobs(std::vector<Job>& jobs);
void addShadingJobs(std::vector<Job>& jobs);
void addSpaceJobs(std::vector<Job>& jobs);
void addSheetJobs(std::vector<Job>& jobs);
void addThemeJobs(std::vector<Job>& jobs);
void addAdvertJobs(std::vector<Job>& jobs);
void addSoundJobs(std::vector<Job>& jobs);

}  // namespace assetgen

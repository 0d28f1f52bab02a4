#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/assetgen/image.h"
#include "tools/assetgen/text.h"

namespace assetgen {

bool writeContactSheet(const std::string& resDir, const std::string& outPath) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(resDir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".png" || ext == ".jpg")) files.push_back(fs::relative(it->path(), resDir).string());
    }
    std::sort(files.begin(), files.end());
    const int cell = 200, thumb = 180, label = 30, cols = 8;
    int rows = int((files.size() + cols - 1) / cols);
    Image sheet(cols * cell, std::max(1, rows) * (cell + label), {0.09f, 0.09f, 0.11f, 1});
    for (size_t i = 0; i < files.size(); ++i) {
        Image img;
        if (!loadPicture(resDir + "/" + files[i], img)) {
            std::fprintf(stderr, "assetgen: contact sheet cannot read %s\n", files[i].c_str());
            continue;
        }
        int cx = int(i % cols) * cell, cy = int(i / cols) * (cell + label);
        float s = std::min(float(thumb) / img.w(), float(thumb) / img.h());
        int tw = std::max(1, int(img.w() * s)), th = std::max(1, int(img.h() * s));
        Image t = img.resized(tw, th);
        int ox = cx + (cell - tw) / 2, oy = cy + 10 + (thumb - th) / 2;
        // A checkerboard shows where a PNG is transparent.
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                float c = ((x / 8 + y / 8) % 2) ? 0.22f : 0.3f;
                sheet.set(ox + x, oy + y, {c, c, c});
            }
        sheet.paste(t, ox, oy);
        std::string name = fs::path(files[i]).filename().string();
        std::string size = std::to_string(img.w()) + "x" + std::to_string(img.h());
        displayFont().draw(sheet, name, float(cx + cell / 2), float(cy + cell + 4), 14, {0.9f, 0.9f, 0.95f}, 1, 0.5f);
        displayFont().draw(sheet, size, float(cx + cell / 2), float(cy + cell + 20), 12, {0.6f, 0.6f, 0.7f}, 1, 0.5f);
    }
    bool ok = sheet.writePng(outPath);
    if (ok) std::printf("assetgen: contact sheet %s (%zu pictures)\n", outPath.c_str(), files.size());
    return ok;
}

}  // namespace assetgen

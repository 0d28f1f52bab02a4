// Reading the generated resource folder for the asset tests.
#pragma once
#include <string>
#include <vector>

namespace restest {

std::string resPath(const std::string& rel);

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // 4 bytes a pixel
    bool ok() const { return w > 0; }
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

Picture loadPicture(const std::string& rel);

// Mean absolute difference (0..255, RGB) between two columns / rows.
double columnDiff(const Picture& p, int a, int b);
double rowDiff(const Picture& p, int a, int b);
// Mean difference of neighbouring columns over the whole picture (its usual texture).
double typicalColumnStep(const Picture& p);
double typicalRowStep(const Picture& p);

// Pixels with alpha above a threshold inside a rectangle.
int opaqueCount(const Picture& p, int x, int y, int w, int h, int threshold = 64);

}  // namespace restest

// One PNG with every generated picture as a labelled thumbnail, for review.
#pragma once
#include <string>

namespace assetgen {

bool writeContactSheet(const std::string& resDir, const std::string& outPath);

}  // namespace assetgen

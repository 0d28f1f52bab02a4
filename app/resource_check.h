#pragma once
// The start-up's look at the resource folder: without the app's own pictures, sounds and
// theme the app would run as a black screen with dozens of "cannot read" lines.
#include <string>

namespace app {

/// True when `dir` holds the app's resources; otherwise false and `error` is one line for
/// the user naming the folder and what is missing.
bool checkResourceFolder(const std::string& dir, std::string& error);

}  // namespace app

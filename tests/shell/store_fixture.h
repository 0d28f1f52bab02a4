#pragma once
// A store on a fresh documents folder whose console lines are collected for checking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/console.h"
#include "shell/options_store.h"
#include "temp_dir.h"

namespace shell::test {

class StoreTest : public ::testing::Test {
protected:
  StoreTest() {
    console.setHook([this](const std::string& line) { lines.push_back(line); });
  }

  std::filesystem::path settingsPath() const { return dir / store.defaultFileName(); }

  TempDir dir;
  engine::Console console;
  std::vector<std::string> lines;
  OptionsStore store{console, dir.path(), /*freeEdition=*/true};
};

}  // namespace shell::test

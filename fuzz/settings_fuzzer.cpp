// Any bytes as the settings file: the start-up either loads a record and stores exactly it,
// or keeps the file beside as damaged, and every reader meets a finite number.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/options_store.h"

namespace {

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    std::string tmpl = "/dev/shm/orbitarium-libfuzz-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    return std::filesystem::path(tmpl);
  }();
  return dir;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Console console;  // quiet: no hook, no echo
  const std::string raw(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder())) std::filesystem::remove(e.path(), ec);
  { std::ofstream(folder() / "settings_free", std::ios::binary) << raw; }

  const shell::OptionsStore store(console, folder(), true);
  const shell::Options options = shell::loadOrCreate(store);
  for (double v : {options.mainVolume(), options.musicVolume(), options.fxVolume(), options.zoom(), options.shade(),
                   options.clouds(), options.bgChange(), options.hudColor()[1]})
    if (!std::isfinite(v)) std::abort();
  const bool damaged = std::filesystem::exists(folder() / store.damagedFileName());
  if (damaged && (readFile(folder() / store.damagedFileName()) != raw || !(options == shell::Options::defaults())))
    std::abort();
  const std::optional<shell::Options> back = store.loadTable();
  if (size <= shell::OptionsStore::kMaxFileBytes && (!back || back->json() != options.json())) std::abort();
  return 0;
}

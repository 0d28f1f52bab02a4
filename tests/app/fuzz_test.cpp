// Seeded mutation loops over the two files the app reads from outside: the settings file and
// the script. Each loop runs a fixed number of mutated inputs (stopping early only if the
// machine is very slow) through the real reader on real files, and checks what a user would
// rely on: no crash or sanitizer report, the settings either loaded and stored again as read,
// or kept beside byte for byte; a script either refused naming its line or run to its end.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/display/shapes.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script.h"
#include "shell/crypt.h"
#include "shell/options_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kInputs = 20000;
constexpr auto kBudget = std::chrono::seconds(20);

// Thousands of saves each sync their file: on a memory file system that costs nothing.
class FuzzDir {
public:
  FuzzDir() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "orbitarium-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~FuzzDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One random change of the kinds that break parsers: flipped bits, lost or doubled pieces,
// spliced tokens, huge or odd numbers, deep nesting, cut ends.
std::string mutate(std::string s, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  static const char* tokens[] = {"{",    "}",     "[",      "]",     ",",        ":",   "\"",    "\\",   "null",
                                 "true", "false", "1e999",  "-0",    "1e-400",   "nan", "\\u0000", "\\ud800",
                                 "\xff", "\xc3",  "999999999999999999999", "\n", "wait", "tap", "touch", "key",
                                 "shot", "dump",  "quit",   "moved", "began",    "-1e308", " ", "#"};
  const int rounds = 1 + static_cast<int>(pick(4));
  for (int r = 0; r < rounds; ++r) {
    const std::size_t at = pick(s.size() + 1);
    switch (pick(7)) {
      case 0:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
        break;
      case 1: s.insert(at, tokens[pick(std::size(tokens))]); break;
      case 2: s.erase(at, pick(16)); break;
      case 3: {
        const std::size_t from = pick(s.size() + 1);
        s.insert(at, s.substr(from, pick(64)));
        break;
      }
      case 4: s.resize(pick(s.size() + 1)); break;
      case 5: s.insert(at, std::string(pick(200), "{[\""[pick(3)])); break;
      default: s.insert(at, 1, static_cast<char>(pick(256))); break;
    }
  }
  return s;
}

TEST(Fuzz, SettingsLoaderEitherLoadsOrKeepsTheFile) {
  std::mt19937 rng(16001);
  const std::string seeds[] = {
      shell::Options::defaults().json().dump(),
      R"({"zoom":2.5,"hudColor":[1,0,0.25],"showInfo":false,"future":{"list":[1,"two",null]},"note":"Grüße"})",
      "{}",
  };
  FuzzDir dir;
  engine::Console console;
  std::vector<std::string> lines;
  console.setHook([&](const std::string& l) { lines.push_back(l); });
  const auto file = dir.path() / "settings_free";
  int ran = 0, loaded = 0, damaged = 0;
  const auto start = Clock::now();
  for (; ran < kInputs && Clock::now() - start < kBudget; ++ran) {
    const std::string plain = mutate(seeds[static_cast<std::size_t>(ran) % std::size(seeds)], rng);
    // Mostly as the app writes it (rotated); now and then the raw bytes.
    const std::string raw = ran % 5 == 0 ? plain : shell::crypt(plain);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path(), ec);
    { std::ofstream(file, std::ios::binary) << raw; }
    lines.clear();

    const shell::OptionsStore store(console, dir.path(), true);
    const shell::Options options = shell::loadOrCreate(store);
    SCOPED_TRACE("input " + std::to_string(ran) + ": " + plain.substr(0, 200));
    ASSERT_TRUE(options.json().is_object());
    for (double v : {options.mainVolume(), options.musicVolume(), options.fxVolume(), options.bgChange(),
                     options.planetChange(), options.zoom(), options.shade(), options.clouds(),
                     options.hudColor()[0], options.hudColor()[2]})
      ASSERT_TRUE(std::isfinite(v));

    if (std::filesystem::exists(dir.path() / store.damagedFileName())) {
      ++damaged;
      ASSERT_EQ(readFile(dir.path() / store.damagedFileName()), raw);
      ASSERT_EQ(options, shell::Options::defaults());
    } else {
      ++loaded;
    }
    // Whatever came in, the file now holds exactly the record the app runs on.
    const std::optional<shell::Options> back = store.loadTable();
    ASSERT_TRUE(back) << lines.back();
    ASSERT_EQ(back->json(), options.json());
  }
  std::printf("settings loader: %d mutated inputs ran clean (%d loaded, %d kept as damaged)\n", ran, loaded, damaged);
  EXPECT_GT(loaded, 0);
  EXPECT_GT(damaged, 0);
}

TEST(Fuzz, ScriptReaderRefusesByLineOrRunsToTheEnd) {
  std::mt19937 rng(16002);
  const std::string seed =
      "# a session\nwait 500\ntap 240 430\ntouch began 10 20\ntouch moved 30 40.5\ntouch ended 30 40\n"
      "key back\nwheel 240 430 -3\nwait 100\nshot a b.png\ndump d.json\nwait 1e3\nquit\n";
  FuzzDir dir;
  const auto file = (dir.path() / "script.txt").string();
  int ran = 0, parsed = 0, refused = 0;
  const auto start = Clock::now();
  for (; ran < kInputs && Clock::now() - start < kBudget; ++ran) {
    const std::string text = mutate(seed, rng);
    { std::ofstream(file, std::ios::binary) << text; }
    SCOPED_TRACE("input " + std::to_string(ran) + ": " + text.substr(0, 300));
    engine::Script script;
    std::string error;
    if (!script.load(file, error)) {
      ++refused;
      ASSERT_EQ(error.rfind("script line ", 0), 0u) << error;
      continue;
    }
    ++parsed;
    double waits = 0;
    for (const auto& st : script.steps())
      if (st.verb == "wait") waits += std::strtod(st.args[0].c_str(), nullptr);
    if (waits > 120000) continue;  // runs long, but ends all the same: not worth the frames here
    // Run it on a bare runtime with something to touch; every wait is finite, so it ends.
    engine::VirtualClock clock;
    engine::Runtime rt(clock, {});
    auto target = engine::RectShape::create(480, 860);
    target->onTouch = [](const engine::TouchEvent&) { return true; };
    rt.display()->insert(target);
    bool quit = false;
    const engine::Script::Hooks hooks{[](const std::string&) { return true; }, [](const std::string&) { return true; },
                                      [&] { quit = true; }};
    for (int frame = 0; frame < 10000 && !quit && !script.finished(); ++frame) {
      script.tick(rt, hooks);
      rt.step();
    }
    ASSERT_TRUE(quit || script.finished()) << "the script did not end";
  }
  std::printf("script reader: %d mutated inputs ran clean (%d run, %d refused)\n", ran, parsed, refused);
  EXPECT_GT(parsed, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace

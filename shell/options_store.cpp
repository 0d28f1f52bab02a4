#include "shell/options_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/system/bounded_file.h"
#include "shell/crypt.h"

namespace shell {

namespace {

// The record nests two levels (the object and hudColor). A damaged file of nothing but
// brackets would otherwise make the decoder build millions of nested values (hundreds of MB
// for a 10 MB file) before it fails; no settings file of ours comes near this depth.
constexpr int kMaxNesting = 64;

bool nestsDeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return true;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return false;
}

nlohmann::json decode(const std::string& text) {
  if (nestsDeeperThan(text, kMaxNesting)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

// Writes all of `data`, riding out short writes and signals.
bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a failure here still leaves one whole file, so it is
// not reported.
void syncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

OptionsStore::OptionsStore(const engine::Console& console, std::filesystem::path documentsDir,
                           bool freeEdition)
    : console_(console),
      documentsDir_(std::move(documentsDir)),
      defaultFileName_(freeEdition ? "settings_free" : "settings_pro") {}

std::filesystem::path OptionsStore::pathOf(const std::string& fileName,
                                           const std::filesystem::path& dir) const {
  return (dir.empty() ? documentsDir_ : dir) / (fileName.empty() ? defaultFileName_ : fileName);
}

bool OptionsStore::saveTable(const Options& options, const std::string& fileName,
                             const std::filesystem::path& dir) const {
  const std::filesystem::path target = pathOf(fileName, dir);
  if (held_ && target == pathOf("", "")) {
    if (options == *held_) return true;  // nothing changed: the unreadable file stays as it is
    held_.reset();
  }
  std::filesystem::path temp = target;
  temp += ".tmp";

  // Text that is not valid UTF-8 (put in through json()) is replaced rather than thrown on.
  const std::string text = crypt(
      options.json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

  const auto fail = [&](bool removeTemp) {
    const std::string reason = std::strerror(errno);
    if (removeTemp) ::unlink(temp.c_str());
    console_.print("\nsaveTable(): FILE ERROR: " + reason);
    return false;
  };

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(false);
  if (!writeAll(fd, text) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return fail(true);
  }
  if (::close(fd) != 0) return fail(true);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(true);
  syncDirectory(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());

  console_.print("\nsaveTable(): OK");
  return true;
}

std::optional<Options> OptionsStore::loadTable(const std::string& fileName,
                                               const std::filesystem::path& dir,
                                               LoadStatus* status) const {
  const auto answer = [&](LoadStatus st) {
    if (status) *status = st;
  };
  engine::BoundedRead file = engine::readBoundedFile(pathOf(fileName, dir).string(), kMaxFileBytes);
  if (!file.ok()) {
    console_.print("loadTable(): FILE ERROR: " + file.reason);
    answer(file.status == engine::BoundedRead::Status::Missing ? LoadStatus::Missing : LoadStatus::Unreadable);
    return std::nullopt;
  }
  std::optional<Options> record = Options::fromJson(decode(crypt(file.content)));
  if (!record) {
    console_.print("loadTable(): DAMAGED: the file holds no settings record");
    answer(LoadStatus::Damaged);
    return std::nullopt;
  }
  console_.print("loadTable(): OK");
  answer(LoadStatus::Loaded);
  return record;
}

std::string OptionsStore::damagedFileName(int age) const {
  return defaultFileName_ + ".damaged" + (age > 0 ? "." + std::to_string(age) : std::string());
}

bool OptionsStore::keepDamaged() const {
  const auto at = [&](const std::string& name) { return (documentsDir_ / name).string(); };
  // Oldest first, so every rename goes to a name that has just been freed (or is dropped).
  for (int age = kDamagedKept - 1; age > 0; --age)
    ::rename(at(damagedFileName(age - 1)).c_str(), at(damagedFileName(age)).c_str());
  if (::rename(at(defaultFileName_).c_str(), at(damagedFileName()).c_str()) != 0) return false;
  syncDirectory(documentsDir_);
  return true;
}

Options loadOrCreate(const OptionsStore& store) {
  using Status = OptionsStore::LoadStatus;
  Status status = Status::Missing;
  std::optional<Options> loaded = store.loadTable("", "", &status);
  if (loaded) {
    const std::vector<std::string> reset = loaded->resetMistyped();
    if (!reset.empty()) {
      std::string names;
      for (const auto& n : reset) names += (names.empty() ? "" : ", ") + n;
      store.console().print("loadTable(): wrong-typed settings reset to their defaults: " + names);
    }
    store.saveTable(*loaded);
    return std::move(*loaded);
  }
  Options options = Options::defaults();
  if (status == Status::Damaged && store.keepDamaged()) {
    store.console().print("loadTable(): the settings were reset to the defaults; the damaged file is kept as " +
                          store.damagedFileName());
    status = Status::Missing;
  }
  if (status == Status::Missing) {
    store.saveTable(options);
  } else {
    store.console().print("loadTable(): the settings file is left as it is; running on the defaults");
    store.holdUntilChanged(options);
  }
  return options;
}

}  // namespace shell

#include "shell/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace shell {

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Log::Log(std::filesystem::path documentsDir, std::string_view appName, std::string_view version,
         Now now)
    : path_(std::move(documentsDir) / "log.txt"), now_(std::move(now)) {
  if (!now_) now_ = [] { return std::time(nullptr); };
  logTxt_.append(appName).append(" ").append(version);
}

Log::~Log() {
  if (hooked_) hooked_->setHook(std::move(previousHook_));
}

void Log::installPrintHook(engine::Console& console) {
  if (hooked_ == &console) return;
  if (hooked_) hooked_->setHook(std::move(previousHook_));
  hooked_ = &console;
  previousHook_ = console.setHook([this](const std::string& line) {
    engine::Console::printRaw(line);
    log(line);
  });
}

std::string Log::prefix() const {
  const std::time_t t = now_();
  std::tm local{};
  char buf[128] = {};
  if (localtime_r(&t, &local) == nullptr || std::strftime(buf, sizeof buf, "%c", &local) == 0) {
    buf[0] = '\0';
  }
  return std::string("MORVANE ") + buf + " ";
}

void Log::log(std::string_view message) {
  std::string entry = "\n\n" + prefix();
  entry.append(message);
  append(std::move(entry));
}

void Log::logError(std::string_view message, std::string_view stackTrace) {
  std::string entry = "\n\n" + prefix() + "RUNTIME ERROR: --------------------------\n\n";
  entry.append(message).append(": ").append(stackTrace);
  append(std::move(entry));
}

void Log::append(std::string entry) {
  logTxt_ += entry;
  writeFile();
}

// Appends what the file lacks when the file is known to hold the rest, else writes it whole.
// The size check catches a file that was removed or cut short behind our back. O_NONBLOCK:
// a FIFO put in place of the log would otherwise hold every write until a reader came.
void Log::writeFile() {
  if (written_ != std::string::npos) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    struct stat st{};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == written_) {
      const bool ok = writeAll(fd, logTxt_.data() + written_, logTxt_.size() - written_);
      ::close(fd);
      written_ = ok ? logTxt_.size() : std::string::npos;
      if (ok) return;
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    written_ = std::string::npos;  // ignored; the next entry tries again
    return;
  }
  const bool ok = writeAll(fd, logTxt_.data(), logTxt_.size());
  ::close(fd);
  written_ = ok ? logTxt_.size() : std::string::npos;
}

}  // namespace shell

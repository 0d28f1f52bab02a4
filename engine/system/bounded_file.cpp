#include "engine/system/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

BoundedRead fail(BoundedRead::Status status, std::string reason) {
  BoundedRead r;
  r.status = status;
  r.reason = std::move(reason);
  return r;
}

BoundedRead systemError(int err) {
  return fail(err == ENOENT ? BoundedRead::Status::Missing : BoundedRead::Status::Unreadable, std::strerror(err));
}

std::string tooLarge(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes / 1024) + " KB";
}

}  // namespace

BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return systemError(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return systemError(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(BoundedRead::Status::Refused, S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(BoundedRead::Status::Refused, tooLarge(maxBytes));
  }

  BoundedRead r;
  r.status = BoundedRead::Status::Ok;
  // The size can change under us (or be reported as 0, as /proc files are): the limit holds
  // on what is actually read.
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return systemError(err);
    }
    if (n == 0) break;
    if (r.content.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return fail(BoundedRead::Status::Refused, tooLarge(maxBytes));
    }
    r.content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return r;
}

}  // namespace engine

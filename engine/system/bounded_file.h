#pragma once
// Reading a file that comes from outside the app's resources (settings, scripts). Such a file
// can be anything: a FIFO would block the open, /dev/zero never ends, a folder reads as
// nothing. The reader opens without blocking, accepts only regular files and stops at a size
// limit, so no outside file can hang or exhaust the app.
#include <cstddef>
#include <string>

namespace engine {

struct BoundedRead {
  enum class Status {
    Ok,         ///< `content` holds the whole file
    Missing,    ///< no file at the path
    Refused,    ///< not a regular file, or larger than the limit
    Unreadable  ///< the system refused to open or read it (permission, I/O error)
  };
  Status status = Status::Missing;
  std::string content;
  /// Why it is not Ok, as one phrase ("not a regular file", the system's error text, ...).
  std::string reason;

  bool ok() const { return status == Status::Ok; }
};

/// Reads the file at `path` whole if it is a regular file of at most `maxBytes` bytes.
BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes);

}  // namespace engine

#include "engine/net/tcp_connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// A network time limit is about the wall clock, not the app's (possibly virtual) clock.
using Steady = std::chrono::steady_clock;

struct AddrList {
  addrinfo* head = nullptr;
  ~AddrList() { if (head) freeaddrinfo(head); }
};

/// Milliseconds left until the deadline, rounded up so a poll never ends early; ≤ 0 when past.
int msLeft(Steady::time_point deadline) {
  const double ms = std::chrono::duration<double, std::milli>(deadline - Steady::now()).count();
  return ms <= 0 ? 0 : static_cast<int>(std::ceil(ms));
}

/// Shared by the caller and the resolver thread; whoever is last frees the result.
struct Lookup {
  std::mutex m;
  std::condition_variable cv;
  bool done = false, abandoned = false;
  addrinfo* result = nullptr;
};

bool resolve(const std::string& host, int port, Steady::time_point deadline, AddrList& out) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  const std::string service = std::to_string(port);

  // Numeric addresses are parsed in place: no lookup, no thread.
  addrinfo numeric = hints;
  numeric.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  if (getaddrinfo(host.c_str(), service.c_str(), &numeric, &out.head) == 0) return true;
  out.head = nullptr;

  // getaddrinfo cannot be interrupted, so it runs on a thread we may walk away from.
  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host, service, hints] {
      addrinfo* res = nullptr;
      if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0) res = nullptr;
      std::lock_guard lock(lookup->m);
      if (lookup->abandoned) {
        if (res) freeaddrinfo(res);
        return;
      }
      lookup->result = res;
      lookup->done = true;
      lookup->cv.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    return false;  // no thread to be had: treat as unreachable
  }

  std::unique_lock lock(lookup->m);
  if (!lookup->cv.wait_until(lock, deadline, [&] { return lookup->done; })) {
    lookup->abandoned = true;
    return false;
  }
  out.head = lookup->result;
  return out.head != nullptr;
}

/// One non-blocking connect to one address, waiting at most until the deadline.
bool connectOne(const addrinfo& ai, Steady::time_point deadline) {
  const int fd = socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
  if (fd < 0) return false;
  bool ok = false;
  if (connect(fd, ai.ai_addr, ai.ai_addrlen) == 0) {
    ok = true;
  } else if (errno == EINPROGRESS) {
    for (;;) {
      const int wait = msLeft(deadline);
      if (wait <= 0) break;
      pollfd p{fd, POLLOUT, 0};
      const int r = poll(&p, 1, wait);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      int err = 0;
      socklen_t len = sizeof err;
      ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      break;
    }
  }
  close(fd);
  return ok;
}

}  // namespace

bool tcpConnect(const std::string& host, int port, double timeoutMs) {
  if (host.empty() || port < 1 || port > 65535 || !(timeoutMs > 0)) return false;
  timeoutMs = std::fmin(timeoutMs, 86'400'000.0);  // keeps the deadline arithmetic in range
  const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                            std::chrono::duration<double, std::milli>(timeoutMs));
  AddrList addrs;
  if (!resolve(host, port, deadline, addrs)) return false;
  for (const addrinfo* ai = addrs.head; ai; ai = ai->ai_next) {
    if (msLeft(deadline) <= 0) break;
    if (connectOne(*ai, deadline)) return true;
  }
  return false;
}

}  // namespace engine

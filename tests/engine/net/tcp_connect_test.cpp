// Every socket here lives on 127.0.0.1; no other address is ever contacted.
#include "engine/net/tcp_connect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// A TCP socket bound to an ephemeral port of 127.0.0.1, listening or not.
class LoopbackSocket {
public:
  explicit LoopbackSocket(int backlog = -1) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (backlog >= 0 && listen(fd_, backlog) != 0) port_ = 0;
  }
  ~LoopbackSocket() {
    for (int c : clients_) close(c);
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

  /// Connects clients without ever accepting them until one no longer gets through:
  /// from then on the accept queue is full and the kernel drops new handshakes.
  /// Answers whether that point was reached.
  bool fillAcceptQueue() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    for (int i = 0; i < 16; ++i) {
      const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (c < 0) return false;
      clients_.push_back(c);
      connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      pollfd p{c, POLLOUT, 0};
      if (poll(&p, 1, 200) == 0) return true;
    }
    return false;
  }

private:
  int fd_ = -1, port_ = 0;
  std::vector<int> clients_;
};

TEST(TcpConnect, SucceedsAgainstALoopbackListener) {
  LoopbackSocket listener(8);
  ASSERT_NE(listener.port(), 0);
  EXPECT_TRUE(engine::tcpConnect("127.0.0.1", listener.port(), 2000));
}

TEST(TcpConnect, RefusedPortFailsAtOnce) {
  LoopbackSocket bound;  // holds the port so nothing else can listen on it
  ASSERT_NE(bound.port(), 0);
  const auto t0 = Clock::now();
  EXPECT_FALSE(engine::tcpConnect("127.0.0.1", bound.port(), 2000));
  EXPECT_LT(msSince(t0), 500);
}

TEST(TcpConnect, FullAcceptQueueFailsWhenTheLimitPasses) {
  LoopbackSocket listener(0);
  ASSERT_NE(listener.port(), 0);
  ASSERT_TRUE(listener.fillAcceptQueue()) << "the kernel kept completing handshakes";
  const auto t0 = Clock::now();
  EXPECT_FALSE(engine::tcpConnect("127.0.0.1", listener.port(), 2000));
  const double took = msSince(t0);
  EXPECT_GE(took, 1900);  // it really waited: a refusal would have come back at once
  EXPECT_LE(took, 2200);
}

TEST(TcpConnect, InvalidArgumentsFailWithoutTrying) {
  LoopbackSocket listener(8);
  ASSERT_NE(listener.port(), 0);
  struct Case { const char* host; int port; double timeoutMs; } cases[] = {
      {"", listener.port(), 1000},
      {"127.0.0.1", 0, 1000},
      {"127.0.0.1", 65536, 1000},
      {"127.0.0.1", -1, 1000},
      {"127.0.0.1", listener.port(), 0},
      {"127.0.0.1", listener.port(), -5},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(engine::tcpConnect(c.host, c.port, c.timeoutMs)) << "'" << c.host << "' " << c.port << " " << c.timeoutMs;
}

}  // namespace

#pragma once
// A TCP connection attempt with a time limit, for reachability checks: nothing is sent,
// the socket is closed as soon as the handshake has finished.
#include <string>

namespace engine {

/// Tries to open a TCP connection to host:port and closes it at once. The whole attempt,
/// name resolution included, ends within timeoutMs (wall-clock ms, > 0). A numeric IPv4 or
/// IPv6 host needs no lookup; a name is resolved on a helper thread that is abandoned when
/// the limit passes (it finishes its lookup on its own and frees what it got).
/// False for an empty host, a port outside 1..65535, a limit ≤ 0, or any failure.
bool tcpConnect(const std::string& host, int port, double timeoutMs);

}  // namespace engine

/*
 * Sets up an advert test run: a loopback listener for the connectivity probe, option presets for
 * two platforms, and recorders for opened URLs and console lines. The constructor installs the URL
 * recorder before start() launches the app, then start() points the probe at the listener and
 * hooks the console.
 */
#include "tests/ads/ad_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "shell/helpers.h"

namespace adtest {

LoopbackListener::LoopbackListener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then writes the chosen one back into
  // addr.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("no loopback listener");
  port_ = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) ::close(fd_);
}

harness::HarnessOptions AdRun::phone(const std::string& lang) {
  harness::HarnessOptions o;
  o.platform = "Android";
  o.lang = lang;
  return o;
}

harness::HarnessOptions AdRun::desktop(const std::string& lang) {
  harness::HarnessOptions o;
  o.platform = "Linux";
  o.lang = lang;
  return o;
}

AdRun::AdRun(harness::HarnessOptions o, bool online) : h(std::move(o)) {
  h.rt->system.urlOpener = std::make_unique<RecordingOpener>(urls);
  if (online) net = std::make_unique<LoopbackListener>();
}

void AdRun::start() {
  h.start();
  if (net) h.app->connectivity = shell::Connectivity("127.0.0.1", net->port());
  // setHook returns the former hook only after the lambda exists, so a shared box carries it in,
  // and lines still reach it.
  auto previous = std::make_shared<engine::Console::Hook>();
  *previous = h.rt->console.setHook([this, previous](const std::string& line) {
    lines.push_back(line);
    if (*previous) (*previous)(line);
  });
}

void AdRun::toDirector() {
  while (!h.app->directorAttached()) h.rt->step();
}

int AdRun::onScreen(const std::string& name) const {
  int n = 0;
  for (const auto& c : h.rt->display()->children()) n += c->name == name;
  return n;
}

}  // namespace adtest

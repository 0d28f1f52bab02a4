#pragma once
// The options of the screensaver hack. They follow xscreensaver's conventions: one dash or
// two (-window-id, --root, -delay, -fps), and a switch comes as -NAME / -no-NAME.
#include <string>

namespace app {

struct CommandLine;

enum class HackOption { NotOurs, Taken, Bad };

/// Reads the option at argv[i] (and its value, moving i on) when it is one of the hack's;
/// Bad with a message in `error` for a malformed value.
HackOption parseHackOption(int argc, const char* const* argv, int& i, CommandLine& c, std::string& error);
/// An X window id, decimal or 0x hex, as xscreensaver writes it; false unless the whole
/// text is a nonzero id.
bool parseWindowId(const std::string& text, unsigned long& id);
/// The --help lines of the hack's options.
std::string hackUsage();

}  // namespace app

#pragma once
// The user's language and home folder by the POSIX conventions, from the environment the
// caller passes (tests pass their own).
#include <functional>
#include <string>

namespace engine {

/// Reads one environment variable; nullptr when unset.
using EnvReader = std::function<const char*(const char*)>;
/// The process environment.
const char* processEnv(const char* name);

/// The language the user asked for: the first entry of $LANGUAGE (a colon list), then
/// $LC_ALL, $LC_MESSAGES, $LANG; "C" and "POSIX" mean none. "" when none is set.
std::string languageFromEnvironment(const EnvReader& env = processEnv);

/// $HOME, or when it is unset or empty the home folder of the user in the password
/// database; "" when neither gives one.
std::string homeDirectory(const EnvReader& env = processEnv);

}  // namespace engine

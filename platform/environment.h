#pragma once
// The process's environment, which the automation variables and the
// development switches come from.

#include <string>

namespace platform {

// The value of the environment variable `name`; empty when it is unset. An
// empty value counts as unset everywhere in the game, so the two are one.
std::string EnvironmentValue(const char* name);

}  // namespace platform

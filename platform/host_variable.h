#pragma once

#include <string>

namespace rux {

// The process's own environment variables, as a test or a run sets them
// for the calls after it (reading them is std::getenv's).

// Sets `name` to `value`, replacing what it held.
void SetHostVariable(const std::string& name, const std::string& value);

// Removes `name`; nothing happens when it is not set.
void UnsetHostVariable(const std::string& name);

}  // namespace rux

#include "platform/host_variable.h"

#include <stdlib.h>

namespace rux {

// Through the C runtime, whose copy of the environment std::getenv reads;
// it hands the change on to the process's own.
void SetHostVariable(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
}

// An empty value removes the variable on Windows.
void UnsetHostVariable(const std::string& name) { _putenv_s(name.c_str(), ""); }

}  // namespace rux

/*
 * Passes both changes to the C library's environment, where a later std::getenv finds them.
 */
#include "platform/host_variable.h"

#include <stdlib.h>

namespace rux {

void SetHostVariable(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void UnsetHostVariable(const std::string& name) { unsetenv(name.c_str()); }

}  // namespace rux

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rux {

// Starts `program` (looked up along PATH when it holds no "/") with
// `arguments`, without a shell, and waits for it to end. Its standard output
// and error are passed to `onOutput` as they arrive; it inherits the
// environment. Returns 0 when the child was started, whatever its own exit
// code; else the DOS error number of the failed start (2 when the program
// does not exist).
int RunChild(const std::string& program, const std::vector<std::string>& arguments,
             const std::function<void(std::string_view)>& onOutput);

}  // namespace rux

#pragma once

// Test support: each host's cases for its paths, which the shared tests of
// host_path take one by one.

#include <string>
#include <vector>

namespace rux {

struct AbsoluteCase {
  const char* path;
  bool absolute;
};
std::vector<AbsoluteCase> AbsoluteCases();

struct JoinCase {
  const char* directory;
  const char* name;
  const char* joined;
};
std::vector<JoinCase> JoinCases();

struct BaseNameCase {
  const char* path;
  const char* base;
};
std::vector<BaseNameCase> BaseNameCases();

// Paths named from the root while `current` is the current directory.
struct FromRootCase {
  std::string path;
  std::string fromRoot;
};
std::vector<FromRootCase> FromRootCases(const std::string& current);

}  // namespace rux

#include "platform/host_path_test.h"

namespace rux {

// Paths from "/", with "/" between components.
std::vector<AbsoluteCase> AbsoluteCases() {
  return {
      {"/", true},          {"/etc/passwd", true}, {"//host", true}, {"", false},
      {"pcbtext", false},   {"./pcbtext", false},  {"../x", false},  {"a/b", false},
      {"\\pcbtext", false},  // a DOS separator is a name's byte on this host
  };
}

std::vector<JoinCase> JoinCases() {
  return {
      {"/", "pcbtext", "/pcbtext"},
      {"/board", "pcbtext", "/board/pcbtext"},
      {"/board/", "pcbtext", "/board/pcbtext"},
      {"", "pcbtext", "pcbtext"},
      {"board", "gen/pcbtext", "board/gen/pcbtext"},
      {"/board", "", "/board/"},
  };
}

std::vector<BaseNameCase> BaseNameCases() {
  return {
      {"/board/PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"/PCBTEXT", "PCBTEXT"},
      {"/board/", ""},
      {"", ""},
  };
}

// A relative path is put under the current directory as it stands.
std::vector<FromRootCase> FromRootCases(const std::string& current) {
  return {
      {"/board/pcbtext", "/board/pcbtext"},
      {"pcbtext", current + "/pcbtext"},
      {".", current},
      {"gen/../pcbtext", current + "/gen/../pcbtext"},
      {"\\pcbtext", current + "/\\pcbtext"},
  };
}

}  // namespace rux

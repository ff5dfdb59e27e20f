#include "platform/host_path_test.h"

namespace rux {

// Paths from a drive's root, with "\" or "/" between components.
std::vector<AbsoluteCase> AbsoluteCases() {
  return {
      {"C:\\", true},
      {"c:\\PCB\\PCBTEXT", true},
      {"C:/PCB", true},
      {"\\\\server\\share", true},
      {"//server/share", true},
      {"C:PCBTEXT", false},  // the current directory of C:
      {"\\PCB", false},      // the root of the current drive
      {"C:", false},
      {"", false},
      {"pcbtext", false},
      {".\\pcbtext", false},
  };
}

std::vector<JoinCase> JoinCases() {
  return {
      {"C:\\", "PCBTEXT", "C:\\PCBTEXT"},
      {"C:\\PCB", "PCBTEXT", "C:\\PCB\\PCBTEXT"},
      {"C:\\PCB\\", "PCBTEXT", "C:\\PCB\\PCBTEXT"},
      {"C:/PCB/", "PCBTEXT", "C:/PCB/PCBTEXT"},
      {"C:", "PCBTEXT", "C:PCBTEXT"},  // "C:\PCBTEXT" would be another file
      {"", "PCBTEXT", "PCBTEXT"},
      {"PCB", "", "PCB\\"},
  };
}

std::vector<BaseNameCase> BaseNameCases() {
  return {
      {"C:\\PCB\\PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"C:/PCB/PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"C:PCBTEXT", "PCBTEXT"},
      {"PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"C:\\PCB\\", ""},
      {"C:", ""},
      {"", ""},
  };
}

// "\NAME" is on the current drive, "D:NAME" in the current directory of
// D:, here the current drive; a relative path is put under the current
// directory as it stands.
std::vector<FromRootCase> FromRootCases(const std::string& current) {
  const std::string drive = current.substr(0, 2);
  return {
      {"C:\\PCB\\PCBTEXT", "C:\\PCB\\PCBTEXT"},
      {"pcbtext", current + "\\pcbtext"},
      {".", current},
      {"gen\\..\\pcbtext", current + "\\gen\\..\\pcbtext"},
      {"\\PCB\\PCBTEXT", drive + "\\PCB\\PCBTEXT"},
      {"/PCB", drive + "\\PCB"},
      {"\\", drive + "\\"},
      {drive + "PCBTEXT", current + "\\PCBTEXT"},
      {drive, current},
  };
}

}  // namespace rux

// Test support: a stand-in for the command interpreter. Each call appends
// "call N" and its N arguments, one per line in brackets, to the log beside
// the program (its name and ".log"), then prints two LF-ended lines.

#include <cstdio>
#include <string>

#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  rux::UseBinaryStreams();
  if (argc < 1) return 1;
  std::FILE* log = std::fopen((std::string(argv[0]) + ".log").c_str(), "ab");
  if (log == nullptr) return 1;
  std::fprintf(log, "call %d\n", argc - 1);
  for (int i = 1; i < argc; ++i) std::fprintf(log, "[%s]\n", argv[i]);
  std::fclose(log);
  std::fputs("first line\nsecond line\n", stdout);
  return 0;
}

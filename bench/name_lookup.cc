// Cost of name lookups in a large directory: whole runs of ruxd in an empty
// directory and in one of 100,000 entries, with names in their exact case
// and with names that need the directory read, beside one bare read of that
// directory. Interleaved rounds; median, lowest and highest in milliseconds.
//
//   name_lookup RUXD [ROUNDS] [ENTRIES]

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t RecordFileSize = 59840;

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// One run of the program in `directory`; its output goes to /dev/null.
double TimeRun(const std::string& binary, const std::string& directory,
               const std::string& argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>(argument.c_str()),
                             nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "run in %s failed\n", directory.c_str());
    std::exit(1);
  }
  return Milliseconds(end - start);
}

double TimeBareScan(const std::string& directory) {
  const auto start = std::chrono::steady_clock::now();
  DIR* dir = opendir(directory.c_str());
  std::size_t entries = 0;
  while (readdir(dir) != nullptr) ++entries;
  closedir(dir);
  const auto end = std::chrono::steady_clock::now();
  if (entries == 0) std::exit(1);
  return Milliseconds(end - start);
}

struct Series {
  const char* what;
  std::vector<double> times;
};

void Print(const Series& s, double baseline) {
  std::vector<double> t = s.times;
  std::sort(t.begin(), t.end());
  const double median = t[t.size() / 2];
  std::printf("%-52s median %7.2f ms  (%.2f .. %.2f)", s.what, median, t.front(), t.back());
  if (baseline > 0) std::printf("  x%.2f", median / baseline);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: name_lookup RUXD [ROUNDS] [ENTRIES]\n");
    return 2;
  }
  const std::string ruxd = std::filesystem::absolute(argv[1]);
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 31;
  const int entries = argc > 3 ? std::atoi(argv[3]) : 100000;

  char pattern[] = "/tmp/rux-lookup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string root = pattern;
  const std::string empty = root + "/empty", big = root + "/big", bigBoth = root + "/both";
  for (const std::string& d : {empty, big, bigBoth}) mkdir(d.c_str(), 0777);
  const std::string records(RecordFileSize, ' ');
  for (const std::string& d : {empty, big}) {
    WriteFile(d + "/PCBTEXT", records);
    WriteFile(d + "/PCBTEXT.TXT", "old");
  }
  // Here the destination too differs in case from its file.
  WriteFile(bigBoth + "/PCBTEXT", records);
  WriteFile(bigBoth + "/Pcbtext.txt", "old");
  for (int i = 0; i < entries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/other-%06d.dat", i);
    for (const std::string& d : {big, bigBoth})
      close(open((d + name).c_str(), O_CREAT | O_WRONLY, 0644));
  }

  Series emptyExact{"empty directory, exact names", {}};
  Series bigExact{"100,000 entries, exact names", {}};
  Series bigSource{"100,000 entries, source in another case", {}};
  Series bigBothCases{"100,000 entries, source and destination in another case", {}};
  Series bare{"one bare read of the 100,000-entry directory", {}};
  for (int round = 0; round < rounds; ++round) {
    emptyExact.times.push_back(TimeRun(ruxd, empty, "PCBTEXT"));
    bigExact.times.push_back(TimeRun(ruxd, big, "PCBTEXT"));
    bigSource.times.push_back(TimeRun(ruxd, big, "pcbtext"));
    bigBothCases.times.push_back(TimeRun(ruxd, bigBoth, "pcbtext"));
    bare.times.push_back(TimeBareScan(big));
  }
  std::printf("%d interleaved rounds, %d extra entries\n", rounds, entries);
  std::vector<double> sorted = emptyExact.times;
  std::sort(sorted.begin(), sorted.end());
  const double baseline = sorted[sorted.size() / 2];
  Print(emptyExact, 0);
  Print(bigExact, baseline);
  Print(bigSource, baseline);
  Print(bigBothCases, baseline);
  Print(bare, 0);
  std::filesystem::remove_all(root);
  return 0;
}

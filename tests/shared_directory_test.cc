// Whole-program tests of the destinations in a shared directory (sticky and
// writable by everyone, as /tmp): links and files planted there by another
// user are neither followed nor replaced, the user's own links are.
//
// Planting needs two users: nobody plants and root runs, and the reverse.
// Without root there is only one user, and the cases are skipped.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Root = 0;
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr int AccessDenied = 5;
constexpr char Old[] = "old bytes of the victim";

struct Destination {
  const char* name;
  std::string binary;
  std::vector<std::string> arguments;
  std::string entry;                   // the destination, relative to the shared directory
  std::string otherCase;               // the same name in another case
  std::string directory;               // a directory on the way, relative to it; empty when none
  bool reportOnStandardError = false;  // ruxview keeps its output for the page
  std::string runnersFile;             // a file there that must be the runner's own
};

std::vector<Destination> Destinations() {
  const std::vector<std::string> script = {"--text-dir", "bbs",       "--external-dir",
                                           "disp",       "--colours", "1,2,3"};
  return {
      {"ruxc", RUXC_BINARY, {"list.txt"}, "PCBTEXT", "PcbText", "", false, ""},
      {"ruxd", RUXD_BINARY, {"records.dat"}, "PCBTEXT.TXT", "Pcbtext.Txt", "", false, ""},
      // The old listing that differs from the new one is the runner's, so
      // that the backup is what meets the plant.
      {"ruxd backup",
       RUXD_BINARY,
       {"records.dat"},
       "PCBTEXT.BAK",
       "Pcbtext.Bak",
       "",
       false,
       "pcbtext.txt"},
      {"ruxtint pcbtext", RUXTINT_BINARY, script, "pcbtext", "PCBTEXT", "", false, ""},
      {"ruxtint external file", RUXTINT_BINARY, script, "disp/pcbtext.1", "disp/PCBTEXT.1", "disp",
       false, ""},
      {"ruxview -o",
       RUXVIEW_BINARY,
       {"--html", "-o", "page.htm", "list.txt"},
       "page.htm",
       "PAGE.HTM",
       "",
       true,
       ""},
  };
}

enum class Plant {
  Link,          // a link to the victim's file
  Dangling,      // a link to a file the victim does not have yet
  OtherCase,     // a link to the victim's file, named in another case
  DirectoryWay,  // the directory on the way, a link to the victim's directory
  File,          // a file of the planter's at the destination
};

struct PlantCase {
  const char* name;
  Plant plant;
};

constexpr PlantCase Plants[] = {
    {"link", Plant::Link},
    {"dangling link", Plant::Dangling},
    {"link in another case", Plant::OtherCase},
    {"link on a directory component", Plant::DirectoryWay},
    {"file", Plant::File},
};

// Who plants and who runs; the shared directory belongs to the runner, or
// to root, so that the planter is never its owner.
struct Users {
  const char* name;
  uid_t planter;
  uid_t runner;
};

constexpr Users Pairs[] = {
    {"planted by nobody, run by root", Nobody, Root},
    {"planted by root, run by nobody", Root, Nobody},
};

std::string Listing() {
  std::string listing = std::string(79, '=') + "\r\n";
  for (int line = 2; line <= 10; ++line) listing += "header\r\n";
  listing += std::string(79, '=') + "\r\n";
  listing += "@1@first record @E@\r\n";
  return listing;
}

// A scratch tree: "victim" with the file a planted link aims at, and the
// shared directory "shared" (mode 1777, the runner's), where the programs
// run with their sources and the changer's templates.
class SharedTree {
 public:
  explicit SharedTree(uid_t owner) {
    chmod(dir_.path().c_str(), 0755);
    fs::create_directory(Victim());
    WriteFileBytes(Victim() + "/file", Old);
    fs::create_directories(Shared() + "/bbs");
    fs::create_directories(Shared() + "/ext");
    WriteFileBytes(Shared() + "/bbs/pcbtext", "board texts");
    WriteFileBytes(Shared() + "/list.txt", Listing());
    WriteFileBytes(Shared() + "/records.dat", std::string(std::size_t{748} * 80, 'r'));
    WriteFileBytes(Shared() + "/pcbtext.txt", Listing());
    WriteFileBytes(Shared() + "/ext/pcbtext.1", "@2@display");
    for (const std::string& shared : {Shared(), Shared() + "/disp"}) {
      fs::create_directory(shared);
      chmod(shared.c_str(), 01777);
      EXPECT_EQ(chown(shared.c_str(), owner, NoGroup), 0);
    }
  }
  std::string Shared() const { return dir_ / "shared"; }
  std::string Victim() const { return dir_ / "victim"; }
  // The victim's directory: its names and bytes.
  std::vector<std::pair<std::string, std::string>> VictimFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : TempDirEntries(Victim()))
      files.emplace_back(name, ReadFileBytes(Victim() + "/" + name));
    return files;
  }

 private:
  static std::vector<std::string> TempDirEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir_;
};

void PlantLink(const std::string& target, const std::string& at, uid_t owner) {
  fs::create_symlink(target, at);
  ASSERT_EQ(lchown(at.c_str(), owner, NoGroup), 0) << at;
}

RunResult RunAs(uid_t runner, const Destination& destination, const std::string& directory) {
  if (!destination.runnersFile.empty()) {
    const std::string file = directory + "/" + destination.runnersFile;
    EXPECT_EQ(chown(file.c_str(), runner, NoGroup), 0) << file;
  }
  ProgramRun run;
  run.binary = destination.binary;
  run.arguments = destination.arguments;
  run.directory = directory;
  run.environment = {"LANG=C.UTF-8"};
  if (runner != Root) {
    run.arguments.insert(run.arguments.begin(), {"--reuid=nobody", "--regid=nogroup",
                                                 "--clear-groups", destination.binary});
    run.binary = "/usr/bin/setpriv";
  }
  return RunProgram(run);
}

TEST(SharedDirectoryTest, WhatAnotherUserPlantedIsNeitherFollowedNorReplaced) {
  if (geteuid() != Root) GTEST_SKIP() << "planting as another user needs root";
  for (const Users& users : Pairs) {
    for (const Destination& destination : Destinations()) {
      for (const PlantCase& plant : Plants) {
        if (plant.plant == Plant::DirectoryWay && destination.directory.empty()) continue;
        SCOPED_TRACE(std::string(users.name) + ", " + destination.name + ", " + plant.name);
        SharedTree tree(users.runner);
        const std::string shared = tree.Shared();
        const std::string at = shared + "/" + destination.entry;
        switch (plant.plant) {
          case Plant::Link:
            PlantLink(tree.Victim() + "/file", at, users.planter);
            break;
          case Plant::Dangling:
            PlantLink(tree.Victim() + "/new", at, users.planter);
            break;
          case Plant::OtherCase:
            PlantLink(tree.Victim() + "/file", shared + "/" + destination.otherCase, users.planter);
            break;
          case Plant::DirectoryWay:
            fs::remove(shared + "/" + destination.directory);
            fs::rename(tree.Victim() + "/file", tree.Victim() + "/pcbtext.1");
            PlantLink(tree.Victim(), shared + "/" + destination.directory, users.planter);
            break;
          case Plant::File:
            WriteFileBytes(at, Old);
            chmod(at.c_str(), 0666);
            ASSERT_EQ(chown(at.c_str(), users.planter, NoGroup), 0);
            break;
        }
        const auto victim = tree.VictimFiles();
        const RunResult r = RunAs(users.runner, destination, shared);
        EXPECT_EQ(r.exitCode, AccessDenied) << r.errors;
        const std::string& report = destination.reportOnStandardError ? r.errors : r.output;
        EXPECT_NE(report.find("Runtime error 005 at 0002:0000.\r\n"), std::string::npos) << report;
        const std::string reason = plant.plant == Plant::File
                                       ? "a file of another user in a shared directory\n"
                                       : "a link of another user in a shared directory\n";
        EXPECT_TRUE(r.errors.ends_with(reason)) << r.errors;
        EXPECT_EQ(tree.VictimFiles(), victim);
        if (plant.plant == Plant::File) {
          EXPECT_EQ(ReadFileBytes(at), Old);
        }
      }
    }
  }
}

TEST(SharedDirectoryTest, OwnLinksAreFollowed) {
  if (geteuid() != Root) GTEST_SKIP() << "a shared directory of another user needs root";
  for (const Users& users : Pairs) {
    for (const Destination& destination : Destinations()) {
      SCOPED_TRACE(std::string(users.name) + ", " + destination.name);
      // The runner's own link, in a shared directory that is not the runner's.
      SharedTree tree(users.planter);
      ASSERT_EQ(chown(tree.Victim().c_str(), users.runner, NoGroup), 0);
      ASSERT_EQ(chown((tree.Victim() + "/file").c_str(), users.runner, NoGroup), 0);
      PlantLink(tree.Victim() + "/file", tree.Shared() + "/" + destination.otherCase, users.runner);
      const RunResult r = RunAs(users.runner, destination, tree.Shared());
      EXPECT_EQ(r.exitCode, 0) << r.errors;
      EXPECT_NE(ReadFileBytes(tree.Victim() + "/file"), Old);
      EXPECT_TRUE(fs::is_symlink(tree.Shared() + "/" + destination.otherCase));
    }
  }
}

}  // namespace
}  // namespace rux::test

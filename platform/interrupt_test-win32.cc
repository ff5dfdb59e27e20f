#include "platform/interrupt.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/host_file.h"

namespace rux {
namespace {

// A fault or an abort while a temporary is pending: the temporary goes,
// and the process ends as it would have without the handling.
TEST(InterruptTest, FaultAndAbortRemoveTheTemporaryAndStillEndTheProcess) {
  // A death test on Windows runs the test again in a new process: the
  // directory has a name that both find.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rux-interrupt-test";
  std::filesystem::create_directory(dir);
  const std::string destination = (dir / "DEST").string();
  std::ofstream(destination, std::ios::binary) << "old";
  auto entries = [&dir] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.insert(entry.path().filename().string());
    return names;
  };
  EXPECT_EXIT(
      {
        InstallConverterInterrupts();
        ReplacementFile file;
        if (file.Create(destination) != 0) std::_Exit(3);
        SetErrorMode(SEM_NOGPFAULTERRORBOX);  // no crash report waits for a user
        RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
      },
      testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "");
  EXPECT_EQ(entries(), std::set<std::string>{"DEST"});
  EXPECT_EXIT(
      {
        InstallConverterInterrupts();
        ReplacementFile file;
        if (file.Create(destination) != 0) std::_Exit(3);
        std::abort();
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(entries(), std::set<std::string>{"DEST"});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rux

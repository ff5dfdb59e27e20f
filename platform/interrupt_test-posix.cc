#include "platform/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <set>
#include <string>

#include "platform/host_file.h"
#include "platform/scratch_directory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUX_UNDER_ASAN 1
#endif
#endif

namespace rux {
namespace {

using testing::KilledBySignal;

// A genuine fault while the temporary is pending: the handler removes it and
// the fault then ends the process as it would have, with no handler of ours.
TEST(InterruptTest, RealFaultRemovesTheTemporaryAndStillEndsByTheFault) {
#if defined(__SANITIZE_ADDRESS__) || defined(RUX_UNDER_ASAN)
  GTEST_SKIP() << "the sanitizer's own fault report ends the process instead";
#endif
  ScratchDirectory dir;
  dir.Write("DEST", "old");
  EXPECT_EXIT(
      {
        InstallConverterInterrupts();
        ReplacementFile file;
        if (file.Create(dir.Join("DEST")) != 0) _exit(3);
        volatile int* nowhere = nullptr;
        *nowhere = 1;
      },
      KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(dir.Read("DEST"), "old");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"DEST"});
}

}  // namespace
}  // namespace rux

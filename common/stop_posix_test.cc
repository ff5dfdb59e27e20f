#include <gtest/gtest.h>

#include <csignal>

#include "common/diagnostic.h"
#include "common/stop.h"
#include "platform/host_file.h"

namespace rux {
namespace {

void ReportToStderr() { WriteStandardError("hook ran\n"); }

// The signal ends the process even when it was blocked at the time.
TEST(StopTest, StopBySignalEndsByThatSignalAfterTheHook) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "not blocked");
    EXPECT_EXIT(
        {
          SetBeforeStop(ReportToStderr);
          if (blocked) HoldStopSignals();
          StopBySignal(SIGTERM);
        },
        testing::KilledBySignal(SIGTERM), "^hook ran\n$");
  }
}

}  // namespace
}  // namespace rux

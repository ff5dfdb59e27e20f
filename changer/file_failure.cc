#include "changer/file_failure.h"

#include <cstdlib>

#include "changer/changer_texts.h"
#include "changer/summary.h"
#include "common/diagnostic.h"
#include "common/run_error.h"
#include "platform/dos_name.h"

namespace rux {

std::string DosErrorReason(int error) {
  for (const auto& known : texts::DosErrorReasons) {
    if (known.error == error)
      return std::string(known.reason) + ", " + std::string(texts::ErrorNumberLabel) +
             std::to_string(error);
  }
  return std::string(texts::ErrorNumberLabel) + std::to_string(error);
}

void StopNamingFile(int error, FileOp op, std::string_view dosName, std::string_view reason) {
  std::string hostPath(dosName);
  if (dosName.size() <= DosNameLimit) hostPath = AbsoluteHostPath(dosName).value_or(hostPath);
  // The report and the line reach the shell once the terminal is back.
  DiscardPendingTemporary();
  RunBeforeStop();
  WriteStandardOutput(RunErrorReport(error, op, 0));
  DiagnoseName(dosName, hostPath, reason);
  std::_Exit(error);
}

}  // namespace rux

/*
 * Puts failures on files into words, for prompts that ask again and for reports that end the run.
 * DosErrorReason supplies the basic wording, and ProbeFailureReason puts the file layer's own rule
 * ahead of it.
 */
#include "changer/file_failure.h"

#include <algorithm>

#include "changer/changer_texts.h"
#include "changer/screen_layout.h"
#include "common/stop.h"
#include "platform/dos_name.h"

namespace rux {

std::string PromptReason(std::string_view opening, std::string_view why, std::string_view name) {
  std::string reason = std::string(opening) + " (" + std::string(why) + "): " + std::string(name);
  // The cut comes before the trim, since it can itself leave a blank at the end.
  reason.resize(std::min(reason.size(), ReasonWidth));
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  return reason;
}

std::string DosErrorReason(int error) {
  for (const auto& known : texts::DosErrorReasons) {
    if (Number(known.error) == error)
      return std::string(known.reason) + ", " + std::string(texts::ErrorNumberLabel) +
             std::to_string(error);
  }
  // A number not in the table gets the label and number alone.
  return std::string(texts::ErrorNumberLabel) + std::to_string(error);
}

std::string ProbeFailureReason(int error) {
  const std::string rule = LastRefusal();
  if (rule.empty()) return DosErrorReason(error);
  return rule + ", " + std::string(texts::ErrorNumberLabel) + std::to_string(error);
}

void StopNamingFile(int error, FileOp op, std::string_view dosName, std::string_view reason) {
  std::string hostPath(dosName);
  // A name over DosNameLimit is not mapped; it stands as its own host path, as does one without a
  // mapping.
  if (dosName.size() <= DosNameLimit) hostPath = AbsoluteHostPath(dosName).value_or(hostPath);
  StopWithRunError(error, op, 0, {dosName, hostPath, reason});
}

}  // namespace rux

#include "viewer/prompt_texts.h"

#include "common/listing_kind.h"
#include "common/name_errors.h"
#include "common/record_format.h"
#include "common/stop.h"
#include "common/text_file.h"
#include "platform/host_file.h"

namespace rux {

namespace {

constexpr std::string_view NotFoundReason = "not found";

}  // namespace

void PromptTexts::Open(std::string_view dosName, SourceKind kind, bool forceUtf8) {
  if (dosName == StandardInputName) {
    file_.OpenStandardInput();
  } else {
    OpenFile(dosName);
  }
  // A display file is read as lines, as a listing is, from its first line.
  const bool display = kind == SourceKind::Display;
  const bool listing =
      kind == SourceKind::Listing ||
      (kind == SourceKind::Guess && LooksLikeListing(file_.Lookahead(ListingProbeSize)));
  if (!display && !listing) return;
  listing_.emplace(file_, forceUtf8);
  if (display) return;
  // A listing's record line shows as ruxc would write it: cut at TextWidth.
  lineCap_ = TextWidth;
  for (std::size_t line = 0; line < HeaderLines; ++line) listing_->ReadLine(TextCapacity);
}

void PromptTexts::OpenFile(std::string_view dosName) {
  // A name typed on the command line goes into no record.
  const std::string hostPath = HostPathOf(dosName, FileOp::Open, TextCapacity);
  int fd = -1;
  if (const int error = OpenHostSource(hostPath, fd)) {
    if (error == Number(RunError::FileNotFound) || error == Number(RunError::PathNotFound))
      StopOnFile(ExitCode::NotFound, {dosName, hostPath, NotFoundReason});
    StopWithRunError(error, FileOp::Open, 0,
                     {dosName, hostPath, WithDriveNote(LastFailureReason(), dosName)});
  }
  CloseHost(fd);
  file_.OpenHost(hostPath);
}

std::string PromptTexts::Next() {
  if (listing_) return listing_->ReadLine(lineCap_).str();
  return NextRecord();
}

// Every byte of a record is text to show, CR and Ctrl-Z included; a record
// cut by the end of the file shows what it has.
std::string PromptTexts::NextRecord() {
  std::string text;
  std::size_t wanted = RecordSize;
  bool attributeSkipped = false;
  while (wanted > 0) {
    std::string_view window = file_.Window();
    if (window.empty()) break;
    window = window.substr(0, wanted);
    const std::size_t taken = window.size();
    if (!attributeSkipped) {
      window.remove_prefix(1);
      attributeSkipped = true;
    }
    text.append(window);
    file_.Consume(taken);
    wanted -= taken;
  }
  return text;
}

}  // namespace rux

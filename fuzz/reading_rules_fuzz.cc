// The reading rules over arbitrary bytes and caps, held against a plain
// model of the rules (what a capped line passes over included): once over memory, once through a
// real source file whose 128-byte buffer loads must not change any result.
//
// Input: a window size, a count k, then k pairs (operation, cap), then the
// source bytes.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/byte_source.h"
#include "common/line_rules.h"
#include "common/string_source.h"
#include "common/text_file.h"
#include "fuzz/fuzz_scratch.h"

namespace {

constexpr unsigned char Cr = 13;
constexpr unsigned char Lf = 10;
constexpr unsigned char CtrlZ = 26;
constexpr std::size_t MaxCap = 255;

// A line's cut as the two readers report it: NUL, the count, NUL, the head.
std::string CutOf(std::size_t count, const std::string& head) {
  return std::string(1, '\0') + std::to_string(count) + std::string(1, '\0') + head;
}

// The rules as index arithmetic over the whole text.
class ModelReader {
 public:
  explicit ModelReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  // The line, then what was passed over beyond the cap (as CutOf shows it).
  std::string LineCapped(std::size_t cap) {
    std::string text = TextField(cap);
    std::size_t stop = NextStop(at_);
    const std::string skipped(bytes_.begin() + at_, bytes_.begin() + stop);
    text += CutOf(skipped.size(), skipped.substr(0, rux::LineCut::HeadSize));
    if (stop == bytes_.size() || bytes_[stop] == CtrlZ) {
      at_ = stop;  // the physical end, or a Ctrl-Z that stays unread
    } else {
      at_ = stop + 1;  // through the CR, and one LF right after it
      if (at_ < bytes_.size() && bytes_[at_] == Lf) ++at_;
    }
    return text;
  }

  std::string TextField(std::size_t cap) {
    std::size_t length = std::min(cap, NextStop(at_) - at_);
    std::string text(bytes_.begin() + at_, bytes_.begin() + at_ + length);
    at_ += length;
    return text;
  }

  unsigned char RawByte() { return at_ < bytes_.size() ? bytes_[at_++] : CtrlZ; }

  std::size_t Position() const { return at_; }

 private:
  // The index of the first CR or Ctrl-Z at or after `from`, or the size.
  std::size_t NextStop(std::size_t from) const {
    auto it = std::find_if(bytes_.begin() + from, bytes_.end(),
                           [](unsigned char b) { return b == Cr || b == CtrlZ; });
    return static_cast<std::size_t>(it - bytes_.begin());
  }

  const std::vector<unsigned char>& bytes_;
  std::size_t at_ = 0;
};

struct Operation {
  enum Kind : std::uint8_t { LineCapped, TextField, RawByte } kind;
  std::size_t cap;  // 1 to 255
};

std::string Apply(rux::ByteSource& source, const Operation& op) {
  switch (op.kind) {
    case Operation::LineCapped: {
      rux::LineCut cut;
      return rux::ReadLineCapped(source, op.cap, &cut).str() + CutOf(cut.count, cut.head.str());
    }
    case Operation::TextField:
      return rux::ReadTextField(source, op.cap).str();
    case Operation::RawByte:
      return std::string(1, static_cast<char>(rux::ReadRawByte(source)));
  }
  abort();
}

std::string Apply(ModelReader& model, const Operation& op) {
  switch (op.kind) {
    case Operation::LineCapped:
      return model.LineCapped(op.cap);
    case Operation::TextField:
      return model.TextField(op.cap);
    case Operation::RawByte:
      return std::string(1, static_cast<char>(model.RawByte()));
  }
  abort();
}

void Check(bool holds) {
  if (!holds) abort();
}

const std::string& SourcePath() {
  static const std::string path = rux::fuzz::ScratchDirectory() + "/source";
  return path;
}

void WriteSource(const std::vector<unsigned char>& bytes) {
  int fd = open(SourcePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Check(fd >= 0);
  Check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t window = 1 + data[0] % (2 * rux::FileBufferSize);
  ++data;
  --size;
  std::size_t count = std::min<std::size_t>(data[0], (size - 1) / 2);
  std::vector<Operation> ops;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t kind = data[1 + 2 * i] % 3;
    const std::size_t cap = 1 + data[2 + 2 * i] % MaxCap;
    ops.push_back({static_cast<Operation::Kind>(kind), cap});
  }
  const std::vector<unsigned char> bytes(data + 1 + 2 * count, data + size);

  ModelReader model(bytes);
  // The bytes through windows of `window` bytes at most, so that the rules
  // meet load boundaries at every place a fuzzed size puts them.
  rux::StringSource memory(std::string(bytes.begin(), bytes.end()), window);
  WriteSource(bytes);
  rux::SourceFile file;
  file.OpenHost(SourcePath());

  for (const Operation& op : ops) {
    const std::string expected = Apply(model, op);
    // A capped line collects as a text field does; its cut follows it.
    Check(expected.size() <= op.cap || op.kind != Operation::TextField);
    Check(Apply(memory, op) == expected);
    Check(memory.Position() == model.Position());
    Check(Apply(file, op) == expected);
  }
  // The file source stands where the model does: the same bytes are left.
  for (std::size_t at = model.Position(); at < bytes.size(); ++at) {
    Check(file.Peek() == bytes[at]);
    file.Skip();
  }
  Check(file.Peek() == -1);
  file.Close();
  return 0;
}

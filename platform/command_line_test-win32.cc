#include "platform/command_line-win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/wide_text-win32.h"

namespace rux {
namespace {

// What the child's C runtime makes of the line: the words after the
// program's own.
std::vector<std::wstring> ParsedBack(const std::wstring& line) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> parsed;
  for (int i = 1; words != nullptr && i < count; ++i) parsed.emplace_back(words[i]);
  LocalFree(words);
  return parsed;
}

TEST(QuotedCommandLineTest, EveryArgumentComesBackAsItWas) {
  const std::vector<std::vector<std::wstring>> cases = {
      {L"plain", L"two words", L""},
      {L"\"quoted\"", L"in\"side", L"\""},
      {L"back\\slash", L"tail\\", L"tail space\\", L"\\\\"},
      {L"x\\\"y", L"\\\\\"", L"a\\\\b\\"},
      {L"tab\there", L"new\nline", L"Gr\u00f6\u00dfe.txt"},
      {L"/C", L"md", L"C:\\Program Files\\PCB DATA"},
  };
  for (const std::vector<std::wstring>& arguments : cases) {
    std::vector<std::wstring> words = {L"prog"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::wstring line = QuotedCommandLine(words);
    SCOPED_TRACE(Utf8FromWide(line));
    EXPECT_EQ(ParsedBack(line), arguments);
  }
}

// cmd.exe reads what follows /C as a command of its own, not as C runtime
// words: plain words reach it without quotes.
TEST(QuotedCommandLineTest, PlainWordsStayAsTheyAre) {
  EXPECT_EQ(QuotedCommandLine({L"C:\\WINDOWS\\cmd.exe", L"/C", L"md", L"PCB"}),
            L"C:\\WINDOWS\\cmd.exe /C md PCB");
  EXPECT_EQ(QuotedCommandLine({L"cmd", L"/C", L"md", L"my dir"}), L"cmd /C md \"my dir\"");
}

}  // namespace
}  // namespace rux

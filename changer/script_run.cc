/*
 * Turns the answers of a scripted run into key events and hands them to the console one at a time.
 * ParseColours and AnswerBytes check the text first and give a reason in `why` when they refuse
 * it. ScriptKeys checks nothing itself, so it needs directories already in code page 437 bytes and
 * colours already parsed. Its queue holds one entry per prompt or pick, in the order they are
 * asked, and HeadlessDevice uses it up from the front.
 */
#include "changer/script_run.h"

#include <cwchar>
#include <utility>
#include <vector>

#include "changer/changer_texts.h"
#include "common/cp437.h"
#include "common/escaped_text.h"

namespace rux {

namespace {

constexpr std::size_t AnswerLimit = 126;  // the most a line of the editor holds
constexpr std::size_t ColourSlots = 3;
constexpr std::uint8_t ColourCount = 16;
constexpr char ColourSeparator = ',';
constexpr std::string_view WordSeparators[] = {"", " ", "-"};

constexpr std::uint8_t KeyEnter = 13;
// Goes out as an Extended event: as a Plain one, 77 would type the letter M.
constexpr std::uint8_t ScanRight = 77;
constexpr std::uint8_t FirstPrintable = 32;
constexpr std::uint8_t Delete = 127;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::uint8_t> ParseColour(std::string_view text) {
  // At most two characters, digits alone, so std::stoi can neither throw nor overflow. "07" gives
  // 7 and "16" is refused at once, while "-1" goes on to the names and matches none.
  if (!text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == text.npos) {
    const int number = std::stoi(std::string(text));
    if (number < ColourCount) return static_cast<std::uint8_t>(number);
    return std::nullopt;
  }
  // Only the given text is lowered, so a name in the list must itself be in lower case to match.
  // "DARK-GRAY" becomes "dark-grey", which the "-" spelling of colour 8 matches.
  std::string given = Lower(text);
  if (const std::size_t gray = given.find(texts::GreyOtherSpelling); gray != given.npos)
    given.replace(gray, texts::GreyOtherSpelling.size(), texts::Grey);
  for (std::uint8_t colour = 0; colour < ColourCount; ++colour) {
    const std::string_view name = texts::ColourNames[colour];
    const std::size_t blank = name.find(' ');
    if (blank == name.npos) {
      if (given == name) return colour;
      continue;
    }
    for (std::string_view separator : WordSeparators) {
      if (given == std::string(name.substr(0, blank)) + std::string(separator) +
                       std::string(name.substr(blank + 1)))
        return colour;
    }
  }
  return std::nullopt;
}

bool ParseColours(std::string_view text, std::array<std::uint8_t, 3>& colours, std::string& why) {
  std::vector<std::string_view> items;
  // What follows the last comma counts as an item even when empty: "" gives one item and fails the
  // count, while "1,,3" gives three and fails later, on the empty one.
  for (std::size_t comma; (comma = text.find(ColourSeparator)) != text.npos;) {
    items.push_back(Trimmed(text.substr(0, comma)));
    text.remove_prefix(comma + 1);
  }
  items.push_back(Trimmed(text));
  if (items.size() != ColourSlots) {
    why = "three colours are needed, separated by commas";
    return false;
  }
  for (std::size_t slot = 0; slot < ColourSlots; ++slot) {
    const std::optional<std::uint8_t> colour = ParseColour(items[slot]);
    if (!colour) {
      why = QuotedValue(items[slot]) +
            " is not a colour (a number 0 to 15, or a name such as light grey)";
      return false;
    }
    // Slots are filled as they are parsed, so a refusal of the third item leaves the first two
    // overwritten: `colours` is good only after true.
    colours[slot] = *colour;
  }
  return true;
}

bool AnswerBytes(std::string_view value, std::string& bytes, std::string& why) {
  bytes.clear();
  std::mbstate_t state{};
  while (!value.empty()) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, value.data(), value.size(), &state);
    // Invalid, cut short, or a null character. The last returns 0 and would remove nothing from
    // `value`, so the loop would not end if it were let through.
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
      why = "holds a byte that is no character of the locale's character set";
      return false;
    }
    value.remove_prefix(used);
    const auto ch = static_cast<char32_t>(wide);
    std::optional<std::uint8_t> byte;
    if (ch < 0x80)
      byte = static_cast<std::uint8_t>(ch);
    else
      byte = UnicodeToCp437(ch);
    if (!byte) {
      why = "holds a character that code page 437 lacks";
      return false;
    }
    // The glyph of DEL types DEL; those of the other controls type nothing.
    const bool control =
        ch < 0x80 ? (*byte < FirstPrintable || *byte == Delete) : *byte < FirstPrintable;
    if (control) {
      why = "holds a control character";
      return false;
    }
    bytes += static_cast<char>(*byte);
  }
  // Counted after the conversion: 126 accented letters pass though they take 252 bytes in UTF-8.
  if (bytes.size() > AnswerLimit) {
    why = "longer than 126 characters";
    return false;
  }
  return true;
}

// For "ab", "" and {2, 0, 1} the five entries are: a, b, Enter; Enter; Right, Right, Enter; Enter;
// Right, Enter.
std::deque<AnswerKeys> ScriptKeys(std::string_view textDirectory,
                                  std::string_view externalDirectory,
                                  const std::array<std::uint8_t, 3>& colours) {
  std::deque<AnswerKeys> answers;
  for (std::string_view answer : {textDirectory, externalDirectory}) {
    AnswerKeys& keys = answers.emplace_back();
    for (unsigned char byte : answer) keys.push_back({KeyEvent::Kind::Plain, byte});
    keys.push_back({KeyEvent::Kind::Plain, KeyEnter});
  }
  for (std::uint8_t colour : colours) {
    AnswerKeys& keys = answers.emplace_back();
    for (std::uint8_t step = 0; step < colour; ++step)
      keys.push_back({KeyEvent::Kind::Extended, ScanRight});
    keys.push_back({KeyEvent::Kind::Plain, KeyEnter});
  }
  return answers;
}

HeadlessDevice::HeadlessDevice(std::deque<AnswerKeys> answers, std::function<void()> onExhausted)
    : answers_(std::move(answers)), onExhausted_(std::move(onExhausted)) {}

KeyEvent HeadlessDevice::ReadKey() {
  // An entry that is read out stays in front until the next read, which drops it and starts
  // counting anew.
  while (!answers_.empty() && taken_ == answers_.front().size()) {
    answers_.pop_front();
    taken_ = 0;
  }
  // Reached when the script is read out and also after DiscardTypeAhead, which empties the queue
  // whatever was left in it.
  if (answers_.empty()) {
    onExhausted_();
    return {KeyEvent::Kind::Break, 0};  // in case it returns after all
  }
  return answers_.front()[taken_++];
}

}  // namespace rux

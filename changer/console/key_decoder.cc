#include "changer/console/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <string_view>

#include "changer/console/pc_keys.h"

namespace rux {

namespace {

constexpr std::uint8_t Nul = 0;
constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Tab = 9;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t Delete = 127;
constexpr std::uint8_t LastControl = 31;
constexpr long FirstPrintable = 32;
constexpr char32_t FirstC1 = 0x80;
constexpr char32_t LastC1 = 0x9F;

// UTF-8: the bytes that start a character of two to four bytes (0xC0 and
// 0xC1 start only overlong forms), and the least character of each length.
constexpr std::uint8_t LastContinuation = 0xBF;
constexpr std::uint8_t FirstLead = 0xC2;
constexpr std::uint8_t FirstLeadOfThree = 0xE0;
constexpr std::uint8_t FirstLeadOfFour = 0xF0;
constexpr std::uint8_t LastLead = 0xF4;
constexpr std::array<char32_t, 5> LeastOfLength = {0, 0, 0x80, 0x800, 0x10000};
// Typed bytes that make no character (an overlong form, a byte the
// locale's set lacks) stand as one that code page 437 lacks.
constexpr char32_t NoCharacter = 0xFFFD;

constexpr int DefaultEscapeDelayMs = 100;
constexpr int MaxEscapeDelayMs = 10000;

// A control sequence is CSI ("ESC [") or SS3 ("ESC O"), parameters, then a
// final byte. A key's CSI has at most three parameters ("CSI 27 ; mod ;
// code ~"), each at most a character's code (7 digits); anything else (more
// or longer parameters, a private marker, ":", an intermediate byte) is a
// terminal's report or line noise, never a key, and is dropped whole. An SS3
// key has at most a two-digit modifier, as old xterm sends ("ESC O 5 D").
constexpr char32_t FirstIntermediate = 0x20;
constexpr char32_t LastParameter = 0x3F;
constexpr char32_t FirstFinal = 0x40;
constexpr char32_t LastFinal = 0x7E;
constexpr char ParameterSeparator = ';';
constexpr std::size_t MaxParameterDigits = 7;
constexpr std::ptrdiff_t MaxSeparators = 2;
constexpr std::size_t MaxModifierDigits = 2;
// xterm's "CSI 27 ; mod ; code ~", a key given by its character code, as
// "CSI code ; mod u" gives one.
constexpr long CodedKey = 27;
constexpr char32_t CodedFinal = 'u';
constexpr char32_t TildeFinal = '~';
// rxvt ends its Ctrl, Shift and Ctrl-Shift forms of the tilde keys with "^",
// "$" and "@" ("ESC [ 5 ^" is Ctrl-PgUp); "$" is an intermediate byte
// anywhere else.
constexpr char32_t RxvtCtrl = '^';
constexpr char32_t RxvtShift = '$';
constexpr char32_t RxvtCtrlShift = '@';

// A modifier parameter is 1 plus these bits.
constexpr long ShiftBit = 1;
constexpr long AltBit = 2;
constexpr long CtrlBit = 4;

// A key that is Ctrl already (rxvt's Ctrl arrows): Alt still wins.
constexpr PcCodes WithCtrl(const PcCodes& codes) { return {codes.ctrl, codes.ctrl, codes.alt}; }

// The sequences a row of the key table is read in, as bits.
constexpr std::uint8_t Csi = 1;      // "ESC [ params final"
constexpr std::uint8_t Ss3 = 2;      // "ESC O final", "ESC O mod final"
constexpr std::uint8_t BareCsi = 4;  // rxvt's, only without parameters
constexpr std::uint8_t BareSs3 = 8;  // rxvt's, only without a modifier
constexpr std::uint8_t Linux = 16;   // the Linux console's "ESC [ [ final"
constexpr std::uint8_t Tilde = 32;   // "ESC [ number ; mod ~"
constexpr std::uint8_t CsiSs3 = Csi | Ss3;

// What a row gives: an extended key, its code picked by the modifiers; a
// typed code, Alt as the Esc before it (the keypad in application mode
// types what is printed on its keys); or no key.
enum class Gives : std::uint8_t { Extended, Typed, Nothing };

struct Row {
  std::uint8_t forms;
  int end;  // the final byte, or the number before "~"
  Gives gives;
  PcCodes codes;  // Typed: the code is `plain`
};

constexpr Row Typed(std::uint8_t forms, int end, std::uint8_t code) {
  return {forms, end, Gives::Typed, {code, code, code}};
}

// Modifiers are Shift (ignored: the PC has no Shift codes for these keys),
// Alt and Ctrl; the SS3 forms are xterm's in cursor-key application mode.
constexpr auto KeyTable = std::to_array<Row>({
    {CsiSs3, 'A', Gives::Extended, KeyUp},
    {CsiSs3, 'B', Gives::Extended, KeyDown},
    {CsiSs3, 'C', Gives::Extended, KeyRight},
    {CsiSs3, 'D', Gives::Extended, KeyLeft},
    {CsiSs3, 'H', Gives::Extended, KeyHome},
    {CsiSs3, 'F', Gives::Extended, KeyEnd},
    {CsiSs3, 'P', Gives::Extended, FunctionKeys[0]},
    {CsiSs3, 'Q', Gives::Extended, FunctionKeys[1]},
    {CsiSs3, 'R', Gives::Extended, FunctionKeys[2]},
    {CsiSs3, 'S', Gives::Extended, FunctionKeys[3]},
    {CsiSs3, 'E', Gives::Nothing, {}},  // keypad 5 (Begin)
    Typed(CsiSs3, 'Z', Tab),            // Shift-Tab
    Typed(Ss3, 'M', Enter),
    Typed(Ss3, 'X', '='),
    Typed(Ss3, 'j', '*'),
    Typed(Ss3, 'k', '+'),
    Typed(Ss3, 'l', ','),
    Typed(Ss3, 'm', '-'),
    Typed(Ss3, 'n', '.'),
    Typed(Ss3, 'o', '/'),
    Typed(Ss3, 'p', '0'),
    Typed(Ss3, 'q', '1'),
    Typed(Ss3, 'r', '2'),
    Typed(Ss3, 's', '3'),
    Typed(Ss3, 't', '4'),
    Typed(Ss3, 'u', '5'),
    Typed(Ss3, 'v', '6'),
    Typed(Ss3, 'w', '7'),
    Typed(Ss3, 'x', '8'),
    Typed(Ss3, 'y', '9'),
    // rxvt: "ESC O a" to "ESC O d" are the Ctrl arrows, "ESC [ a" to
    // "ESC [ d" the Shift arrows.
    {BareSs3, 'a', Gives::Extended, WithCtrl(KeyUp)},
    {BareSs3, 'b', Gives::Extended, WithCtrl(KeyDown)},
    {BareSs3, 'c', Gives::Extended, WithCtrl(KeyRight)},
    {BareSs3, 'd', Gives::Extended, WithCtrl(KeyLeft)},
    {BareCsi, 'a', Gives::Extended, KeyUp},
    {BareCsi, 'b', Gives::Extended, KeyDown},
    {BareCsi, 'c', Gives::Extended, KeyRight},
    {BareCsi, 'd', Gives::Extended, KeyLeft},
    {Linux, 'A', Gives::Extended, FunctionKeys[0]},
    {Linux, 'B', Gives::Extended, FunctionKeys[1]},
    {Linux, 'C', Gives::Extended, FunctionKeys[2]},
    {Linux, 'D', Gives::Extended, FunctionKeys[3]},
    {Linux, 'E', Gives::Extended, FunctionKeys[4]},
    // vt220's Find and Select (1 and 4) are Home and End on every terminal
    // that sends them; 7 and 8 are rxvt's Home and End.
    {Tilde, 1, Gives::Extended, KeyHome},
    {Tilde, 2, Gives::Extended, KeyInsert},
    {Tilde, 3, Gives::Extended, KeyDelete},
    {Tilde, 4, Gives::Extended, KeyEnd},
    {Tilde, 5, Gives::Extended, KeyPageUp},
    {Tilde, 6, Gives::Extended, KeyPageDown},
    {Tilde, 7, Gives::Extended, KeyHome},
    {Tilde, 8, Gives::Extended, KeyEnd},
    {Tilde, 11, Gives::Extended, FunctionKeys[0]},
    {Tilde, 12, Gives::Extended, FunctionKeys[1]},
    {Tilde, 13, Gives::Extended, FunctionKeys[2]},
    {Tilde, 14, Gives::Extended, FunctionKeys[3]},
    {Tilde, 15, Gives::Extended, FunctionKeys[4]},
    {Tilde, 17, Gives::Extended, FunctionKeys[5]},
    {Tilde, 18, Gives::Extended, FunctionKeys[6]},
    {Tilde, 19, Gives::Extended, FunctionKeys[7]},
    {Tilde, 20, Gives::Extended, FunctionKeys[8]},
    {Tilde, 21, Gives::Extended, FunctionKeys[9]},
    {Tilde, 23, Gives::Extended, FunctionKeys[10]},
    {Tilde, 24, Gives::Extended, FunctionKeys[11]},
});

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// How many digits end `text`.
std::size_t TrailingDigits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[text.size() - 1 - count])) ++count;
  return count;
}
// One parameter and nothing else: the form of rxvt's tilde endings.
bool IsNumber(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return IsDigit(c); });
}
// The value of a parameter of at most MaxParameterDigits digits.
long DecimalValue(std::string_view digits) {
  long value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}
// The parameter at `index`, or nothing when it is left out.
std::optional<long> Parameter(std::string_view parameters, std::size_t index) {
  for (; index > 0; --index) {
    const std::size_t separator = parameters.find(ParameterSeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    parameters.remove_prefix(separator + 1);
  }
  parameters = parameters.substr(0, parameters.find(ParameterSeparator));
  if (parameters.empty()) return std::nullopt;
  return DecimalValue(parameters);
}
// The modifier bits of a modifier parameter: none when it is left out, all
// of them for a 0, which no terminal sends.
long ModifierBits(std::optional<long> parameter) { return parameter ? *parameter - 1 : 0; }

const Row* Find(std::uint8_t forms, long end) {
  for (const Row& row : KeyTable)
    if ((row.forms & forms) != 0 && row.end == end) return &row;
  return nullptr;
}

std::uint8_t Pick(const PcCodes& codes, long modifiers) {
  return PickCode(codes, (modifiers & CtrlBit) != 0, (modifiers & AltBit) != 0);
}

// The control code that Ctrl with a character types, if any.
std::optional<std::uint8_t> ControlOf(long code) {
  if (code == ' ' || code == '@') return Nul;
  if (code >= 'a' && code <= 'z') return static_cast<std::uint8_t>(code - 'a' + 1);
  if (code >= '[' && code <= '_') return static_cast<std::uint8_t>(code - '@');
  return std::nullopt;  // a digit or a sign: no PC code
}

constexpr KeyEvent Plain(std::uint8_t code) { return {KeyEvent::Kind::Plain, code}; }
constexpr KeyEvent Extended(std::uint8_t scan) { return {KeyEvent::Kind::Extended, scan}; }

void TypeRow(const Row& row, long modifiers, std::deque<KeyEvent>& ready) {
  switch (row.gives) {
    case Gives::Extended:
      ready.push_back(Extended(Pick(row.codes, modifiers)));
      return;
    case Gives::Typed:
      if (modifiers & AltBit) ready.push_back(Plain(Escape));
      ready.push_back(Plain(row.codes.plain));
      return;
    case Gives::Nothing:
      return;
  }
}

}  // namespace

void KeyDecoder::Push(const char* bytes, std::size_t size) {
  for (std::size_t at = 0; at < size; ++at) TakeByte(static_cast<std::uint8_t>(bytes[at]));
}

void KeyDecoder::TakeByte(std::uint8_t byte) {
  if (!settings_.utf8) {
    // In an 8-bit set these are C1 controls, no key.
    if (byte < FirstC1) {
      TakeUnit(byte);
    } else if (byte > LastC1) {
      const std::wint_t wide = std::btowc(byte);
      TakeUnit(wide == WEOF ? NoCharacter : static_cast<char32_t>(wide));
    }
    return;
  }
  // A character cut off by another byte is dropped; so is a stray
  // continuation, a byte that starts no character, and a C1 control written
  // in UTF-8.
  if (byte < FirstC1) {
    continuations_ = 0;
    TakeUnit(byte);
    return;
  }
  if (byte <= LastContinuation) {
    if (continuations_ == 0) return;
    character_ = (character_ << 6) | (byte & 0x3F);
    if (--continuations_ > 0) return;
    if (character_ < LeastOfLength[length_]) {
      TakeUnit(NoCharacter);
    } else if (character_ > LastC1) {
      TakeUnit(character_);
    }
    return;
  }
  continuations_ = 0;
  if (byte < FirstLead || byte > LastLead) return;
  length_ = byte < FirstLeadOfThree ? 2 : byte < FirstLeadOfFour ? 3 : 4;
  continuations_ = length_ - 1;
  character_ = byte & (0x7F >> length_);
}

void KeyDecoder::TakeUnit(char32_t unit) {
  switch (held_) {
    case Held::None:
      if (unit == Escape)
        held_ = Held::Esc;
      else
        Type(unit, false);
      return;
    case Held::Esc:
      if (unit == '[' || unit == 'O') {
        held_ = unit == '[' ? Held::Csi : Held::Ss3;
        return;
      }
      // Of two Escs the first may prefix a sequence as Alt; of three, the
      // first is a key of its own.
      if (altEsc_) Type(Escape, false);
      if (unit == Escape) {
        altEsc_ = true;
        return;
      }
      Release();
      Type(unit, true);
      return;
    case Held::Linux: {
      const bool alt = altEsc_;
      Release();
      if (const Row* row = Find(Linux, unit)) {
        TypeRow(*row, alt ? AltBit : 0, ready_);
      } else {
        TakeUnit(unit);  // "ESC [ [" itself was a whole sequence that means nothing
      }
      return;
    }
    case Held::Ss3:
      if (IsDigit(unit) && parameters_.size() < MaxModifierDigits) {
        parameters_.push_back(static_cast<char>(unit));
        return;
      }
      if (unit >= (parameters_.empty() ? FirstIntermediate : FirstFinal) && unit <= LastFinal) {
        EndSs3(unit);
        return;
      }
      TypeHeld();  // Esc and "O", then the key that cut them off
      TakeUnit(unit);
      return;
    case Held::Csi:
      break;
  }
  if (parameters_.empty() && unit == '[') {
    held_ = Held::Linux;
    return;
  }
  if (unit == RxvtShift && IsNumber(parameters_)) {
    EndCsi(unit);
    return;
  }
  if (unit >= FirstIntermediate && unit <= LastParameter) {
    const bool taken =
        IsDigit(unit) ? TrailingDigits(parameters_) < MaxParameterDigits
                      : unit == ParameterSeparator &&
                            std::ranges::count(parameters_, ParameterSeparator) < MaxSeparators;
    if (taken)
      parameters_.push_back(static_cast<char>(unit));
    else
      broken_ = true;
    return;
  }
  if (unit >= FirstFinal && unit <= LastFinal) {
    EndCsi(unit);
    return;
  }
  // A control inside a sequence cuts it off and is a key of its own, so
  // that Ctrl-C is never lost in line noise.
  Release();
  TakeUnit(unit);
}

void KeyDecoder::EndCsi(char32_t final) {
  const bool alt = altEsc_;
  const bool broken = broken_;
  const std::string parameters = parameters_;
  Release();
  if (broken) return;
  const std::optional<long> first = Parameter(parameters, 0);
  long modifiers = ModifierBits(Parameter(parameters, 1));
  if (IsNumber(parameters) && (final == RxvtCtrl || final == RxvtShift || final == RxvtCtrlShift)) {
    modifiers = final == RxvtCtrl ? CtrlBit : final == RxvtShift ? ShiftBit : CtrlBit | ShiftBit;
    final = TildeFinal;
  }
  if (final == CodedFinal || (final == TildeFinal && first == CodedKey)) {
    const std::optional<long> code = final == CodedFinal ? first : Parameter(parameters, 2);
    if (code) TypeCoded(*code, modifiers, alt);
    return;
  }
  const Row* row = nullptr;
  if (final != TildeFinal)
    row = Find(parameters.empty() ? Csi | BareCsi : Csi, final);
  else if (first)
    row = Find(Tilde, *first);
  if (row) TypeRow(*row, modifiers | (alt ? AltBit : 0), ready_);
}

void KeyDecoder::EndSs3(char32_t final) {
  const bool alt = altEsc_;
  const bool modified = !parameters_.empty();
  const Row* row = Find(modified ? Ss3 : Ss3 | BareSs3, final);
  if (row == nullptr) {
    // No key: Esc, then "O" and the final as typed, the modifier dropped.
    parameters_.clear();
    TypeHeld();
    Type(final, false);
    return;
  }
  const long modifiers = modified ? ModifierBits(DecimalValue(parameters_)) : 0;
  Release();
  TypeRow(*row, modifiers | (alt ? AltBit : 0), ready_);
}

void KeyDecoder::TypeHeld() {
  const std::string text = (held_ == Held::Ss3 ? "O" : "[") + parameters_;
  Release();
  // One Esc, even after an Alt Esc.
  Type(static_cast<std::uint8_t>(text[0]), true);
  for (std::size_t at = 1; at < text.size(); ++at) Type(static_cast<std::uint8_t>(text[at]), false);
}

void KeyDecoder::Release() {
  held_ = Held::None;
  altEsc_ = false;
  parameters_.clear();
  broken_ = false;
}

void KeyDecoder::Type(char32_t unit, bool alt) {
  // tmux sends keypad Enter as LF when the keypad is not in application
  // mode; TypedKey takes LF as Enter.
  std::optional<KeyEvent> key = TypedKey(unit);
  // The terminal's own erase character, when it is a control, is Backspace too.
  if (key && key->kind == KeyEvent::Kind::Plain && key->code == unit &&
      settings_.erase == key->code && (key->code <= LastControl || key->code == Delete))
    key = Plain(Backspace);
  // Alt with a character or a control is Esc typed just before it (also
  // before a NUL, which is no key).
  if (alt && (key || unit < FirstC1)) ready_.push_back(Plain(Escape));
  if (key) ready_.push_back(*key);
}

void KeyDecoder::TypeCoded(long code, long modifiers, bool alt) {
  // Alt that the terminal reports itself, not as an Esc before the key, is
  // the BIOS's code for Alt and that key, or no key.
  if (modifiers & AltBit) {
    if (const auto scan = AltScan(static_cast<char32_t>(code))) {
      if (alt) ready_.push_back(Plain(Escape));
      ready_.push_back(Extended(*scan));
    }
    return;
  }
  if (modifiers & CtrlBit) {
    if (code >= FirstPrintable && code < Delete) {
      if (const auto control = ControlOf(code)) Type(*control, alt);
      return;
    }
    if (code > Delete) return;  // Ctrl with a letter of another set: no PC code
  }
  Type(static_cast<char32_t>(code), alt);
}

std::optional<KeyEvent> KeyDecoder::Next() {
  if (ready_.empty()) return std::nullopt;
  const KeyEvent key = ready_.front();
  ready_.pop_front();
  return key;
}

bool KeyDecoder::Waiting() const {
  return ready_.empty() && (held_ != Held::None || continuations_ > 0);
}

std::optional<KeyEvent> KeyDecoder::Force() {
  continuations_ = 0;  // a character cut short is no character
  switch (held_) {
    case Held::None:
      break;
    case Held::Esc: {
      const bool alt = altEsc_;
      Release();
      Type(Escape, alt);
      break;
    }
    case Held::Csi:
      if (broken_)
        Release();
      else
        TypeHeld();
      break;
    case Held::Ss3:
      TypeHeld();
      break;
    case Held::Linux:
      Release();  // "ESC [ [" is a whole sequence that means nothing
      break;
  }
  return Next();
}

int EscapeDelayFromEnvironment(const char* value) {
  if (value == nullptr || *value == '\0') return DefaultEscapeDelayMs;
  int delay = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return DefaultEscapeDelayMs;
    delay = delay * 10 + (*p - '0');
    if (delay > MaxEscapeDelayMs) return DefaultEscapeDelayMs;
  }
  return delay;
}

}  // namespace rux

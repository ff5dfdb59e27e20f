#include "changer/console/key_decoder.h"

#include <termkey.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <new>
#include <string_view>

#include "common/cp437.h"

namespace rux {

namespace {

constexpr std::uint8_t Nul = 0;
constexpr std::uint8_t CtrlC = 3;
constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Tab = 9;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t Delete = 127;
constexpr std::uint8_t LastControl = 31;
constexpr std::uint8_t FirstC1 = 0x80;
constexpr std::uint8_t LastC1 = 0x9F;
constexpr std::uint8_t FirstLead = 0xC0;  // the first byte that starts a UTF-8 character
constexpr long FirstPrintable = 32;
constexpr long LastAscii = 126;
constexpr long MaxCodepoint = 0x10FFFF;

constexpr int DefaultEscapeDelayMs = 100;
constexpr int MaxEscapeDelayMs = 10000;

// No terminfo entry speaks for the keys: libtermkey's own parser knows the
// CSI and SS3 forms, and an entry without keys keeps TERM from changing what
// a sequence means (vt100's lists keypad 8 as F10, xterm's reads
// "ESC [ 1 ~" as Find).
constexpr const char* NeutralTerm = "dumb";

// Control sequences are gathered here whole before libtermkey sees them,
// for the forms it cannot take. The Linux console's F1 to F5, "ESC [ [ A"
// to "ESC [ [ E", which its parser ends at the second "[", are rewritten to
// the SS3 and tilde forms. A sequence with an intermediate byte, which no
// key sends ("ESC [ SP C"), crashes libtermkey 0.22, and so do parameters
// other than digits and ";": a private marker ("ESC [ ? C", a terminal's
// report, never a key) comes back from it as a key of random type, and it
// skips ":" and the markers inside the parameters, running the digits on both
// sides into one number. All of these are dropped here.
constexpr char FirstLinuxKey = 'A';
constexpr std::array<const char*, 5> LinuxKeyForms = {"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS",
                                                      "\x1b[15~"};
constexpr char FirstIntermediate = 0x20;
constexpr char LastIntermediate = 0x2F;
constexpr char ParameterSeparator = ';';
constexpr char LastParameter = 0x3F;
constexpr char FirstFinal = 0x40;
constexpr char LastFinal = 0x7E;
// rxvt's modified keys, which libtermkey does not know, in the xterm forms
// that it does: "ESC O a" to "ESC O d" are the Ctrl arrows, "ESC [ a" to
// "ESC [ d" the Shift arrows, and "^", "$" and "@" end the Ctrl, Shift and
// Ctrl-Shift forms of the tilde keys ("ESC [ 5 ^" is Ctrl-PgUp).
constexpr char RxvtFirstArrow = 'a';
constexpr char RxvtLastArrow = 'd';
constexpr char RxvtCtrl = '^';
constexpr char RxvtShift = '$';
constexpr char RxvtCtrlShift = '@';
constexpr char ShiftModifier = '2';
constexpr char CtrlModifier = '5';
constexpr char CtrlShiftModifier = '6';
constexpr std::size_t MaxModifierDigits = 2;
// The finals whose CSI form libtermkey reads as the same key as their SS3 form.
constexpr std::string_view CsiKeyFinals = "ABCDEFHPQRS";
// No key sends "CSI M": it starts the mouse reports that are never asked
// for here, and libtermkey would take the next three bytes as one, typed
// keys or a part of a character whose rest it then reads as a C1 control.
constexpr char MouseFinal = 'M';
// A modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4.
constexpr int AltModifierBit = 2;
// Longer than any key's sequence; the rest of a longer one is dropped.
constexpr std::size_t MaxSequence = 32;
// A parameter of a key is at most a character's code (7 digits). libtermkey
// 0.22 adds up longer ones in an int that overflows, and a "CSI u" key with
// such a code makes it read outside its tables.
constexpr std::size_t MaxParameterDigits = 7;
// A key has at most three parameters ("CSI 27 ; mod ; code ~"), two
// separators; libtermkey 0.22 writes past its room for 16.
constexpr std::ptrdiff_t MaxSeparators = 2;
// xterm's "CSI 27 ; mod ; code ~", a key given by its character code.
constexpr long CodedKey = 27;

// The PC's scan codes of an extended key, alone and with Ctrl or Alt.
struct PcCodes {
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

struct NamedKey {
  TermKeySym sym;
  PcCodes codes;
};

// Find and Select are what libtermkey calls "ESC [ 1 ~" and "ESC [ 4 ~",
// which every terminal that sends them means as Home and End.
constexpr std::array<NamedKey, 12> NamedKeys = {{
    {TERMKEY_SYM_UP, {72, 141, 152}},
    {TERMKEY_SYM_DOWN, {80, 145, 160}},
    {TERMKEY_SYM_LEFT, {75, 115, 155}},
    {TERMKEY_SYM_RIGHT, {77, 116, 157}},
    {TERMKEY_SYM_HOME, {71, 119, 151}},
    {TERMKEY_SYM_FIND, {71, 119, 151}},
    {TERMKEY_SYM_END, {79, 117, 159}},
    {TERMKEY_SYM_SELECT, {79, 117, 159}},
    {TERMKEY_SYM_PAGEUP, {73, 132, 153}},
    {TERMKEY_SYM_PAGEDOWN, {81, 118, 161}},
    {TERMKEY_SYM_INSERT, {82, 146, 162}},
    {TERMKEY_SYM_DELETE, {83, 147, 163}},
}};

constexpr std::array<PcCodes, 12> FunctionKeys = {{
    {59, 94, 104},
    {60, 95, 105},
    {61, 96, 106},
    {62, 97, 107},
    {63, 98, 108},
    {64, 99, 109},
    {65, 100, 110},
    {66, 101, 111},
    {67, 102, 112},
    {68, 103, 113},
    {133, 137, 139},
    {134, 138, 140},
}};

// Keypad keys in application mode type what is printed on them.
struct KeypadKey {
  TermKeySym sym;
  std::uint8_t code;
};
constexpr std::array<KeypadKey, 18> KeypadKeys = {{
    {TERMKEY_SYM_KP0, '0'},
    {TERMKEY_SYM_KP1, '1'},
    {TERMKEY_SYM_KP2, '2'},
    {TERMKEY_SYM_KP3, '3'},
    {TERMKEY_SYM_KP4, '4'},
    {TERMKEY_SYM_KP5, '5'},
    {TERMKEY_SYM_KP6, '6'},
    {TERMKEY_SYM_KP7, '7'},
    {TERMKEY_SYM_KP8, '8'},
    {TERMKEY_SYM_KP9, '9'},
    {TERMKEY_SYM_KPENTER, Enter},
    {TERMKEY_SYM_KPPLUS, '+'},
    {TERMKEY_SYM_KPMINUS, '-'},
    {TERMKEY_SYM_KPMULT, '*'},
    {TERMKEY_SYM_KPDIV, '/'},
    {TERMKEY_SYM_KPCOMMA, ','},
    {TERMKEY_SYM_KPPERIOD, '.'},
    {TERMKEY_SYM_KPEQUALS, '='},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsContinuation(std::uint8_t byte) { return byte >= FirstC1 && byte < FirstLead; }
// How many digits end `text`.
std::size_t TrailingDigits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[text.size() - 1 - count])) ++count;
  return count;
}
bool AllDigits(std::string_view text) {
  for (const char c : text)
    if (!IsDigit(c)) return false;
  return true;
}
// The value of a parameter of at most MaxParameterDigits digits.
long DecimalValue(std::string_view digits) {
  long value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}
// Whether a modifier parameter holds Alt.
bool HasAlt(std::string_view modifier) {
  const long value = DecimalValue(modifier);
  return value > 0 && ((value - 1) & AltModifierBit) != 0;
}

constexpr KeyEvent Plain(std::uint8_t code) { return {KeyEvent::Kind::Plain, code}; }
constexpr KeyEvent Extended(std::uint8_t scan) { return {KeyEvent::Kind::Extended, scan}; }
constexpr KeyEvent Break() { return {KeyEvent::Kind::Break, 0}; }

std::uint8_t Pick(const PcCodes& codes, int modifiers) {
  // Shift changes nothing; with both Ctrl and Alt held the Alt code wins.
  if (modifiers & TERMKEY_KEYMOD_ALT) return codes.alt;
  if (modifiers & TERMKEY_KEYMOD_CTRL) return codes.ctrl;
  return codes.plain;
}

// The byte that a C0 or DEL key was typed as, or nothing for other keys.
std::optional<std::uint8_t> ControlByte(const TermKeyKey& key) {
  if (key.type == TERMKEY_TYPE_KEYSYM) {
    switch (key.code.sym) {
      case TERMKEY_SYM_BACKSPACE:
        return Backspace;
      case TERMKEY_SYM_TAB:
        return Tab;
      case TERMKEY_SYM_ENTER:
        return Enter;
      case TERMKEY_SYM_ESCAPE:
        return Escape;
      case TERMKEY_SYM_DEL:
        return Delete;
      default:
        return std::nullopt;
    }
  }
  if (key.type != TERMKEY_TYPE_UNICODE || !(key.modifiers & TERMKEY_KEYMOD_CTRL))
    return std::nullopt;
  const long cp = key.code.codepoint;
  if (cp == ' ' || cp == '@') return Nul;
  if (cp >= 'a' && cp <= 'z') return static_cast<std::uint8_t>(cp - 'a' + 1);
  if (cp >= '[' && cp <= '_') return static_cast<std::uint8_t>(cp - '@');
  return std::nullopt;  // Ctrl with a digit or sign, from modifyOtherKeys: no PC code
}

std::optional<std::uint8_t> Character(long codepoint, bool utf8) {
  char32_t ch = static_cast<char32_t>(codepoint);
  if (!utf8) {
    // libtermkey hands the byte over as it came; the locale says what it is.
    const std::wint_t wide = std::btowc(static_cast<int>(codepoint));
    if (wide == WEOF) return std::nullopt;
    ch = static_cast<char32_t>(wide);
  }
  if (ch >= FirstPrintable && ch <= LastAscii) return static_cast<std::uint8_t>(ch);
  const auto byte = UnicodeToCp437(ch);
  // The glyphs of the control bytes are only pictures; a key they stood for
  // would act (a typed note would be Enter).
  if (!byte || *byte <= LastControl) return std::nullopt;
  return byte;
}

// Whether a key that libtermkey returned holds values its own enums allow;
// the checks read the fields as integers, as a wrong value in an enum would
// already be undefined.
bool Sane(const TermKeyKey& key) {
  int type = 0;
  std::memcpy(&type, &key.type, sizeof type);
  if (type < TERMKEY_TYPE_UNKNOWN_CSI || type > TERMKEY_TYPE_OSC) return false;
  if (type == TERMKEY_TYPE_KEYSYM) {
    int sym = 0;
    std::memcpy(&sym, &key.code.sym, sizeof sym);
    return sym > TERMKEY_SYM_NONE && sym < TERMKEY_N_SYMS;
  }
  if (type == TERMKEY_TYPE_UNICODE)
    return key.code.codepoint >= 0 && key.code.codepoint <= MaxCodepoint;
  return true;
}

// The parameter at `index` of digits and separators, or nothing when it
// is left out.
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

// Sequences that make libtermkey 0.22 take a character code it does not
// have, reading outside its tables: a "CSI u" key or an xterm
// "CSI 27 ; mod ; code ~" key without its code.
bool LacksItsCode(std::string_view parameters, char final) {
  if (final == 'u') return !Parameter(parameters, 0);
  return final == '~' && Parameter(parameters, 0) == CodedKey && !Parameter(parameters, 2);
}

void Take(const TermKeyKey& key, const KeyDecoder::Settings& settings,
          std::deque<KeyEvent>& ready) {
  if (!Sane(key)) return;
  // Alt with a character or a control is Esc typed just before it.
  const bool alt = (key.modifiers & TERMKEY_KEYMOD_ALT) != 0;
  if (const auto byte = ControlByte(key)) {
    if (alt) ready.push_back(Plain(Escape));
    if (*byte == Nul) return;
    if (*byte == CtrlC) {
      ready.push_back(Break());
    } else if (*byte == LineFeed) {
      // tmux sends keypad Enter as LF when the keypad is not in
      // application mode.
      ready.push_back(Plain(Enter));
    } else if (*byte == Backspace || *byte == Delete ||
               (settings.erase == *byte && (*byte <= LastControl || *byte == Delete))) {
      ready.push_back(Plain(Backspace));
    } else {
      ready.push_back(Plain(*byte));
    }
    return;
  }
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      if (key.modifiers & TERMKEY_KEYMOD_CTRL) return;
      if (const auto code = Character(key.code.codepoint, settings.utf8)) {
        if (alt) ready.push_back(Plain(Escape));
        ready.push_back(Plain(*code));
      }
      return;
    case TERMKEY_TYPE_FUNCTION:
      if (key.code.number >= 1 && key.code.number <= static_cast<int>(FunctionKeys.size()))
        ready.push_back(Extended(Pick(FunctionKeys[key.code.number - 1], key.modifiers)));
      return;
    case TERMKEY_TYPE_KEYSYM:
      for (const NamedKey& named : NamedKeys)
        if (named.sym == key.code.sym)
          return ready.push_back(Extended(Pick(named.codes, key.modifiers)));
      for (const KeypadKey& keypad : KeypadKeys) {
        if (keypad.sym != key.code.sym) continue;
        if (alt) ready.push_back(Plain(Escape));
        return ready.push_back(Plain(keypad.code));
      }
      return;  // Begin (keypad 5) and the rest: no PC key
    default:
      return;  // unknown CSI, mouse, reports and strings mean nothing here
  }
}

}  // namespace

KeyDecoder::KeyDecoder(const Settings& settings) : settings_(settings) {
  const int flags = TERMKEY_FLAG_NOTERMIOS | (settings.utf8 ? TERMKEY_FLAG_UTF8 : TERMKEY_FLAG_RAW);
  termKey_ = termkey_new_abstract(NeutralTerm, flags);
  if (termKey_ == nullptr) throw std::bad_alloc();
  termkey_set_waittime(termKey_, settings.escapeDelayMs);
}

KeyDecoder::~KeyDecoder() { termkey_destroy(termKey_); }

void KeyDecoder::Push(const char* bytes, std::size_t size) {
  for (std::size_t at = 0; at < size; ++at) Filter(static_cast<std::uint8_t>(bytes[at]));
  Hand();
}

void KeyDecoder::Filter(std::uint8_t byte) {
  if (!settings_.utf8) {
    // In an 8-bit set these are letters of no code page we take, and
    // libtermkey would read them as C1 controls that swallow later keys.
    if (byte < FirstC1 || byte > LastC1) Match(static_cast<char>(byte));
    return;
  }
  // Only whole, valid characters reach libtermkey: it takes a stray byte, or
  // a C1 control written in UTF-8, as the start of a sequence.
  if (byte < FirstC1) {
    character_.clear();
    continuations_ = 0;
    Match(static_cast<char>(byte));
    return;
  }
  if (byte < FirstLead) {
    if (continuations_ == 0) return;
    character_.push_back(static_cast<char>(byte));
    if (--continuations_ > 0) return;
    const bool c1 = static_cast<std::uint8_t>(character_[0]) == 0xC2 && byte <= LastC1;
    if (!c1)
      for (const char c : character_) Match(c);
    character_.clear();
    return;
  }
  character_.clear();
  continuations_ = 0;
  if (byte < 0xC2 || byte > 0xF4) return;  // never the lead of a valid character
  continuations_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
  character_.push_back(static_cast<char>(byte));
}

void KeyDecoder::Match(char byte) {
  switch (heldKind_) {
    case Held::None:
      if (byte == Escape)
        Hold(Held::Esc, byte);
      else
        toLibrary_.push_back(byte);
      return;
    case Held::Esc:
      if (byte == '[' || byte == 'O') {
        Hold(byte == '[' ? Held::Csi : Held::Ss3, byte);
        csiStart_ = held_.size();
        return;
      }
      // Of two Escs the first may prefix a sequence as Alt; of three, the
      // first is a key of its own.
      if (held_.size() == 2) Emit(std::string(1, Escape), true);
      if (byte == Escape) {
        held_.assign(2, Escape);
        return;
      }
      Release();
      Emit(std::string{static_cast<char>(Escape), byte}, false);
      return;
    case Held::Ss3: {
      const std::string_view modifier = std::string_view(held_).substr(csiStart_);
      if (IsDigit(byte) && modifier.size() < MaxModifierDigits) {
        held_.push_back(byte);
        return;
      }
      const bool whole = modifier.empty() ? byte >= FirstIntermediate && byte <= LastFinal
                                          : byte >= FirstFinal && byte <= LastFinal;
      if (!whole) {
        Emit(Release(), true);  // Esc and "O", then the key that cut them off
        Match(byte);
        return;
      }
      const bool modified = !modifier.empty();
      const std::size_t start = csiStart_;
      const std::string sequence = Release();
      const std::string escapes = sequence.substr(0, start - 1);
      if (modified && CsiKeyFinals.find(byte) != std::string_view::npos)
        // old xterm: "ESC O 5 D" is Ctrl-Left
        Emit(escapes + "[1;" + sequence.substr(start) + byte, false);
      else if (modified)
        // A keypad key has no CSI form ("CSI 1 ; 2 M" would start a mouse
        // report): the key itself, Alt as the Esc before it.
        Emit(std::string(HasAlt(sequence.substr(start)) ? 2 : escapes.size(), Escape) + "O" + byte,
             false);
      else if (byte >= RxvtFirstArrow && byte <= RxvtLastArrow)  // rxvt's Ctrl arrows
        Emit(escapes + "[1;" + CtrlModifier + static_cast<char>(byte - RxvtFirstArrow + 'A'),
             false);
      else
        Emit(sequence + byte, false);
      return;
    }
    case Held::Csi:
      break;
  }
  const std::string_view body = std::string_view(held_).substr(csiStart_);
  if (body.empty() && byte == '[') {
    held_.push_back(byte);
    return;
  }
  if (body == "[") {
    const std::string prefix = held_.substr(0, csiStart_ - 1);
    Release();
    if (byte >= FirstLinuxKey &&
        static_cast<std::size_t>(byte - FirstLinuxKey) < LinuxKeyForms.size()) {
      std::string form = LinuxKeyForms[static_cast<std::size_t>(byte - FirstLinuxKey)];
      Emit(prefix.substr(1) + form, false);
      return;
    }
    Match(byte);  // "ESC [ [" itself was a whole sequence that means nothing
    return;
  }
  // rxvt ends its Shift forms of the tilde keys with "$", an intermediate
  // byte anywhere else.
  if (byte == RxvtShift && !body.empty() && AllDigits(body)) {
    const std::string sequence = Release();
    Emit(sequence + ";" + ShiftModifier + "~", false);
    return;
  }
  if (byte >= FirstIntermediate && byte <= LastParameter) {
    const bool separator = byte == ParameterSeparator;
    if (byte <= LastIntermediate || held_.size() >= MaxSequence || (!IsDigit(byte) && !separator) ||
        (separator && std::ranges::count(body, ParameterSeparator) >= MaxSeparators) ||
        (IsDigit(byte) && TrailingDigits(body) >= MaxParameterDigits))
      heldBroken_ = true;
    else
      held_.push_back(byte);
    return;
  }
  const bool broken = heldBroken_;
  const std::size_t start = csiStart_;
  std::string sequence = Release();
  if (byte >= FirstFinal && byte <= LastFinal) {
    const std::string_view parameters = std::string_view(sequence).substr(start);
    if (broken || LacksItsCode(parameters, byte) || byte == MouseFinal) return;
    if (parameters.empty() && byte >= RxvtFirstArrow &&
        byte <= RxvtLastArrow)  // rxvt's Shift arrows
      Emit(sequence + static_cast<char>(byte - RxvtFirstArrow + 'A'), false);
    else if (!parameters.empty() && AllDigits(parameters) &&
             (byte == RxvtCtrl || byte == RxvtCtrlShift))
      Emit(sequence + ";" + (byte == RxvtCtrl ? CtrlModifier : CtrlShiftModifier) + "~", false);
    else
      Emit(sequence + byte, false);
    return;
  }
  // A control inside a sequence cuts it off and is a key of its own, so
  // that Ctrl-C is never lost in line noise.
  Match(byte);
}

void KeyDecoder::Hold(Held kind, char byte) {
  heldKind_ = kind;
  held_.push_back(byte);
}

std::string KeyDecoder::Release() {
  std::string held = std::move(held_);
  held_.clear();
  heldKind_ = Held::None;
  heldBroken_ = false;
  return held;
}

void KeyDecoder::Emit(const std::string& bytes, bool force) {
  toLibrary_ += bytes;
  if (!force) return;
  Hand();
  Drain(true);
}

void KeyDecoder::Hand() {
  std::size_t pushed = 0;
  while (pushed < toLibrary_.size()) {
    // Only whole characters go in: the rest of one cut off by a full buffer
    // would come next as stray bytes, the first of them read as a C1 control.
    const std::size_t room = termkey_get_buffer_remaining(termKey_);
    std::size_t count = std::min(toLibrary_.size() - pushed, room);
    if (settings_.utf8) {
      while (count > 0 && pushed + count < toLibrary_.size() &&
             IsContinuation(static_cast<std::uint8_t>(toLibrary_[pushed + count])))
        --count;
    }
    if (count > 0) {
      pushed += termkey_push_bytes(termKey_, toLibrary_.data() + pushed, count);
      continue;
    }
    // The buffer is full, or too full for the next character: decode what
    // it holds, forcing when all of it is the start of one endless sequence.
    Drain(false);
    if (termkey_get_buffer_remaining(termKey_) == room) Drain(true);
  }
  toLibrary_.clear();
}

std::optional<KeyEvent> KeyDecoder::Next() {
  if (ready_.empty()) Drain(false);
  if (ready_.empty()) return std::nullopt;
  const KeyEvent key = ready_.front();
  ready_.pop_front();
  return key;
}

bool KeyDecoder::Waiting() const {
  return ready_.empty() &&
         (heldKind_ != Held::None || !character_.empty() ||
          termkey_get_buffer_remaining(termKey_) < termkey_get_buffer_size(termKey_));
}

std::optional<KeyEvent> KeyDecoder::Force() {
  // A character cut short is no character; a held Esc or "ESC [" is.
  character_.clear();
  continuations_ = 0;
  const bool broken = heldBroken_;
  const std::string held = Release();
  if (!broken) toLibrary_ += held;
  Hand();
  Drain(true);
  return Next();
}

void KeyDecoder::Drain(bool force) {
  for (;;) {
    TermKeyKey key{};
    const TermKeyResult result =
        force ? termkey_getkey_force(termKey_, &key) : termkey_getkey(termKey_, &key);
    if (result != TERMKEY_RES_KEY) return;
    Take(key, settings_, ready_);
  }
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

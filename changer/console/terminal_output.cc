#include "changer/console/terminal_output.h"

#include <curses.h>

#include "platform/standard_streams.h"

// Last: its capability macros (columns, lines, ...) would clash with our
// names; the two that this file meets are undone.
#include <term.h>
#undef columns
#undef lines

namespace rux {

namespace {

// Where the output goes and the cursor style on display.
struct Output {
  int descriptor = -1;               // -1 before the start and after the end
  int style = 0;                     // cursor style on display; 0 is the one found at start
  const char* setStyle = nullptr;    // terminfo Ss
  const char* resetStyle = nullptr;  // terminfo Se
};
Output output;

// A terminal that takes nothing more is no reason to stop here: the wait
// for keys finds it gone and ends the run.
void Send(const std::string& bytes) {
  if (output.descriptor >= 0) WriteWhole(output.descriptor, bytes);
}

std::string* captured = nullptr;  // where AppendCapability's output goes

int Capture(int byte) {
  captured->push_back(static_cast<char>(byte));
  return byte;
}

void SendStyle(int style) {
  std::string bytes;
  if (style == 0)
    AppendCapability(bytes, output.resetStyle);
  else if (output.setStyle != nullptr)
    AppendCapability(bytes, tiparm(output.setStyle, style));
  Send(bytes);
}

}  // namespace

const char* UsableCapability(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) ? capability
                                                                                  : nullptr;
}

const char* Capability(const char* name) { return UsableCapability(tigetstr(name)); }

void AppendCapability(std::string& out, const char* capability) {
  if (capability == nullptr) return;
  captured = &out;
  tputs(capability, 1, Capture);
  captured = nullptr;
}

void StartTerminalOutput(int descriptor) {
  output.descriptor = descriptor;
  output.setStyle = Capability("Ss");
  output.resetStyle = Capability("Se");
}

void EndTerminalOutput() {
  SendPlainLook();
  output.style = 0;
  output.descriptor = -1;
}

void SetCursorStyle(int style) {
  if (style == output.style) return;
  output.style = style;
  SendStyle(style);
}

void SendPlainLook() {
  if (output.style != 0) SendStyle(0);
  std::string bytes;
  AppendCapability(bytes, Capability("sgr0"));
  AppendCapability(bytes, Capability("cnorm"));
  Send(bytes);
}

void SendOwnStyle() {
  if (output.style != 0) SendStyle(output.style);
}

}  // namespace rux

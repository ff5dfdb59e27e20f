#include "changer/colour_picker.h"

#include <string>
#include <string_view>

#include "changer/changer_texts.h"

namespace rux {

namespace {

constexpr std::uint8_t PreviewRow = 10;
constexpr std::uint8_t HeaderRow = 13;
constexpr std::uint8_t PaletteRow = 14;
constexpr std::uint8_t CaretRow = 15;
constexpr std::uint8_t FirstColumn = 1;

constexpr int BlockCount = 16;
constexpr std::uint8_t FirstBlockColumn = 7;
constexpr std::uint8_t LastBlockColumn = 67;
constexpr std::uint8_t BlockSpacing = 4;
constexpr std::uint8_t PaletteGlyph = 254;  // the small square of code page 437

constexpr std::uint8_t PickerColour = 8;  // header, caret and its erasing blanks
// The colour value that draws block 0 as seen: black, with blink.
constexpr std::uint8_t BlinkingBlack = 16;

constexpr std::uint8_t KeyExtended = 0;
constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t ScanRight = 77;
constexpr std::uint8_t ScanLeft = 75;
// Stands in for the last key after a pick, so that the next slot waits.
constexpr std::uint8_t NotEnter = 98;

// What lives for the whole pick: the selection runs 1 to 16 (block + 1).
struct PickerState {
  std::uint8_t slot = 1;
  std::uint8_t selection = 1;
  std::uint8_t caretColumn = FirstBlockColumn;
  std::uint8_t previousCaretColumn = FirstBlockColumn;
  std::uint8_t lastKey = 0;
};

void WritePiece(Console& console, std::uint8_t colour, std::string_view text) {
  console.SetForeground(colour);
  console.WriteText(text);
}

void DrawPalette(Console& console) {
  for (int block = 0; block < BlockCount; ++block) {
    console.MoveCursor(FirstBlockColumn + BlockSpacing * block, PaletteRow);
    console.SetForeground(block);
    console.WriteChar(PaletteGlyph);
  }
}

void DrawHeader(Console& console, std::uint8_t slot) {
  console.MoveCursor(FirstColumn, HeaderRow);
  console.SetForeground(PickerColour);
  console.WriteText(texts::PickHeaderOpen);
  console.WriteChar('0' + slot);
  console.WriteText(texts::PickHeaderClose);
  // The last dash fills column 80 and wraps the cursor onto the palette row,
  // where nothing more is written.
  console.WriteText(std::string(texts::PickHeaderDashes, texts::PickHeaderDash));
}

void WriteAtCaretRow(Console& console, std::uint8_t column, std::string_view text) {
  console.MoveCursor(column, CaretRow);
  console.WriteText(text);
}

void MoveSelection(PickerState& picker, std::uint8_t scan) {
  if (scan == ScanRight) {
    picker.selection = picker.selection == BlockCount ? 1 : picker.selection + 1;
    picker.caretColumn = picker.caretColumn == LastBlockColumn ? FirstBlockColumn
                                                               : picker.caretColumn + BlockSpacing;
  } else if (scan == ScanLeft) {
    picker.selection = picker.selection == 1 ? BlockCount : picker.selection - 1;
    picker.caretColumn = picker.caretColumn == FirstBlockColumn ? LastBlockColumn
                                                                : picker.caretColumn - BlockSpacing;
  }
}

// One slot's key loop; returns the chosen block.
int PickBlock(Console& console, PickerState& picker) {
  DrawHeader(console, picker.slot);
  picker.selection = 1;
  picker.caretColumn = FirstBlockColumn;
  picker.previousCaretColumn = FirstBlockColumn;
  WriteAtCaretRow(console, picker.caretColumn, texts::Caret);

  while (picker.lastKey != KeyEnter) {
    picker.lastKey = console.WaitKey();
    if (picker.lastKey == KeyExtended) {
      picker.lastKey = console.WaitKey();
      MoveSelection(picker, picker.lastKey);
      // Every extended key redraws the caret, moved or not.
      WriteAtCaretRow(console, picker.previousCaretColumn, texts::CaretErase);
      WriteAtCaretRow(console, picker.caretColumn, texts::Caret);
      picker.previousCaretColumn = picker.caretColumn;
    }
    if (picker.lastKey == KeyEnter) WriteAtCaretRow(console, picker.caretColumn, texts::CaretErase);
  }
  picker.lastKey = NotEnter;
  return picker.selection - 1;
}

}  // namespace

void DrawPreview(Console& console, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) {
  console.HideCursor();
  console.MoveCursor(FirstColumn, PreviewRow);
  WritePiece(console, c1, texts::SampleOpen);
  WritePiece(console, c2, texts::SampleName);
  WritePiece(console, c1, texts::SampleClose);
  WritePiece(console, c2, texts::SampleDots);
  WritePiece(console, c3, texts::SampleQuestion);
  console.WriteLineEnd();
  WritePiece(console, c2, texts::LabelSlot2);
  WritePiece(console, c1, texts::LabelSlot1);
  WritePiece(console, c3, texts::LabelSlot3);
  // Row 12 stays as it is: the cursor ends at column 1 of the header row.
  console.WriteLineEnd();
  console.WriteLineEnd();
}

void PickColours(Console& console, ChangerState& state) {
  DrawPalette(console);
  state.previewValue = ChangerState{}.previewValue;  // 7, 8 and 15 until picked
  DrawPreview(console, state.previewValue[0], state.previewValue[1], state.previewValue[2]);

  PickerState picker;
  for (picker.slot = 1; picker.slot <= state.colourCode.size(); ++picker.slot) {
    const int block = PickBlock(console, picker);
    const std::size_t index = picker.slot - 1;
    state.colourCode[index] = std::string(texts::ColourCodePrefix) + texts::HexDigits[block];
    state.previewValue[index] = block == 0 ? BlinkingBlack : block;
    DrawPreview(console, state.previewValue[0], state.previewValue[1], state.previewValue[2]);
  }
  console.ShowCursor();
}

}  // namespace rux

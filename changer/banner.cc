#include "changer/banner.h"

#include <string>

#include "changer/changer_texts.h"
#include "changer/screen_layout.h"

namespace rux {

namespace {

void WriteRule(Console& console) {
  console.SetBackground(Black);
  console.SetForeground(DarkGrey);
  console.WriteText(std::string(texts::BannerWidth, texts::BannerRule));
  console.WriteLineEnd();
}

}  // namespace

void ShowBanner(Console& console) {
  // The first clear of the run: it paints the screen in the start colour,
  // which column 80 of the banner rows keeps.
  console.ClearScreen();
  WriteRule(console);
  console.SetBackground(LightGrey);
  console.SetForeground(Black);
  console.WriteText(texts::ProgramTitle);
  console.WriteText(texts::TitleCredit);
  console.WriteLineEnd();
  WriteRule(console);
}

}  // namespace rux

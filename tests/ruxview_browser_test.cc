// ruxview's page in a real browser: headless Chromium takes a screenshot,
// and the colours of cells at their places in it are checked.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

const std::string CrLf = "\r\n";
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 320;
// The page's own geometry: padding and line height in px, cells per margin.
constexpr int Padding = 8;
constexpr int LineHeight = 19;
constexpr int MarginCells = 4;
constexpr int RunCells = 4;   // cells of one colour side by side in the fixture
constexpr int Tolerance = 2;  // per channel, for the browser's rounding

struct Rgb {
  int r, g, b;
};

constexpr std::array<Rgb, 16> Vga = {{{0x00, 0x00, 0x00},
                                      {0x00, 0x00, 0xAA},
                                      {0x00, 0xAA, 0x00},
                                      {0x00, 0xAA, 0xAA},
                                      {0xAA, 0x00, 0x00},
                                      {0xAA, 0x00, 0xAA},
                                      {0xAA, 0x55, 0x00},
                                      {0xAA, 0xAA, 0xAA},
                                      {0x55, 0x55, 0x55},
                                      {0x55, 0x55, 0xFF},
                                      {0x55, 0xFF, 0x55},
                                      {0x55, 0xFF, 0xFF},
                                      {0xFF, 0x55, 0x55},
                                      {0xFF, 0x55, 0xFF},
                                      {0xFF, 0xFF, 0x55},
                                      {0xFF, 0xFF, 0xFF}}};

bool Near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= Tolerance && std::abs(a.g - b.g) <= Tolerance &&
         std::abs(a.b - b.b) <= Tolerance;
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

class Picture {
 public:
  bool Read(const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    pixels_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) return false;
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    return true;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

 private:
  std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

std::optional<std::string> FindChromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/chromium";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::string Listing(const std::vector<std::string>& records) {
  std::string listing = std::string(79, '=') + CrLf;
  for (int line = 2; line <= 10; ++line) listing += CrLf;
  listing += std::string(79, '=') + CrLf;
  for (const std::string& record : records) listing += record + CrLf;
  return listing;
}

const char HexDigits[] = "0123456789ABCDEF";

std::string Code(int background, int foreground) {
  return std::string("@X") + HexDigits[background] + HexDigits[foreground];
}

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = FindChromium();
    if (chromium_) return;
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") {
      FAIL() << "chromium is not installed (scripts/install-deps installs it)";
    }
    GTEST_SKIP() << "chromium is not installed";
  }

  // The page of `source` as ruxview writes it, in the browser's picture.
  void Screenshot(const std::string& source, const std::string& range, const std::string& png) {
    ProgramRun view;
    view.binary = RUXVIEW_BINARY;
    view.arguments = {"--html", "--range", range, source};
    view.directory = dir_.path();
    const RunResult page = RunProgram(view);
    ASSERT_EQ(page.exitCode, 0) << page.errors;
    WriteFileBytes(dir_ / "page.html", page.output);
    fs::create_directory(dir_ / "profile");

    ProgramRun browser;
    browser.binary = "/usr/bin/timeout";
    browser.arguments = {"120", *chromium_, "--headless"};
    if (geteuid() == 0) browser.arguments.push_back("--no-sandbox");
    for (const char* flag : {"--disable-gpu", "--no-first-run", "--disable-background-networking",
                             "--disable-component-update", "--disable-sync", "--hide-scrollbars"})
      browser.arguments.push_back(flag);
    browser.arguments.push_back("--user-data-dir=" + (dir_ / "profile"));
    browser.arguments.push_back("--screenshot=" + png);
    browser.arguments.push_back("--window-size=" + std::to_string(WindowWidth) + "," +
                                std::to_string(WindowHeight));
    browser.arguments.push_back("file://" + (dir_ / "page.html"));
    browser.directory = dir_.path();
    browser.environment = {"HOME=" + dir_.path()};
    const RunResult shot = RunProgram(browser);
    ASSERT_EQ(shot.exitCode, 0) << shot.errors;
    ASSERT_TRUE(picture_.Read(png)) << png;
    ASSERT_EQ(picture_.Width(), WindowWidth);
  }

  static int RowCentre(int row) { return Padding + (row - 1) * LineHeight + LineHeight / 2; }

  // Finds where the text cells start and how wide a cell is from a row that
  // holds `cells` cells of `colour` first.
  void Measure(int row, int cells, Rgb colour) {
    const int y = RowCentre(row);
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture_.Width(); ++x) {
      if (!Near(picture_.At(x, y), colour)) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0) << "no " << Hex(colour) << " in row " << row;
    cellWidth_ = static_cast<double>(last - first + 1) / cells;
    textStart_ = first;
    ASSERT_GT(cellWidth_, 5.0);
    ASSERT_LT(cellWidth_, 15.0);
    // The margin of record numbers stands before the text.
    EXPECT_NEAR(textStart_, Padding + MarginCells * cellWidth_, 2.0);
  }

  // The pixel in the middle of a cell (column counted from 1 in the text).
  Rgb CellCentre(int row, int column) const {
    const int x = static_cast<int>(std::lround(textStart_ + (column - 0.5) * cellWidth_));
    return picture_.At(x, RowCentre(row));
  }

  void ExpectRun(int row, int run, Rgb colour) const {
    // The middle of the run's second cell: clear of the run's ends, and of
    // the seams between glyphs.
    const Rgb seen = CellCentre(row, run * RunCells + 2);
    EXPECT_TRUE(Near(seen, colour))
        << "row " << row << " run " << run << ": " << Hex(seen) << ", not " << Hex(colour);
  }

  TempDir dir_;
  std::optional<std::string> chromium_;
  Picture picture_;
  double cellWidth_ = 0;
  double textStart_ = 0;
};

TEST_F(BrowserTest, CellsHaveTheirColoursInThePicture) {
  const std::string block = "\xdb\xdb\xdb\xdb";
  const std::string blank = "    ";
  std::string backgrounds;
  std::string foregrounds;
  std::string dark;
  for (int c = 0; c < 8; ++c) {
    backgrounds += Code(c, 15) + blank;
    foregrounds += Code(0, 8 + c) + block;
    dark += Code(7, c) + block;
  }
  // A blinking run's background stays; the plain run after it is not blinking.
  const std::string blinking = Code(9, 15) + blank + Code(0, 14) + block;
  WriteFileBytes(dir_ / "PCBTEXT.TXT",
                 Listing({Code(7, 0) + "          ", backgrounds, foregrounds, dark, blinking}));
  ASSERT_NO_FATAL_FAILURE(Screenshot("PCBTEXT.TXT", "1-5", dir_ / "shot.png"));
  ASSERT_NO_FATAL_FAILURE(Measure(1, 10, Vga[7]));
  for (int c = 0; c < 8; ++c) {
    ExpectRun(2, c, Vga[c]);
    ExpectRun(3, c, Vga[8 + c]);
    ExpectRun(4, c, Vga[c]);
  }
  ExpectRun(5, 0, Vga[1]);
  ExpectRun(5, 1, Vga[14]);
  // Past the end of each row the page's black shows.
  EXPECT_TRUE(Near(CellCentre(1, 12), Vga[0]));
  EXPECT_TRUE(Near(CellCentre(5, 10), Vga[0]));
}

// The picture of the example listing, as the README shows it.
TEST_F(BrowserTest, ExamplePage) {
  const std::string picture = RUX_PICTURE_PATH;
  ASSERT_NO_FATAL_FAILURE(
      Screenshot(std::string(EXAMPLES_DIR) + "/preview/PCBTEXT.TXT", "1-14", picture));
  // Record 12 is 22 cells on grey, the ruler for the rest.
  ASSERT_NO_FATAL_FAILURE(Measure(12, 22, Vga[7]));
  EXPECT_TRUE(Near(CellCentre(1, 10), Vga[1]));   // the blue box
  EXPECT_TRUE(Near(CellCentre(10, 10), Vga[4]));  // the red warning
}

}  // namespace
}  // namespace rux::test

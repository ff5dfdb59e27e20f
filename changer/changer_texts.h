#pragma once

#include <cstddef>
#include <string_view>

// The fixed texts of ruxtint, in one place.
namespace rux::texts {

// Banner.
inline constexpr std::size_t BannerWidth = 79;
inline constexpr char BannerRule = '-';
inline constexpr std::string_view ProgramTitle = "Ruxtint Recolor v.1.10";
inline constexpr std::string_view TitleCredit =
    "  -  a colour scheme for the board's prompts and displays";
static_assert(ProgramTitle.size() + TitleCredit.size() == BannerWidth,
              "the title bar fills the banner width exactly");

// The host's --help.
inline constexpr std::string_view UsageLine = "USAGE: RUXTINT";
inline constexpr std::string_view HelpSummary =
    "Full-screen colour changer, for a terminal of at least 80 by 24. Asks for\n"
    "the board's text directory and a directory for external display files,\n"
    "lets you pick three colours, then compiles the template pcbtext.txt into\n"
    "pcbtext and writes the external display files from ext\\pcbtext.N.";

// Setup prompts.
inline constexpr std::string_view LocationPrompt = "Location of Pcbtext: ";
inline constexpr std::string_view ProbeSuffix = "\\pcbtext";
inline constexpr std::string_view ExternalPathPrompt = "Path to place external files in: ";
inline constexpr std::string_view DirectorySeparator = "\\";

// The directory-making command handed to the interpreter: "/C " + "md " + answer.
inline constexpr std::string_view InterpreterSwitch = "/C ";
inline constexpr std::string_view MakeDirCommand = "md ";
inline constexpr char ArgumentBlank = ' ';
inline constexpr const char* InterpreterVariable = "COMSPEC";
// What makes the directory when no interpreter is named.
inline constexpr std::string_view HostMakeDir = "mkdir";
inline constexpr std::string_view EndOfOptions = "--";

// Preview row 10: the sample prompt.
inline constexpr std::string_view SampleOpen = "(";
inline constexpr std::string_view SampleName = "Ruxtint recolor";
inline constexpr std::string_view SampleClose = ")";
inline constexpr std::string_view SampleDots = " ........... ";
inline constexpr std::string_view SampleQuestion = "Chose color to continue:";
// Preview row 11: a caret under a character of each slot's colour.
inline constexpr std::string_view LabelSlot2 = "   ^ Color 2  ";
inline constexpr std::string_view LabelSlot1 = "  ^ Color 1  ";
inline constexpr std::string_view LabelSlot3 = "   ^ Color 3  ";

// Picker header "----( Color k )" and its dashes: 80 characters in all.
inline constexpr std::string_view PickHeaderOpen = "----( Color ";
inline constexpr std::string_view PickHeaderClose = " )";
inline constexpr std::size_t PickHeaderDashes = 65;
inline constexpr char PickHeaderDash = '-';
inline constexpr std::string_view Caret = "^";
inline constexpr std::string_view CaretErase = " ";

// ColourCode: the board's "@X" + background 0 + foreground digit.
inline constexpr std::string_view ColourCodePrefix = "@X0";
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Lines for the shell, printed after the terminal is restored.
inline constexpr std::string_view BreakLine = "^C";
inline constexpr std::string_view NoTemplateLine =
    "pcbtext.txt not found in the current directory, nothing written";

// Token substitution: the colour tokens of slots 1 to 3, and the external
// directory's token.
inline constexpr std::string_view ColourTokens[] = {"@1@", "@2@", "@3@"};
inline constexpr std::string_view ExternalToken = "@E@";

// Template compile.
inline constexpr std::string_view TemplateName = "pcbtext.txt";
inline constexpr std::string_view RecordFileName = "pcbtext";
inline constexpr std::string_view CompilingHeading = "Compiling PCBText...";

// External display files.
inline constexpr std::string_view CounterHeading = "Creating external files (000/000)";
inline constexpr std::string_view ExternalTemplatePrefix = "ext\\pcbtext.";
inline constexpr std::string_view ExternalFilePrefix = "pcbtext.";
inline constexpr std::string_view TemplateDirectoryRefusal =
    "The external file path is the template directory ext, nothing written there";

}  // namespace rux::texts

#pragma once

#include <cstddef>
#include <string_view>

#include "platform/exit_codes.h"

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
inline constexpr std::string_view UsageLine =
    "USAGE: RUXTINT [--text-dir DIR --external-dir DIR --colours A,B,C]";
inline constexpr std::string_view HelpSummary =
    "Full-screen colour changer, for a terminal of at least 80 by 24. Asks for\n"
    "the board's text directory and a directory for external display files,\n"
    "lets you pick three colours, then compiles the template pcbtext.txt into\n"
    "pcbtext and writes the external display files from ext\\pcbtext.N.\n"
    "With all three options it runs the same steps with those answers and no\n"
    "screen.";

// The options of a run without the screen: all three or none.
inline constexpr std::string_view TextDirOption = "text-dir";
inline constexpr std::string_view ExternalDirOption = "external-dir";
inline constexpr std::string_view ColoursOption = "colours";
inline constexpr std::string_view TextDirHelpForm = "--text-dir DIR";
inline constexpr std::string_view TextDirHelp = "the board's text directory, which holds pcbtext";
inline constexpr std::string_view ExternalDirHelpForm = "--external-dir DIR";
inline constexpr std::string_view ExternalDirHelp =
    "the external files' directory, made as at the prompt";
inline constexpr std::string_view ColoursHelpForm = "--colours A,B,C";
inline constexpr std::string_view ColoursHelp =
    "three colours: 0 to 15 or names such as light grey";
inline constexpr std::string_view ScriptNeedsAll =
    "--text-dir, --external-dir and --colours go together: give all three or none";
inline constexpr std::string_view ScriptStuck = "the answers given do not complete the run";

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

// Row 7: why a prompt asks again, "<opening> (<reason>): <name>".
inline constexpr std::string_view WhyNoPcbtext = "Cannot open pcbtext";
inline constexpr std::string_view WhyNoInterpreter = "Cannot start the interpreter";
inline constexpr std::string_view NotThere = "not there";
inline constexpr std::string_view NameTooLong = "name longer than 79 characters";
inline constexpr std::string_view WhyNoPath = "No path given: there is no directory to make";
inline constexpr std::string_view WhyPathTooLong =
    "Path longer than 120 characters: the command that makes it would cut it";
inline constexpr std::string_view WhyNoDirectory = "Cannot make the directory";
inline constexpr std::string_view WhyNoDisplayFiles = "Cannot write the external files";
inline constexpr std::string_view NotAName = "not a valid name";
// Short reasons for DOS error numbers; any other is shown by its number.
inline constexpr struct {
  RunError error;
  std::string_view reason;
} DosErrorReasons[] = {
    {RunError::FileNotFound, "file not found"},
    {RunError::PathNotFound, "path not found"},
    {RunError::TooManyOpenFiles, "too many open files"},
    {RunError::AccessDenied, "access denied"},
    {RunError::DiskFull, "disk full"},
    {RunError::WriteProtected, "write protected"},
    {RunError::DriveNotReady, "drive not ready"},
    {RunError::WriteFault, "write fault"},
    {RunError::ReadFault, "read fault"},
    {RunError::GeneralFailure, "general failure"},
};
inline constexpr std::string_view ErrorNumberLabel = "error ";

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

// The PC text colours by number, as the colour list of the console names
// them; a script may give a colour by its name.
inline constexpr std::string_view ColourNames[] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white",
};
// Also taken for "grey" in a colour's name.
inline constexpr std::string_view GreyOtherSpelling = "gray";
inline constexpr std::string_view Grey = "grey";

// ColourCode: the board's "@X" + background 0 + foreground digit.
inline constexpr std::string_view ColourCodePrefix = "@X0";
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";

// The summary on standard output after a run that wrote pcbtext.
inline constexpr std::string_view SummaryOpening = "ruxtint: wrote pcbtext and ";
inline constexpr std::string_view SummaryNoFiles = "no external display files";
inline constexpr std::string_view SummaryOneFile = " external display file into ";
inline constexpr std::string_view SummaryFiles = " external display files into ";

// Lines for the shell, printed after the terminal is restored.
inline constexpr std::string_view BreakLine = "^C";
inline constexpr std::string_view NoTemplateReason =
    "not found in the current directory, nothing written";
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

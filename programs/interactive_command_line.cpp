/*
 * Settles the command line before anything else starts. An empty one yields nullopt, which tells
 * the caller to go on; --help or --version alone goes through emit, whose result becomes the exit
 * status; the rest ends in one line on `err`. An argument that is not recognised reaches that line
 * only through quoted.
 */
#include "programs/interactive_command_line.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/version.h"

namespace {

// An argument as a message shows it: at most 40 characters, control bytes
// and bytes above ASCII as \xNN.
std::string quoted(std::string_view text) {
  constexpr std::size_t kMost = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMost; ++i) {
    // Where char is signed, a byte such as 0xE9 would be negative without this cast, and the shift
    // below would index before the start of kHex.
    const auto byte = static_cast<unsigned char>(text[i]);
    // The backslash is escaped as well, so a typed \x41 shows as \x5cx41 and cannot be mistaken
    // for an escaped byte.
    if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += static_cast<char>(byte);
    }
  }
  // The cut counts bytes of input, not of output: forty control bytes become 160 characters before
  // the dots.
  if (text.size() > kMost) out += "...";
  return out;
}

std::string helpText(std::string_view program) {
  const std::string name(program);
  return "Usage: " + name +
         " [--help | --version]\n"
         "Works out the runs, days off and extras of one week of transit work: type\n"
         "the runs needed each day, Monday to Sunday, and read the results on the\n"
         "screen or print them. Needs a terminal of at least 80 x 21.\n"
         "\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Exit status: 0 normal end; 1 no usable terminal, or the end of input;\n"
         "2 bad command line; 130 Ctrl-C; 128+N ended by signal N.\n"
         "\n"
         "The screens, the keys and printing: man " +
         name + "\n";
}

int emit(const std::string& text, std::string_view program, std::FILE* out, std::FILE* err) {
  errno = 0;
  // fputs may only fill the stream's buffer, so the flush is what brings a full disk to light
  // here.
  const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
  if (written) return 0;
  // Saved before fprintf can change it. A failure that left errno at zero is reported as EIO,
  // since the text for zero would read like success.
  const int why = errno;
  std::fprintf(err, "%.*s: cannot write the output: %s\n", static_cast<int>(program.size()),
               program.data(), std::strerror(why != 0 ? why : EIO));
  return 1;
}

}  // namespace

std::optional<int> answerCommandLine(std::span<const char* const> args, std::string_view program,
                                     std::FILE* out, std::FILE* err) {
  if (args.empty()) return std::nullopt;
  // A string_view must not be built from a null pointer, so a null argument counts as empty text
  // and is reported as unknown.
  const std::string_view first = args[0] == nullptr ? std::string_view() : args[0];
  if (args.size() == 1 && first == "--help") return emit(helpText(program), program, out, err);
  if (args.size() == 1 && first == "--version") {
    return emit(std::string(program) + " " + std::string(kVersion) + "\n", program, out, err);
  }
  // Only the first argument decides the wording: "--help x" takes no argument after --help, while
  // "x --help" is the unknown argument 'x'.
  const std::string why = args.size() > 1 && (first == "--help" || first == "--version")
                              ? "takes no argument after " + std::string(first)
                              : "unknown argument '" + quoted(first) + "'";
  std::fprintf(err, "%.*s: %s; try '%.*s --help'\n", static_cast<int>(program.size()),
               program.data(), why.c_str(), static_cast<int>(program.size()), program.data());
  return 2;
}

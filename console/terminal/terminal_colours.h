#pragma once

namespace console {

// How the 16 colours of the screen reach a terminal: as 16 colours; as 8
// colours with the bright foregrounds in bold; or, without colours, as bold
// for a bright foreground and reverse video for a coloured background.
enum class ColourMode { Sixteen, EightBold, Monochrome };

// Picks the mode for a terminal with this many colours and colour pairs.
ColourMode chooseColourMode(int colours, int pairs);

// The terminal's number (the ANSI order: 0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white, 8..15 their bright forms) for a screen
// colour 0..15 (1 blue, 4 red, 6 brown, 8 dark grey, ...).
int terminalColourOf(int screenColour);

// How one cell's colours are drawn: the terminal's colours, the colour pair
// that holds them, and the attributes.
struct CellStyle {
  int fg = 7;
  int bg = 0;
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// `fg` 0..15, `bg` 0..7 as the screen keeps them. The pairs are numbered so
// that they fit the terminal: 1 + bg * 16 + fg in the sixteen-colour mode,
// 1 + bg * 8 + fg with eight colours, and where only 64 pairs exist (0..63,
// pair 0 being the terminal's default, taken as white on black) the pair of
// white on black and that of black on black trade places.
CellStyle cellStyle(int fg, int bg, ColourMode mode, int pairs);

}  // namespace console

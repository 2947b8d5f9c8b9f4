/*
 * Translates screen colours into terminal colour numbers, attributes and a colour pair, within the
 * limits from which chooseColourMode picks the mode.
 */
#include "console/terminal/terminal_colours.h"

namespace console {

ColourMode chooseColourMode(int colours, int pairs) {
  // Sixteen numbers its pairs from 1 to 128, so with pair 0 it needs 129.
  if (colours >= 16 && pairs > 16 * 8) return ColourMode::Sixteen;
  if (colours >= 8 && pairs >= 8 * 8) return ColourMode::EightBold;
  return ColourMode::Monochrome;
}

int terminalColourOf(int screenColour) {
  // Screen order: black, blue, green, cyan, red, magenta, brown, light grey.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low three bits are mapped and the bright bit is kept: 12 becomes 1 + 8 = 9.
  return kAnsi[screenColour & 7] + (screenColour & 8);
}

CellStyle cellStyle(int fg, int bg, ColourMode mode, int pairs) {
  CellStyle style;
  const bool bright = (fg & 8) != 0;
  style.bg = terminalColourOf(bg & 7);
  switch (mode) {
    case ColourMode::Sixteen:
      style.fg = terminalColourOf(fg & 15);
      style.pair = 1 + style.bg * 16 + style.fg;
      break;
    case ColourMode::EightBold: {
      style.fg = terminalColourOf(fg & 7);
      style.bold = bright;
      const int index = style.bg * 8 + style.fg;
      if (pairs > 64) {
        style.pair = 1 + index;
      } else {
        // With just 64 pairs, pair 0 must serve too. It takes index 7, light grey on black, and
        // black on black moves to the freed number 7.
        style.pair = index == 7 ? 0 : index == 0 ? 7 : index;
      }
      break;
    }
    case ColourMode::Monochrome:
      style.fg = 7;
      style.bg = 0;
      style.bold = bright;
      style.reverse = (bg & 7) != 0;
      break;
  }
  return style;
}

}  // namespace console

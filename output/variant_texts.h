#pragma once

#include <string>

#include "output/variant.h"

// The texts of the two programs, and the lines built from them and from the
// engine's facts.

const VariantTexts& fourDayTexts();
const VariantTexts& fiveDayTexts();

// The title bar: "  ", the name, " \xFE Version " and the version; the entry
// screen pads it with blanks to a whole row.
std::string titleText(const VariantTexts& texts);

// The heading of the printed report: the name, " : Version " and the version.
std::string reportTitle(const VariantTexts& texts);
void appendReportTitle(std::string& out, const VariantTexts& texts);

// The fourth line of the overflow message, from the weekly limit:
// "exceed 21847.".
std::string overflowText(const EngineFacts& engine);

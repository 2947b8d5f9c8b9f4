/*
 * Holds the fixed texts of the two programs and builds the title, report heading and overflow
 * lines from them, the version and the engine's weekly limit.
 */
#include "output/variant_texts.h"

#include "core/version.h"

// The texts are built on the first call and last until the program ends, so a Variant can keep the
// reference.
const VariantTexts& fourDayTexts() {
  static const VariantTexts texts{
      .name = "Restwise For 4-Day Weeks",
      .programName = "rotaplan4",
      .runsLabel = "Total 4-day runs:",
      .firstSplitLabel = "2-1 split days off:",
      .secondSplitLabel = "1-1-1 split days off:",
      .patternColumn2 = 42,
  };
  return texts;
}

const VariantTexts& fiveDayTexts() {
  static const VariantTexts texts{
      .name = "Restwise For 5-Day Weeks",
      .programName = "rotaplan5",
      .runsLabel = "Total 5-day runs:",
      .firstSplitLabel = "Split days off:",
      .secondSplitLabel = "Split weekdays off:",
      .patternColumn2 = 39,
  };
  return texts;
}

std::string titleText(const VariantTexts& texts) {
  return "  " + std::string(texts.name) + " \xFE Version " + std::string(kVersion);
}

// Appends in place, which lets the report write its heading directly behind the tab of an open
// line.
void appendReportTitle(std::string& out, const VariantTexts& texts) {
  out += texts.name;
  out += " : Version ";
  out += kVersion;
}

std::string reportTitle(const VariantTexts& texts) {
  std::string title;
  appendReportTitle(title, texts);
  return title;
}

std::string overflowText(const EngineFacts& engine) {
  return "exceed " + std::to_string(engine.weeklyLimit) + ".";
}

#include "batch/report_format.h"

#include <vector>

#include "core/variant.h"
#include "output/count_form.h"
#include "output/report.h"

namespace {

std::vector<std::string> bestSection(const Variant& variant, const PatternNames& names,
                                     const BestAssignment& best) {
  std::vector<std::string> lines = {
      "Best assignment of days off:", "", "Runs with split days off:" + countForm(best.splitRuns),
      std::string(variant.secondSplitLabel) + countForm(best.splitCount2), ""};
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    if (best.patternCount[i] > 0)
      lines.push_back(names.texts[i] + ":" + countForm(best.patternCount[i]));
  }
  lines.emplace_back();
  lines.push_back(std::string(60, '='));
  lines.emplace_back();
  return lines;
}

}  // namespace

void appendReportPage(std::string& out, const CalcState& state, const Variant& variant,
                      const PatternNames& names, const BestAssignment* best) {
  const std::vector<std::string> extra =
      best != nullptr ? bestSection(variant, names, *best) : std::vector<std::string>{};
  for (const std::string& line : reportLines(state, variant, extra)) {
    out += line;
    out += '\n';
  }
}

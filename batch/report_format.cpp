#include "batch/report_format.h"

#include <string_view>
#include <vector>

#include "core/variant.h"
#include "output/count_form.h"
#include "output/makers_notice.h"
#include "output/report.h"

namespace {

constexpr std::string_view kTab = "         ";  // to column 10, as on the page

void appendText(std::string& out, std::string_view text) {
  out += kTab;
  out += text;
  out += '\n';
}

void appendBestSection(std::string& out, const Variant& variant, const PatternNames& names,
                       const BestAssignment& best) {
  appendText(out, "Best assignment of days off:");
  out += '\n';
  appendText(out, "Runs with split days off:" + countForm(best.splitRuns));
  appendText(out, std::string(variant.secondSplitLabel) + countForm(best.splitCount2));
  out += '\n';
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    if (best.patternCount[i] > 0) {
      appendText(out, names.texts[i] + ":" + countForm(best.patternCount[i]));
    }
  }
  out += '\n';
  appendText(out, std::string(60, '='));
  out += '\n';
}

}  // namespace

void appendReportPage(std::string& out, const CalcState& state, const Variant& variant,
                      const PatternNames& names, const BestAssignment* best) {
  const std::vector<std::string> lines = reportLines(state, variant);
  // The maker's notice and the form feed close the page.
  const std::size_t noticeAt = lines.size() - 1 - makers_notice::reportLines().size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == noticeAt && best != nullptr) appendBestSection(out, variant, names, *best);
    if (lines[i] != "\f") out += lines[i];
    out += '\n';
  }
}

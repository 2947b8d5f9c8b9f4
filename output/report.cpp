#include "output/report.h"

#include <string_view>

#include "core/calc_state.h"
#include "output/count_form.h"
#include "output/makers_notice.h"
#include "output/report_text.h"
#include "output/variant.h"
#include "output/variant_texts.h"

namespace {

using report_text::kTab;
// The lines that the pattern and the extras lists fill at least.
constexpr int kPatternLines = 9;
constexpr int kExtrasLines = 5;

class Page {
 public:
  void text(std::string_view t) { lines_.push_back(std::string(kTab) + std::string(t)); }
  void blank(int count = 1) {
    for (int i = 0; i < count; ++i) lines_.emplace_back();
  }
  void textOrBlank(std::string_view t) {
    if (t.empty()) {
      blank();
    } else {
      text(t);
    }
  }
  void separator() { text(report_text::kRule); }
  // Blank, separator, blank, the heading, blank: the start of each section.
  void section(std::string_view heading) {
    blank();
    separator();
    blank();
    text(heading);
    blank();
  }
  void formFeed() { lines_.emplace_back("\f"); }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> reportLines(const CalcState& state, const Variant& variant,
                                     std::span<const std::string> extraSection) {
  Page page;
  page.text(reportTitle(variant.texts));
  page.section("Runs per day:");
  for (int day = 1; day <= 7; ++day) page.text(dayEntry(state, day, state.enteredRuns[day]));
  page.blank();
  page.text("Daily runs per week:" + countForm(state.weeklyRuns));

  page.section("Runs by days off:");
  int patterns = 0;
  for (int code = variant.engine.patternCodeMin; code <= variant.engine.patternCodeMax; ++code) {
    if (state.patternCount[code] <= 0) continue;
    page.text(patternEntry(state, variant, code));
    ++patterns;
  }
  if (patterns < kPatternLines) page.blank(kPatternLines - patterns);
  page.text(std::string(variant.texts.runsLabel) + countForm(state.runCount));
  page.text(splitEntry(variant.texts.firstSplitLabel, state.splitCount1, state.splitPercent1));
  page.text(splitEntry(variant.texts.secondSplitLabel, state.splitCount2, state.splitPercent2));

  page.section("Extras:");
  int extrasDays = 0;
  for (int day = 1; day <= 7; ++day) {
    if (state.extrasByDay[day] <= 0) continue;
    page.text(dayEntry(state, day, state.extrasByDay[day]));
    ++extrasDays;
  }
  if (extrasDays < kExtrasLines) page.blank(kExtrasLines - extrasDays);
  page.text("Total extras:" + countForm(state.totalExtras));
  page.blank();
  page.separator();
  page.blank();

  for (const std::string& line : extraSection) page.textOrBlank(line);
  for (const std::string& line : makers_notice::reportLines()) page.textOrBlank(line);
  page.formFeed();
  return page.take();
}

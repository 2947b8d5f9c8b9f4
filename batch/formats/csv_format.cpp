/*
 * Writes the results of weeks as comma-separated text in one of three layouts: one variant per
 * row, two variants side by side, or a row per line of a rotation. The variable columns are listed
 * in two templates that call a visitor with a name and a deferred value. The header visits the
 * list without an answer and takes the names, the rows visit the same list and call the values,
 * which keeps both in step. The column flags come from what the run asked, and the answers passed
 * later must hold what those flags promise.
 */
#include "batch/formats/csv_format.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "batch/formats/agreement_json.h"
#include "batch/formats/rules_text.h"
#include "batch/text/number_text.h"
#include "batch/text/quoted_text.h"
#include "core/calc_state.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

// Which columns the rows of a run have.
struct CsvColumns {
  bool best = false;         // the best assignment's columns
  bool explain = false;      // the explanation's columns
  bool weekendRule = false;  // the weekend rule's verdict (and with explain its trade-off)
  bool cover = false;        // the full cover's columns
};

// The columns of one variant in a run: the day names come from a loaded
// state, the pattern names and which columns there are from the run.
struct CsvSide {
  // Held by reference, like the names below, so both must outlive the side and the writer that
  // stores it.
  const CalcState& days;
  const PatternNames& names;
  CsvColumns columns;
};

// A field's value: a count, or nothing for an empty field.
using Field = std::optional<Count>;

// Every column of one variant after the seven counts, in order: calls
// column(stem, tail, value) once per column, where the column's name is the
// stem followed by the tail ("extras" "Mo") and value() gives its field.
// Only rows call value(), and only when an answer is given; the header
// passes none.
template <class Column>
void eachSideColumn(const CsvSide& side, const VariantAnswer* a, Column&& column) {
  // Null for the header. The lambdas below capture it but read through it only when called, so the
  // header can visit them all without an answer. They also capture locals by reference, so a
  // visitor must call value() at once and not keep it.
  const CalcState* s = a != nullptr ? a->answer.state : nullptr;
  // Days of the state count from 1 to 7, so element 0 stays empty. The per-day arrays of the
  // planning types start at 0 and are read with d - 1.
  std::array<std::string_view, 8> day;
  for (int d = 1; d <= 7; ++d) day[d] = side.days.DayName[d];
  const auto& texts = side.names.texts;
  const auto& codes = side.names.codes;

  column("weeklyRuns", "", [&]() -> Field { return s->weeklyRuns; });
  column("runCount", "", [&]() -> Field { return s->runCount; });
  for (int d = 1; d <= 7; ++d)
    column("extras", day[d], [&, d]() -> Field { return s->extrasByDay[d]; });
  column("totalExtras", "", [&]() -> Field { return s->totalExtras; });
  column("splitCount1", "", [&]() -> Field { return s->splitCount1; });
  column("splitPercent1", "", [&]() -> Field { return s->splitPercent1; });
  column("splitCount2", "", [&]() -> Field { return s->splitCount2; });
  column("splitPercent2", "", [&]() -> Field { return s->splitPercent2; });
  column("weekendsOff", "", [&]() -> Field { return a->answer.weekendsOff; });
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The state's counts are looked up by pattern code, those of the best assignment and the cover
    // by the pattern's place in names; mixing the two would read another pattern's figure.
    column("", texts[i], [&, i]() -> Field { return s->patternCount[codes[i]]; });
  }
  // The rule's figures stand here and its text near the end of the row; moving either shifts
  // columns for readers that go by position.
  if (side.columns.weekendRule) {
    const planning::WeekAnswer* w = a != nullptr ? &a->answer : nullptr;
    column("weekendsNeeded", "", [&]() -> Field { return w->weekendsNeeded; });
    column("exchangeMeetsWeekendRule", "",
           [&]() -> Field { return w->exchangeMeetsWeekendRule ? 1 : 0; });
    // These need the rule and the best assignment together. The last one reads w->best directly,
    // whereas the best columns below go through bestGiven().
    if (side.columns.best) {
      column("mostWeekendsOff", "", [&]() -> Field { return w->weekendBest->most; });
      column("weekendRuleReached", "", [&]() -> Field { return w->weekendBest->reached ? 1 : 0; });
      column("bestSplitRunsWithoutRule", "", [&]() -> Field { return w->best->splitRuns; });
    }
  }
  if (side.columns.best) {
    // Dereferenced without a test: when the best flag is on, an answer with a state must also
    // carry a best assignment.
    const auto best = [&]() -> const planning::BestAssignment& { return *a->answer.bestGiven(); };
    column("bestSplitRuns", "", [&]() -> Field { return best().splitRuns; });
    column("bestSplitCount2", "", [&]() -> Field { return best().splitCount2; });
    column("bestWeekendsOff", "", [&]() -> Field { return a->answer.bestGivenWeekendsOff(); });
    for (std::size_t i = 0; i < codes.size(); ++i) {
      column("best ", texts[i], [&, i]() -> Field { return best().patternCount[i]; });
    }
  }
  if (side.columns.explain) {
    const auto explain = [&]() -> const planning::Explanation& { return *a->answer.explain; };
    // The first of the nearest weeks; every one of its fields is empty when there is none.
    const auto nearest = [&](auto valueOf) {
      // valueOf is captured by copy because it is a parameter of nearest, gone by the time the
      // returned lambda is called. What is captured by reference lives in the enclosing function.
      // The cover and agreement wrappers below follow the same pattern.
      return [&, valueOf]() -> Field {
        if (explain().alternativeCount == 0) return std::nullopt;
        return valueOf(explain().alternatives[0]);
      };
    };
    column("avoidable", "", [&]() -> Field { return explain().avoidable(); });
    // The distance belongs to the explanation and not to one week, yet it goes through nearest so
    // that it is empty too when there is no alternative.
    column("nearestDistance", "",
           nearest([&](const planning::NearWeek&) { return explain().distance; }));
    for (int d = 1; d <= 7; ++d) {
      column("nearestChange", day[d],
             nearest([d](const planning::NearWeek& w) { return w.change[d - 1]; }));
    }
    for (int d = 1; d <= 7; ++d) {
      column("nearest", day[d],
             nearest([d](const planning::NearWeek& w) { return w.week[d - 1]; }));
    }
    column("nearestRunCount", "", nearest([](const planning::NearWeek& w) { return w.runCount; }));
    column("nearestTotalExtras", "",
           nearest([](const planning::NearWeek& w) { return w.totalExtras; }));
    column("nearestBestSplitRuns", "",
           nearest([](const planning::NearWeek& w) { return w.bestSplitRuns; }));
    // The trade-off's corners, "weekendsOff:splitRuns" apart by blanks.
    if (side.columns.weekendRule) {
      // Returns a string and not a Field, which sends it down the text branch of appendSideFields.
      // Corners of 2 weekends off with 5 split runs and 3 with 7 give "2:5 3:7"; no corners give
      // an empty field.
      column("weekendTradeOff", "", [&]() -> std::string {
        std::string corners;
        for (const planning::TradeOffPoint& p : a->answer.tradeOff->corners) {
          if (!corners.empty()) corners += ' ';
          corners += std::to_string(p.weekendsOff) + ':' + std::to_string(p.splitRuns);
        }
        return corners;
      });
    }
  }
  if (side.columns.cover) {
    // Every field of the cover is empty when no number of runs meets the rule.
    const auto cover = [&](auto valueOf) {
      return [&, valueOf]() -> Field {
        const planning::Cover& c = *a->answer.cover;
        if (!c.exists) return std::nullopt;
        return valueOf(c);
      };
    };
    column("coverRunCount", "", cover([](const planning::Cover& c) { return c.runCount; }));
    for (int d = 1; d <= 7; ++d) {
      column("coverSpare", day[d], cover([d](const planning::Cover& c) { return c.spare[d - 1]; }));
    }
    column("coverWeekendsNeeded", "",
           cover([](const planning::Cover& c) { return c.weekendsNeeded; }));
    column("coverWeekendsOff", "", cover([](const planning::Cover& c) { return c.weekendsOff; }));
    column("coverSplitRuns", "", cover([](const planning::Cover& c) { return c.best.splitRuns; }));
    column("coverSplitCount2", "",
           cover([](const planning::Cover& c) { return c.best.splitCount2; }));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      column("cover ", texts[i],
             cover([i](const planning::Cover& c) { return c.best.patternCount[i]; }));
    }
  }
  if (side.columns.weekendRule) {
    column("weekendRule", "", [&]() -> std::string {
      return planning::weekendRuleText(a->answer.rules->weekendsOff);
    });
  }
  if (side.columns.cover && side.columns.weekendRule) {
    // Whether the cover's lines go round within the rules (empty without a
    // cover), and the agreement's cover when they do not: empty when they
    // do, its figures empty when it has none.
    const auto findings = [&]() -> const planning::AgreementFindings& {
      return a->answer.agreement;
    };
    column("coverOrdered", "", [&]() -> std::string {
      return a->answer.cover->exists ? std::string(verdictKey(findings().coverOrder))
                                     : std::string();
    });
    column("agreementVerdict", "", [&]() -> std::string {
      // A null cover leaves the verdict empty, while a cover that is present but not Found still
      // writes its verdict. The figures after it are empty in both cases, so this column is what
      // tells them apart.
      const planning::AgreementCover* c = findings().cover;
      return c != nullptr ? std::string(rosterVerdictKey(c->outcome)) : std::string();
    });
    const auto agreement = [&](auto valueOf) {
      return [&, valueOf]() -> Field {
        const planning::AgreementCover* c = findings().cover;
        if (c == nullptr || c->outcome != planning::RosterOutcome::Found) return std::nullopt;
        return valueOf(*c);
      };
    };
    column("agreementRunCount", "",
           agreement([](const planning::AgreementCover& c) { return c.runCount; }));
    // The agreement wrapper returns a Field and cannot carry text, so its test is repeated here.
    column("agreementBoundBy", "", [&]() -> std::string {
      const planning::AgreementCover* c = findings().cover;
      return c != nullptr && c->outcome == planning::RosterOutcome::Found
                 ? std::string(coverBoundKey(c->boundBy))
                 : std::string();
    });
    for (int d = 1; d <= 7; ++d) {
      column("agreementSpare", day[d],
             agreement([d](const planning::AgreementCover& c) { return c.spare[d - 1]; }));
    }
    column("agreementSplitRuns", "",
           agreement([](const planning::AgreementCover& c) { return c.roster.splitRuns; }));
    column("agreementSplitCount2", "",
           agreement([](const planning::AgreementCover& c) { return c.roster.splitCount2; }));
  }
}

void appendSideHeader(std::string& out, const CsvSide& side, std::string_view prefix) {
  // The value is left uncalled, which is what allows the null answer. Prefix, stem and tail are
  // joined as they are: "four.", "extras" and "Mo" make four.extrasMo.
  eachSideColumn(side, nullptr, [&](std::string_view stem, std::string_view tail, auto&&) {
    out += ',';
    out += prefix;
    out += stem;
    out += tail;
  });
}

// The fields of one variant, each with its comma before it, written in
// place; all of them empty without an answer (a refused week). Flattened:
// with every column's call inlined, the row's writer and the answer stay
// in registers across the columns instead of being read again for each.
[[gnu::flatten]] void appendSideFields(std::string& out, const CsvSide& side,
                                       const VariantAnswer* a) {
  NumberWriter row(out);
  eachSideColumn(side, a, [&](std::string_view, std::string_view, auto&& value) {
    // The answer is tested first because value() would read through null. With an answer, the
    // return type of value() picks the branch at compile time: a std::string is written as text, a
    // Field as a number or an empty field.
    if (a == nullptr) {
      row.emptyField();
    } else if constexpr (std::is_same_v<decltype(value()), std::string>) {
      row.textField(value());
    } else if (const Field field = value()) {
      // The condition asks whether the Field holds a value, not whether it is nonzero, so a count
      // of 0 is written as 0.
      row.field(*field);
    } else {
      row.emptyField();
    }
  });
  row.finish();
}

void appendDayHeader(std::string& out, const CalcState& days) {
  out += "source,label";
  for (int d = 1; d <= 7; ++d) out += "," + days.DayName[d];
}

void appendSourceFields(std::string& out, const WeekSource& source) {
  // csvPlain skips the quoting, so it may be set only for a source without commas, quotes or line
  // breaks; otherwise the row would gain columns. The label has no such flag and goes through
  // appendCsvField.
  if (source.csvPlain) {
    out.append(source.source);
  } else {
    appendCsvField(out, source.source);
  }
  out += ',';
  appendCsvField(out, source.label);
}

// The counts bring their commas in front, so they can follow the label directly, and the fields of
// a side can follow them.
void appendDays(std::string& out, const Week& days) {
  NumberWriter row(out);
  for (const Count n : days) row.field(n);
  row.finish();
}

// The first comma opens the side's error field. An accepted week leaves it empty, so 12 weekly
// runs start the side as ",,12". A refused week puts the reason there and then empty fields, which
// keeps the row as wide as the header.
void appendCompareSide(std::string& out, const CsvSide& side, const VariantAnswer& a) {
  out += ',';
  if (a.answer.state == nullptr) {
    appendCsvField(out, a.answer.refused);
    appendSideFields(out, side, nullptr);
  } else {
    appendSideFields(out, side, &a);
  }
}

void appendCsvHeader(std::string& out, const CsvSide& side) {
  appendDayHeader(out, side.days);
  appendSideHeader(out, side, "");
  out += '\n';
}

// Unlike the comparison, this layout has no column for a refusal and passes the answer on
// untested, so answer.state must not be null.
void appendCsvRow(std::string& out, const WeekSource& source, const Week& days, const CsvSide& side,
                  const VariantAnswer& answer) {
  appendSourceFields(out, source);
  appendDays(out, days);
  appendSideFields(out, side, &answer);
  out += '\n';
}

// The seven counts are common to both variants and appear once, under the day names of the first
// side. Each side then has an error column and a block built from its own names and flags.
void appendCsvCompareHeader(std::string& out, const CsvSide& four, const CsvSide& five) {
  appendDayHeader(out, four.days);
  out += ",four.error";
  appendSideHeader(out, four, "four.");
  out += ",five.error";
  appendSideHeader(out, five, "five.");
  out += '\n';
}

void appendCsvCompareRow(std::string& out, const WeekSource& source, const Week& days,
                         const CsvSide& fourSide, const VariantAnswer& four,
                         const CsvSide& fiveSide, const VariantAnswer& five) {
  appendSourceFields(out, source);
  appendDays(out, days);
  appendCompareSide(out, fourSide, four);
  appendCompareSide(out, fiveSide, five);
  out += '\n';
}

// The columns of the rules and of the agreement's rosters, after the
// verdict, in order: calls column(name, value) once per column; only rows
// pass the rules and the findings and call value().
template <class Column>
void eachAgreementColumn(const CalcState& s, bool cover, const planning::LabourRules* rules,
                         const planning::AgreementFindings* f, Column&& column) {
  using planning::AgreementCover, planning::AgreementRoster, planning::RosterOutcome;
  // Values here are text and not Fields, so numbers, keys and gaps share one type and an empty
  // string stands for no value.
  const auto number = [](Count n) { return std::to_string(n); };
  // Null in the header's call; the lambdas read through it only when a row calls them.
  const planning::BlockRules* b = rules != nullptr ? &rules->blocks : nullptr;
  column("minWorkDays", [&] { return number(b->minWorkDays); });
  column("maxWorkDays", [&] { return number(b->maxWorkDays); });
  column("minDaysOff", [&] { return number(b->minDaysOff); });
  // From kNoBlockLimit upward the field is empty, so the marker for "no limit" does not show up as
  // a number of days.
  column("maxDaysOff", [&] {
    return b->maxDaysOff < planning::kNoBlockLimit ? number(b->maxDaysOff) : std::string();
  });
  column("weekendsOff", [&] {
    return rules->weekendsOff.given() ? planning::weekendRuleText(rules->weekendsOff)
                                      : std::string();
  });
  column("linesOf", [&] { return std::string(linesKey(f->lines)); });
  // Zero or less means there is no such limit and gives an empty field, where the JSON has null.
  const auto limit = [&](const planning::AgreementConflicts& c) {
    return c.smallestMaxWorkDays > 0 ? number(c.smallestMaxWorkDays) : std::string();
  };
  // The flag picks one of two sets of columns and the return below ends the list, so the header
  // and the rows must be given the same value of cover.
  if (!cover) {
    const auto roster = [&](auto valueOf) {
      return [&, valueOf] { return f->roster != nullptr ? valueOf(*f->roster) : std::string(); };
    };
    column("rosterVerdict", roster([](const planning::AgreementRoster& x) {
             return std::string(rosterVerdictKey(x.outcome));
           }));
    // Built on roster, so the null test comes first. The split figures also need a roster that was
    // Found and lines of the kind Roster; a Found roster beside lines of another kind shows its
    // verdict but no figures.
    const auto ranked = [&](auto valueOf) {
      return roster([&, valueOf](const planning::AgreementRoster& x) {
        return x.outcome == planning::RosterOutcome::Found &&
                       f->lines == planning::RotationLines::Roster
                   ? valueOf(x)
                   : std::string();
      });
    };
    column("rosterSplitRuns",
           ranked([&](const planning::AgreementRoster& x) { return number(x.roster.splitRuns); }));
    column("rosterExtraSplitRuns",
           ranked([&](const planning::AgreementRoster& x) { return number(x.extraSplitRuns); }));
    // The counterpart of the figures above: it can be filled only when the roster was not Found.
    column("rosterSmallestMaxWorkDays", roster([&](const planning::AgreementRoster& x) {
             return x.outcome != planning::RosterOutcome::Found ? limit(x.conflicts)
                                                                : std::string();
           }));
    return;
  }
  const auto agreement = [&](auto valueOf) {
    return [&, valueOf] { return f->cover != nullptr ? valueOf(*f->cover) : std::string(); };
  };
  // A second layer over agreement: a null cover gives an empty field, then so does an outcome
  // other than Found, and only after both tests is valueOf called. The verdict and the smallest
  // limit use agreement alone, because they have something to say when no cover was found.
  const auto found = [&](auto valueOf) {
    return agreement([&, valueOf](const planning::AgreementCover& c) {
      return c.outcome == planning::RosterOutcome::Found ? valueOf(c) : std::string();
    });
  };
  column("agreementVerdict", agreement([](const planning::AgreementCover& c) {
           return std::string(rosterVerdictKey(c.outcome));
         }));
  column("agreementRunCount",
         found([&](const planning::AgreementCover& c) { return number(c.runCount); }));
  column("agreementBoundBy", found([](const planning::AgreementCover& c) {
           return std::string(coverBoundKey(c.boundBy));
         }));
  for (int d = 1; d <= 7; ++d) {
    column("agreementSpare" + s.DayName[d], found([&, d](const planning::AgreementCover& c) {
             return number(c.spare[static_cast<std::size_t>(d - 1)]);
           }));
  }
  column("agreementSplitRuns",
         found([&](const planning::AgreementCover& c) { return number(c.roster.splitRuns); }));
  column("agreementSplitCount2",
         found([&](const planning::AgreementCover& c) { return number(c.roster.splitCount2); }));
  column("agreementSmallestMaxWorkDays", agreement([&](const planning::AgreementCover& c) {
           return c.outcome != planning::RosterOutcome::Found ? limit(c.conflicts) : std::string();
         }));
}

// A row per line of a week's rotation, in cycle order, after a header of
// its own; with rules beyond the work-stretch limit the verdict, the rules
// in force, which lines these are and the agreement's rosters.
void appendRotationCsvHeader(std::string& out, const CalcState& s,
                             const planning::LabourRules& rules, bool cover) {
  out += "source,label,position,pattern";
  for (int d = 1; d <= 7; ++d) out += "," + s.DayName[d];
  // appendRotationCsvRows makes the same test on its rules; if the two disagreed, rows and header
  // would differ in width.
  if (rules.beyondWorkStretch()) {
    out += ",verdict";
    eachAgreementColumn(s, cover, nullptr, nullptr, [&](const std::string& name, auto&&) {
      out += ',';
      out += name;
    });
  }
  out += '\n';
}

void appendRotationCsvRows(std::string& out, const WeekSource& from, const CalcState& s,
                           const PatternNames& names, const planning::Rotation& r,
                           const planning::LabourRules& rules,
                           const planning::AgreementFindings& agreement, bool cover) {
  // The verdict, the rules and the rosters are the same for all lines of a week, so they are
  // formatted once and the text is repeated on each row.
  std::string tail;
  if (rules.beyondWorkStretch()) {
    tail += ',';
    tail += verdictKey(r.verdict);
    eachAgreementColumn(s, cover, &rules, &agreement, [&](const std::string&, auto&& value) {
      tail += ',';
      tail += value();
    });
  }
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    appendCsvField(out, from.source);
    out += ',';
    appendCsvField(out, from.label);
    out += ',';
    // Positions count from 1 in the output, the index from 0.
    appendNumber(out, static_cast<Count>(i + 1));
    out += ',';
    out += names.textOf(r.codes[i]);
    // One ON or OFF per flag; the flags must come in the order of the header's day names.
    for (bool off : planning::rosterLineOf(r.codes[i]).off) out += off ? ",OFF" : ",ON";
    out += tail;
    out += '\n';
  }
}

// Binds the settings of a run to the functions above. The header's layout follows from those
// settings alone, so it can be written before a week is answered; rows then come from appendWeek
// or, for two variants, from appendCompareWeek. The class keeps references to the rules, day names
// and pattern names it was set up with, which must outlive it.
class CsvWriter final : public FormatWriter {
 public:
  explicit CsvWriter(const WriterSetup& setup)
      : rotation_(setup.asked.rotation),
        cover_(setup.asked.cover),
        rules_(setup.asked.rules),
        side_(sideOf(setup.side, setup.asked)) {
    // Set only when the setup brings a second variant; its presence is what selects the comparison
    // header.
    if (setup.five != nullptr) five_.emplace(sideOf(*setup.five, setup.asked));
  }

  void appendHeader(std::string& out) const override {
    // Tested first, so a rotation takes precedence over a second side.
    if (rotation_) {
      appendRotationCsvHeader(out, side_.days, rules_, cover_);
    } else if (five_) {
      appendCsvCompareHeader(out, side_, *five_);
    } else {
      appendCsvHeader(out, side_);
    }
  }
  void appendWeek(std::string& out, const WeekSource& source, const Week& days,
                  const VariantAnswer& a) override {
    // The answer decides here, not the run's setting, so rows fit the rotation header only when
    // the answer carries a rotation. Such rows take the names and the rules from the answer and
    // not from side_ and rules_.
    if (a.answer.rotation != nullptr) {
      appendRotationCsvRows(out, source, *a.answer.state, a.names, *a.answer.rotation,
                            *a.answer.rules, a.answer.agreement, cover_);
    } else {
      appendCsvRow(out, source, days, side_, a);
    }
  }
  void appendCompareWeek(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five) override {
    // five_ is dereferenced without a test, so this may be called only on a writer set up with two
    // variants.
    appendCsvCompareRow(out, source, days, side_, four, *five_, five);
  }

 private:
  static CsvSide sideOf(const FormatSide& side, const Asked& asked) {
    // Filled by position: the inner braces must keep the order of the fields of CsvColumns, since
    // swapped bools would still compile. The weekend columns have no flag of their own in Asked
    // and depend on whether a rule was given.
    return {side.days,
            side.names,
            {asked.best, asked.explain, asked.rules.weekendsOff.given(), asked.cover}};
  }

  const bool rotation_;
  const bool cover_;                    // the agreement's columns are those of the cover
  const planning::LabourRules& rules_;  // the run's, for the header
  const CsvSide side_;
  std::optional<CsvSide> five_;
};

}  // namespace

// Ties the name and the help text to the writer; makeWriter is a function, so defining this
// constant builds no CsvWriter.
const Format kCsvFormat{
    .name = "csv",
    .help = "  --format csv       a header line, then one line of values per week\n",
    .makeWriter = makeWriterOf<CsvWriter>,
};

}  // namespace batch

/*
 * Sends a report of three weeks through a shell pipe to lp on a spooler of the test's own, then
 * compares the job that arrived with what the program writes directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "run_rotaplan.h"
#include "support/private_spooler.h"

namespace {

using testing_spooler::PrivateSpooler;

// `rotaplan ... | lp` hands the spooler one job whose pages each end in a
// form feed: one page per week.
TEST(ReportToSpooler, PipedToLpIsOnePagePerWeek) {
  if (!PrivateSpooler::available()) GTEST_SKIP() << PrivateSpooler::unavailable();
  PrivateSpooler spooler;
  spooler.addQueue("office", true);
  const std::string weeks = tempPath("weeks");
  writeFile(weeks, "6,6,6,6,6,6,6\n1 2 3 4 5 6 7\n0 0 0 0 0 0 0\n");
  const std::string command = std::string("'") + ROTAPLAN_BINARY + "' --four '" + weeks +
                              "' | lp -h " + spooler.server() + " >/dev/null";
  // The shell returns the status of lp, the last command of the pipe, so a failure of the program
  // itself shows only in the checks of the job below.
  ASSERT_EQ(std::system(command.c_str()), 0);

  const std::vector<std::string> jobs = spooler.jobs("office", 1);
  ASSERT_EQ(jobs.size(), 1u);
  const Ran direct = runRotaplan("--four '" + weeks + "'");
  EXPECT_EQ(jobs[0], direct.out);
  // The all-zero week gets its page too, hence three form feeds.
  EXPECT_EQ(std::count(jobs[0].begin(), jobs[0].end(), '\f'), 3);
  EXPECT_EQ(jobs[0].substr(jobs[0].size() - 2), "\f\n");
}

}  // namespace

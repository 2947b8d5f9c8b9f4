/*
 * Runs the program through the shell and returns what it wrote and its exit status. The input goes
 * to a temporary file, the command redirects the three standard streams to files, and these are
 * read back and then removed. Their names are made from the running test's name, so runRotaplan
 * has to be called from within a test.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The rotaplan program run as from a shell, with its standard input, output,
// error and exit status.
struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string tempPath(const std::string& name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterized tests have slashes in their names, which would point into directories that do
  // not exist.
  for (char& c : tag) {
    if (c == '/') c = '_';
  }
  return testing::TempDir() + "rotaplan_" + tag + "_" + name;
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// args are passed to the shell as they stand.
inline Ran runRotaplan(const std::string& args, const std::string& input = "") {
  const std::string in = tempPath("stdin"), out = tempPath("stdout"), err = tempPath("stderr");
  writeFile(in, input);
  const std::string command = std::string("'") + ROTAPLAN_BINARY + "' " + args + " <'" + in +
                              "' >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  Ran run;
  // Stays -1 if the shell could not be started or was killed.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(out);
  run.err = readFile(err);
  for (const std::string& file : {in, out, err}) std::remove(file.c_str());
  return run;
}

#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

// Readable names for the cases of a parameterised test, from a text of each
// case: its place, then the text's letters and digits with every other byte
// as '_', cut at 40 ("empty" for no text), so that a failing case names
// itself.
//
//   INSTANTIATE_TEST_SUITE_P(Kinds, CsvFields, testing::Values(...), NamedBy<&Quoted::text>());

inline std::string paramName(std::size_t index, std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string name = std::to_string(index) + (text.empty() ? "_empty" : "_");
  for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    name += std::isalnum(c) ? static_cast<char>(c) : '_';
  }
  return name;
}

// The name generator that names each case by one of its members (a text).
template <auto Member>
struct NamedBy {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    return paramName(info.index, info.param.*Member);
  }
};

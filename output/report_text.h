#pragma once

#include <cstddef>
#include <string_view>

// The pieces every text line of a printed page is made of, for the page of
// the interactive programs and the batch report alike.
namespace report_text {

// The tab to column 10 with which every text line starts.
inline constexpr std::string_view kTab = "         ";

// The width of a line's text, columns 10 to 69.
inline constexpr std::size_t kTextWidth = 60;

// The rule between the sections of a page.
inline constexpr std::string_view kRule =
    "============================================================";
static_assert(kRule.size() == kTextWidth);

}  // namespace report_text

#pragma once

#include <string_view>

// The roster board's style sheet and the drawings its charts share.
namespace batch {

// The style sheet of the roster board, inline in its head: the board on a
// screen, and in print one week a page, landscape on A4 and Letter alike,
// with days off shaded and lettered so that a black-and-white print keeps
// them apart.
std::string_view htmlStyleSheet();

// The drawings the charts share (the hatching of the extras), once per page.
std::string_view htmlSharedDrawings();

}  // namespace batch

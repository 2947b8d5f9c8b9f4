#pragma once

#include <array>
#include <string>
#include <string_view>

// The maker's notice: build-time texts in code page 437, kept here alone. The
// entry screen shows four lines of it and the printed report twelve.
namespace makers_notice {

inline constexpr const char* ownership = "Copyright (C) 2026";
inline constexpr const char* holder = "The Restwise developers";
inline constexpr const char* productName = "Restwise Run Planner";
inline constexpr const char* help = "Help and source: README.md";
inline constexpr const char* helpWhere = "shipped with every copy of the program";
inline constexpr const char* contact = "Report problems to your Restwise maintainer";
inline constexpr const char* business1 = "Planning of operator runs and days off";
inline constexpr const char* business2 = "for transit agencies";
inline constexpr const char* reservation = "MIT License";

// The entry screen's pointer to help: the program's manual page, which is
// there once the program is installed, and the README.
inline std::string screenHelp(std::string_view programName) {
  return "Help: man " + std::string(programName) + ", and README.md " + helpWhere;
}

// Rows 15 to 18 of the entry screen, each to be centred on the row.
inline std::array<std::string, 4> screenLines(std::string_view programName) {
  return {std::string(ownership) + " " + holder + " \xFE " + productName,
          std::string(business1) + " " + business2, screenHelp(programName),
          std::string(contact) + " \xFE " + reservation};
}

// Lines 47 to 58 of the printed report; an empty text is a blank line.
inline constexpr std::array<std::string_view, 12> kReportTexts = {
    ownership, "", holder,    productName, help, helpWhere,
    contact,   "", business1, business2,   "",   reservation};

// The same as strings.
inline std::array<std::string, 12> reportLines() {
  std::array<std::string, 12> lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = std::string(kReportTexts[i]);
  return lines;
}

}  // namespace makers_notice

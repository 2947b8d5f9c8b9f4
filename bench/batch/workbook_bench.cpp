// The cost of reading a workbook beside reading the same weeks as csv:
// 200,000 depot weeks with a header and a label column, written as csv
// (';', CRLF, as a spreadsheet exports it), as an .xlsx laid out as
// LibreOffice writes one (shared strings for the labels, a style and a
// type on every cell) and as an .ods (LibreOffice's attributes, the
// repeated cells of a week of equal days as one). Each is read through the
// reader of an input and every week read, without the planner; the ratio
// of a workbook's time to the csv's, of the whole run (read, planned and
// written as csv: BM_RunWeeks), is the figure to read (at most 3);
// BM_ReadWeeks is the reading alone, whose ratio is the cost of the
// workbook's bytes (its XML is ten times the csv, and unpacking it alone
// takes longer than reading the csv). A workbook is unpacked and read on
// threads of their own: the times are the wall clock's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "batch/formats/format_table.h"
#include "batch/input/input_reader.h"
#include "batch/input/week_record.h"
#include "batch/run/batch_run.h"
#include "programs/variants.h"

namespace batch {
namespace {

constexpr long kWeeks = 200000;
constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

enum Kind { kCsv, kXlsx, kOds };
constexpr const char* kNames[] = {"csv", "xlsx", "ods"};

struct Weeks {
  std::vector<std::string> labels;
  std::vector<std::array<int, 7>> days;
};

const Weeks& weeks() {
  static const Weeks made = [] {
    Weeks w;
    std::mt19937 rng(20270104u);
    std::uniform_int_distribution<int> day(0, 400);
    for (long i = 0; i < kWeeks; ++i) {
      w.labels.push_back("Depot " + std::to_string(i % 500));
      std::array<int, 7> d{};
      for (int& x : d) x = day(rng);
      w.days.push_back(d);
    }
    return w;
  }();
  return made;
}

std::string column(int c) {
  return std::string(1, static_cast<char>('A' + c));
}

void zipFile(const std::string& path,
             const std::vector<std::pair<std::string, std::string>>& parts) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, text] : parts) {
    zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
    zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
  }
  zip_close(z);  // the parts' texts live until here
}

std::string file(Kind kind) {
  const std::string path = "/tmp/rotaplan_bench_workbook." + std::string(kNames[kind]);
  if (::access(path.c_str(), R_OK) == 0) return path;
  const Weeks& w = weeks();
  if (kind == kCsv) {
    std::string text = "Depot;Mon;Tue;Wed;Thu;Fri;Sat;Sun\r\n";
    for (long i = 0; i < kWeeks; ++i) {
      text += w.labels[i];
      for (const int d : w.days[i]) text += ";" + std::to_string(d);
      text += "\r\n";
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  }
  if (kind == kXlsx) {
    std::string strings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas."
        "openxmlformats.org/spreadsheetml/2006/main\">";
    strings += "<si><t xml:space=\"preserve\">Depot</t></si>";
    for (const char* d : kDays)
      strings += std::string("<si><t xml:space=\"preserve\">") + d + "</t></si>";
    for (int i = 0; i < 500; ++i) {
      strings += "<si><t xml:space=\"preserve\">Depot " + std::to_string(i) + "</t></si>";
    }
    strings += "</sst>";
    std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas."
        "openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">";
    for (int c = 0; c < 8; ++c) {
      sheet += "<c r=\"" + column(c) + "1\" s=\"0\" t=\"s\"><v>" + std::to_string(c) + "</v></c>";
    }
    sheet += "</row>";
    for (long i = 0; i < kWeeks; ++i) {
      const std::string r = std::to_string(i + 2);
      sheet += "<row r=\"" + r +
               "\" customFormat=\"false\" ht=\"12.8\" hidden=\"false\" "
               "customHeight=\"false\" outlineLevel=\"0\" collapsed=\"false\">";
      sheet += "<c r=\"A" + r + "\" s=\"0\" t=\"s\"><v>" + std::to_string(8 + i % 500) + "</v></c>";
      for (int d = 0; d < 7; ++d) {
        sheet += "<c r=\"" + column(d + 1) + r + "\" s=\"0\" t=\"n\"><v>" +
                 std::to_string(w.days[i][d]) + "</v></c>";
      }
      sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    zipFile(
        path,
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
         {"_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
          "2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml",
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"Depots\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
          "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship "
          "Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
          "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", strings},
         {"xl/worksheets/sheet1.xml", sheet}});
    return path;
  }
  std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content xmlns:office=\"urn:oasis:"
      "names:tc:opendocument:xmlns:office:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:"
      "xmlns:table:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
      "<office:body><office:spreadsheet><table:table table:name=\"Depots\"><table:table-row>";
  const auto text = [](const std::string& t) {
    return "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\"><text:p>" +
           t + "</text:p></table:table-cell>";
  };
  content += text("Depot");
  for (const char* d : kDays) content += text(d);
  content += "<table:table-cell table:number-columns-repeated=\"16376\"/></table:table-row>";
  for (long i = 0; i < kWeeks; ++i) {
    content += "<table:table-row table:style-name=\"ro1\">" + text(w.labels[i]);
    for (int d = 0; d < 7;) {
      int same = 1;
      while (d + same < 7 && w.days[i][d + same] == w.days[i][d]) ++same;
      const std::string v = std::to_string(w.days[i][d]);
      content +=
          "<table:table-cell" +
          (same > 1 ? " table:number-columns-repeated=\"" + std::to_string(same) + "\"" : "") +
          " office:value-type=\"float\" office:value=\"" + v +
          "\" calcext:value-type=\"float\"><text:p>" + v + "</text:p></table:table-cell>";
      d += same;
    }
    content += "<table:table-cell table:number-columns-repeated=\"16376\"/></table:table-row>";
  }
  content += "</table:table></office:spreadsheet></office:body></office:document-content>";
  zipFile(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                 {"content.xml", content}});
  return path;
}

void BM_ReadWeeks(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  const std::string path = file(kind);
  long read = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    InputReader reader(fd, {});
    RowScratch scratch;
    while (const std::optional<InputRecord> record = reader.next()) {
      if (!record->fault.empty() || !record->warning.empty()) continue;
      const std::optional<LabelledWeek> week = readWeekRecord(record->text, reader.form(), scratch);
      read += week.has_value();
      benchmark::DoNotOptimize(week);
    }
    ::close(fd);
  }
  if (read != state.iterations() * kWeeks) state.SkipWithError("not every week was read");
  state.SetItemsProcessed(read);
  state.SetLabel(kNames[kind]);
}
BENCHMARK(BM_ReadWeeks)->DenseRange(kCsv, kOds)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole run: read, planned, written as csv (to /dev/null), 4-day runs.
void BM_RunWeeks(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  Options options;
  options.asked.workDaysPerRun = 4;
  options.writing.format = formatNamed("csv");
  options.running.files = {file(kind)};
  const int sink = ::open("/dev/null", O_WRONLY);
  for (auto _ : state) {
    benchmark::DoNotOptimize(runBatch(options, {rotaplan4Variant(), rotaplan5Variant()}, sink));
  }
  ::close(sink);
  state.SetItemsProcessed(state.iterations() * kWeeks);
  state.SetLabel(kNames[kind]);
}
BENCHMARK(BM_RunWeeks)->DenseRange(kCsv, kOds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace batch

/*
 * Writes a SizeReport either as plain text lines or as one JSON object, both built from the
 * report's text helpers and optional fields.
 */
#include "report_output.h"

#include <nlohmann/json.hpp>

namespace kelm::cli {

void writeReportText(const SizeReport& report, std::ostream& out) {
  out << report.sizeText() << "\n";
  // The size line is always written. The five detail lines and each warning are written only when
  // present, so a report without a logo or caption prints no blank lines.
  for (const std::string& line :
       {report.detailText(), report.description, report.byteText(), report.logoText(),
        report.captionText}) {
    if (!line.empty()) out << line << "\n";
  }
  for (const std::string& warning : report.warnings)
    out << "⚠  " << warning << "\n";
}

void writeReportJson(const SizeReport& report, std::ostream& out) {
  using Json = nlohmann::ordered_json;
  Json json = Json::object();
  // Each absent optional becomes JSON null instead of a missing key, so every key is always
  // present. An empty caption is null as well.
  if (report.size) {
    const PhysicalSize& s = *report.size;
    json["size"] = Json{{"widthMm", s.widthMm}, {"heightMm", s.heightMm},
                        {"widthPx", s.widthPx}, {"heightPx", s.heightPx},
                        {"dpi", s.dpi},         {"mm", s.mm()},
                        {"inch", s.inch()},     {"px", s.px()}};
  } else {
    json["size"] = nullptr;
  }
  json["sizeText"] = report.sizeText();
  json["detail"] = report.detailText();
  json["description"] = report.description;
  json["byteCount"] = report.byteCount ? Json(*report.byteCount) : Json(nullptr);
  json["capacityBytes"] = report.capacityBytes ? Json(*report.capacityBytes) : Json(nullptr);
  // GS1 DataMatrix states both figures in codewords.
  json["countUnit"] = report.countsCodewords ? "codewords" : "bytes";
  if (report.logoLine) {
    json["logo"] = Json{{"ok", report.logoLine->ok}, {"text", report.logoLine->text}};
  } else {
    json["logo"] = nullptr;
  }
  json["caption"] = report.captionText.empty() ? Json(nullptr) : Json(report.captionText);
  if (report.captionedLabel) {
    json["captionedLabel"] = Json{{"widthPx", report.captionedLabel->widthPx},
                                  {"heightPx", report.captionedLabel->heightPx},
                                  {"symbolLeftPx", report.captionedLabel->symbolLeftPx}};
  } else {
    json["captionedLabel"] = nullptr;
  }
  json["warnings"] = report.warnings;
  json["refusal"] = report.refusal ? Json(*report.refusal) : Json(nullptr);
  // dump(2) indents nested values by two spaces.
  out << json.dump(2) << "\n";
}

}  // namespace kelm::cli

/*
 * Renders a VerifyOutcome as a readable table or as one JSON object. Both walk outcome.found.codes
 * in the same order. Reconciliation lines refer to expected symbols by index into
 * outcome.expected, and to codes by index into found.codes. expectedOfCode maps each code index to
 * its expected symbol, if it has one.
 */
#include "verify_output.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>

#include "workspace_loader.h"
#include "verify/scanned_gs1.h"

namespace kelm::cli {
namespace {

// Formats the value with printf's %.*f, so fixed(0.3306, 3) gives "0.331". snprintf cuts the text
// at 32 bytes instead of writing past the buffer.
std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Reads as "scan.png p2 (41.3, 17.0 mm)". When the code has no resolution (dpi not positive), the
// same numbers are labelled px.
std::string placeOf(const VerifiedCode& code) {
  const PagePoint at = code.centreMm();
  return code.source.file + " p" + std::to_string(code.source.page) + " (" + fixed(at.x, 1) + ", " +
         fixed(at.y, 1) + (code.dpi > 0 ? " mm)" : " px)");
}

// Gives "item 7", or "item 7" followed by a space and the role when there is one.
std::string itemOf(const ExpectedSymbol& symbol) {
  return "item " + std::to_string(symbol.item) + (symbol.role.empty() ? "" : " " + symbol.role);
}

// Lists only the sides that fall short, each as the side, the measured modules to one decimal and
// the minimum, such as "SIDE 6.5X < 10X". It gives "ok" when every zone is enough or there are
// none.
std::string quietText(const Measurement& m) {
  std::string text;
  for (const QuietZone& q : m.quietZones) {
    if (q.enough()) continue;
    text += (text.empty() ? "" : ", ") + q.side + " " + fixed(q.modules, 1) + "X < " + std::to_string(q.minimumModules) + "X";
  }
  return text.empty() ? "ok" : text;
}

// Each parameter keeps its raw value and shown text. A graded parameter adds its number and
// letter, while an ungraded one gets an explicit null grade and no letter.
nlohmann::json gradeJson(const PrintGrade& grade) {
  nlohmann::json parameters = nlohmann::json::array();
  for (const GradedValue& p : grade.parameters) {
    nlohmann::json entry{{"name", p.name}, {"value", p.value}, {"shown", p.shown}};
    if (p.grade) {
      entry["grade"] = *p.grade;
      entry["letter"] = PrintGrade::letter(*p.grade);
    } else {
      entry["grade"] = nullptr;
    }
    parameters.push_back(std::move(entry));
  }
  nlohmann::json json{{"method", grade.method},
                      {"overall", grade.overall},
                      {"letter", PrintGrade::letter(grade.overall)},
                      {"parameters", std::move(parameters)}};
  // scanGrades is left out when empty, not written as [].
  if (!grade.scanGrades.empty()) json["scanGrades"] = grade.scanGrades;
  return json;
}

}  // namespace

// Prints a count line first. When there was a project or log to hold the codes against, it then
// prints every problem and a verdict. It ends with one table row per code and the grading caveat.
void writeVerifyText(const VerifyOutcome& outcome, std::ostream& out) {
  const auto& codes = outcome.found.codes;
  out << outcome.files.size() << (outcome.files.size() == 1 ? " file, " : " files, ") << outcome.found.pages
      << (outcome.found.pages == 1 ? " page: " : " pages: ") << outcome.readableCount() << " codes read, "
      << outcome.unreadableCount() << " unreadable\n";
  if (outcome.reconciliation) {
    const Reconciliation& r = *outcome.reconciliation;
    using O = Reconciliation::Outcome;
    out << "Against " << shownText(outcome.expectedFrom) << ": " << outcome.expected.size()
        << " symbols expected; found " << r.count(O::found) << ", missing " << r.count(O::missing)
        << ", duplicated " << r.count(O::duplicated) << ", differs " << r.count(O::differs) << ", unexpected "
        << r.unexpected.size() << ", unreadable " << r.unreadable.size() << "\n";
    // Found symbols are skipped, so only problems are listed, each under the expected symbol it
    // concerns.
    for (const Reconciliation::Line& line : r.lines) {
      if (line.outcome == O::found) continue;
      const ExpectedSymbol& symbol = outcome.expected[line.expected];
      out << "  " << label(line.outcome) << ": " << itemOf(symbol) << " " << shownText(symbol.payload);
      // Only a symbol with a recorded file gets the hint of where the log placed it.
      if (line.outcome == O::missing && !symbol.file.empty()) {
        out << " (the log puts it in " << shownText(symbol.file) << " page " << symbol.page << ")";
      }
      for (std::size_t c : line.codes) out << "; at " << shownText(placeOf(codes[c]));
      if (!line.detail.empty()) out << "; " << shownText(line.detail);
      out << "\n";
    }
    // An unexpected code matches no expected symbol, so it is shown by what was read: format, AIM
    // identifier and payload.
    for (std::size_t c : r.unexpected) {
      out << "  unexpected: " << codes[c].code.format << " " << codes[c].code.aim << " "
          << shownText(readPayload(codes[c].code)) << " at " << shownText(placeOf(codes[c])) << "\n";
    }
    for (std::size_t c : r.unreadable) {
      out << "  unreadable: at " << shownText(placeOf(codes[c])) << ": " << shownText(codes[c].code.problem) << "\n";
    }
    out << (r.reconciles() ? "Everything reconciles.\n" : "It does not reconcile.\n");
  }
  // The table covers every code, whether it reconciled or not. Rows are numbered from 1, while the
  // JSON refers to codes by indices from 0.
  out << "\n#  place  symbology  AIM  X-dimension  quiet zones  grade  payload\n";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const VerifiedCode& v = codes[i];
    out << i + 1 << "  " << shownText(placeOf(v)) << "  ";
    // An unreadable code has no symbology, measurement or grade to show, so its row ends with the
    // reason.
    if (!v.code.readable) {
      out << "unreadable: " << shownText(v.code.problem) << "\n";
      continue;
    }
    out << v.code.format << "  " << v.code.aim << "  ";
    // An X-dimension in mm needs a resolution; without one the module width stays in pixels.
    // Without any measurement, a dash holds the column.
    if (v.measurement && v.measurement->xDimensionMm) {
      out << fixed(*v.measurement->xDimensionMm, 3) << " mm";
    } else if (v.measurement) {
      out << fixed(v.measurement->modulePx, 1) << " px";
    } else {
      out << "—";
    }
    // The design X-dimension is shown beside the measured one only when the code matched an
    // expected symbol whose X-dimension is positive.
    if (outcome.expectedOfCode[i] && outcome.expected[*outcome.expectedOfCode[i]].xDimensionMm > 0) {
      out << " (design " << fixed(outcome.expected[*outcome.expectedOfCode[i]].xDimensionMm, 3) << ")";
    }
    out << "  " << (v.measurement ? quietText(*v.measurement) : "—") << "  ";
    if (v.grade) {
      out << PrintGrade::letter(v.grade->overall) << " (" << fixed(v.grade->overall, 1) << ")";
    } else {
      out << "—";
    }
    out << "  " << shownText(readPayload(v.code)) << "\n";
    // A few codes are shown parameter by parameter; a sheet's are in --json and --report.
    if (v.grade && codes.size() <= 10) {
      for (const GradedValue& p : v.grade->parameters) {
        out << "     " << p.name << " " << p.shown;
        if (p.grade) out << " " << PrintGrade::letter(*p.grade);
        out << "\n";
      }
    }
  }
  // The caveat always closes the text, whatever was found.
  out << "\n" << kGradeCaveat << "\n";
}

// Builds one object holding the files, the page count, a codes array in table order, the overall
// passes, and the caveat. When held against a project or log, it adds a reconciliation block whose
// problems point into that array by 0-based index.
void writeVerifyJson(const VerifyOutcome& outcome, std::ostream& out) {
  nlohmann::json codes = nlohmann::json::array();
  for (std::size_t i = 0; i < outcome.found.codes.size(); ++i) {
    const VerifiedCode& v = outcome.found.codes[i];
    const PagePoint at = v.centreMm();
    nlohmann::json code{{"file", v.source.file},
                        {"page", v.source.page},
                        {"position", {{"x", at.x}, {"y", at.y}, {"unit", v.dpi > 0 ? "mm" : "px"}}},
                        {"readable", v.code.readable}};
    if (!v.code.readable) {
      code["problem"] = v.code.problem;
    } else {
      code["format"] = v.code.format;
      code["aim"] = v.code.aim;
      code["gs1"] = v.code.gs1;
      code["payload"] = readPayload(v.code);
      if (v.code.gs1) {
        // The elements list is added only when the scanned bytes split into AIs; otherwise the
        // code keeps just its payload.
        if (const auto elements = scannedGs1Elements(v.code.bytes)) {
          nlohmann::json list = nlohmann::json::array();
          for (const Gs1Element& e : *elements) list.push_back({{"ai", e.ai}, {"value", e.value}});
          code["elements"] = std::move(list);
        }
      }
      if (!v.code.ecLevel.empty()) code["ecLevel"] = v.code.ecLevel;
    }
    if (v.measurement) {
      const Measurement& m = *v.measurement;
      nlohmann::json quiet = nlohmann::json::array();
      for (const QuietZone& q : m.quietZones) {
        quiet.push_back({{"side", q.side}, {"modules", q.modules}, {"minimum", q.minimumModules}, {"enough", q.enough()}});
      }
      code["modulePx"] = m.modulePx;
      // A null keeps the xDimensionMm key present on every measured code, even without a
      // resolution.
      code["xDimensionMm"] = m.xDimensionMm ? nlohmann::json(*m.xDimensionMm) : nlohmann::json(nullptr);
      code["modules"] = {{"columns", m.columns}, {"rows", m.rows}};
      code["quietZones"] = std::move(quiet);
    }
    // item, role and designXDimensionMm appear only on codes matched to an expected symbol.
    if (outcome.expectedOfCode[i]) {
      const ExpectedSymbol& symbol = outcome.expected[*outcome.expectedOfCode[i]];
      code["item"] = symbol.item;
      if (!symbol.role.empty()) code["role"] = symbol.role;
      if (symbol.xDimensionMm > 0) code["designXDimensionMm"] = symbol.xDimensionMm;
    }
    // The grade key is always present, and it is null when the code was not graded.
    code["grade"] = v.grade ? gradeJson(*v.grade) : nlohmann::json(nullptr);
    codes.push_back(std::move(code));
  }
  // passes is written whether or not there was anything to reconcile against.
  nlohmann::json json{{"files", outcome.files},
                      {"pages", outcome.found.pages},
                      {"codes", std::move(codes)},
                      {"passes", outcome.passes()},
                      {"caveat", kGradeCaveat}};
  if (outcome.reconciliation) {
    const Reconciliation& r = *outcome.reconciliation;
    using O = Reconciliation::Outcome;
    nlohmann::json problems = nlohmann::json::array();
    for (const Reconciliation::Line& line : r.lines) {
      if (line.outcome == O::found) continue;
      const ExpectedSymbol& symbol = outcome.expected[line.expected];
      nlohmann::json entry{{"kind", label(line.outcome)}, {"item", symbol.item}, {"payload", symbol.payload},
                           {"codes", line.codes}};
      if (!symbol.role.empty()) entry["role"] = symbol.role;
      if (!line.detail.empty()) entry["detail"] = line.detail;
      problems.push_back(std::move(entry));
    }
    // Unexpected and unreadable problems carry no item or payload, only the index of their one
    // code.
    for (std::size_t c : r.unexpected) problems.push_back({{"kind", "unexpected"}, {"codes", {c}}});
    for (std::size_t c : r.unreadable) problems.push_back({{"kind", "unreadable"}, {"codes", {c}}});
    json["reconciliation"] = {{"against", outcome.expectedFrom},
                              {"expected", outcome.expected.size()},
                              {"found", r.count(O::found)},
                              {"missing", r.count(O::missing)},
                              {"duplicated", r.count(O::duplicated)},
                              {"differs", r.count(O::differs)},
                              {"unexpected", r.unexpected.size()},
                              {"unreadable", r.unreadable.size()},
                              {"reconciles", r.reconciles()},
                              {"problems", std::move(problems)}};
  }
  // dump indents by two spaces, keeps non-ASCII characters unescaped, and replaces invalid UTF-8
  // with U+FFFD instead of throwing, so a payload with stray bytes still prints.
  out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace kelm::cli

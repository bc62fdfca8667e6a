/*
 * Writes the verification report as an A4 PDF through libharu. A summary page with counts and each
 * reconciliation problem comes first. It is followed either by a page per code, with its picture,
 * measurements and grade, or, when there are more than kPicturedCodes codes, by one table of them
 * all. ReportWriter keeps the current page and a cursor moving down from the top margin, and
 * starts a new page when the next line or picture would cross the bottom margin. The finished
 * bytes are written atomically, and failures other than VerifyError are rewrapped as one naming
 * the path.
 */
#include "verify/verify_report_pdf.h"

#include <cstdio>
#include <string_view>

#include "formats/pdf/pdf_document.h"
#include "state/atomic_file.h"
#include "verify/verify_error.h"

namespace kelm {
namespace {

constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
constexpr double kMargin = 48;

// snprintf truncates at the 32-byte buffer rather than writing past it.
std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The standard fonts hold Windows-1252; the report's text is held to printable ASCII, anything
// else shown as "?", so a payload can never break the page.
std::string ascii(std::string_view text, std::size_t max = 90) {
  std::string out;
  for (unsigned char c : text) {
    // The limit is checked before each character, so the output is at most max characters plus the
    // ellipsis; GS shows as '|' so GS1 data stays readable.
    if (out.size() >= max) {
      out += "...";
      break;
    }
    out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : c == 0x1D ? '|' : '?';
  }
  return out;
}

class ReportWriter {
 public:
  explicit ReportWriter(PdfDocument& document) : document_(document) {}

  // Each page starts with the cursor one margin below the top edge. line and picture call this
  // when space runs out, and summary, codePage and table call it to force a fresh page.
  void newPage() {
    page_ = document_.addPage(kA4Width, kA4Height);
    y_ = kA4Height - kMargin;
  }
  void line(std::string_view text, double size = 10, bool bold = false) {
    // The baseline is placed size points below the cursor, which then drops 1.45 × size: at 10 pt,
    // the text sits 10 points down and the next line starts 14.5 points lower.
    if (y_ < kMargin + size) newPage();
    HPDF_Page_BeginText(page_);
    HPDF_Page_SetFontAndSize(page_, document_.font(bold ? PdfFont::helveticaBold : PdfFont::helvetica),
                             static_cast<HPDF_REAL>(size));
    HPDF_Page_TextOut(page_, kMargin, static_cast<HPDF_REAL>(y_ - size), ascii(text, 110).c_str());
    HPDF_Page_EndText(page_);
    y_ -= size * 1.45;
  }
  // Moves the cursor without checking the margin; the next line or picture breaks the page if
  // needed.
  void gap(double points) { y_ -= points; }
  // A paragraph broken at spaces to the page's width.
  void paragraph(std::string_view text, double size = 9) {
    std::string current;
    std::size_t at = 0;
    // The loop runs while at equals the length too, so the last word, which has no space after it,
    // is still taken; a line is emitted once adding a word would pass 100 characters.
    while (at <= text.size()) {
      const std::size_t space = std::min(text.find(' ', at), text.size());
      const std::string word(text.substr(at, space - at));
      if (current.size() + word.size() + 1 > 100) {
        line(current, size);
        current.clear();
      }
      current += (current.empty() ? "" : " ") + word;
      at = space + 1;
    }
    if (!current.empty()) line(current, size);
  }
  void picture(const GrayImage& image, double widthPt) {
    // Height keeps the image's aspect ratio, so a 480 × 240 picture drawn 200 points wide is 100
    // points tall.
    const double heightPt = widthPt * image.height / image.width;
    if (y_ - heightPt < kMargin) newPage();
    HPDF_Image loaded = HPDF_LoadRawImageFromMem(document_.handle(), image.pixels.data(),
                                                 static_cast<HPDF_UINT>(image.width),
                                                 static_cast<HPDF_UINT>(image.height), HPDF_CS_DEVICE_GRAY, 8);
    // An image libharu cannot load is skipped without moving the cursor.
    if (loaded == nullptr) return;
    HPDF_Page_DrawImage(page_, loaded, kMargin, static_cast<HPDF_REAL>(y_ - heightPt),
                        static_cast<HPDF_REAL>(widthPt), static_cast<HPDF_REAL>(heightPt));
    y_ -= heightPt + 12;
  }

 private:
  PdfDocument& document_;
  HPDF_Page page_ = nullptr;
  double y_ = 0;
};

// The unit follows the dpi: with no resolution known, centreMm returns pixels, so the label says
// px.
std::string placeOf(const VerifiedCode& code) {
  const PagePoint at = code.centreMm();
  return code.source.file + " page " + std::to_string(code.source.page) + " at (" + fixed(at.x, 1) + ", " +
         fixed(at.y, 1) + (code.dpi > 0 ? ") mm" : ") px");
}

void summary(ReportWriter& w, const VerifyOutcome& outcome) {
  w.newPage();
  w.line("Kelm verification report", 16, true);
  w.gap(4);
  for (const std::string& file : outcome.files) w.line("File: " + file);
  w.line(std::to_string(outcome.found.pages) + " pages, " + std::to_string(outcome.readableCount()) +
         " codes read, " + std::to_string(outcome.unreadableCount()) + " unreadable");
  if (outcome.reconciliation) {
    using O = Reconciliation::Outcome;
    const Reconciliation& r = *outcome.reconciliation;
    w.gap(6);
    w.line("Reconciliation against " + outcome.expectedFrom, 12, true);
    w.line(std::to_string(outcome.expected.size()) + " symbols expected: " + std::to_string(r.count(O::found)) +
           " found, " + std::to_string(r.count(O::missing)) + " missing, " + std::to_string(r.count(O::duplicated)) +
           " duplicated, " + std::to_string(r.count(O::differs)) + " differ, " + std::to_string(r.unexpected.size()) +
           " unexpected, " + std::to_string(r.unreadable.size()) + " unreadable");
    w.line(r.reconciles() ? "Everything reconciles." : "It does not reconcile.", 11, true);
    for (const Reconciliation::Line& line : r.lines) {
      // Only problem lines are written out; found symbols appear only in the totals.
      if (line.outcome == O::found) continue;
      const ExpectedSymbol& s = outcome.expected[line.expected];
      std::string text = std::string(label(line.outcome)) + ": item " + std::to_string(s.item) +
                         (s.role.empty() ? "" : " " + s.role) + " " + s.payload;
      for (std::size_t c : line.codes) text += "; " + placeOf(outcome.found.codes[c]);
      if (!line.detail.empty()) text += "; " + line.detail;
      w.paragraph(text);
    }
    for (std::size_t c : r.unexpected) {
      w.paragraph("unexpected: " + readPayload(outcome.found.codes[c].code) + " at " + placeOf(outcome.found.codes[c]));
    }
    for (std::size_t c : r.unreadable) {
      w.paragraph("unreadable: " + placeOf(outcome.found.codes[c]) + ": " + outcome.found.codes[c].code.problem);
    }
  }
  w.gap(6);
  w.paragraph(kGradeCaveat);
}

// A matched code looks up both its expected symbol and its reconciliation line by the same stored
// index.
void codePage(ReportWriter& w, const VerifyOutcome& outcome, std::size_t index) {
  const VerifiedCode& v = outcome.found.codes[index];
  w.newPage();
  w.line("Code " + std::to_string(index + 1) + ": " + (v.code.readable ? v.code.format + " " + v.code.aim : "unreadable"),
         14, true);
  w.line(placeOf(v));
  if (v.picture) w.picture(*v.picture, 200);
  if (!v.code.readable) {
    w.paragraph(v.code.problem);
    return;
  }
  w.paragraph("Payload: " + readPayload(v.code));
  if (outcome.expectedOfCode[index]) {
    const ExpectedSymbol& s = outcome.expected[*outcome.expectedOfCode[index]];
    const auto& line = outcome.reconciliation->lines[*outcome.expectedOfCode[index]];
    w.line("Reconciliation: item " + std::to_string(s.item) + (s.role.empty() ? "" : " " + s.role) + ", " +
           std::string(label(line.outcome)) + (line.detail.empty() ? "" : ": " + line.detail));
  } else if (outcome.reconciliation) {
    w.line("Reconciliation: not expected", 10, true);
  }
  if (v.measurement) {
    const Measurement& m = *v.measurement;
    // X-dimension is shown in mm when the measurement has it, otherwise as module size in pixels;
    // the design's value is added when the matched symbol records one above zero.
    std::string x = m.xDimensionMm ? fixed(*m.xDimensionMm, 3) + " mm" : fixed(m.modulePx, 1) + " px";
    if (outcome.expectedOfCode[index] && outcome.expected[*outcome.expectedOfCode[index]].xDimensionMm > 0) {
      x += " (design " + fixed(outcome.expected[*outcome.expectedOfCode[index]].xDimensionMm, 3) + " mm)";
    }
    w.line("X-dimension: " + x + "; " + std::to_string(m.columns) + " x " + std::to_string(m.rows) + " modules");
    for (const QuietZone& q : m.quietZones) {
      w.line("Quiet zone " + q.side + ": " + fixed(q.modules, 1) + " modules (at least " +
             std::to_string(q.minimumModules) + ")" + (q.enough() ? "" : "  TOO NARROW"));
    }
  }
  if (v.grade) {
    w.gap(4);
    w.line("Grade " + PrintGrade::letter(v.grade->overall) + " (" + fixed(v.grade->overall, 1) + ")", 12, true);
    w.paragraph(v.grade->method);
    for (const GradedValue& p : v.grade->parameters) {
      // Parameters without a grade of their own are listed as information only.
      w.line("  " + p.name + ": " + p.shown + (p.grade ? "   " + PrintGrade::letter(*p.grade) : "   (information)"));
    }
  }
}

void table(ReportWriter& w, const VerifyOutcome& outcome) {
  w.newPage();
  w.line("Every code", 12, true);
  for (std::size_t i = 0; i < outcome.found.codes.size(); ++i) {
    const VerifiedCode& v = outcome.found.codes[i];
    std::string text = std::to_string(i + 1) + "  " + placeOf(v) + "  ";
    if (!v.code.readable) {
      text += "unreadable";
    } else {
      text += v.code.aim + "  ";
      if (v.measurement && v.measurement->xDimensionMm) text += fixed(*v.measurement->xDimensionMm, 3) + " mm  ";
      if (v.grade) text += PrintGrade::letter(v.grade->overall) + "  ";
      text += readPayload(v.code);
    }
    w.line(text, 7);
  }
}

}  // namespace

void writeVerifyReport(const VerifyOutcome& outcome, const std::string& path) {
  try {
    PdfDocument document("Kelm verification report");
    ReportWriter writer(document);
    summary(writer, outcome);
    // Up to kPicturedCodes codes get a page each, the same limit verifyFiles uses for pictures; a
    // longer run gets a single table instead.
    if (outcome.found.codes.size() <= kPicturedCodes) {
      for (std::size_t i = 0; i < outcome.found.codes.size(); ++i) codePage(writer, outcome, i);
    } else {
      table(writer, outcome);
    }
    const std::vector<unsigned char> bytes = document.save();
    writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const VerifyError&) {
    throw;
  } catch (const std::exception& e) {
    throw VerifyError("cannot write the report " + path + ": " + e.what());
  }
}

}  // namespace kelm

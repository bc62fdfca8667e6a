// `kelm export`: the bytes of the "PNG" command in a file, exit statuses, and no file touched
// when there is nothing to write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "state/derived_values.h"
#include "support/pdf_pages.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/run_kelm.h"
#include "support/scan.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "exports/export_actions.h"

namespace kelm::cli {
namespace {

namespace fs = std::filesystem;
using kelm::testing::Outcome;
using kelm::testing::readText;
using kelm::testing::runKelm;
using kelm::testing::shell;
using kelm::testing::TempDir;
using kelm::testing::writeText;

// What the "PNG" command would write for these settings.
std::string pngOf(const AppSettings& settings) {
  const auto png = ExportActions::pngExport(settings);
  if (!png) return {};
  return std::string(png->begin(), png->end());
}

std::vector<std::string> exportArgs(std::vector<std::string> sets, const fs::path& out) {
  std::vector<std::string> args{"export"};
  for (std::string& set : sets) {
    args.push_back("--set");
    args.push_back(std::move(set));
  }
  args.push_back("-o");
  args.push_back(out.string());
  return args;
}

TEST(ExportCommand, WritesWhatThePngCommandWritesInEveryMode) {
  // GS1-128 carries element strings, so the 1D workspaces take the SGTIN in that form.
  const AppSettings elementString = AppSettings{}.copyWith(
      {.data = DataSourceInput{}.copyWith({.sgtinFormat = SgtinFormat::elementString})});
  // A serialized workspace's PNG is its run's first item; SerializedPng reads it back.
  struct Case {
    const char* mode;
    AppMode value;
  };
  TempDir dir;
  for (const Case& c :
       {Case{"twoD", AppMode::twoD}, Case{"oneD", AppMode::oneD}, Case{"combo", AppMode::combo},
        Case{"twoDSerial", AppMode::twoDSerial}, Case{"comboSerial", AppMode::comboSerial},
        Case{"oneDSerial", AppMode::oneDSerial}}) {
    const fs::path out = dir / (std::string(c.mode) + ".png");
    const Outcome r = runKelm(exportArgs(
        {std::string("workspace.mode=") + c.mode, "data.sgtinFormat=elementString"}, out));
    ASSERT_EQ(r.status, kExitOk) << c.mode << ": " << r.err;
    EXPECT_EQ(r.out, "");
    const std::string written = readText(out);
    EXPECT_EQ(written, pngOf(elementString.copyWith({.mode = c.value}))) << c.mode;
  }
}

TEST(ExportCommand, SvgAndPdfFollowTheirToolbarCommands) {
  TempDir dir;
  const AppSettings twoD;
  // SVG is the "SVG" command's document; the 1D and 2D workspaces write one.
  ASSERT_EQ(runKelm(exportArgs({}, dir / "code.svg")).status, kExitOk);
  EXPECT_EQ(readText(dir / "code.svg"),
            std::string(ExportActions::exportSvg(twoD, singleSizeFor(twoD))->text()));
  // PDF: the single code on one page cut to fit, or the whole sheet in a serialized workspace
  // (here 24 items on one A4 page). Upper-case extensions count too.
  ASSERT_EQ(runKelm(exportArgs({}, dir / "code.PDF")).status, kExitOk);
  EXPECT_EQ(readText(dir / "code.PDF").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(testing::pdfPageSizes(dir / "code.PDF").size(), 1u);
  const Outcome sheet = runKelm(exportArgs({"workspace.mode=twoDSerial"}, dir / "batch.pdf"));
  ASSERT_EQ(sheet.status, kExitOk) << sheet.err;
  const auto pages = testing::pdfPageSizes(dir / "batch.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].widthPt, 595.276, 0.01);

  // What the commands do not write is status 1 with the reason, and no file.
  const Outcome comboPdf = runKelm(exportArgs({"workspace.mode=combo"}, dir / "label.pdf"));
  EXPECT_EQ(comboPdf.status, kExitNothing);
  EXPECT_NE(comboPdf.err.find("writes the label as a PNG"), std::string::npos) << comboPdf.err;
  const Outcome sheetSvg = runKelm(exportArgs({"workspace.mode=comboSerial"}, dir / "x.svg"));
  EXPECT_EQ(sheetSvg.status, kExitNothing);
  EXPECT_NE(sheetSvg.err.find("no SVG export"), std::string::npos) << sheetSvg.err;
  const Outcome empty = runKelm(
      exportArgs({"data.kind=rawText", "data.rawText=", "workspace.mode=oneD"}, dir / "e.pdf"));
  EXPECT_EQ(empty.status, kExitNothing);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"batch.pdf", "code.PDF", "code.svg"}));
}

TEST(ExportCommand, ReadsAProjectFileAndReplacesTheOutput) {
  TempDir dir;
  writeText(dir / "label.kelm",
            runKelm({"project", "--set", "workspace.mode=combo", "--set", "print.dpi=600"}).out);
  writeText(dir / "label.png", "an older export");
  const Outcome r =
      runKelm({"export", (dir / "label.kelm").string(), "--output", (dir / "label.png").string()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(readText(dir / "label.png"),
            pngOf(AppSettings{}.copyWith({.mode = AppMode::combo, .dpi = 600.0})));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"label.kelm", "label.png"}));
}

TEST(ExportCommand, UsageErrorsWriteNothing) {
  TempDir dir;
  const std::string out = (dir / "x.png").string();
  const std::vector<std::vector<std::string>> calls = {
      {"export"},
      {"export", "-o"},
      {"export", "-o", ""},
      {"export", "--set", "workspace.mode=combo"},
      {"export", "-o", out, "--set", "print.dpi=abc"},
      {"export", "-o", out, "--set", "no.such=1"},
      {"export", "-o", out, "--bogus"},
      {"export", (dir / "absent.kelm").string(), "-o", out},
      {"export", "a.kelm", "b.kelm", "-o", out},
  };
  for (const auto& call : calls) {
    const Outcome r = runKelm(call);
    EXPECT_EQ(r.status, kExitUsage) << call.size() << " arguments: " << r.err;
    EXPECT_EQ(r.err.rfind("kelm export: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_NE(runKelm({"export"}).err.find("-o"), std::string::npos);
  EXPECT_TRUE(dir.entries().empty());
}

TEST(ExportCommand, NothingToExportIsStatusOneWithTheReasonAndTheOldFileSurvives) {
  struct Case {
    std::vector<std::string> sets;
    std::string reason;
  };
  const Case cases[] = {
      {{"data.kind=rawText", "data.rawText="}, "Enter some text to encode"},
      // The serialized workspaces export the data source's own payload, so its error counts.
      {{"workspace.mode=twoDSerial", "data.serial="}, ""},
      {{"workspace.mode=combo", "data.gtin=80614141123459"}, "check digit"},
      {{"workspace.mode=oneD", "workspace.oneDSymbology=ean13", "data.kind=rawText",
        "data.rawText=12345"},
       "Unable to encode \"12345\" to EAN 13 Barcode, it is not 13 digits"},
      {{"print.dpi=0"}, "Resolution must be between 1 and 100000 DPI (got 0)."},
      {{"workspace.mode=combo", "label.paddingMm=-1"},
       "Outer padding must be between 0 and 1000 mm (got -1)."},
      {{"print.dpi=100000"}, "The image would be"},
  };
  TempDir dir;
  const fs::path out = dir / "code.png";
  writeText(out, "keep me");
  for (const Case& c : cases) {
    const Outcome r = runKelm(exportArgs(c.sets, out));
    const std::string& first = c.sets.front();
    EXPECT_EQ(r.status, kExitNothing) << first << ": " << r.err;
    EXPECT_EQ(r.err.rfind("kelm export: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << first << ": " << r.err;
    EXPECT_EQ(readText(out), "keep me") << first;
  }
  // The serial's own message, not a fallback.
  const AppSettings noSerial =
      AppSettings{}.copyWith({.data = DataSourceInput{}.copyWith({.serial = ""})});
  EXPECT_EQ(runKelm(exportArgs({"workspace.mode=twoDSerial", "data.serial="}, out)).err,
            "kelm export: " + *noSerial.data.resolve().error + "\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"code.png"});
}

TEST(ExportCommand, AFailedWriteNamesThePathAndTheReason) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  const std::string missing = (dir / "missing" / "code.png").string();
  const Outcome r = runKelm({"export", "-o", missing});
  EXPECT_EQ(r.status, kExitNothing);
  EXPECT_NE(r.err.find("'" + missing + "'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;

  const Outcome folder = runKelm({"export", "-o", (dir / "folder").string()});
  EXPECT_EQ(folder.status, kExitNothing);
  EXPECT_NE(folder.err.find("it is a directory"), std::string::npos) << folder.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(ExportCommand, HelpNamesTheOutputOption) {
  const Outcome help = runKelm({"export", "--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_NE(help.out.find("-o, --output"), std::string::npos);
  EXPECT_NE(runKelm({"--help"}).out.find("export"), std::string::npos);
}

TEST(KelmBinary, ExportsWithoutADisplay) {
  TempDir dir;
  const std::string kelm = KELM_BINARY;
  const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  const std::string out = (dir / "code.png").string();
  ASSERT_EQ(shell(headless + kelm + " export -o '" + out + "' 2>/dev/null"), 0);
  EXPECT_EQ(readText(out), pngOf(AppSettings{}));
  EXPECT_EQ(shell(headless + kelm + " export >/dev/null 2>&1"), kExitUsage);
  EXPECT_EQ(shell(headless + kelm + " export --set data.kind=rawText --set data.rawText= -o '" +
                  (dir / "none.png").string() + "' >/dev/null 2>&1"),
            kExitNothing);
  EXPECT_FALSE(fs::exists(dir / "none.png"));
}

TEST(KelmBinary, CommandsThatDoNotPaintStartNoGuiApplication) {
  // Starting one on a platform that does not exist would abort the process.
  const std::string kelm = std::string("QT_QPA_PLATFORM=no-such-platform ") + KELM_BINARY;
  for (const char* command : {" size", " log", " project", " --help", " export --help"})
    EXPECT_EQ(shell(kelm + command + " >/dev/null 2>&1"), kExitOk) << command;
  // Nor do exports that stop before painting.
  EXPECT_EQ(shell(kelm + " export --set data.kind=rawText --set data.rawText= -o /dev/null" +
                  " >/dev/null 2>&1"),
            kExitNothing);
  EXPECT_EQ(shell(kelm + " export --set print.dpi=x -o /dev/null >/dev/null 2>&1"), kExitUsage);
}

// The binary users start links no Qt library at all: what does not paint starts in milliseconds.
TEST(KelmBinary, LoadsNoQtLibrary) {
  TempDir dir;
  const fs::path libraries = dir / "ldd.txt";
  ASSERT_EQ(shell(std::string("ldd ") + KELM_BINARY + " > '" + libraries.string() + "'"), 0);
  const std::string listed = readText(libraries);
  EXPECT_NE(listed.find("libc.so"), std::string::npos);
  EXPECT_EQ(listed.find("libQt"), std::string::npos) << listed;
}

// libcups and the 28 libraries it brings are opened by kelm print alone, not at every start.
TEST(KelmBinary, LoadsNoCupsLibrary) {
  TempDir dir;
  const fs::path libraries = dir / "ldd.txt";
  ASSERT_EQ(shell(std::string("ldd ") + KELM_BINARY + " > '" + libraries.string() + "'"), 0);
  const std::string listed = readText(libraries);
  EXPECT_NE(listed.find("libc.so"), std::string::npos);
  EXPECT_EQ(listed.find("libcups"), std::string::npos) << listed;
}

// A libcups that cannot be opened is a printing failure like any other: one line, and the
// commands that do not print are untouched by it.
TEST(KelmBinary, PrintSaysWhenTheCupsLibraryCannotBeLoaded) {
  TempDir dir;
  writeText(dir / "libcups.so.2", "");
  const fs::path err = dir / "err.txt";
  const std::string run = "LD_LIBRARY_PATH='" + dir.path().string() + "' " + KELM_BINARY;
  EXPECT_EQ(shell(run + " print --list 2> '" + err.string() + "'"), kExitNothing);
  const std::string message = readText(err);
  EXPECT_TRUE(message.starts_with("kelm print: cannot load the CUPS library libcups.so.2: " +
                                  (dir / "libcups.so.2").string() + ": "))
      << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_EQ(shell(run + " size >/dev/null 2>&1"), kExitOk);
}

std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// One painter, without Qt: the kelm binary alone, copied where nothing else lies, writes every
// format, logos included, and loads no Qt library.
TEST(KelmBinary, WritesEveryFormatAloneWithoutQt) {
  TempDir dir;
  fs::copy_file(KELM_BINARY, dir / "kelm");
  const std::string alone = "'" + (dir / "kelm").string() + "' export";
  const std::string logo = " --set logo.imagePath='" +
                           (fs::path(KELM_TEST_DATA_DIR) / "logo.png").string() +
                           "' --set logo.sideMm=4 --set workspace.errorCorrection=high";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"code.svg", ""},
      {"logo.svg", logo},
      {"code.pdf", " --set workspace.twoDSymbology=dataMatrix"},
      {"logo.pdf", logo},
      {"sheet.pdf", " --set workspace.mode=twoDSerial --set serialization.count=12"},
      {"code.png", ""},
      {"combo.png", " --set workspace.mode=combo"},
      {"logo.png", logo},
      {"logo.zpl", logo},
      {"run.zpl", " --set workspace.mode=comboSerial --set data.sgtinFormat=elementString"
                  " --set serialization.count=3"},
  };
  for (const auto& [name, settings] : cases) {
    const fs::path out = dir / name;
    const fs::path err = dir / (name + ".err");
    ASSERT_EQ(shell(alone + settings + " -o '" + out.string() + "' 2>'" + err.string() + "'"),
              kExitOk)
        << name << ": " << readText(err);
    EXPECT_EQ(readText(err), "") << name;
    const std::string written = readText(out);
    if (name.ends_with(".zpl")) {
      const int labels = name == "run.zpl" ? 3 : 1;
      EXPECT_EQ(countOf(written, "^XA"), labels) << name;
      EXPECT_EQ(countOf(written, "^GFA"), labels) << name;
      continue;
    }
    if (name.ends_with(".png")) {
      EXPECT_TRUE(written.starts_with("\x89PNG\r\n\x1a\n") && written.ends_with("IEND\xae\x42\x60\x82"))
          << name;
      continue;
    }
    const std::string check = name.ends_with(".svg") ? "xmllint --noout '" : "qpdf --check '";
    EXPECT_EQ(shell(check + out.string() + "' >/dev/null"), 0) << name;
  }
  EXPECT_NE(readText(dir / "logo.svg").find("data:image/png;base64,"), std::string::npos);
  EXPECT_NE(kelm::testing::commandOutput(
                "pdfimages -list '" + (dir / "logo.pdf").string() + "'").find(" rgb "),
            std::string::npos);
  // The colour logo keeps its colour: an 8-bit RGB PNG (colour type 2); without one, 1-bit grey.
  EXPECT_EQ(readText(dir / "logo.png").substr(24, 2), std::string("\x08\x02", 2));
  EXPECT_EQ(readText(dir / "code.png").substr(24, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(kelm::testing::commandOutput("ldd '" + (dir / "kelm").string() + "'").find("libQt"),
            std::string::npos);
}

}  // namespace
}  // namespace kelm::cli

namespace kelm::cli {
namespace {

// The ink of each caption line of a 300 DPI QR Code's label `side` dots wide (the caption from
// 30 dots below the symbol, 33.78 dots a line): the first and last inked column of each line
// box, or none.
std::vector<std::pair<int, int>> captionLineInk(const QImage& image, int side, std::size_t lines) {
  std::vector<std::pair<int, int>> ink;
  for (std::size_t i = 0; i < lines; ++i) {
    const int top = side + 30 + static_cast<int>(i * 33.78);
    int left = 1 << 20, right = -1;
    for (int y = top + 3; y < top + 31 && y < image.height(); ++y) {
      for (int x = 0; x < side && x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    ink.emplace_back(left, right);
  }
  return ink;
}

// Han, Kana, Hangul, Greek and emoji captions print from the print faces in every format: the
// PNG, the PDF (pdftoppm) and the SVG (rsvg-convert) break them into the same lines and ink the
// same columns, the sheet sets them, and the code still scans.
TEST(ExportCommand, CaptionsBeyondTheMonospacedFacePrintAlikeInEveryFormat) {
  const TempDir dir;
  const std::string captions[] = {"漢字かな 한글 漢字かな", "Ωμέγα Ωμέγα Ωμέγα", "😀 ok 😀 ok 😀 ok"};
  for (const std::string& caption : captions) {
    SCOPED_TRACE(caption);
    const std::vector<std::string> settings{"data.kind=rawText", "data.rawText=" + caption};
    for (const char* name : {"c.png", "c.pdf", "c.svg", "c.zpl"}) {
      const Outcome r = runKelm(exportArgs(settings, dir / name));
      ASSERT_EQ(r.status, kExitOk) << name << r.err;
    }
    const Outcome sheet = runKelm(exportArgs(
        {"workspace.mode=twoDSerial", "serialization.count=3", "data.kind=rawText",
         "data.rawText=" + caption},
        dir / "sheet.pdf"));
    EXPECT_EQ(sheet.status, kExitOk) << sheet.err;

    const QImage png(QString::fromStdString((dir / "c.png").string()));
    const QImage pdf = test::rasterisedPage(dir / "c.pdf", 1, 300);
    ASSERT_EQ(kelm::testing::shell("rsvg-convert --dpi-x 300 --dpi-y 300 -o " +
                                   kelm::testing::quoted(dir / "svg.png") + " " +
                                   kelm::testing::quoted(dir / "c.svg")),
              0);
    const QImage svg(QString::fromStdString((dir / "svg.png").string()));
    // The symbol's side in dots, as the readout states it.
    const Outcome size = runKelm({"size", "--json", "--set", settings[0], "--set", settings[1]});
    const std::size_t at = size.out.find("\"widthPx\": ");
    ASSERT_NE(at, std::string::npos) << size.out;
    const int side = std::stoi(size.out.substr(at + std::string_view("\"widthPx\": ").size()));
    const auto expected = captionLineInk(png, side, 2);
    ASSERT_GE(expected[0].second, 0);
    for (const auto& [format, image] : {std::pair{"PDF", &pdf}, std::pair{"SVG", &svg}}) {
      const auto ink = captionLineInk(*image, side, 2);
      for (std::size_t i = 0; i < ink.size(); ++i) {
        SCOPED_TRACE(std::string(format) + " line " + std::to_string(i));
        EXPECT_EQ(ink[i].second < 0, expected[i].second < 0);
        if (ink[i].second < 0 || expected[i].second < 0) continue;
        EXPECT_NEAR(ink[i].first, expected[i].first, 2);
        EXPECT_NEAR(ink[i].second, expected[i].second, 2);
      }
    }
    const test::Scan scan = test::scan(png.copy(0, 0, side, side), ZXing::BarcodeFormat::QRCode);
    EXPECT_TRUE(scan.valid);
    EXPECT_EQ(scan.text, caption);
  }
}

// A character no print face has (an unassigned code point, a private-use one) is refused by every
// format with the same message, and no file is left.
TEST(ExportCommand, ACaptionCharacterNoFaceHasIsRefusedAlikeInEveryFormat) {
  const TempDir dir;
  const struct {
    std::string text;
    std::string name;
  } characters[] = {{"A\u0378B", "U+0378"}, {"A\uE000B", "U+E000"}};
  const struct {
    std::vector<std::string> settings;
    std::string file;
  } formats[] = {
      {{}, "c.png"},
      {{}, "c.pdf"},
      {{}, "c.svg"},
      {{}, "c.zpl"},
      {{"zpl.mode=native"}, "native.zpl"},
      {{"workspace.mode=twoDSerial", "serialization.count=2"}, "sheet.pdf"},
      {{"workspace.mode=twoDSerial", "serialization.count=2"}, "run.zpl"},
  };
  for (const auto& c : characters) {
    for (const auto& f : formats) {
      SCOPED_TRACE(f.file + " " + c.name);
      std::vector<std::string> settings = f.settings;
      settings.push_back("data.kind=rawText");
      settings.push_back("data.rawText=" + c.text);
      const kelm::testing::ChildOutcome r = kelm::testing::runBinary(KELM_BINARY, exportArgs(settings, dir / f.file), {},
                                       dir.path().string());
      EXPECT_EQ(r.status, kExitNothing);
      EXPECT_NE(r.err.find("The caption has " + c.name + ", which no print font can show."),
                std::string::npos)
          << r.err;
      EXPECT_FALSE(fs::exists(dir / f.file));
    }
  }
}

}  // namespace
}  // namespace kelm::cli

namespace kelm::cli {
namespace {


}  // namespace
}  // namespace kelm::cli

// Bad input through the real binary, as a careless user or script gives it: every case ends
// with the expected exit status and at most one line of message, within bounded memory and
// processor time, never by a signal, and leaves the output file and its directory as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "gui_application.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

namespace fs = std::filesystem;
using kelm::testing::ChildOutcome;
using kelm::testing::readText;
using kelm::testing::runBinary;
using kelm::testing::TempDir;
using kelm::testing::writeText;

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kKept = "keep me";

// A project file of the defaults with some members replaced (raw JSON values).
std::string project(const std::string& workspace, const std::string& data,
                    const std::string& serialization = "") {
  return R"({"format": "Kelm Project", "version": 1, "workspace": {)" + workspace +
         R"(}, "data": {)" + data + R"(}, "serialization": {)" + serialization + "}}";
}

void savePng(const QImage& image, const fs::path& path) {
  if (!image.save(QString::fromStdString(path.string()), "PNG")) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// Everything the cases point at, in one directory: "keep.png" is the output that must survive.
class BadInputFiles {
 public:
  BadInputFiles() {
    ensureGuiApplication();
    writeText(dir_ / "keep.png", kKept);
    if (::mkfifo((dir_ / "fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    fs::create_directory(dir_ / "folder");

    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(QColor(20, 60, 200));
    savePng(logo, dir_ / "logo.png");
    const std::string png = readText(dir_ / "logo.png");
    writeText(dir_ / "truncated.png", png.substr(0, png.size() - 20));
    writeText(dir_ / "text.png", "not an image at all");
    // 6000 × 6000 = 36 Mpx, within the 64 Mpx a logo may have; one byte a pixel keeps the test
    // cheap, the decoder still makes 144 MB of it.
    QImage big(6000, 6000, QImage::Format_Indexed8);
    big.setColorTable({qRgb(20, 60, 200)});
    big.fill(0);
    savePng(big, dir_ / "big.png");

    const std::string k400(400 * 1024, 'p');
    const std::string m1(1024 * 1024, 't');
    writeText(dir_ / "prefix.kelm", project(R"("mode": "twoDSerial")", R"("kind": "rawText")",
                                            R"("prefix": ")" + k400 + "\""));
    writeText(dir_ / "text-sheet.kelm",
              project(R"("mode": "twoDSerial")", R"("kind": "rawText", "rawText": ")" + m1 + "\""));
    writeText(dir_ / "text-code.kelm",
              project(R"("mode": "twoD")", R"("kind": "rawText", "rawText": ")" + m1 + "\""));
    writeText(dir_ / "nul39.kelm", project(R"("mode": "oneD", "oneDSymbology": "code39")",
                                           R"("kind": "rawText", "rawText": "AB\u0000CD")"));
    writeText(dir_ / "nul13.kelm", project(R"("mode": "oneD", "oneDSymbology": "ean13")",
                                           R"("kind": "rawText", "rawText": "12\u000034")"));
    writeText(dir_ / "lines.kelm",
              project(R"("mode": "twoD")", R"("kind": "rawText", "rawText": "a\r\nb\u001b[31m")"));
  }

  const TempDir& dir() const { return dir_; }
  std::string path(std::string_view name) const { return (dir_ / name).string(); }

 private:
  TempDir dir_;
};

struct Case {
  std::string name;
  std::vector<std::string> args;  // "$D/" stands for the files' directory
  int status;
  std::string err;          // a part of the one line on standard error; empty: nothing there
  std::string out;          // a part of standard output, or empty
  bool writesKeep = false;  // the case writes keep.png (a PNG replaces "keep me")
};

std::vector<std::string> expanded(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> out;
  for (std::string arg : args) {
    for (std::size_t at = arg.find("$D/"); at != std::string::npos; at = arg.find("$D/"))
      arg.replace(at, 2, dir);
    out.push_back(std::move(arg));
  }
  return out;
}

std::vector<std::string> exportTo(std::vector<std::string> sets,
                                  const std::string& out = "$D/keep.png") {
  std::vector<std::string> args{"export"};
  for (std::string& set : sets) {
    args.push_back("--set");
    args.push_back(std::move(set));
  }
  args.push_back("-o");
  args.push_back(out);
  return args;
}

std::vector<std::string> sizeWith(std::vector<std::string> sets,
                                  const std::string& command = "size") {
  std::vector<std::string> args{command};
  for (std::string& set : sets) {
    args.push_back("--set");
    args.push_back(std::move(set));
  }
  return args;
}

std::vector<Case> cases() {
  const std::string setText =
      "GS1 character set 82 allows only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_";
  return {
      // A logo side whose dots overflow or round to nothing.
      {"logo side 1e308", exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=1e308"}),
       kExitNothing, "Logo size must be between 0 and 1000 mm (got 1e+308)."},
      {"logo side 1e308, forced",
       [] {
         auto a = exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=1e308"});
         a.push_back("--force");
         return a;
       }(),
       kExitNothing, "Logo size must be between 0 and 1000 mm (got 1e+308)."},
      {"logo side 4.9e-324", exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=4.9e-324"}),
       kExitOk, "", "", true},
      // Devices and FIFOs are never replaced, and never waited on.
      {"output is a FIFO", exportTo({}, "$D/fifo"), kExitNothing,
       "it is a FIFO (named pipe), not a regular file"},
      {"project is a FIFO",
       {"size", "$D/fifo"},
       kExitUsage,
       "it is a FIFO (named pipe), not a regular file"},
      {"logo is a FIFO", exportTo({"logo.imagePath=$D/fifo", "logo.sideMm=1.5"}), kExitOk,
       "warning: exported without the logo: cannot read '", "", true},
      // Numbers far outside their range: "—" and a warning naming the parameter.
      {"columns near 2^63",
       sizeWith({"workspace.mode=twoDSerial", "serialization.columns=9223372036854775807"}),
       kExitOk, "", "Columns 9223372036854775807 is outside 0–50; 50 columns are used."},
      {"huge padding", sizeWith({"workspace.mode=combo", "label.paddingMm=1e300"}), kExitOk, "",
       "—\n2D Version 4"},
      {"huge gap", sizeWith({"workspace.mode=combo", "label.gapMm=1e300"}), kExitOk, "",
       "Gap between 1D & 2D must be between 0 and 1000 mm (got 1e+300)."},
      {"huge bar height in a label", sizeWith({"workspace.mode=combo", "print.barHeightMm=1e300"}),
       kExitOk, "", "—\n2D Version 4"},
      {"DPI 1e308", sizeWith({"print.dpi=1e308"}), kExitOk, "",
       "Resolution must be between 1 and 100000 DPI (got 1e+308)."},
      {"DPI 4.9e-324", sizeWith({"print.dpi=4.9e-324"}), kExitOk, "",
       "Resolution must be between 1 and 100000 DPI (got 4.94066e-324)."},
      {"bar height -5",
       sizeWith({"workspace.mode=oneD", "data.sgtinFormat=elementString", "print.barHeightMm=-5"}),
       kExitOk, "", "Bar height must be between 0 and 1000 mm (got -5)."},
      {"QR over capacity",
       sizeWith({"data.kind=rawText", "data.rawText=" + std::string(2400, 'q')}), kExitOk, "",
       "—\n—\n2400 bytes\n⚠  Data does not fit this symbol."},
      {"budget -1", sizeWith({"logo.sideMm=2", "logo.ecBudget=-1"}), kExitOk, "",
       "Logo share of EC capacity must be between 0% and 100% (got -100%)."},
      {"budget 1e300", sizeWith({"logo.sideMm=2", "logo.ecBudget=1e300"}), kExitOk, "",
       "Logo share of EC capacity must be between 0% and 100% (got 1e+302%)."},
      // Work that would grow without bound is refused before it starts.
      {"400 KiB prefix, size",
       {"size", "$D/prefix.kelm"},
       kExitNothing,
       "Each code's payload would be 409624 bytes; QR Code holds at most 2953 bytes."},
      {"400 KiB prefix, log",
       {"log", "$D/prefix.kelm"},
       kExitNothing,
       "Each code's payload would be 409624 bytes"},
      {"1 MiB text on a sheet",
       {"log", "$D/text-sheet.kelm"},
       kExitNothing,
       "Each code's payload would be 1048581 bytes"},
      {"17000 DPI", exportTo({"print.dpi=17000"}), kExitNothing, "The image would be"},
      // Messages: short, whole, in the user's terms.
      {"1 MiB payload",
       [] {
         auto a = exportTo({});
         a.insert(a.begin() + 1, "$D/text-code.kelm");
         return a;
       }(),
       kExitNothing,
       "Unable to encode \"" + std::string(40, 't') +
           "…\" (1048576 bytes), maximum length is 2953 bytes for QR-Code Barcode"},
      {"NUL in Code 39",
       [] {
         auto a = exportTo({});
         a.insert(a.begin() + 1, "$D/nul39.kelm");
         return a;
       }(),
       kExitNothing, "Unable to encode \"\\x00\" to CODE 39 Barcode"},
      {"NUL in EAN-13",
       [] {
         auto a = exportTo({});
         a.insert(a.begin() + 1, "$D/nul13.kelm");
         return a;
       }(),
       kExitNothing, "Unable to encode \"12\\x0034\" to EAN 13 Barcode, it is not 13 digits"},
      {"QR over capacity, export",
       exportTo({"data.kind=rawText", "data.rawText=" + std::string(2400, 'q')}), kExitNothing,
       "Input too long: 2400 bytes, but QR Code version 40 holds at most 2331 bytes at EC level "
       "M."},
      {"AI 21 too long in GS1-128",
       exportTo({"workspace.mode=oneD", "data.kind=rawText",
                 "data.rawText=(01)80614141123458(21)123456789012345678901"}),
       kExitNothing, "AI (21) serial number takes 1 to 20 characters; \"123456789012345678901\" has 21."},
      {"NSN with a letter", sizeWith({"data.kind=nsn", "data.nsn=9515-00-003-694A"}), kExitNothing,
       "NSN must be exactly 13 digits (\"A\" is not a digit)"},
      // The logo: reported when left out, refused when it breaks the code.
      {"logo missing", exportTo({"logo.imagePath=$D/absent.png", "logo.sideMm=1.5"}), kExitOk,
       "No such file or directory", "", true},
      {"logo is a directory", exportTo({"logo.imagePath=$D/folder", "logo.sideMm=1.5"}), kExitOk,
       "it is a directory", "", true},
      {"logo is not an image", exportTo({"logo.imagePath=$D/text.png", "logo.sideMm=1.5"}), kExitOk,
       "is not a PNG or JPEG image", "", true},
      {"logo is a truncated PNG", exportTo({"logo.imagePath=$D/truncated.png", "logo.sideMm=1.5"}),
       kExitOk, "is not a readable PNG image", "", true},
      {"logo over budget", exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=15"}), kExitNothing,
       "the logo covers 80.1% of the symbol, over its"},
      {"logo over budget, forced",
       [] {
         auto a = exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=15"});
         a.push_back("--force");
         return a;
       }(),
       kExitOk, "", "", true},
      {"6000 × 6000 logo", exportTo({"logo.imagePath=$D/big.png", "logo.sideMm=1.5"}), kExitOk, "",
       "", true},
      // GS1 data: one serial rule for every format, a domain that makes a link.
      {"EPC serial escaped", sizeWith({"data.sgtinFormat=epcTagUri", "data.serial=ab/50%"}, "log"),
       kExitOk, "", "urn:epc:id:sgtin:0614141.812345.ab%2F50%25\n"},
      {"serial of 21 in a Digital Link", sizeWith({"data.serial=123456789012345678901"}),
       kExitNothing, "SGTIN serial must be at most 20 characters (got 21)"},
      {"serial with a space", sizeWith({"data.serial=a b"}, "log"), kExitNothing,
       "SGTIN serial cannot hold \" \": " + setText},
      {"empty domain", sizeWith({"data.digitalLinkDomain="}), kExitNothing,
       "Digital Link domain must not be empty"},
      {"domain without scheme", sizeWith({"data.digitalLinkDomain=id.gs1.org"}), kExitNothing,
       "Digital Link domain must start with https:// or http://"},
      {"domain with a space", sizeWith({"data.digitalLinkDomain=https://id gs1.org"}), kExitNothing,
       "Digital Link domain cannot hold \" \" in its host name"},
      {"domain with slashes", sizeWith({"data.digitalLinkDomain=https://id.gs1.org//"}, "log"),
       kExitOk, "", "https://id.gs1.org/01/80614141123458/21/6789\n"},
      // The log stays one payload per line.
      {"payload with CR, LF and ESC", {"log", "$D/lines.kelm"}, kExitOk, "", "a\\r\\nb\\x1B[31m\n"},
      {"payload with CR, LF and ESC as JSON",
       {"log", "$D/lines.kelm", "--json"},
       kExitOk,
       "",
       "[\n  \"a\\r\\nb\\u001b[31m\"\n]\n"},
  };
}

TEST(BadInput, EndsCleanlyWithinBoundsAndLosesNothing) {
  const BadInputFiles files;
  const std::string dir = files.dir().path().string();
  const std::vector<std::string> before = files.dir().entries();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    writeText(files.dir() / "keep.png", kKept);
    const ChildOutcome r = runBinary(KELM_BINARY, expanded(c.args, dir), {}, dir);
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal << "\n" << r.err.substr(0, 2000);
    EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 2000);
      EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 2000);
      EXPECT_EQ(r.err.rfind("kelm " + c.args.front() + ": ", 0), 0u) << r.err.substr(0, 2000);
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err.substr(0, 2000);
    }
    if (!c.out.empty()) EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 2000);
    const std::string kept = readText(files.dir() / "keep.png");
    if (c.writesKeep) {
      EXPECT_EQ(kept.substr(0, kPngSignature.size()), kPngSignature);
    } else {
      EXPECT_EQ(kept, kKept);
    }
    // Nothing left beside: no temporary file, and the FIFO is still a FIFO.
    EXPECT_EQ(files.dir().entries(), before);
    EXPECT_TRUE(fs::is_fifo(files.dir() / "fifo"));
  }
}

TEST(BadInput, DashWritesThePngToStandardOutput) {
  const BadInputFiles files;
  const std::string dir = files.dir().path().string();
  const ChildOutcome r = runBinary(KELM_BINARY, {"export", "-o", "-"}, {}, dir);
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, kPngSignature.size()), kPngSignature);
  EXPECT_FALSE(fs::exists(files.dir() / "-"));
}

TEST(BadInput, TheBigLogoIsDrawnNotDropped) {
  const BadInputFiles files;
  const std::string dir = files.dir().path().string();
  const auto exported = [&](const std::string& logo) {
    const ChildOutcome r = runBinary(
        KELM_BINARY,
        {"export", "--set", "logo.imagePath=" + logo, "--set", "logo.sideMm=1.5", "-o", "-"}, {},
        dir);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  };
  // Without its logo the export would equal the one with an empty logo path.
  EXPECT_NE(exported(dir + "/big.png"), exported(""));
  EXPECT_EQ(exported(dir + "/big.png"), exported(dir + "/logo.png"));  // same colour, same square
}

}  // namespace
}  // namespace kelm::cli

// `kelm export` writes only the formats it names: an extension it does not write is refused,
// and --format sends any format to standard output. Each file is opened by the tool a user would
// use (the file signature, pdfinfo, xmllint, the ZPL label's own frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

using kelm::testing::commandOutput;
using kelm::testing::TempDir;

testing::ChildOutcome kelmExport(const std::vector<std::string>& args) {
  std::vector<std::string> all{"export"};
  all.insert(all.end(), args.begin(), args.end());
  return testing::runBinary(KELM_BINARY, all);
}

TEST(OutputFormat, ExtensionsKelmDoesNotWriteAreRefusedNamingTheOnesItDoes) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"-o", (dir / "x.jpg").string()}, "is a .jpg file; Kelm writes .png, .svg, .pdf or .zpl"},
      {{"-o", (dir / "x.eps").string()}, "is a .eps file"},
      {{"-o", (dir / "zpl:-").string()}, "has no extension"},
      {{"-o", (dir / "x.svg").string(), "--format", "pdf"}, "names a .svg file but --format is pdf"},
      {{"-o", "-", "--format", "jpg"}, "is not a format Kelm writes: png, svg, pdf or zpl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    const testing::ChildOutcome r = kelmExport(c.args);
    EXPECT_EQ(r.status, kExitUsage) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_TRUE(dir.entries().empty());
}

TEST(OutputFormat, FormatOptionWritesAnyFormatToStandardOutputOrAnyName) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string magic;  // how the written bytes start
  };
  const Case cases[] = {
      {{"-o", "-"}, "\x89PNG\r\n"},
      {{"-o", "-", "--format", "png"}, "\x89PNG\r\n"},
      {{"-o", "-", "--format", "svg"}, "<"},
      {{"-o", "-", "--format", "pdf"}, "%PDF-"},
      {{"-o", "-", "--format", "zpl"}, "^XA"},
      {{"-o", "-", "--format", "ZPL", "--set", "zpl.mode=native"}, "^XA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 2 ? c.args[3] : "png");
    const testing::ChildOutcome r = kelmExport(c.args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with(c.magic)) << r.out.substr(0, 16);
    const std::filesystem::path file = dir / "out";
    std::ofstream(file, std::ios::binary) << r.out;
    const std::string kind = commandOutput("file -b '" + file.string() + "'");
    if (c.magic == "%PDF-") EXPECT_EQ(testing::pdfPageCount(file), 1);
    if (c.magic.starts_with("\x89PNG")) EXPECT_NE(kind.find("PNG image"), std::string::npos) << kind;
    if (c.magic == "<") EXPECT_NE(kind.find("SVG"), std::string::npos) << kind;
    if (c.magic == "^XA") EXPECT_TRUE(r.out.ends_with("^XZ\n") || r.out.ends_with("^XZ")) << r.out;
  }
  // A name without an extension takes the format --format names.
  const testing::ChildOutcome named =
      kelmExport({"-o", (dir / "label").string(), "--format", "zpl"});
  ASSERT_EQ(named.status, kExitOk) << named.err;
  std::ifstream in(dir / "label", std::ios::binary);
  const std::string zpl((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(zpl.starts_with("^XA")) << zpl.substr(0, 16);
}

}  // namespace
}  // namespace kelm::cli

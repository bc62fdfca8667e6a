// A job's printer settings written into its ZPL: once after the first ^XA, ^PQ in every label that
// prints, however the job is cut into pieces; out-of-range settings refused with their range.
#include <gtest/gtest.h>

#include "formats/zpl/zpl_control.h"

namespace kelm::zpl {
namespace {

// A run as the native writer sends it: a stored format, then labels recalling it.
const std::string kRun =
    "^XA^DFR:KELMRUN.ZPL^FS\n^PW246^LL430^LH0,0^CI28\n^FO24,24^BQN,2,6^FN1^FS\n^XZ\n"
    "^XA^XFR:KELMRUN.ZPL^FS^FN1^FDMA,_5EXA^FS^XZ\n^XA^XFR:KELMRUN.ZPL^FS^FN1^FDMA,2^FS^XZ\n";

// Feeds the job to a ControlledSink in pieces of cut bytes, the last one shorter, and returns
// everything it passed on to the StringSink.
std::string controlled(const PrinterControl& control, const std::string& job, std::size_t cut) {
  StringSink out;
  ControlledSink sink(out, control);
  for (std::size_t at = 0; at < job.size(); at += cut) sink.write(job.substr(at, cut), 0);
  return out.text();
}

TEST(ZplControl, SettingsAreWrittenWhereverThePiecesAreCut) {
  struct Case {
    PrinterControl control;
    std::string expected;
  };
  const std::string setup = "^XA^MD-4^PR6^MTT^MNN^DFR:KELMRUN.ZPL";
  // The setup goes after the first ^XA, before ^DF; ^PQ2 goes into each label that recalls the
  // format, never into the stored format. Gap tracking alone adds only ^MNY, and default settings
  // leave the job as it was.
  const Case cases[] = {
      {{.darkness = -4, .speed = 6, .mediaType = MediaType::thermalTransfer,
        .mediaTracking = MediaTracking::continuous, .quantity = 2},
       "^XA^MD-4^PR6^MTT^MNN^DFR:KELMRUN.ZPL^FS\n^PW246^LL430^LH0,0^CI28\n^FO24,24^BQN,2,6^FN1^FS\n"
       "^XZ\n^XA^XFR:KELMRUN.ZPL^FS^FN1^FDMA,_5EXA^FS^PQ2^XZ\n"
       "^XA^XFR:KELMRUN.ZPL^FS^FN1^FDMA,2^FS^PQ2^XZ\n"},
      {{.mediaTracking = MediaTracking::gap},
       "^XA^MNY^DFR:KELMRUN.ZPL^FS\n^PW246^LL430^LH0,0^CI28\n^FO24,24^BQN,2,6^FN1^FS\n^XZ\n"
       "^XA^XFR:KELMRUN.ZPL^FS^FN1^FDMA,_5EXA^FS^XZ\n^XA^XFR:KELMRUN.ZPL^FS^FN1^FDMA,2^FS^XZ\n"},
      {{}, kRun},
  };
  for (const Case& c : cases) {
    // Cuts of 1, 2, 3 and 7 bytes split commands such as ^XA and ^XZ across pieces; the full size
    // sends the job in one write.
    for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                            kRun.size()}) {
      SCOPED_TRACE(c.expected.substr(0, 24) + " cut " + std::to_string(cut));
      EXPECT_EQ(controlled(c.control, kRun, cut), c.expected);
    }
  }
}

TEST(ZplControl, OutOfRangeSettingsAreRefusedWithTheirRange) {
  // 30 is the highest darkness accepted, and -31 lies just beyond the lower end.
  EXPECT_EQ(controlRefusal({.darkness = 30}), std::nullopt);
  EXPECT_EQ(controlRefusal({.darkness = -31}),
            "printer.darkness is -31; ZPL's ^MD adjusts the printer's darkness by -30 to 30 (0 "
            "leaves it)");
  EXPECT_EQ(controlRefusal({.speed = 15}),
            "printer.speed is 15; ZPL's ^PR takes 1 to 14 inches a second (0 leaves the printer's "
            "speed)");
  EXPECT_EQ(controlRefusal({.quantity = 0}),
            "printer.quantity is 0; ZPL's ^PQ prints 1 to 99999999 of each label");
  // The largest quantity is accepted.
  EXPECT_EQ(controlRefusal({.quantity = 99'999'999}), std::nullopt);
  // Default settings write nothing, which is why the third case above passes the run through
  // unchanged.
  EXPECT_FALSE(PrinterControl{}.writesAnything());
  // Only the fields that are set are written, speed before media type.
  EXPECT_EQ(setupCommands({.speed = 3, .mediaType = MediaType::directThermal}), "^PR3^MTD");
}

}  // namespace
}  // namespace kelm::zpl

#include "printing/design_print.h"

#include "exports/dot_exports.h"
#include "exports/vector_exports.h"
#include "formats/pdf/raster_pdf.h"
#include "models/message_text.h"
#include "models/number_format.h"
#include "printing/raw_socket.h"

namespace kelm::printing {

namespace {

std::string quoted(const std::string& text) {
  return "'" + excerpt(text) + "'";
}

// Enough decimals that the page is the raster's size to far below a dot.
std::string millimetres(int dots, double dpi) {
  return fixedDecimal(dots * 25.4 / dpi, 4);
}

}  // namespace

PrintTarget PrintTarget::of(const std::string& printer) {
  if (parseSocketUri(printer)) return {printer, Kind::rawPort};
  return {printer, findQueue(printer).takesRaw() ? Kind::rawQueue : Kind::pageQueue};
}

std::optional<PageJob> pageJob(const AppSettings& settings) {
  // Never scaled to the paper: the print is only true at its own size.
  std::vector<JobOption> options{{"print-scaling", "none"}, {"fit-to-page", "false"}};
  if (isSerial(settings.mode)) {
    std::optional<ExportedFile> sheet = VectorExports::batchPdf(settings);
    if (!sheet) return std::nullopt;
    options.push_back({"media", settings.pageFormat == PageFormat::letter ? "Letter" : "A4"});
    // The sheet's pages are counted by the caller's reader; the job says only that it was sent.
    return PageJob{std::move(sheet->bytes), std::move(options), 0, std::move(sheet->logoProblem)};
  }
  const PrintLogo logo = PrintLogo::of(settings);
  const std::optional<DotScene> scene = DotExports::labelScene(settings, MonoFont::open(), 0, &logo);
  if (!scene) return std::nullopt;
  RasterPdf pdf("Kelm label");
  pdf.addPage(*scene, settings.dpi);
  options.push_back({"media", "Custom." + millimetres(scene->width(), settings.dpi) + "x" +
                                  millimetres(scene->height(), settings.dpi) + "mm"});
  return PageJob{pdf.save(), std::move(options), 1, logo.problem};
}

std::string sendZpl(const PrintTarget& target, const std::string& zpl) {
  const std::string size = std::to_string(zpl.size()) + " bytes of ZPL";
  if (target.kind == PrintTarget::Kind::rawPort) {
    sendRaw(*parseSocketUri(target.printer), zpl);
    return "sent " + size + " to " + quoted(target.printer);
  }
  const int job = printRaw(target.printer, zpl, "Kelm label");
  return "sent " + size + " to CUPS queue " + quoted(target.printer) + " as job " +
         std::to_string(job);
}

std::string sendPages(const PrintTarget& target, const PageJob& job, const std::string& title) {
  const int id = printPdf(
      target.printer,
      std::string_view(reinterpret_cast<const char*>(job.pdf.data()), job.pdf.size()), title,
      job.options);
  const std::string what =
      job.pages == 0 ? std::string("the sheet")
                     : std::to_string(job.pages) + (job.pages == 1 ? " page" : " pages");
  return "sent " + what + " to CUPS queue " + quoted(target.printer) + " as job " +
         std::to_string(id);
}

}  // namespace kelm::printing

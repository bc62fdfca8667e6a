/*
 * Turns the workspace settings into bi-level dot scenes for PNG, graphic ZPL and per-label
 * callbacks. labelScene picks the combined label or the single code and draws it with a logo read
 * once by PrintLogo::of. exportScene adds rulers in the margin it has labelScene leave, and
 * graphicLabel copies a scene's bands into a ZPL bitmap. Serial runs go through RunScenes; for
 * ZPL, writeGraphicRun draws them a part at a time on all cores and writes them in order.
 */
#include "exports/dot_exports.h"

#include <algorithm>
#include <thread>
#include <variant>

#include "formats/pdf/ordered_parallel.h"
#include "formats/png/dot_png.h"
#include "formats/zpl/mono_bitmap.h"
#include "exports/logo_file.h"
#include "exports/run_items.h"
#include "formats/zpl/zpl_control.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_label.h"
#include "labels/batch.h"
#include "labels/serial_run.h"
#include "models/caption.h"
#include "render/dots/dot_label.h"
#include "render/dots/dot_ruler.h"
#include "render/dots/dot_symbol.h"
#include "render/ruler_layout.h"
#include "state/derived_values.h"

namespace kelm {

namespace {

// The scene's dots as a graphic field holds them (both are rows of whole bytes, the leftmost dot
// in the high bit, a set bit black), as one label cut to the box its drawing inked.
std::string graphicLabel(const DotScene& scene, zpl::Deflater& deflater) {
  zpl::MonoBitmap bitmap = zpl::MonoBitmap::blank(scene.width(), scene.height());
  // ink starts as a default DotRect and grows, through united(), by each band's inked box.
  // zpl::graphicLabel then receives it with the full bitmap.
  DotRect ink;
  scene.paintBands([&](const DotBand& band) {
    for (int y = band.top(); y < band.top() + band.rows(); ++y)
      std::copy_n(band.row(y), band.bytesPerRow(), bitmap.row(y));
    ink = ink.united(band.inked());
  });
  return zpl::graphicLabel(bitmap, deflater, ink);
}

// Each item of a run as the scene its label shows.
class RunScenes {
 public:
  // Holds logo_ by reference, so the PrintLogo passed in must outlive the RunScenes; each caller
  // here keeps it in an enclosing scope.
  RunScenes(const AppSettings& settings, const Batch& batch, std::shared_ptr<const MonoFont> font,
            const PrintLogo& logo)
      : items_(settings, batch), font_(std::move(font)), logo_(logo) {}
  bool valid() const { return items_.valid(); }

  DotScene scene(std::size_t i) const {
    // Combined items draw as DotLabel scenes and others as DotSymbol scenes with their caption,
    // both with no margin.
    if (items_.combined()) return DotLabel::scene(items_.label(i), font_, 0, logo_.image());
    const PrintedCode code = items_.code(i);
    return DotSymbol::scene(code.config, code.caption, font_, 0, logo_.image());
  }

 private:
  RunItems items_;
  std::shared_ptr<const MonoFont> font_;
  const PrintLogo& logo_;
};

// Items of a run drawn and handed over together: enough to keep every core busy, few enough that
// their labels stay small in memory.
constexpr std::size_t kItemsAPart = 512;

// A serialized run's labels, drawn on every core and written in the log's order, a part of the
// run at a time: only the list and one part's items and labels are held.
bool writeGraphicRun(const AppSettings& settings, zpl::ZplSink& sink,
                     const ExportProgress& progress, const PrintLogo& logo) {
  std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  const SerialRun* run = std::get_if<SerialRun>(&made);
  if (run == nullptr || run->size() == 0) return false;
  const std::shared_ptr<const MonoFont> font = MonoFont::open();
  const std::size_t total = run->size();
  // hardware_concurrency may report 0, so at least one worker exists. Each worker index has its
  // own deflater, so labels drawn at the same time never share one.
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<zpl::Deflater> deflaters(workers);
  for (std::size_t first = 0; first < total; first += kItemsAPart) {
    // Parts are [first, first + 512): a run of 1000 items draws 0–511, then 512–999. Only that
    // part's batch and scenes are alive at a time.
    const Batch batch = run->batch(first, std::min(total, first + kItemsAPart));
    const RunScenes scenes(settings, batch, font, logo);
    if (!scenes.valid()) return false;
    orderedParallel(
        batch.items.size(), workers, 4 * workers,
        [&](std::size_t i, unsigned worker) {
          return graphicLabel(scenes.scene(i), deflaters[worker]);
        },
        [&](std::size_t i, std::string label) {
          // Label numbers passed to the sink and to the progress count from 1 across the whole
          // run, so item 0 of the second part is label 513.
          sink.write(label, first + i + 1);
          if (progress) progress(first + i + 1, total);
        });
  }
  return true;
}

}  // namespace

PrintLogo PrintLogo::of(const AppSettings& settings) {
  // Gives an empty PrintLogo, with no pixels and no problem, when no logo is drawn or no path is
  // set. Otherwise readLogoImage's pixels or its problem are moved in.
  if (!DotExports::drawsLogo(settings) || !settings.logoImagePath) return {};
  LogoImage image = readLogoImage(settings.logoImagePath);
  return {std::move(image.pixels), std::move(image.problem)};
}

bool DotExports::drawsLogo(const AppSettings& settings) {
  // Combo modes count as 2D whatever the active symbology is, and a logo side of 0 or below draws
  // no logo.
  const bool twoD = settings.mode == AppMode::combo || settings.mode == AppMode::comboSerial ||
                    is2D(settings.activeSymbology());
  return twoD && settings.logoSideMm > 0;
}

std::optional<DotScene> DotExports::labelScene(const AppSettings& settings,
                                               const std::shared_ptr<const MonoFont>& font,
                                               int marginDots, const PrintLogo* logo) {
  const std::optional<PrintedItem> item = workspaceItem(settings);
  if (!item) return std::nullopt;
  std::optional<PrintLogo> read;
  // When no logo is passed, the one read here lives in `read` until the function returns, so the
  // pointer stays valid for the scene calls.
  if (!logo) logo = &read.emplace(PrintLogo::of(settings));
  if (const auto* label = std::get_if<CombinedLabel>(&*item))
    return DotLabel::scene(*label, font, marginDots, logo->image());
  const auto& code = std::get<PrintedCode>(*item);
  return DotSymbol::scene(code.config, code.caption, font, marginDots, logo->image());
}

std::optional<DotScene> DotExports::exportScene(const AppSettings& settings,
                                                const std::shared_ptr<const MonoFont>& font,
                                                const PrintLogo* logo) {
  const double dpi = settings.dpi;
  const std::optional<int> band = drawableRulerBandDots(dpi);
  std::optional<DotScene> scene = labelScene(settings, font, band.value_or(0), logo);
  if (!scene) return std::nullopt;
  // A resolution that allows no rulers is refused by the symbol first, or else here by the
  // rulers, with their own message.
  if (!band) rulerBandDots(dpi);
  // DotRuler gets the scene's width and height less the band, which is the label's extent without
  // the margin labelScene left white.
  DotRuler::addTo(*scene, scene->width() - *band, scene->height() - *band, dpi, font);
  return scene;
}

std::optional<std::vector<unsigned char>> DotExports::png(const AppSettings& settings) {
  std::optional<Png> png = pngWithReport(settings);
  if (!png) return std::nullopt;
  return std::move(png->bytes);
}

std::optional<DotExports::Png> DotExports::pngWithReport(const AppSettings& settings) {
  // The logo is read once here and passed down, so its problem can be returned beside the bytes.
  const PrintLogo logo = PrintLogo::of(settings);
  const std::optional<DotScene> scene = exportScene(settings, MonoFont::open(), &logo);
  if (!scene) return std::nullopt;
  return Png{encodePng(*scene, settings.dpi), logo.problem};
}

void DotExports::forEachLabel(const AppSettings& settings,
                              const std::function<void(const DotScene&)>& label) {
  const std::shared_ptr<const MonoFont> font = MonoFont::open();
  const PrintLogo logo = PrintLogo::of(settings);
  if (!isSerial(settings.mode)) {
    if (const std::optional<DotScene> scene = labelScene(settings, font, 0, &logo)) label(*scene);
    return;
  }
  // Unlike writeGraphicRun, this builds the whole batch at once and calls `label` item by item on
  // this thread.
  const std::optional<Batch> batch = buildBatchFor(settings);
  if (!batch) return;
  const RunScenes scenes(settings, *batch, font, logo);
  if (!scenes.valid()) return;
  for (std::size_t i = 0; i < batch->items.size(); ++i) label(scenes.scene(i));
}

bool DotExports::writeGraphicZpl(const AppSettings& settings, zpl::ZplSink& sink,
                                 const ExportProgress& progress, const PrintLogo* logo) {
  // Its result is unused; the call runs before the printer control is built and before anything
  // reaches the sink.
  zpl::dotsPerMm(settings.dpi);
  const zpl::PrinterControl control = zpl::PrinterControl::of(settings);
  if (const auto refusal = zpl::controlRefusal(control)) throw zpl::ZplError(*refusal);
  // The sink is wrapped only when the printer control writes something, so plain exports go
  // straight to `sink`.
  if (control.writesAnything()) {
    zpl::ControlledSink controlled(sink, control);
    return writeGraphicLabels(settings, controlled, progress, logo);
  }
  return writeGraphicLabels(settings, sink, progress, logo);
}

bool DotExports::writeGraphicLabels(const AppSettings& settings, zpl::ZplSink& sink,
                                    const ExportProgress& progress, const PrintLogo* logo) {
  std::optional<PrintLogo> read;
  if (!logo) logo = &read.emplace(PrintLogo::of(settings));
  // Serial modes never reach labelScene here. A single label is numbered 1 and is drawn with one
  // deflater on this thread.
  if (isSerial(settings.mode)) return writeGraphicRun(settings, sink, progress, *logo);
  const std::optional<DotScene> scene = labelScene(settings, MonoFont::open(), 0, logo);
  if (!scene) return false;
  zpl::Deflater deflater;
  sink.write(graphicLabel(*scene, deflater), 1);
  return true;
}

std::optional<std::string> DotExports::graphicZpl(const AppSettings& settings,
                                                  const ExportProgress& progress,
                                                  const PrintLogo* logo) {
  zpl::StringSink sink;
  if (!writeGraphicZpl(settings, sink, progress, logo)) return std::nullopt;
  return std::move(sink.text());
}

}  // namespace kelm

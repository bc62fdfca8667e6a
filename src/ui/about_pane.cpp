/*
 * Builds the modal About dialog. The header shows a small QR Code icon of the application's name,
 * the name and a version badge, with the version and release date below. A scrollable rich-text
 * body is assembled as HTML from fixed tables: release notes, readings of the name, a numbered
 * register of features, and short sections on how the application was built and why it is
 * cross-platform and open source. A Close button accepts the dialog. showAboutSheet builds the
 * dialog on the stack and runs it through execSheet over the parent's top-level window.
 */
#include "ui/about_pane.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "models/version.h"
#include "symbols/barcode_factory.h"
#include "ui/sheet_veil.h"
#include "ui/ui_helpers.h"

namespace kelm {
namespace {

// One numbered feature in the register: a bold title followed by its description.
struct RegisterEntry {
  const char* title;
  const char* description;
};

constexpr RegisterEntry kRegister[] = {
    {"Core engine",
     "QR, Data Matrix and 1D (GS1-128 / Code 128 / Code 39 / EAN-13 / UPC-A) generation with a "
     "live physical-size calculator: outer perimeter as a function of logo dead-space, byte "
     "count, DPI and error correction."},
    {"GS1 identity",
     "SGTIN in three forms — element string, EPC pure-identity URI and GS1 Digital Link — plus "
     "configurable resolver domains."},
    {"Defense identity", "NATO Stock Number parsing (NSC / NCB / NIIN)."},
    {"Combined labels", "1D + 2D for the same item on one larger label."},
    {"Serial captions", "The serial printed under every code, incrementing digits in bold."},
    {"Structure-aware dead-space",
     "Centre logo never destroys QR finder, timing or alignment patterns — they show through."},
    {"Composable workspaces",
     "1D / 2D / combined, each as a single design or a serialized sheet, with a live "
     "Serialization Log."},
    {"Project files", "All raw parameters saved as well-formatted, externally-editable JSON."},
    {"Print-true rulers", "mm + inch scales with vernier ticks on every sheet, at exact DPI."},
};

// Shown one bullet each, in this order, under the release-notes heading.
constexpr const char* kReleaseNotes[] = {
    "Generate QR Code, Data Matrix and 1D barcodes (GS1-128, Code 128, Code 39, EAN-13, UPC-A).",
    "Encode SGTINs as GS1 element strings, EPC pure-identity URIs, or GS1 Digital Links.",
    "Choose the Digital Link resolver: the GS1 global resolver (id.gs1.org) or Kelm's own "
    "preset.",
    "Encode NATO Stock Numbers.",
    "Build serialized sheets of sequentially-numbered codes, with a full serial log of every "
    "encoded link.",
    "See the exact printed size live, with mm/inch/vernier rulers on screen and in exports.",
    "Add a centre logo without breaking the code (structure-aware dead-space).",
    "Export PNG (exact DPI), SVG and PDF; save and open designs as JSON projects.",
};

// A bold title and its explanation, joined by a dash in one bullet.
struct NameReading {
  const char* title;
  const char* text;
};

constexpr NameReading kNameReadings[] = {
    {"Keep Every Label Measurable",
     "the promise behind the readout: every size it states can be checked with a ruler on the "
     "printed sheet."},
    {"A helm",
     "one letter away from the word for a ship's wheel: the place from which a whole print run "
     "is steered, one setting at a time."},
    {"Kilo, element, label, module",
     "the things it counts: thousands of serials, GS1 element strings, labels and the modules "
     "that make up every symbol."},
    {"Four letters",
     "quick to type at a terminal, which matters for a tool that also runs as kelm size and "
     "kelm export in scripts."},
    {"A name without a standard in it",
     "it names the tool rather than any one symbology, so it fits QR Code and Code 39 alike."},
};

// Every table text is HTML-escaped before it is inserted. Only the markup written around it in
// bodyText, such as &nbsp; and the style attributes, reaches the label as HTML.
QString html(const char* text) {
  return QString::fromUtf8(text).toHtmlEscaped();
}

QString heading(const QString& text) {
  return "<h3 style='margin-top:18px; margin-bottom:6px'>" + text.toHtmlEscaped() + "</h3>";
}

QString paragraph(const QString& text) {
  return "<p style='margin-top:0; margin-bottom:8px'>" + text.toHtmlEscaped() + "</p>";
}

// secondary is the palette's secondary text colour. Its name() adds a colour value such as #rrggbb
// to the inline style, so the note follows light and dark palettes.
QString bodyText(const QColor& secondary) {
  QString body;
  body += heading(QString("Release Notes — v%1 (%2)")
                      .arg(QString(kVersion), QString(kReleaseDate)));
  for (const char* note : kReleaseNotes)
    body += "<p style='margin:0 0 4px 0'>•&nbsp;&nbsp;" + html(note) + "</p>";
  body +=
      "<p style='margin-top:8px; color:" + secondary.name() + "'>Full history in CHANGELOG.md, installed with Kelm's documentation.</p>";

  body += heading("Why is it called Kelm?");
  body += paragraph(
      "Kelm is a short, made-up word chosen to stay out of the way of the codes it draws. People "
      "who use it have read more into it than we put there, and we like their readings:");
  for (const NameReading& reading : kNameReadings) {
    body += "<p style='margin:0 0 4px 0'>•&nbsp;&nbsp;<b>" + html(reading.title) + "</b> — " +
            html(reading.text) + "</p>";
  }
  body += paragraph(
      "None of them is official. Pick the one that helps you remember that a code is only as good "
      "as its print.");

  body += heading("How it was built");
  body += paragraph(
      "Kelm is written in C++20 with Qt 6 and the zint encoder library. Every size it states is "
      "checked against what it exports: the tests render each symbology, decode the images with "
      "an independent reader (zxing-cpp), measure the pixels and open the PDFs with the poppler "
      "and qpdf tools, so that the readout, the preview and the files never disagree by a dot.");

  body += heading("Development register");
  int number = 1;
  // The number is padded to two digits with zeros, so the nine entries read 01. to 09.
  for (const RegisterEntry& entry : kRegister) {
    body += QString("<p style='margin:0 0 6px 0'>%1.&nbsp;&nbsp;<b>%2 — </b>%3</p>")
                .arg(number++, 2, 10, QChar('0'))
                .arg(html(entry.title), html(entry.description));
  }

  body += heading("Why a cross-platform toolkit");
  body += paragraph(
      "Labels are designed wherever the printers are: on Linux workstations in the plant, on "
      "Windows PCs in the office and on Macs in the design studio. Qt gives Kelm native dialogs, "
      "menus and the system's light and dark appearance on all three from one code base, and "
      "the same painter draws the preview on screen and the PNG files at the printer's "
      "resolution.");

  body += heading("Why this is open source");
  body += paragraph(
      "A code that does not scan costs a shipment, a recall or a day at the receiving dock. When "
      "the tool that sized it is open, anyone can check how a size, a quiet zone or a logo "
      "budget was worked out, and fix it when it is wrong.");
  body += paragraph(
      "Identity codes follow open standards — GS1, ISO/IEC and the NATO codification system — "
      "and a tool that writes them should be as open as the standards it follows, so that "
      "nobody's labels depend on a vendor staying in business.");
  return body;
}

// A small QR Code of the application's name, as the sheet's icon.
QPixmap qrIcon(int side, double ratio) {
  // The pixmap is side × ratio device pixels. Setting the ratio lets the layout below be drawn in
  // logical units, and the transparent fill leaves only the dark modules visible.
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::NoPen);
  // Painted in the window-text colour, so the icon stays visible on both light and dark palettes.
  painter.setBrush(QGuiApplication::palette().color(QPalette::WindowText));
  // Modules are laid out to fill side × side logical pixels, and only the dark ones are drawn, as
  // filled rectangles with no outline.
  const BarcodeLayout layout = BarcodeFactory::build(Symbology::qrCode).layout("Kelm", side, side);
  for (const BarElement& bar : layout.bars)
    if (bar.black) painter.drawRect(QRectF(bar.left, bar.top, bar.width, bar.height));
  return pixmap;
}

}  // namespace

AboutSheet::AboutSheet(QWidget* parent) : QDialog(parent) {
  setModal(true);
  setWindowTitle("About Kelm");
  // 620 wide. With a parent, the height is the parent window's height minus 96, but at least 420:
  // 700 gives 604 and 450 gives 420. Without a parent it is 640.
  resize(620, parent != nullptr ? std::max(420, parent->window()->height() - 96) : 640);
  const SystemColours colours = systemColours();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  auto* icon = new QLabel(this);
  // devicePixelRatioF keeps the 40-pixel icon sharp on high-density screens.
  icon->setPixmap(qrIcon(40, devicePixelRatioF()));
  auto* name = new QLabel("Kelm", this);
  name->setFont(textFont(22, QFont::Bold));
  auto* badge = new QLabel(QString("v%1").arg(QString(kVersion)), this);
  badge->setFont(textFont(11, QFont::DemiBold));
  badge->setStyleSheet(
      "QLabel { background: rgba(128,128,128,0.15); border-radius: 6px; "
      "padding: 2px 8px; }");
  header->addWidget(icon);
  header->addWidget(name);
  header->addWidget(badge, 0, Qt::AlignVCenter);
  header->addStretch(1);
  layout->addLayout(header);

  auto* version =
      new QLabel(QString("Version %1 · %2").arg(QString(kVersion), QString(kReleaseDate)), this);
  setTextColour(version, colours.secondary);
  layout->addWidget(version);

  // The assembled HTML is kept in body_ as well as shown in the label.
  body_ = bodyText(colours.secondary);
  auto* scroll = new QScrollArea(this);
  // A resizable widget follows the viewport's width, so the word-wrapped label reflows instead of
  // scrolling sideways.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The right margin of 8 keeps the text clear of the vertical scroll bar.
  auto* text = new QLabel(body_, scroll);
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Text can be selected with the mouse but not edited.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setContentsMargins(0, 0, 8, 0);
  scroll->setWidget(text);
  // The stretch of 1 gives the scroll area all the height the header, version line and button
  // leave free.
  layout->addWidget(scroll, 1);

  auto* close = new QPushButton("Close", this);
  close->setMinimumSize(96, 32);
  // As the default button, Close also answers the Enter key. Its click accepts the dialog.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
}

void showAboutSheet(QWidget* parent) {
  // A stack dialog lives only until execSheet returns.
  AboutSheet sheet(parent);
  execSheet(sheet, parent != nullptr ? parent->window() : nullptr);
}

}  // namespace kelm

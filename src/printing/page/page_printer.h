// Printing on an ordinary printer through Qt Print Support: each label on a page of exactly its
// size, one dot of the design a dot of the printer at its resolution, never scaled to fit.
#pragma once

#include <QImage>
#include <functional>
#include <string>

namespace kelm {

class PagePrinter {
 public:
  // Hands labels to the printer `printerName` as one job titled `title`: `labels` calls its
  // argument with each label's image in order (dots at `dpi`), each printed on a page of the
  // label's size. Throws printing::PrintError when the printer is unknown or the job fails.
  using Labels = std::function<void(const std::function<void(const QImage&)>& page)>;
  static void print(const std::string& printerName, double dpi, const std::string& title,
                    const Labels& labels);
};

}  // namespace kelm

#include "register/run_serials.h"

#include <algorithm>
#include <memory>

#include "encoders/gtin.h"
#include "labels/batch.h"
#include "labels/serial_list.h"

namespace kelm::reg {

std::string scopeOf(const AppSettings& settings, const std::string& designName) {
  if (settings.data.kind == DataSourceKind::sgtin) {
    try {
      return "01:" + Gtin::normalize14(settings.data.gtin);
    } catch (const std::exception&) {
      // a GTIN that does not read is refused by the export itself; the design names the scope
    }
  }
  return "design:" + designName;
}

IssueRequest issueRequestFor(const AppSettings& settings, JobFacts facts, bool reprint) {
  const DataSourceInput& data = settings.data;
  const bool sgtin = data.kind == DataSourceKind::sgtin;
  facts.gtin = facts.scope.starts_with("01:") ? facts.scope.substr(3) : std::string();
  facts.companyPrefixLength = data.companyPrefixLength;
  facts.digitalLinkDomain = data.digitalLinkDomain;
  const std::string lot = sgtin ? data.lot : std::string();
  const std::string expiry = sgtin ? data.expiry : std::string();
  IssueRequest request{.job = std::move(facts), .reprint = reprint};
  if (!isListRun(settings)) {
    const Batch::Run run = runOf(settings);
    if (settings.sequenceStart == SequenceStart::afterRegister) {
      request.continued = ContinuedSequence{.prefix = run.prefix,
                                            .padding = run.padding,
                                            .count = run.count,
                                            .startWhenNew = run.start,
                                            .lot = lot,
                                            .expiry = expiry};
      return request;
    }
    request.serials = [run, lot, expiry](const SerialSink& sink) {
      for (std::int64_t i = 0; i < run.count; ++i) {
        const std::int64_t n = run.start + i;
        sink(IssuedSerial{run.prefix + paddedNumber(n, run.padding), n, lot, expiry});
      }
    };
    return request;
  }
  auto list = std::make_shared<const SerialList>(readSerialList(settings.serialListPath));
  request.serials = [list, lot, expiry](const SerialSink& sink) {
    const auto column = [&](const char* ai) {
      const auto it = std::find(list->ais.begin(), list->ais.end(), ai);
      return it == list->ais.end() ? -1 : static_cast<int>(it - list->ais.begin());
    };
    const int lotColumn = column("10");
    const int expiryColumn = column("17");
    IssuedSerial item;
    for (std::size_t row = 0; row < list->size(); ++row) {
      const std::size_t set = list->valueSet(row);
      const auto value = [&](int column) {
        return column < 0 ? std::string_view() : list->value(set, static_cast<std::size_t>(column));
      };
      item.serial = std::string(list->serial(row));
      item.lot = value(lotColumn).empty() ? lot : std::string(value(lotColumn));
      item.expiry = value(expiryColumn).empty() ? expiry : std::string(value(expiryColumn));
      sink(item);
    }
  };
  return request;
}

}  // namespace kelm::reg

/*
 * Derives the corrections an edit forces on the settings so the workspace stays printable, each
 * with a status-bar note. startWithinRun clamps the start of a running-number sheet.
 * carriableFormat switches an SGTIN to a format the 1D symbology encodes, testing each format by
 * actually encoding. followUps runs carriableFormat and then startWithinRun, each seeing the
 * settings the one before produced, and joins their notes.
 */
#include "state/edit_followups.h"

#include <algorithm>
#include <array>
#include <exception>

#include "labels/batch.h"
#include "symbols/barcode_factory.h"

namespace kelm {
namespace {

// Whether the single code of `settings` resolves and its symbology encodes it.
bool encodes(const AppSettings& settings) {
  // A trial encode is the test: any exception while building the symbol or encoding counts as not
  // encodable.
  if (!settings.data.resolve().isOk()) return false;
  const EncodeConfig config = settings.singleConfig();
  try {
    BarcodeFactory::build(config.symbology, config.ecLevel, config.gs1).encode(config.data);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string quoted(std::string_view text) {
  return "“" + std::string(text) + "”";
}

}  // namespace

std::optional<FollowUp> startWithinRun(const AppSettings& s) {
  if (!isSerial(s.mode) || s.serialSource != SerialSource::sequence) return std::nullopt;
  // The count is clamped to 1..kMaxCount first, so the highest fitting start is kMaxNumber −
  // (count − 1). With a count of 10 the last code is start + 9, so the start may be at most
  // kMaxNumber − 9.
  const std::int64_t count = std::clamp<std::int64_t>(s.batchCount, 1, Batch::kMaxCount);
  const std::int64_t highest = Batch::kMaxNumber - (count - 1);
  const std::int64_t start = std::clamp<std::int64_t>(s.batchStart, 0, highest);
  // An unchanged start yields no follow-up, so a start that fits is left alone.
  if (start == s.batchStart) return std::nullopt;
  const std::string codes = std::to_string(count) + (count == 1 ? " code" : " codes");
  std::string note = s.batchStart < 0
                         ? "Start number raised to 0, the first running number."
                         : "Start number lowered to " + std::to_string(start) + " so that all " +
                               codes + " fit below the largest running number, " +
                               std::to_string(Batch::kMaxNumber) + ".";
  return FollowUp{s.copyWith({.batchStart = start}), std::move(note)};
}

std::optional<FollowUp> carriableFormat(const AppSettings& s) {
  if (s.mode != AppMode::oneD && s.mode != AppMode::oneDSerial) return std::nullopt;
  // Only an SGTIN that resolves but fails to encode is moved. A data error is left for the user to
  // see.
  if (s.data.kind != DataSourceKind::sgtin || !s.data.resolve().isOk() || encodes(s)) {
    return std::nullopt;
  }
  constexpr std::array kPreferred{SgtinFormat::elementString, SgtinFormat::digitalLink,
                                  SgtinFormat::epcTagUri};
  for (const SgtinFormat format : kPreferred) {
    // The current format is skipped because it has already failed. The first format in preferred
    // order that encodes wins.
    if (format == s.data.sgtinFormat) continue;
    AppSettings next = s.copyWith({.data = s.data.copyWith({.sgtinFormat = format})});
    if (!encodes(next)) continue;
    return FollowUp{std::move(next), std::string(label(s.oneDSymbology)) + " cannot carry " +
                                         quoted(label(s.data.sgtinFormat)) +
                                         "; the SGTIN format is now " + quoted(label(format)) +
                                         "."};
  }
  return std::nullopt;
}

std::optional<FollowUp> followUps(const AppSettings& settings) {
  std::optional<FollowUp> result;
  // The format rule runs first, and the start rule sees its output. Notes are joined with a single
  // space.
  for (const auto rule : {&carriableFormat, &startWithinRun}) {
    const AppSettings& current = result ? result->settings : settings;
    std::optional<FollowUp> next = rule(current);
    if (!next) continue;
    if (result) next->note = result->note + " " + next->note;
    result = std::move(next);
  }
  return result;
}

}  // namespace kelm

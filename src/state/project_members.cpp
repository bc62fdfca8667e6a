/*
 * Defines the one table of project members, each pairing a section and key with a getter and
 * setter for one settings field, and builds it only once on first use. Writing, tolerant reading
 * and the command line all walk that table, visiting each member's variant to pick handling by
 * stored type. The same visit yields the wording of what a value must look like, and
 * withMemberText parses text strictly for the type and returns a changed copy of the settings.
 * findProjectMember looks a member up by its "section.key" name.
 */
#include "state/project_members.h"

#include <algorithm>

#include "state/number_text.h"

namespace kelm {
namespace {

template <class T>
FieldAccess<T> field(T AppSettings::*member) {
  // The getter returns a copy of the field; the setter moves the new value into it.
  return {[member](const AppSettings& s) { return s.*member; },
          [member](AppSettings& s, T value) { s.*member = std::move(value); }};
}

template <class T>
FieldAccess<T> dataField(T DataSourceInput::*member) {
  // The same as field, but for fields of the nested `data` input.
  return {[member](const AppSettings& s) { return s.data.*member; },
          [member](AppSettings& s, T value) { s.data.*member = std::move(value); }};
}

std::vector<ProjectMember> buildMembers() {
  using S = AppSettings;
  using D = DataSourceInput;
  // This order is the file order. Each section must be one of kProjectSections, since reading
  // finds a member's section there; a field type that is no MemberField alternative does not
  // compile.
  return {
      {"workspace", "mode", field(&S::mode)},
      {"workspace", "oneDSymbology", field(&S::oneDSymbology)},
      {"workspace", "twoDSymbology", field(&S::twoDSymbology)},
      {"workspace", "errorCorrection", field(&S::ecLevel)},
      {"data", "kind", dataField(&D::kind)},
      {"data", "gtin", dataField(&D::gtin)},
      {"data", "serial", dataField(&D::serial)},
      {"data", "lot", dataField(&D::lot)},
      {"data", "expiry", dataField(&D::expiry)},
      {"data", "extraAis", dataField(&D::extraAis)},
      {"data", "sgtinFormat", dataField(&D::sgtinFormat)},
      {"data", "companyPrefixLength", dataField(&D::companyPrefixLength)},
      {"data", "epcFilter", dataField(&D::epcFilter)},
      {"data", "digitalLinkDomain", dataField(&D::digitalLinkDomain)},
      {"data", "nsn", dataField(&D::nsn)},
      {"data", "rawText", dataField(&D::rawText)},
      {"print", "dpi", field(&S::dpi)},
      {"print", "xDimensionMm", field(&S::xDimensionMm)},
      {"print", "barHeightMm", field(&S::barHeightMm)},
      {"logo", "sideMm", field(&S::logoSideMm)},
      {"logo", "ecBudget", field(&S::logoEcBudget)},
      {"logo", "imagePath", field(&S::logoImagePath)},
      {"label", "arrangement", field(&S::arrangement)},
      {"label", "gapMm", field(&S::labelGapMm)},
      {"label", "paddingMm", field(&S::labelPaddingMm)},
      {"serialization", "prefix", field(&S::batchPrefix)},
      {"serialization", "start", field(&S::batchStart)},
      {"serialization", "count", field(&S::batchCount)},
      {"serialization", "padDigits", field(&S::batchPadding)},
      {"serialization", "columns", field(&S::batchColumns)},
      {"serialization", "pageFormat", field(&S::pageFormat)},
      {"serialization", "source", field(&S::serialSource)},
      {"serialization", "listPath", field(&S::serialListPath)},
      {"serialization", "register", field(&S::registerLocation)},
      {"serialization", "continue", field(&S::sequenceStart)},
      {"zpl", "mode", field(&S::zplMode)},
      {"epcis", "readPoint", field(&S::epcisReadPoint)},
      {"epcis", "bizLocation", field(&S::epcisBizLocation)},
      {"printer", "copies", field(&S::jobCopies)},
      {"printer", "jobTitle", field(&S::jobTitle)},
      {"printer", "darkness", field(&S::darkness)},
      {"printer", "speed", field(&S::printSpeed)},
      {"printer", "mediaType", field(&S::mediaType)},
      {"printer", "mediaTracking", field(&S::mediaTracking)},
      {"printer", "quantity", field(&S::labelQuantity)},
  };
}

template <class E>
std::string enumChoices() {
  // Example: an enumeration with values a and b gives "one of: a, b".
  std::string text = "one of: ";
  for (std::size_t i = 0; i < EnumValues<E>::all.size(); ++i) {
    if (i > 0) text += ", ";
    text += enumName(EnumValues<E>::all[i]);
  }
  return text;
}

template <class T>
struct Expected {
  // The primary template covers the enumerations; the specializations below cover the other stored
  // types.
  static std::string text() { return enumChoices<T>(); }
};
template <>
struct Expected<std::string> {
  static std::string text() { return "any text"; }
};
template <>
struct Expected<double> {
  static std::string text() { return "a decimal number"; }
};
template <>
struct Expected<std::int64_t> {
  static std::string text() { return "an integer"; }
};
template <>
struct Expected<std::optional<std::string>> {
  static std::string text() { return "a file path, or nothing for no path"; }
};

// The typed value that `text` stands for, or none when it does not fit the type.
template <class T>
std::optional<T> parseStrict(std::string_view text) {
  // Enumerations match only the exact value name, case included.
  const auto& values = EnumValues<T>::all;
  const auto match =
      std::find_if(values.begin(), values.end(), [&](T v) { return enumName(v) == text; });
  return match == values.end() ? std::nullopt : std::optional<T>(*match);
}
template <>
std::optional<std::string> parseStrict<std::string>(std::string_view text) {
  // Any text is accepted, the empty text included.
  return std::string(text);
}
template <>
std::optional<double> parseStrict<double>(std::string_view text) {
  return parseDecimalText(text);
}
template <>
std::optional<std::int64_t> parseStrict<std::int64_t>(std::string_view text) {
  // Unlike file reading, an integer beyond the int64 range is refused, not saturated.
  return parseIntegerText(text, IntegerOverflow::reject);
}
template <>
std::optional<std::optional<std::string>> parseStrict<std::optional<std::string>>(
    std::string_view text) {
  // Empty text stands for no path rather than an empty one.
  if (text.empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::string(text));
}

}  // namespace

std::string ProjectMember::name() const {
  return std::string(section) + "." + std::string(key);
}

std::string ProjectMember::expected() const {
  return std::visit(
      [](const auto& access) {
        using T = typename std::decay_t<decltype(access.get)>::result_type;
        return Expected<T>::text();
      },
      field);
}

const std::vector<ProjectMember>& projectMembers() {
  // Built once on first call and kept for the program's lifetime, so references and pointers into
  // it stay valid.
  static const std::vector<ProjectMember> members = buildMembers();
  return members;
}

const ProjectMember* findProjectMember(std::string_view name) {
  const auto& members = projectMembers();
  const auto it = std::find_if(members.begin(), members.end(), [&](const ProjectMember& m) {
    // Checking the length first makes the prefix, the dot and the suffix cover the name exactly
    // without building a string; e.g. "print.dpi" has length 9 = 5 + 1 + 3, starts with "print",
    // has '.' at index 5 and ends with "dpi".
    return name.size() == m.section.size() + 1 + m.key.size() && name.starts_with(m.section) &&
           name[m.section.size()] == '.' && name.ends_with(m.key);
  });
  return it == members.end() ? nullptr : &*it;
}

MemberValueError::MemberValueError(std::string member, std::string value, std::string expected)
    : std::invalid_argument("invalid value '" + value + "' for " + member + ": expected " +
                            expected),
      member_(std::move(member)),
      value_(std::move(value)),
      expected_(std::move(expected)) {}

AppSettings withMemberText(const AppSettings& settings, const ProjectMember& member,
                           std::string_view text) {
  return std::visit(
      [&](const auto& access) {
        using T = typename std::decay_t<decltype(access.get)>::result_type;
        // Parsing happens before any copy, so a bad value throws and leaves nothing changed.
        std::optional<T> value = parseStrict<T>(text);
        if (!value) throw MemberValueError(member.name(), std::string(text), member.expected());
        // Works on a copy, so the caller's settings stay as they were.
        AppSettings next = settings;
        access.set(next, std::move(*value));
        return next;
      },
      member.field);
}

}  // namespace kelm

// The members of a project file: which section and key holds which settings field, and its type.
// This one table drives writing, tolerant reading and the command line's strict `--set`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/app_settings.h"

namespace kelm {

// Reads and replaces one field of a settings value under construction.
template <class T>
struct FieldAccess {
  std::function<T(const AppSettings&)> get;
  std::function<void(AppSettings&, T)> set;
};

// The stored type picks the alternative: an enumeration (by value name), text, a double, an
// integer, or the logo path (text, or null for none).
using MemberField =
    std::variant<FieldAccess<AppMode>, FieldAccess<Symbology>, FieldAccess<QrEcLevel>,
                 FieldAccess<LabelArrangement>, FieldAccess<PageFormat>, FieldAccess<SerialSource>,
                 FieldAccess<ZplMode>, FieldAccess<SequenceStart>,
                 FieldAccess<DataSourceKind>, FieldAccess<SgtinFormat>, FieldAccess<MediaType>,
                 FieldAccess<MediaTracking>, FieldAccess<std::string>,
                 FieldAccess<double>, FieldAccess<std::int64_t>,
                 FieldAccess<std::optional<std::string>>>;

struct ProjectMember {
  std::string_view section;
  std::string_view key;
  MemberField field;

  // "print.dpi": how the command line names the member.
  std::string name() const;
  // What a value must look like: "a decimal number", "one of: oneD, twoD, …", …
  std::string expected() const;
};

// The eight sections, in the order a file holds them.
inline constexpr std::array<std::string_view, 9> kProjectSections{
    "workspace", "data", "print", "logo", "label", "serialization", "zpl", "epcis", "printer"};

// Every member, section by section, in the order a file holds them.
const std::vector<ProjectMember>& projectMembers();

// The member named "section.key" (exact spelling), or null.
const ProjectMember* findProjectMember(std::string_view name);

// A value given as text does not fit the member's type.
class MemberValueError : public std::invalid_argument {
 public:
  MemberValueError(std::string member, std::string value, std::string expected);

  const std::string& member() const { return member_; }
  const std::string& value() const { return value_; }
  const std::string& expected() const { return expected_; }

 private:
  std::string member_;
  std::string value_;
  std::string expected_;
};

// The settings with one member set from text, strictly: an enumeration by its exact value name,
// a finite decimal number, an integer within the int64 range, any text; for the logo path the
// empty text means no path. Anything else throws MemberValueError.
AppSettings withMemberText(const AppSettings& settings, const ProjectMember& member,
                           std::string_view text);

}  // namespace kelm

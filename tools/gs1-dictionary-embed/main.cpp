// Build step: reads GS1's syntax dictionary file, refuses it when it cannot be read or names a
// linter Kelm does not implement, and writes it as a C++ source that defines
// gs1DictionaryText() and compiledGs1Dictionary(), the same dictionary as records, so that no
// process reads the text at start. A newer dictionary file therefore replaces Kelm's AI table at
// the next build, and one Kelm cannot apply stops the build.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "encoders/gs1/linters.h"
#include "encoders/gs1/syntax_dictionary.h"

namespace {

// `text` as a C++ string literal: octal escapes for anything but plain printable ASCII, so the
// literal holds the file's bytes whatever they are.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      out += escaped;
    }
  }
  return out + "\"";
}

// "std::vector<std::string>{"a", "b"}", typed so that no initializer is read two ways.
std::string literals(const std::vector<std::string>& texts,
                     const char* type = "std::vector<std::string>") {
  std::string out = std::string(type) + "{";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + literal(texts[i]);
  return out + "}";
}

// The statements that build `dictionary` field by field in a function whose result is `d`.
std::string compiledSource(const kelm::Gs1SyntaxDictionary& dictionary) {
  std::ostringstream out;
  out << "  d.release = " << literal(dictionary.release) << ";\n"
      << "  d.entries.reserve(" << dictionary.entries.size() << ");\n";
  for (const kelm::Gs1AiSpec& e : dictionary.entries) {
    out << "  {\n    Gs1AiSpec& e = d.entries.emplace_back();\n"
        << "    e.first = " << literal(e.first) << ";\n"
        << "    e.last = " << literal(e.last) << ";\n"
        << "    e.predefinedLength = " << e.predefinedLength << ";\n"
        << "    e.digitalLinkAttribute = " << e.digitalLinkAttribute << ";\n"
        << "    e.primaryKey = " << e.primaryKey << ";\n"
        << "    e.title = " << literal(e.title) << ";\n";
    for (const kelm::Gs1Component& c : e.components) {
      out << "    e.components.push_back(Gs1Component{'" << c.charset << "', " << c.minLength << ", "
          << c.maxLength << ", " << c.optional << ", " << literals(c.linters) << "});\n";
    }
    for (const kelm::Gs1Requisite& requisite : e.requisites) {
      out << "    e.requisites.push_back(Gs1Requisite{";
      for (std::size_t i = 0; i < requisite.size(); ++i) {
        out << (i ? ", " : "") << literals(requisite[i], "Gs1AiGroup");
      }
      out << "});\n";
    }
    if (!e.exclusions.empty()) out << "    e.exclusions = " << literals(e.exclusions) << ";\n";
    for (const std::vector<std::string>& sequence : e.qualifierSequences) {
      out << "    e.qualifierSequences.push_back(" << literals(sequence) << ");\n";
    }
    out << "  }\n";
  }
  return out.str();
}

// The slot table as an array initializer.
std::string slotTable(const std::vector<std::uint16_t>& slots) {
  std::ostringstream out;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    out << slots[i] << ',';
    if (i % 32 == 31) out << '\n';
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gs1-dictionary-embed DICTIONARY.txt OUTPUT.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  kelm::Gs1SyntaxDictionary dictionary;
  try {
    dictionary = kelm::parseGs1SyntaxDictionary(text);
    std::set<std::string> unknown;
    for (const kelm::Gs1AiSpec& spec : dictionary.entries) {
      for (const kelm::Gs1Component& component : spec.components) {
        for (const std::string& linter : component.linters) {
          if (!kelm::isKnownGs1Linter(linter)) unknown.insert(linter + " (AI " + spec.first + ")");
        }
      }
    }
    if (!unknown.empty()) {
      std::cerr << argv[1] << ": names linters Kelm does not implement:";
      for (const std::string& name : unknown) std::cerr << ' ' << name;
      std::cerr << "\nImplement them in src/encoders/gs1/linters.cpp.\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << '\n';
    return 1;
  }

  std::ostringstream out;
  out << "// Generated from " << argv[1] << " by gs1-dictionary-embed; do not edit.\n"
      << "#include \"encoders/gs1/carried_dictionary.h\"\n\n#include <cstdint>\n#include <iterator>\n\n"
      << "namespace kelm {\nnamespace {\nconstexpr unsigned char kText[] = {\n";
  for (std::size_t i = 0; i < text.size(); ++i) {
    out << static_cast<int>(static_cast<unsigned char>(text[i])) << ',';
    if (i % 24 == 23) out << '\n';
  }
  out << "0};\n\n"
      << "constexpr std::uint16_t kSlots[] = {\n" << slotTable(dictionary.slots) << "};\n"
      << "}  // namespace\n\n"
      << "std::string_view gs1DictionaryText() {\n"
      << "  return {reinterpret_cast<const char*>(kText), sizeof kText - 1};\n}\n\n"
      << "Gs1SyntaxDictionary compiledGs1Dictionary() {\n  Gs1SyntaxDictionary d;\n"
      << compiledSource(dictionary)
      << "  d.slots.assign(std::begin(kSlots), std::end(kSlots));\n  return d;\n}\n\n"
      << "}  // namespace kelm\n";
  const std::string generated = out.str();

  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << generated;
  if (!file.flush()) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}

// Build step: reads GS1's syntax dictionary file, refuses it when it cannot be read or names a
// linter Kelm does not implement, and writes it as a C++ source that defines
// gs1DictionaryText(). A newer dictionary file therefore replaces Kelm's AI table at the next
// build, and one Kelm cannot apply stops the build.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "encoders/gs1/linters.h"
#include "encoders/gs1/syntax_dictionary.h"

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
  try {
    const kelm::Gs1SyntaxDictionary dictionary = kelm::parseGs1SyntaxDictionary(text);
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
      << "#include \"encoders/gs1/carried_dictionary.h\"\n\n"
      << "namespace kelm {\nnamespace {\nconstexpr unsigned char kText[] = {\n";
  for (std::size_t i = 0; i < text.size(); ++i) {
    out << static_cast<int>(static_cast<unsigned char>(text[i])) << ',';
    if (i % 24 == 23) out << '\n';
  }
  out << "0};\n}  // namespace\n\n"
      << "std::string_view gs1DictionaryText() {\n"
      << "  return {reinterpret_cast<const char*>(kText), sizeof kText - 1};\n}\n\n}  // namespace kelm\n";
  const std::string generated = out.str();

  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << generated;
  if (!file.flush()) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}

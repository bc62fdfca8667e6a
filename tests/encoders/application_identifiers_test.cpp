// The AIs Kelm names agree with GS1's own syntax dictionary: title, data format, predefined
// length and pairing rule, entry by entry.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "encoders/gs1/application_identifiers.h"

namespace kelm {
namespace {

struct DictionaryEntry {
  std::string format;  // the components, one space apart
  std::string title;
  std::string pairedWith;
  bool predefinedLength = false;
};

// Entries of GS1's syntax dictionary keyed by their AI or range ("3100-3105").
std::map<std::string, DictionaryEntry> readDictionary() {
  std::ifstream in(std::string(KELM_TEST_DATA_DIR) + "/gs1-syntax-dictionary.txt");
  std::map<std::string, DictionaryEntry> entries;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    DictionaryEntry entry;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) {
      entry.title = line.substr(line.find_first_not_of(' ', hash + 1));
      line.resize(hash);
    }
    std::istringstream words(line);
    std::string key, word;
    words >> key;
    while (words >> word) {
      const bool flags = word.find_first_not_of("*?!\"$%&'()+,-./:;<=>@\\^_`{|}~") == std::string::npos;
      if (flags) {
        entry.predefinedLength = word.find('*') != std::string::npos;
      } else if (word.starts_with("req=")) {
        entry.pairedWith = word.substr(4);
      } else if (word.find('=') != std::string::npos || word == "dlpkey") {
        continue;
      } else {
        entry.format += (entry.format.empty() ? "" : " ") + word;
      }
    }
    while (!entry.title.empty() && entry.title.back() == ' ') entry.title.pop_back();
    entries[key] = entry;
  }
  return entries;
}

TEST(ApplicationIdentifiers, EveryAiKelmNamesIsGs1sOwn) {
  const auto dictionary = readDictionary();
  ASSERT_GT(dictionary.size(), 200u);
  for (const ApplicationIdentifier& ai : applicationIdentifiers()) {
    const std::string key =
        ai.first == ai.last ? std::string(ai.first)
                            : std::string(ai.first) + "-" + std::string(ai.last);
    const auto found = dictionary.find(key);
    ASSERT_NE(found, dictionary.end()) << key;
    EXPECT_EQ(ai.title, found->second.title) << key;
    EXPECT_EQ(ai.format, found->second.format) << key;
    EXPECT_EQ(ai.predefinedLength, found->second.predefinedLength) << key;
    EXPECT_EQ(ai.pairedWith, found->second.pairedWith) << key;
  }
}

TEST(ApplicationIdentifiers, LengthsFollowTheFormat) {
  struct Case {
    std::string ai;
    int min, max;
    bool numeric;
  };
  for (const Case& c : std::vector<Case>{{"01", 14, 14, true},
                                         {"10", 1, 20, false},
                                         {"17", 6, 6, true},
                                         {"30", 1, 8, true},
                                         {"3103", 6, 6, true},
                                         {"7003", 10, 10, true},
                                         {"95", 1, 90, false}}) {
    const ApplicationIdentifier* entry = findApplicationIdentifier(c.ai);
    ASSERT_NE(entry, nullptr) << c.ai;
    EXPECT_EQ(entry->minLength(), c.min) << c.ai;
    EXPECT_EQ(entry->maxLength(), c.max) << c.ai;
    EXPECT_EQ(entry->numeric(), c.numeric) << c.ai;
  }
  EXPECT_EQ(findApplicationIdentifier("3106"), nullptr);
  EXPECT_EQ(aiLabel("17"), "AI (17) expiry date");
  EXPECT_EQ(aiLabel("8030"), "AI (8030)");
}

}  // namespace
}  // namespace kelm

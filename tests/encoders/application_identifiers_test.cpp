// The AIs Kelm names in its messages are GS1's own AIs.
#include <gtest/gtest.h>

#include "encoders/gs1/application_identifiers.h"
#include "encoders/gs1/carried_dictionary.h"

namespace kelm {
namespace {

TEST(ApplicationIdentifiers, EveryAiKelmNamesIsInGs1sDictionary) {
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  // Each range Kelm names must start at an AI the dictionary has, and must end inside that same
  // entry.
  for (const ApplicationIdentifier& ai : applicationIdentifiers()) {
    const Gs1AiSpec* first = dictionary.find(ai.first);
    ASSERT_NE(first, nullptr) << ai.first;
    EXPECT_TRUE(first->covers(ai.last)) << ai.first << "-" << ai.last;
  }
  EXPECT_EQ(aiLabel("17"), "AI (17) expiry date");
  EXPECT_EQ(aiLabel("3103"), "AI (3103) net weight in kg");
  // An AI with no words of Kelm's is labelled by its number alone; 3106 is outside every range
  // Kelm names.
  EXPECT_EQ(aiLabel("8030"), "AI (8030)");
  EXPECT_EQ(findApplicationIdentifier("3106"), nullptr);
}

}  // namespace
}  // namespace kelm

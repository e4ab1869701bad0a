/*
 * Tests MarkupSafe on one table of cases: control bytes, NUL and line breaks are dropped, tab is
 * kept, some high bytes are removed and others pass, and markup characters are left unescaped.
 */
#include "core/markup_text.h"

#include <gtest/gtest.h>

TEST(MarkupText, DropsTheBytesAReaderRejects) {
  struct Case {
    std::string text, safe;
  } cases[] = {
      {"Smith & Sons <A>", "Smith & Sons <A>"},  // escaping is the builder's business
      {"a\tb", "a\tb"},
      {std::string("a\0b", 3), "ab"},
      {"a\x01\x08\x0b\x0c\x1f" "b", "ab"},
      {"line\r\nbreak", "linebreak"},
      {"\x81\x8d\x8f\x90\x9d", ""},
      {"\x80\x8e\x9f\xe9\xff\x7f ", "\x80\x8e\x9f\xe9\xff\x7f "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkupSafe(c.text), c.safe) << c.text;
}

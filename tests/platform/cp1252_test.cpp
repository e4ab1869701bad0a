/*
 * Checks the code-page conversions both ways: every byte but zero survives a round trip through
 * UTF-8, and a character outside the code page becomes a question mark. Input that is not UTF-8
 * passes through unchanged. Upper-casing and case-blind comparison also work on accented letters.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
  // The loop starts at 1, so the zero byte is never part of the round trip.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
}

TEST(Cp1252, MapsTheHighRangeToItsCharacters) {
  EXPECT_EQ(cp1252::toUtf8("\x80\xe9\x92\x85"), "\u20ac\u00e9\u2019\u2026");
  EXPECT_EQ(cp1252::fromUtf8("N\u2019a \u00e9t\u00e9 \u20ac"), "N\x92" "a \xe9t\xe9 \x80");
  EXPECT_EQ(cp1252::fromUtf8("\u4e2d"), "?");  // not in the code page
  EXPECT_EQ(cp1252::fromUtf8("a\xff" "b"), "a\xff" "b");  // not UTF-8: kept byte for byte
}

TEST(Cp1252, UpperCasesAccentedLettersButKeepsThoseWithoutCapital) {
  EXPECT_EQ(cp1252::toUtf8(cp1252::upper(cp1252::fromUtf8("Émilie Müller-Ŝtraße ñ œ š ž ÿ µ ÷"))),
            cp1252::toUtf8(cp1252::fromUtf8("ÉMILIE MÜLLER-?TRAßE Ñ Œ Š Ž Ÿ µ ÷")));
  EXPECT_EQ(cp1252::upper(cp1252::fromUtf8("émilie")), cp1252::fromUtf8("ÉMILIE"));
  EXPECT_TRUE(cp1252::equalsIgnoreCase(cp1252::fromUtf8("Résolution"), cp1252::fromUtf8("RÉSOLUTION")));
  EXPECT_FALSE(cp1252::equalsIgnoreCase("abc", "abd"));
}

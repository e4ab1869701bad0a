/*
 * Defines one empty test, P.P, which passes because it checks nothing.
 */
#include <gtest/gtest.h>
TEST(P,P){}

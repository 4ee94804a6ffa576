/*
 * Checks how sped::TTXTClass can be called: a negative line buffer must read back as zero, and the
 * fill methods must accept each argument type the second test passes. That test does most of its
 * work at compile time, since the returned strings are counted but not compared.
 */
#include "sped/txt/txtclass.h"

#include <gtest/gtest.h>

TEST(TTXTClass, LinhasBufferNeverNegative) {
    sped::TTXTClass t;
    t.SetLinhasBuffer(-3);
    EXPECT_EQ(t.LinhasBuffer(), 0);
}

TEST(TTXTClass, OverloadsResolve) {
    sped::TTXTClass t;
    const double d = 1.5;
    const float f = 1.5f;
    const qint64 q = 3;
    const std::int64_t i64 = 3;
    const unsigned u = 2;
    const platform::TDateTime dt = platform::EncodeDate(2012, 7, 1);
    const platform::Currency c = platform::Currency::fromInt(1);
    // An overload that made one of these calls ambiguous would stop the build here, before any
    // check runs.
    QStringList r{t.LFill("a"),
                  t.LFill(QStringLiteral("a"), 3),
                  t.LFill(d),
                  t.LFill(f),
                  t.LFill(1.5L),
                  t.LFill(c),
                  t.LFill(7),
                  t.LFill(q, 3),
                  t.LFill(i64),
                  t.LFill(u),
                  t.LFill(dt, "ddmmyyyy"),
                  t.LFill(dt, QStringLiteral("ddmmyyyy"), false),
                  t.LFillDate(dt),
                  t.LFill(QDate(2012, 7, 1)),
                  t.DFill(d, 3),
                  t.DFill(c),
                  t.DFill(5),
                  t.VDFill(QVariant()),
                  t.VDFill(std::optional<double>()),
                  t.VLFill(QVariant(1.5)),
                  t.VLFill(std::optional<platform::Currency>(c))};
    t.Check(true, "x");
    t.Check(true, "x %1 %2", 1, QStringLiteral("a"));
    // One entry per call above, so adding a call means raising this number.
    EXPECT_EQ(r.size(), 21);
}

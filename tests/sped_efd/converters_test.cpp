#include "sped/efd/efdblocos.h"

#include <gtest/gtest.h>

using namespace efd;

TEST(Conversores, StrToCodVerLeCadaCodigoEVolta) {
    for (int i = 0; i <= 16; ++i) {
        const QString codigo = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const TVersaoLeiauteSPEDFiscal v = StrToCodVer(codigo);
        EXPECT_EQ(Ord(v), i);
        EXPECT_EQ(CodVerToStr(v), codigo);
    }
    EXPECT_EQ(StrToCodVer("015"), TVersaoLeiauteSPEDFiscal::vlVersao114);
    EXPECT_EQ(StrToCodVer("017"), TVersaoLeiauteSPEDFiscal::vlVersao116);
}

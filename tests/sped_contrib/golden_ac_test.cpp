// A whole file of the detailed regime with blocks A and C filled, compared
// byte for byte with its hand-made golden copy.

#include "preenche_ac_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::Golden;

using contribtest::PreencheBloco0;
using contribtest::PreencheBlocoA;
using contribtest::PreencheBlocoC;

TEST(ContribGolden, RegimeDetalhadoComBlocosAeC) {
    Arquivo a;
    PreencheBloco0(a.sped);
    PreencheBlocoA(a.sped);
    PreencheBlocoC(a.sped);
    const QByteArray bytes = a.Grava();
    EXPECT_EQ(bytes, spedtest::LerArquivo(Golden("blocos_a_c_2024_03.txt")));
    spedtest::ConfereBloco9(bytes);
    const QList<QString> linhas = spedtest::Linhas(bytes);
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}

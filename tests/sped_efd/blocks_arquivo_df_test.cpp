// A whole file of a store of the Federal District, layout 017: block B in
// full and every block C family beside the document road, written by the
// component and compared byte for byte with a copy written by hand.

#include "blocks_arquivo_support_test.h"

#include <gtest/gtest.h>

#include <map>

using namespace efd;

TEST(BlocksArquivo, FederalDistrictWithEveryBlockCFamily) {
    arquivotest::ArquivoMaio2023 arquivo;
    TSPEDFiscal& sped = arquivo.sped;
    TBloco_C& c = *sped.Bloco_C();
    c.RegistroC001New()->IND_MOV = TIndMov::imComDados;
    arquivotest::Documento(c);
    arquivotest::Familias(c);
    arquivotest::PreencheBloco0(*sped.Bloco_0());
    arquivotest::PreencheBlocoB(*sped.Bloco_B());

    const QByteArray bytes = arquivo.Grava();
    arquivotest::ConfereGolden(bytes, "blocks_arquivo_df.txt");
    const QList<QString> linhas = efdtest::Linhas(bytes);

    // Block 9 agrees with the lines themselves.
    std::map<QString, int> porCodigo;
    int bloco9 = 0;
    for (const QString& l : linhas) {
        ++porCodigo[l.section(u'|', 1, 1)];
        if (l.startsWith(QLatin1String("|9")))
            ++bloco9;
    }
    int entradas = 0;
    for (const QString& l : linhas) {
        if (!l.startsWith(QLatin1String("|9900|")))
            continue;
        ++entradas;
        EXPECT_EQ(l.section(u'|', 3, 3).toInt(), porCodigo[l.section(u'|', 2, 2)]) << l.toStdString();
    }
    EXPECT_EQ(entradas, static_cast<int>(porCodigo.size()));
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("|9990|%1|").arg(bloco9));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}

// Openers of blocks D, G and K set to "with data" on trees that hold nothing
// below them (D, G and K then say "no data"): the lines, the line counts, K010
// by layout and the D100 hooks.

#include "sped/efd/bloco_k.h"
#include "sped/efd/spedfiscal.h"
#include "testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace efd;

namespace {

struct Arquivo {
    QTemporaryDir pasta;
    TSPEDFiscal sped;

    explicit Arquivo(TVersaoLeiauteSPEDFiscal AVersao) {
        sped.SetPath(pasta.path());
        sped.SetArquivo(QStringLiteral("SPED.txt"));
        sped.SetDT_INI(platform::EncodeDate(2023, 1, 1));
        sped.SetDT_FIN(platform::EncodeDate(2023, 1, 31));
        sped.Bloco_0()->Registro0000New()->COD_VER = AVersao;
        sped.Bloco_D()->RegistroD001New()->IND_MOV = TIndMov::imComDados;
        sped.Bloco_G()->RegistroG001New()->IND_MOV = TIndMov::imComDados;
        sped.Bloco_K()->RegistroK001New()->IND_MOV = TIndMov::imComDados;
    }
    QList<QString> Grava() {
        sped.SaveFileTXT();
        return efdtest::Linhas(efdtest::LerArquivo(pasta.filePath(QStringLiteral("SPED.txt"))));
    }
};

// The lines of one block, in file order.
QList<QString> DoBloco(const QList<QString>& ALinhas, QChar ALetra) {
    QList<QString> r;
    for (const QString& l : ALinhas)
        if (l.size() > 1 && l.at(1) == ALetra)
            r.append(l);
    return r;
}

} // namespace

TEST(Aberturas, OpenersWithDataAndNothingBelow) {
    Arquivo a(TVersaoLeiauteSPEDFiscal::vlVersao115);
    const QList<QString> linhas = a.Grava();
    EXPECT_EQ(DoBloco(linhas, u'D'), (QList<QString>{"|D001|1|", "|D990|2|"}));
    // Without a D register, a G110 or a K100 the opener says "no data".
    EXPECT_EQ(DoBloco(linhas, u'G'), (QList<QString>{"|G001|1|", "|G990|2|"}));
    EXPECT_EQ(DoBloco(linhas, u'K'), (QList<QString>{"|K001|1|", "|K990|2|"}));
    EXPECT_FALSE(linhas.contains("|9900|K010|1|"));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}

TEST(Aberturas, NoK010BeforeLayout017) {
    Arquivo a(TVersaoLeiauteSPEDFiscal::vlVersao115);
    TRegistroK100* k100 = a.sped.Bloco_K()->RegistroK100New();
    k100->DT_INI = platform::EncodeDate(2023, 1, 1);
    k100->DT_FIN = platform::EncodeDate(2023, 1, 31);
    const QList<QString> linhas = a.Grava();
    EXPECT_EQ(DoBloco(linhas, u'K'), (QList<QString>{"|K001|0|", "|K100|01012023|31012023|", "|K990|3|"}));
    EXPECT_FALSE(linhas.contains("|9900|K010|1|"));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}

TEST(Aberturas, K010FromLayout017) {
    Arquivo a(TVersaoLeiauteSPEDFiscal::vlVersao116);
    TRegistroK100* k100 = a.sped.Bloco_K()->RegistroK100New();
    k100->DT_INI = platform::EncodeDate(2023, 1, 1);
    k100->DT_FIN = platform::EncodeDate(2023, 1, 31);
    const QList<QString> linhas = a.Grava();
    EXPECT_EQ(DoBloco(linhas, u'K'), (QList<QString>{"|K001|0|", "|K010|0|", "|K100|01012023|31012023|", "|K990|4|"}));
    EXPECT_EQ(linhas.indexOf("|9900|K010|1|"), linhas.indexOf("|9900|K001|1|") + 1);
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}

TEST(Aberturas, D100HooksRunOnceAlsoForAnEmptyList) {
    Arquivo a(TVersaoLeiauteSPEDFiscal::vlVersao116);
    QStringList chamadas;
    a.sped.EventsBloco_D()->SetOnBeforeWriteRegistroD100([&](QString&) { chamadas << "antes"; });
    a.sped.EventsBloco_D()->SetOnAfterWriteRegistroD100([&](QString&) { chamadas << "depois"; });
    // With nothing below D001 the opener says "no data" and no list is written.
    QList<QString> linhas = a.Grava();
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(DoBloco(linhas, u'D'), (QList<QString>{"|D001|1|", "|D990|2|"}));

    // A D300 alone below D001: the empty D100 list still runs its hooks once.
    a.sped.Bloco_D()->RegistroD001New()->IND_MOV = TIndMov::imComDados;
    a.sped.Bloco_D()->RegistroD300New()->COD_MOD = QStringLiteral("13");
    linhas = a.Grava();
    EXPECT_EQ(chamadas, (QStringList{"antes", "depois"}));
    EXPECT_EQ(DoBloco(linhas, u'D').first(), QStringLiteral("|D001|0|"));
    EXPECT_EQ(DoBloco(linhas, u'D').last(), QStringLiteral("|D990|3|"));

    // The emptied tree has D001 without data: the list and its hooks are skipped.
    chamadas.clear();
    a.Grava();
    EXPECT_TRUE(chamadas.isEmpty());
}

// A whole file with blocks E, G, K and 1 filled beyond what the generation
// fills, written by the component: every closer, 9900 entry, 9990 and 9999
// agree with the lines of the file.

#include "blocks_support_test.h"
#include "testutil.h"

#include "sped/efd/bloco_0.h"
#include "sped/efd/bloco_1.h"
#include "sped/efd/bloco_e.h"
#include "sped/efd/bloco_g.h"
#include "sped/efd/bloco_k.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace efd;

// Fills several blocks with nested registers, saves the file through the component and then
// recounts its lines independently of the writer's own counters. Two maps, one by register code
// and one by block character, are built from the text and compared with the 9900 entries, the
// block closers, 9990 and 9999. Build order matters, because each builder hangs its record under
// the last parent created.
TEST(BlocksContagens, ClosersAndBlock9AgreeWithTheLinesOfTheFile) {
    QTemporaryDir pasta;
    blockstest::Componente c(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5, QStringLiteral("DF"));
    c.sped.SetPath(pasta.path());
    c.sped.SetArquivo(QStringLiteral("SPED.txt"));
    TBloco_0& b0 = *c.sped.Bloco_0();
    b0.Registro0001New()->IND_MOV = TIndMov::imComDados;
    b0.Registro0200New()->COD_ITEM = QStringLiteral("P1");

    TBloco_E& e = *c.sped.Bloco_E();
    e.RegistroE001New()->IND_MOV = TIndMov::imComDados;
    e.RegistroE100New();
    e.RegistroE300New();
    e.RegistroE310New();
    e.RegistroE311New();
    e.RegistroE312New();
    // Repeated registers, here and under G130 and K290, make sure that counts above one are
    // compared too.
    e.RegistroE313New();
    e.RegistroE313New();
    e.RegistroE316New();
    e.RegistroE500New();
    e.RegistroE510New();
    e.RegistroE520New();
    e.RegistroE530New();
    e.RegistroE531New();

    TBloco_G& g = *c.sped.Bloco_G();
    g.RegistroG001New()->IND_MOV = TIndMov::imComDados;
    g.RegistroG110New();
    g.RegistroG125New();
    g.RegistroG126New();
    g.RegistroG130New();
    g.RegistroG140New()->COD_ITEM = QStringLiteral("P1");
    g.RegistroG140New()->COD_ITEM = QStringLiteral("P1");

    TBloco_K& k = *c.sped.Bloco_K();
    k.RegistroK001New()->IND_MOV = TIndMov::imComDados;
    TRegistroK100* k100 = k.RegistroK100New();
    k100->DT_INI = c.ini;
    k100->DT_FIN = c.fim;
    TRegistroK200* k200 = k.RegistroK200New();
    k200->DT_EST = c.fim;
    k.RegistroK210New();
    k.RegistroK215New();
    k.RegistroK220New()->DT_MOV = c.ini;
    k.RegistroK290New();
    k.RegistroK291New()->QTD = 1;
    k.RegistroK291New()->QTD = 2;

    TBloco_1& b1 = *c.sped.Bloco_1();
    b1.Registro1001New()->IND_MOV = TIndMov::imComDados;
    b1.Registro1010New();
    b1.Registro1100New();
    b1.Registro1105New();
    b1.Registro1110New();
    b1.Registro1300New();
    b1.Registro1310New();
    b1.Registro1320New();
    b1.Registro1700New()->NUM_DOC_INI = QStringLiteral("1");
    b1.Registro1710New();
    b1.Registro1900New();
    b1.Registro1910New();
    b1.Registro1920New();
    b1.Registro1921New();
    b1.Registro1923New();

    c.sped.SaveFileTXT();
    const QList<QString> linhas = efdtest::Linhas(efdtest::LerArquivo(pasta.filePath(QStringLiteral("SPED.txt"))));
    // Guards the positional reads further down, and fails early if the filled blocks did not reach
    // the file.
    ASSERT_GT(linhas.size(), 60);

    QMap<QString, int> porCodigo;
    QMap<QChar, int> porBloco;
    for (const QString& l : linhas) {
        // Position 0 is the delimiter, so "|E313|" counts under the code E313 and under the block
        // E.
        porCodigo[l.mid(1, 4)] += 1;
        porBloco[l.at(1)] += 1;
    }
    QMap<QString, int> entradas;
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("|9900|"))) {
            const QStringList f = l.split(u'|');
            // After the split, element 0 is empty and element 1 is 9900, which leaves the register
            // code at 2 and its count at 3.
            entradas[f.value(2)] = f.value(3).toInt();
        }
    // Compares whole maps, so a code without an entry fails as well as an entry without lines. The
    // codes of block 9 itself are included.
    EXPECT_EQ(entradas, porCodigo);
    // The comparison above would also hold for a register absent from both maps; this shows that
    // deeply nested ones were really written.
    for (const char* reg : {"E313", "G140", "K291", "1923", "G126", "K215"})
        EXPECT_GT(entradas.value(QString::fromLatin1(reg)), 0) << reg;
    // Includes blocks the test never fills, such as B and H: they need a closer too, with their
    // own line count.
    for (const QChar bloco : {u'0', u'B', u'C', u'D', u'E', u'G', u'H', u'K', u'1'}) {
        const QString fecho = u'|' + QString(bloco) + QStringLiteral("990|%1|").arg(porBloco.value(bloco));
        EXPECT_TRUE(linhas.contains(fecho)) << fecho.toStdString();
    }
    // The last line, 9999, also starts with 9, so the count in 9990 includes it along with 9990
    // itself.
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("|9990|%1|").arg(porBloco.value(u'9')));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|G001|0|")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|K001|0|")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|1001|0|")));
}

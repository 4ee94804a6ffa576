// Lines of block 0 beyond the golden files: date and layout gates, sizes,
// decimals, the genre code and the 0206 hooks.

#include "sped/efd/spedfiscal.h"
#include "testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace efd;

namespace {

// Writes block 0 of a generation for the given period start and layout and returns its lines.
QString Bloco0(QDate AIni, TVersaoLeiauteSPEDFiscal AVersao, const std::function<void(TSPEDFiscal&)>& APreenche) {
    // The folder is deleted with its contents when the function returns, so the file has to be
    // read back before that.
    QTemporaryDir pasta;
    TSPEDFiscal s;
    s.SetPath(pasta.path());
    s.SetArquivo("b0.txt");
    s.SetDT_INI(platform::DateTimeFromQDate(AIni));
    // One month on and one day back gives the last day of the month: 01/07/2010 leads to
    // 31/07/2010.
    s.SetDT_FIN(platform::DateTimeFromQDate(AIni.addMonths(1).addDays(-1)));
    s.Bloco_0()->Registro0000New()->COD_VER = AVersao;
    // An industrial establishment would get a 0002 line from 2020 on, which the expected lists for
    // 2022 and 2023 do not have.
    s.Bloco_0()->Registro0000New()->IND_ATIV = TIndAtiv::atOutros;
    s.Bloco_0()->Registro0001New()->IND_MOV = TIndMov::imComDados;
    // The caller's filling runs after these defaults, so it can override them, as the test of the
    // opener without data does.
    APreenche(s);
    s.SaveFileTXT();
    // Block 0 after its 0000 line, up to 0990.
    QStringList linhas;
    for (const QString& l : efdtest::Linhas(efdtest::LerArquivo(pasta.filePath("b0.txt")))) {
        // The 0000 line is left out of the result but still counts in 0990, so expected totals are
        // one above the number of lines listed.
        if (!l.startsWith(QLatin1String("|0000|")))
            linhas.append(l);
        // The test comes after the append, so 0990 itself is returned and the lines of later
        // blocks are not.
        if (l.startsWith(QLatin1String("|0990|")))
            break;
    }
    return linhas.join(QLatin1Char('\n'));
}

// Accounts are added before operation natures here, yet 0400 is written before 0500: the order of
// lines comes from the writer, not from the order of the builder calls.
void BensContasCentros(TSPEDFiscal& s) {
    TBloco_0* b = s.Bloco_0();
    TRegistro0300* bem = b->Registro0300New();
    bem->COD_IND_BEM = "B1";
    bem->IDENT_MERC = 1;
    bem->NR_PARC = 12;
    b->Registro0305New()->COD_CCUS = "CC"; // no FUNC: no 0305 line
    TRegistro0300* outro = b->Registro0300New();
    outro->COD_IND_BEM = "B2";
    // The 0305 goes to the last good added, so this one belongs to B2 and the one above to B1.
    TRegistro0305* uso = b->Registro0305New();
    uso->COD_CCUS = "CC";
    uso->FUNC = "Uso";
    uso->VIDA_UTIL = 60;
    TRegistro0500* conta = b->Registro0500New();
    conta->COD_NAT_CC = "1";
    conta->IND_CTA = "X";
    conta->COD_CTA = "1.1";
    b->Registro0400New()->COD_NAT = "N1";
    b->Registro0600New()->COD_CCUS = "CC";
}

// With data in the block, 0005 and 0100 are written even though no test here creates them, with
// their numeric fields filled with zeros.
const QStringList kCabecalho = {"|0001|0|", "|0005||00000000||||||||", "|0100|||||00000000||||||||0000000|"};

} // namespace

// The total of 11 is 0000, the three header lines, the six lines listed here and 0990 itself.
TEST(Bloco0Escrita, GoodsAndAccountsFromJuly2010) {
    QStringList esperado = kCabecalho;
    esperado << "|0300|B1|1||||12|"
             << "|0300|B2|0||||0|"
             << "|0305|CC|Uso|60|"
             << "|0400|N1||"
             << "|0500||01|X||1.1||"
             << "|0600||CC||"
             << "|0990|11|";
    EXPECT_EQ(Bloco0(QDate(2010, 7, 1), TVersaoLeiauteSPEDFiscal::vlVersao103, BensContasCentros), esperado.join('\n'));
}

// Same records and same layout, one month earlier: the two 0300, the 0305 and the 0500 disappear,
// which takes the total from 11 to 7. The period start decides, since the layout does not change.
TEST(Bloco0Escrita, NoGoodsNorAccountsBeforeJuly2010) {
    QStringList esperado = kCabecalho;
    esperado << "|0400|N1||"
             << "|0600||CC||"
             << "|0990|7|";
    EXPECT_EQ(Bloco0(QDate(2010, 6, 1), TVersaoLeiauteSPEDFiscal::vlVersao103, BensContasCentros), esperado.join('\n'));
}

TEST(Bloco0Escrita, ItemChildrenByLayout) {
    auto preenche = [](TSPEDFiscal& s) {
        TBloco_0* b = s.Bloco_0();
        TRegistro0200* item = b->Registro0200New();
        item->COD_ITEM = "I1";
        item->COD_GEN = "7";
        TRegistro0210* comp = b->Registro0210New();
        comp->COD_ITEM_COMP = "I2";
        comp->QTD_COMP = 1.5;
        TRegistro0221* atomico = b->Registro0221New();
        atomico->COD_ITEM_ATOMICO = "I3";
        atomico->QTDE_CONTIDA = 2;
        b->Registro0206New()->COD_COMB = "910101001";
        // The hook text has no closing delimiter; the writer adds it, and the extra line counts in
        // 0990.
        s.EventsBloco_0()->SetOnBeforeWriteRegistro0206([](QString& l) { l = "|ANTES0206"; });
        // The comma runs the 0150 builder first, because a 0175 without a participant to hang
        // under raises an exception.
        TRegistro0175* alt = (b->Registro0150New(), b->Registro0175New());
        alt->NR_CAMPO = "3";
    };
    QStringList comum = kCabecalho;
    comum << "|0150|||||||9999999||||||"
          << "|0175||03||";
    QStringList de016 = comum;
    de016 << "|0200|I1|||||00|||07||||"
          << "|ANTES0206|"
          << "|0206|910101001|"
          << "|0210|I2|1,500000|0,0000|";
    // Copied before the 0990 line is appended, because the two layouts end in different totals:
    // the 0221 line makes 12 out of 11.
    QStringList de017 = de016;
    de016 << "|0990|11|";
    de017 << "|0221|I3|2,000000|"
          << "|0990|12|";
    EXPECT_EQ(Bloco0(QDate(2022, 1, 1), TVersaoLeiauteSPEDFiscal::vlVersao115, preenche), de016.join('\n'));
    EXPECT_EQ(Bloco0(QDate(2023, 1, 1), TVersaoLeiauteSPEDFiscal::vlVersao116, preenche), de017.join('\n'));
}

// The participant and the item are in the tree but not written, and neither are 0005 and 0100. The
// total of 3 is 0000, 0001 and 0990.
TEST(Bloco0Escrita, OpenerWithoutDataWritesNothingBelow) {
    auto preenche = [](TSPEDFiscal& s) {
        s.Bloco_0()->Registro0001New()->IND_MOV = TIndMov::imSemDados;
        s.Bloco_0()->Registro0150New();
        s.Bloco_0()->Registro0200New();
    };
    EXPECT_EQ(Bloco0(QDate(2023, 1, 1), TVersaoLeiauteSPEDFiscal::vlVersao116, preenche), "|0001|1|\n|0990|3|");
}

// The block is used without a component, so the test sets the delimiter itself. Writing changes
// the record in the tree, not just the line: "7" is stored back as "07".
TEST(Bloco0Escrita, GenreCodeIsStoredZeroFilled) {
    TBloco_0 b;
    b.SetDelimitador("|");
    b.Registro0001New()->IND_MOV = TIndMov::imComDados;
    TRegistro0200* item = b.Registro0200New();
    item->COD_GEN = "7";
    b.WriteRegistro0001();
    EXPECT_EQ(item->COD_GEN, "07");
    EXPECT_EQ(b.Registro0200Count, 1);
}

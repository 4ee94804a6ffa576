// Block F: the receipts of the consolidated regime, the date gate, F205
// under the 0110 regime, the process references, the number forms and code
// tables, the builders' parent rule and the 9900 entries.

#include "contrib_support_test.h"

#include <functional>

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;

namespace {

// The lines from F001 to F990 of a written file.
QStringList LinhasF(const QList<QString>& ALinhas) {
    // A 9900 entry begins with "|9", so it is not taken here even when it names a block F
    // register. Sizes compared with this list therefore include F001 and F990.
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|F")))
            r.append(l);
    return r;
}

// The 9900 lines of block F.
QStringList Entradas9900F(const QList<QString>& ALinhas) {
    // The register name is the second field of an entry, so the prefix has to run through the
    // first bar and the 9900 to reach the F.
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|9900|F")))
            r.append(l);
    return r;
}

// Opens the block with data and adds an establishment with a valid CNPJ, so the helper itself
// raises no CNPJ finding. Each call adds one more F010. After a write has emptied the block, it
// has to be called again before new records are built.
TBloco_F* ComF010(Arquivo& A) {
    TBloco_F* b = A.sped.Bloco_F();
    b->RegistroF001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroF010New()->CNPJ = QStringLiteral("11222333000181");
    return b;
}

// The consolidated receipts line of the case: 1000.00 taxed at 0.65% and 3%.
TRegistroF550* F550(TBloco_F* ABloco, int ACFOP) {
    // Attaches to the latest F010, so ComF010 must have run. The figures agree with each other:
    // 1000.00 x 0.65 / 100 = 6.50 and 1000.00 x 3 / 100 = 30.00.
    TRegistroF550* r = ABloco->RegistroF550New();
    r->VL_REC_COMP = 1000;
    r->CST_PIS = TCstPis::stpisValorAliquotaNormal;
    r->VL_BC_PIS = 1000;
    r->ALIQ_PIS = Currency::fromString("0.65");
    r->VL_PIS = Currency::fromString("6.5");
    r->CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    r->VL_BC_COFINS = 1000;
    r->ALIQ_COFINS = 3;
    r->VL_COFINS = 30;
    r->COD_MOD = QStringLiteral("55");
    r->CFOP = ACFOP;
    r->INFO_COMPL = QStringLiteral("X");
    return r;
}

} // namespace

// A CFOP of zero counts as not given and leaves the field empty. F510 behaves otherwise and writes
// 0000, so the two registers cannot share one rule.
TEST(ContribBlocoF, F550ConsolidadaComCfopOuVazio) {
    struct Caso {
        int cfop;
        const char* campo;
    };
    for (const Caso& c : {Caso{5102, "5102"}, Caso{0, ""}}) {
        SCOPED_TRACE(c.cfop);
        // January 2012 is the first month in which the consolidated receipts are written, so this
        // is the lower edge of the date gate seen from inside.
        Arquivo a(2012, 1);
        F550(ComF010(a), c.cfop);
        const QList<QString> linhas = spedtest::Linhas(a.Grava());
        const QStringList f = LinhasF(linhas);
        // F001, F010, F550 and F990; the closer counts itself and repeats this number.
        ASSERT_EQ(f.size(), 4);
        EXPECT_EQ(f.at(0), "|F001|0|");
        EXPECT_EQ(f.at(1), "|F010|11222333000181|");
        EsperaCampos(f.at(2), {"F550", "1000,00", "01", "0,00", "1000,00", "0,6500", "6,50", "01", "0,00", "1000,00",
                               "3,0000", "30,00", "55", c.campo, "", "X"});
        EXPECT_EQ(f.at(3), "|F990|4|");
        EXPECT_EQ(Entradas9900F(linhas),
                  QStringList({"|9900|F001|1|", "|9900|F010|1|", "|9900|F550|1|", "|9900|F990|1|"}));
    }
}

// Two things set F510 apart. The CFOP that was not given is written as 0000. The quantity and its
// rate take the mask of the amounts, so 12.5 becomes 12,50 and 0.1234 is shortened to 0,12.
TEST(ContribBlocoF, F510EscreveCfopZeroEQuantidadesComAMascara) {
    Arquivo a;
    TRegistroF510* r = ComF010(a)->RegistroF510New();
    r->VL_REC_CAIXA = 500;
    r->QUANT_BC_PIS = Currency::fromString("12.5");
    r->ALIQ_PIS_QUANT = Currency::fromString("0.1234");
    r->CST_COFINS = TCstCofins::stcofinsQtdeAliquotaUnidade;
    const QStringList f = LinhasF(spedtest::Linhas(a.Grava()));
    ASSERT_EQ(f.size(), 4);
    EsperaCampos(f.at(2), {"F510", "500,00", "01", "0,00", "12,50", "0,12", "0,00", "03", "0,00", "0,00", "0,00",
                           "0,00", "", "0000", "", ""});
}

// Before 2012 the consolidated receipts have no place in the file; F560 has no gate.
TEST(ContribBlocoF, ReceitasConsolidadasSoDe2012EmDiante) {
    // The last month before the gate opens. F500, F510, F525 and F550 are all built, yet the file
    // holds only the opener, the establishment and the closer. F990 says 3 and the 9900 entries
    // skip the suppressed registers, so the totals follow the lines written and not the records
    // built.
    Arquivo a(2011, 12);
    TBloco_F* b = ComF010(a);
    F550(b, 5102);
    b->RegistroF500New();
    b->RegistroF510New();
    b->RegistroF525New();
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    EXPECT_EQ(LinhasF(linhas), QStringList({"|F001|0|", "|F010|11222333000181|", "|F990|3|"}));
    EXPECT_EQ(Entradas9900F(linhas), QStringList({"|9900|F001|1|", "|9900|F010|1|", "|9900|F990|1|"}));

    // A separate file keeps the counts apart. In the same month F560 does come out, which gives
    // four lines instead of three.
    Arquivo comF560(2011, 12);
    ComF010(comF560)->RegistroF560New();
    EXPECT_EQ(LinhasF(spedtest::Linhas(comF560.Grava())).size(), 4);
}

// The test builds no F205, yet one full of zeros follows the F200 when the regime is
// non-cumulative or both. Under the purely cumulative regime the line is left out.
TEST(ContribBlocoF, F205SegueCadaF200ForaDoRegimeCumulativo) {
    struct Caso {
        TCodIncTrib regime;
        bool f205;
    };
    for (const Caso& c :
         {Caso{TCodIncTrib::codEscrOpIncNaoCumulativo, true}, Caso{TCodIncTrib::codEscrOpIncAmbos, true},
          Caso{TCodIncTrib::codEscrOpIncCumulativo, false}}) {
        SCOPED_TRACE(Ord(c.regime));
        Arquivo a;
        // The regime lives in block 0 and is read from there, so the 0110 record is set before
        // block F is filled and written.
        a.sped.Bloco_0()->Registro0110New()->COD_INC_TRIB = c.regime;
        TBloco_F* b = ComF010(a);
        b->RegistroF200New()->IND_OPER = QStringLiteral("01");
        b->RegistroF210New()->VL_CUS_ORC = 10;
        const QList<QString> linhas = spedtest::Linhas(a.Grava());
        const QStringList f = LinhasF(linhas);
        // Six lines with F205: F001, F010, F200, F205, F210 and F990. Without it there are five,
        // and F210 moves up from index 4 to index 3.
        ASSERT_EQ(f.size(), c.f205 ? 6 : 5);
        EsperaCampos(f.at(2), {"F200", "01",   "",       "",     "",   "",     "",       "",     "0,00", "0,00", "0,00",
                               "01",   "0,00", "0,0000", "0,00", "01", "0,00", "0,0000", "0,00", "0,00", "",     ""});
        if (c.f205)
            EsperaCampos(f.at(3), {"F205", "0,00", "0,00", "0,00", "0,00", "0,00", "01", "0,0000", "0,00", "0,00",
                                   "0,00", "0,00", "01", "0,0000", "0,00", "0,00", "0,00", "0,00"});
        EXPECT_TRUE(f.at(c.f205 ? 4 : 3).startsWith("|F210|10,00|"));
        // The 9900 entry has to appear and vanish together with the line, otherwise block 9 would
        // count a register that is not in the file.
        EXPECT_EQ(linhas.contains("|9900|F205|1|"), c.f205);
        EXPECT_EQ(a.sped.Bloco_F()->RegistroF205Count, 0); // the component emptied the block
    }
}

// F559 pads NUM_PROC to 20 and leaves IND_PROC empty for opNenhum, like F111.
TEST(ContribBlocoF, ProcessosDeF550EF100) {
    // The same process number is treated differently by its register: F111 writes 123 as given,
    // F559 fills it with zeros on the left. Two references under one parent also show that the
    // children keep the order of the calls.
    Arquivo a;
    TBloco_F* b = ComF010(a);
    b->RegistroF100New();
    TRegistroF111* f111 = b->RegistroF111New();
    f111->NUM_PROC = QStringLiteral("123");
    f111->IND_PROC = TOrigemProcesso::opNenhum;
    // No number is given here, so F111 writes an empty field with origin 3: it does not pad a
    // missing number.
    b->RegistroF111New()->IND_PROC = TOrigemProcesso::opSecexRFB;
    F550(b, 5102);
    TRegistroF559* f559 = b->RegistroF559New();
    f559->NUM_PROC = QStringLiteral("123");
    f559->IND_PROC = TOrigemProcesso::opNenhum;
    // Twenty-two digits against a field of twenty. The first twenty are kept and the last two are
    // cut off. The origin is left at its default, which gives 1.
    b->RegistroF559New()->NUM_PROC = QStringLiteral("1234567890123456789012");
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    const QStringList f = LinhasF(linhas);
    ASSERT_EQ(f.size(), 9);
    EXPECT_EQ(f.at(3), "|F111|123||");
    EXPECT_EQ(f.at(4), "|F111||3|");
    EXPECT_TRUE(f.at(5).startsWith("|F550|"));
    EXPECT_EQ(f.at(6), "|F559|00000000000000000123||");
    EXPECT_EQ(f.at(7), "|F559|12345678901234567890|1|");
    EXPECT_EQ(f.at(8), "|F990|9|");
    // Entries are totals for a register, so two F111 lines give a single entry with 2, and the
    // same holds for F559.
    EXPECT_TRUE(linhas.contains("|9900|F111|2|"));
    EXPECT_TRUE(linhas.contains("|9900|F559|2|"));
}

// One component writes two files in turn. If the F559 counter of the first survived, the second
// would list a register it does not contain.
TEST(ContribBlocoF, SegundoArquivoSemF559NaoTemEntradaF559) {
    Arquivo a;
    TBloco_F* b = ComF010(a);
    F550(b, 5102);
    b->RegistroF559New()->NUM_PROC = QStringLiteral("1");
    EXPECT_TRUE(spedtest::Linhas(a.Grava()).contains("|9900|F559|1|"));

    // The write emptied the block, so the opener and establishment are built anew before the next
    // F550 can find a parent.
    b = ComF010(a);
    F550(b, 5102);
    const QByteArray segundo = a.Grava();
    const QList<QString> linhas = spedtest::Linhas(segundo);
    spedtest::ConfereBloco9(segundo, false);
    // Searches the raw bytes of the whole file, which covers both a stray F559 line and a stray
    // 9900 entry.
    EXPECT_FALSE(segundo.contains("F559"));
    EXPECT_TRUE(linhas.contains("|9900|F550|1|"));
}

// The number forms and code tables of the other registers; under the mask
// "#" amounts are their digits with 2 decimals and no separator.
TEST(ContribBlocoF, FormasDosNumerosETabelasDeCodigos) {
    Arquivo a;
    // Set before the write because the amounts are formatted there. 10.5 becomes 1050 and zero
    // becomes 000. Fields with a fixed number of decimals ignore the mask, so this setting shows
    // which fields follow it.
    a.sped.SetCurMascara(QStringLiteral("#"));
    TBloco_F* b = ComF010(a);
    TRegistroF100* f100 = b->RegistroF100New();
    f100->IND_OPER = TIndTpOperacaoReceita::indRepReceitaNaoAuferida;
    f100->DT_OPER = EncodeDate(2024, 3, 5);
    f100->VL_OPER = Currency::fromString("10.5");
    // The same 10.5 as the operation value above, but this base has four fixed decimals and gives
    // 10,5000 instead of 1050.
    f100->VL_BC_PIS = Currency::fromString("10.5");
    f100->ALIQ_PIS = Currency::fromString("1.65");
    f100->NAT_BC_CRED = TNatBcCred::bccAqBensRevenda;
    // opcVazio is an explicit empty choice, so the origin of the credit is a blank field and not
    // the first code of its table.
    f100->IND_ORIG_CRED = TIndOrigCred::opcVazio;
    TRegistroF130* f130 = b->RegistroF130New();
    f130->IDENT_BEM_IMOB = TIdentBemImob::iocInstalacoes;
    f130->IND_UTIL_BEM_IMOB = TIndUtilBemImob::ubiOutros;
    f130->IND_NR_PARC = TIndNrParc::inrOutra;
    // A whole number under the mask still gets its two decimals: 7 becomes 700.
    f130->VL_BC_CRED = 7;
    TRegistroF525* f525 = b->RegistroF525New();
    f525->IND_REC = TInd_Rec::crOutros;
    TRegistroF560* f560 = b->RegistroF560New();
    // F560 uses fixed forms for quantities, unlike F510: three decimals for the quantity, 2,500,
    // and four for its rate, 0,1000.
    f560->QUANT_BC_PIS = Currency::fromString("2.5");
    f560->ALIQ_PIS_QUANT = Currency::fromString("0.1");
    // A CFOP shorter than four digits is padded on the left and becomes 0102.
    f560->CFOP = 102;
    TRegistroF600* f600 = b->RegistroF600New();
    f600->IND_NAT_RET = TIndNatRetFonte::indOutrasRetencoes;
    // The withholding base has four fixed decimals, so it gives 100,2500, while the withheld
    // amount beside it follows the mask and gives 000.
    f600->VL_BC_RET = Currency::fromString("100.25");
    // inrNenhum leaves the nature of the receipt empty. The second F600 sets the cumulative one
    // and gives 1, and its unset withholding nature falls back to 01.
    f600->IND_NAT_REC = TIndNatRec::inrNenhum;
    TRegistroF600* cumulativa = b->RegistroF600New();
    cumulativa->IND_NAT_REC = TIndNatRec::inrCumulativa;
    TRegistroF700* f700 = b->RegistroF700New();
    f700->IND_ORI_DED = TIndOrigemDiversas::indOutrasDeducoes;
    f700->IND_NAT_DED = TIndNatDeducao::indAcumulativa;
    // The credit code comes from a table and has gaps: these three values give 108, 307 and 399,
    // in the order built.
    for (TCodCred cred : {TCodCred::ccRTMIImportacao, TCodCred::ccREPreAgroindustriaPCR, TCodCred::ccREOutros})
        b->RegistroF800New()->COD_CRED = cred;

    const QStringList f = LinhasF(spedtest::Linhas(a.Grava()));
    // F001, F010, F100, F130, F525, F560, two F600, F700, three F800 and F990 make thirteen. The
    // checks start at index 2, behind the opener and the establishment.
    ASSERT_EQ(f.size(), 13);
    EsperaCampos(f.at(2), {"F100", "2", "", "", "05032024", "1050", "01", "10,5000", "1,6500", "000", "01", "0,0000",
                           "0,0000", "000", "01", "", "", "", ""});
    EsperaCampos(f.at(3), {"F130", "",       "03",  "0",  "9",   "",       "000", "", "700", "9", "01",
                           "000",  "0,0000", "000", "01", "000", "0,0000", "000", "", "",    ""});
    EsperaCampos(f.at(4), {"F525", "000", "99", "", "", "", "000", "01", "01", "", ""});
    EsperaCampos(f.at(5), {"F560", "000", "01", "000", "2,500", "0,1000", "000", "01", "000", "0,000", "0,0000", "000",
                           "", "0102", "", ""});
    EsperaCampos(f.at(6), {"F600", "99", "", "100,2500", "000", "", "", "", "000", "000", ""});
    EXPECT_TRUE(f.at(7).startsWith("|F600|01||0,0000|000||1|"));
    EsperaCampos(f.at(8), {"F700", "99", "1", "000", "000", "000", "", ""});
    EXPECT_TRUE(f.at(9).startsWith("|F800|||||108|"));
    EXPECT_TRUE(f.at(10).startsWith("|F800|||||307|"));
    EXPECT_TRUE(f.at(11).startsWith("|F800|||||399|"));
}

// The number has wrong check digits, 00 where the valid one of ComF010 ends in 81. It is reported
// and still written unchanged. An empty CNPJ is not reported and becomes fourteen zeros.
TEST(ContribBlocoF, CnpjInvalidoVaiAoOnErrorEALinhaFica) {
    Arquivo a;
    QStringList achados;
    a.sped.SetOnError([&](const QString& m) { achados.append(m); });
    TBloco_F* b = ComF010(a);
    b->RegistroF010New()->CNPJ = QStringLiteral("11222333000100");
    b->RegistroF010New(); // empty: no finding
    const QStringList f = LinhasF(spedtest::Linhas(a.Grava()));
    EXPECT_EQ(f, QStringList({"|F001|0|", "|F010|11222333000181|", "|F010|11222333000100|", "|F010|00000000000000|",
                              "|F990|5|"}));
    // Only messages of this register are compared. A single one is expected from three
    // establishments, so neither the valid nor the empty CNPJ may add another.
    EXPECT_EQ(achados.filter("F-010"),
              QStringList({"(F-010) ESTABELECIMENTO: O CNPJ \"11222333000100\" digitado é inválido!"}));
}

TEST(ContribBlocoF, ConstrutoresSemPaiFalhamComOErroDaLista) {
    // The functions take the block as a parameter instead of capturing it, so each can run on a
    // fresh one. The first three build direct children of F010; the rest build records one level
    // deeper.
    const std::function<void(TBloco_F&)> construtores[] = {
        [](TBloco_F& b) { b.RegistroF100New(); }, [](TBloco_F& b) { b.RegistroF550New(); },
        [](TBloco_F& b) { b.RegistroF800New(); }, [](TBloco_F& b) { b.RegistroF111New(); },
        [](TBloco_F& b) { b.RegistroF205New(); }, [](TBloco_F& b) { b.RegistroF559New(); },
        [](TBloco_F& b) { b.RegistroF509New(); }, [](TBloco_F& b) { b.RegistroF519New(); },
        [](TBloco_F& b) { b.RegistroF569New(); },
    };
    for (const auto& constroi : construtores) {
        // A new file for each builder, so that no record of an earlier turn can serve as a parent.
        Arquivo a;
        TBloco_F& b = *a.sped.Bloco_F();
        try {
            constroi(b);
            // Reached only when the builder does not throw. It records a failure without leaving
            // the loop, so the remaining builders are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const platform::EArgumentOutOfRange& e) {
            EXPECT_EQ(e.message(), "List index out of bounds (-1)");
        }
        // Failing must not create the missing establishment on the way.
        EXPECT_EQ(b.RegistroF001()->RegistroF010.Count(), 0);
    }
    // An F010 without F550: F559 still has no parent.
    Arquivo a;
    // Here the first level of the lookup succeeds and the second fails: the F010 is found, but its
    // F550 list is empty.
    ComF010(a);
    EXPECT_THROW(a.sped.Bloco_F()->RegistroF559New(), platform::EArgumentOutOfRange);
    EXPECT_EQ(a.sped.Bloco_F()->RegistroF001()->RegistroF010.Items(0)->RegistroF550.Count(), 0);
}

// The single SAT receipts (C800 with C810, C820 and C830) and the process
// references of the presumed-profit receipts (F509, F519, F569): their lines
// field by field, their place after the parent's line, their 9900 entries
// in the layout's order, and C800 only from May 2015, as C860.

#include "contrib_support_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using contribtest::LinhasC010;
using platform::Currency;
using platform::EncodeDate;

namespace {

// A receipt of 150.00 with one item taxed by rate, one item of tax paid by
// substitution, one item taxed per unit and a process; then an empty receipt.
void PreencheC800(TBloco_C* b) {
    // The order of the calls builds the tree: the items and the process are added while this
    // receipt is the latest one, and the empty receipt comes last so that they do not end up under
    // it.
    TRegistroC800* r = b->RegistroC800New();
    r->COD_MOD = QStringLiteral("59");
    // Written with nine digits, as 000000123.
    r->NUM_CFE = 123;
    r->DT_DOC = EncodeDate(2024, 3, 5);
    r->VL_CFE = 150.0;
    r->VL_PIS = 0.98;
    r->VL_COFINS = 4.5;
    r->CNPJ_CPF = QStringLiteral("12345678909");
    r->NR_SAT = QStringLiteral("900001234");
    r->CHV_CFE = QStringLiteral("35240311222333000181590009000012340001231234");
    r->VL_MERC = 150.0;
    r->VL_ICMS = 27.0;
    // The CST fields are left alone and come out as "01". The values are typed in, not calculated:
    // 150.00 at 0.65% is 0.975, entered as 0.98, and at 3% it is 4.50.
    TRegistroC810* aliq = b->RegistroC810New();
    aliq->CFOP = QStringLiteral("5102");
    aliq->VL_ITEM = 150;
    aliq->COD_ITEM = QStringLiteral("1001");
    aliq->VL_BC_PIS = 150.0;
    aliq->ALIQ_PIS = 0.65;
    aliq->VL_PIS = 0.98;
    aliq->VL_BC_COFINS = 150.0;
    aliq->ALIQ_COFINS = 3.0;
    aliq->VL_COFINS = 4.5;
    aliq->COD_CTA = QStringLiteral("3.1");
    // Only the two CSTs are set, to show how the rest is written when untouched: CFOP as "0000",
    // item value, bases and contributions as "0,00", and rates, item and account as empty fields.
    TRegistroC810* st = b->RegistroC810New();
    st->CST_PIS = TCstPis::stpisValorAliquotaPorST;
    st->CST_COFINS = TCstCofins::stcofinsValorAliquotaPorST;
    // Taxed per unit, so the contribution is quantity times the amount per unit: 10 x 0.10 = 1.00
    // and 10 x 0.47 = 4.70. The item value of 30 plays no part in it.
    TRegistroC820* qtd = b->RegistroC820New();
    qtd->CFOP = QStringLiteral("5405");
    qtd->VL_ITEM = 30;
    qtd->COD_ITEM = QStringLiteral("2001");
    qtd->CST_PIS = TCstPis::stpisQtdeAliquotaUnidade;
    qtd->QUANT_BC_PIS = 10.0;
    qtd->ALIQ_PIS_QUANT = 0.1;
    qtd->VL_PIS = 1.0;
    qtd->CST_COFINS = TCstCofins::stcofinsQtdeAliquotaUnidade;
    qtd->QUANT_BC_COFINS = 10.0;
    qtd->ALIQ_COFINS_QUANT = 0.47;
    qtd->VL_COFINS = 4.7;
    qtd->COD_CTA = QStringLiteral("3.1");
    TRegistroC830* proc = b->RegistroC830New();
    proc->NUM_PROC = QStringLiteral("0012024");
    proc->IND_PROC = TOrigemProcesso::opSecexRFB;
    // A receipt with nothing filled still yields a full line: "00" for model and status, nine
    // zeros for the number, "0,00" for the total and empty fields after it. It also brings the
    // C800 count to 2.
    b->RegistroC800New();
}

// The receipts of F510 and F560: AQuant units of an NFC-e at 0.50 of
// PIS/Pasep and 2.25 of COFINS per unit.
void PorUnidade(TCamposReceitaQuantidade& r, int AQuant) {
    r.CST_PIS = TCstPis::stpisQtdeAliquotaUnidade;
    r.QUANT_BC_PIS = AQuant;
    r.ALIQ_PIS_QUANT = Currency::fromString("0.5");
    // Quantity and amount per unit must already be set, as the product is taken from the record
    // itself. 100 units give 50.00 here and 225.00 of COFINS; 150 units give 75.00 and 337.50.
    r.VL_PIS = r.QUANT_BC_PIS * r.ALIQ_PIS_QUANT;
    r.CST_COFINS = TCstCofins::stcofinsQtdeAliquotaUnidade;
    r.QUANT_BC_COFINS = AQuant;
    r.ALIQ_COFINS_QUANT = Currency::fromString("2.25");
    r.VL_COFINS = r.QUANT_BC_COFINS * r.ALIQ_COFINS_QUANT;
    r.COD_MOD = QStringLiteral("65");
}

// F500, F510 and F560, each with one process reference.
void PreencheF5x9(TBloco_F* b) {
    // Taxed by rate on 1000 received: 0.65% is 6.50 and 3% is 30.00. Each process reference below
    // is created right after its receipt, which places its line directly under that receipt.
    TRegistroF500* caixa = b->RegistroF500New();
    caixa->VL_REC_CAIXA = 1000;
    caixa->VL_BC_PIS = 1000;
    caixa->ALIQ_PIS = Currency::fromString("0.65");
    caixa->VL_PIS = Currency::fromString("6.5");
    caixa->VL_BC_COFINS = 1000;
    caixa->ALIQ_COFINS = 3;
    caixa->VL_COFINS = 30;
    caixa->COD_MOD = QStringLiteral("55");
    caixa->CFOP = 5102;
    // A short process number is filled with zeros on the left up to twenty characters, and
    // opNenhum leaves the indicator empty. The number in F519 already has twenty digits and is
    // written as it is. C830 does not pad: "0012024" stays that way.
    TRegistroF509* p509 = b->RegistroF509New();
    p509->NUM_PROC = QStringLiteral("123");
    p509->IND_PROC = TOrigemProcesso::opNenhum;
    TRegistroF510* unidade = b->RegistroF510New();
    unidade->VL_REC_CAIXA = 200;
    PorUnidade(*unidade, 100);
    unidade->CFOP = 5405;
    TRegistroF519* p519 = b->RegistroF519New();
    p519->NUM_PROC = QStringLiteral("12345678901234567890");
    p519->IND_PROC = TOrigemProcesso::opJusticaFederal;
    // Filled by the same helper as F510 but written with more decimals: 150 units appear as
    // "150,000" and 0.50 as "0,5000", against "100,00" and "0,50" there. CFOP is left unset and
    // gives an empty field.
    TRegistroF560* competencia = b->RegistroF560New();
    competencia->VL_REC_COMP = 300;
    PorUnidade(*competencia, 150);
    competencia->INFO_COMPL = QStringLiteral("Y");
    TRegistroF569* p569 = b->RegistroF569New();
    p569->NUM_PROC = QStringLiteral("9");
    p569->IND_PROC = TOrigemProcesso::opOutros;
}

// The result keeps the order of the file, not that of the prefixes, so comparing it with a list
// also checks the order of the lines.
QStringList LinhasQueComecam(const QList<QString>& ALinhas, const QStringList& AInicios) {
    QStringList r;
    for (const QString& l : ALinhas)
        for (const QString& inicio : AInicios)
            if (l.startsWith(inicio)) {
                r.append(l);
                // Adds a line once even if several prefixes match it.
                break;
            }
    return r;
}

} // namespace

TEST(ContribCuponsSatEProcessos, LinhasCampoACampoE9900NaOrdemDoLeiaute) {
    Arquivo a;
    TBloco_C* c = a.sped.Bloco_C();
    c->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    c->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    PreencheC800(c);
    TBloco_F* f = a.sped.Bloco_F();
    f->RegistroF001New()->IND_MOV = TIndMov::imComDados;
    f->RegistroF010New()->CNPJ = QStringLiteral("11222333000181");
    PreencheF5x9(f);
    // Everything must be filled before this call, which writes the file and reads it back.
    const QByteArray bytes = a.Grava();
    const QList<QString> linhas = spedtest::Linhas(bytes);

    // The closing counts include the closing line itself: eight lines from C001 to C830 plus C990
    // make 9, and F001 to F569 plus F990 likewise make 9.
    const QList<QStringList> esperadas = {
        {"C001", "0"},
        {"C010", "11222333000181", "1"},
        {"C800", "59", "00", "000000123", "05032024", "150,00", "0,98", "4,50", "12345678909", "900001234",
         "35240311222333000181590009000012340001231234", "", "150,00", "", "27,00", "", ""},
        {"C810", "5102", "150,00", "1001", "01", "150,00", "0,6500", "0,98", "01", "150,00", "3,0000", "4,50", "3.1"},
        {"C810", "0000", "0,00", "", "05", "0,00", "", "0,00", "05", "0,00", "", "0,00", ""},
        {"C820", "5405", "30,00", "2001", "03", "10,00", "0,10", "1,00", "03", "10,00", "0,47", "4,70", "3.1"},
        {"C830", "0012024", "3"},
        {"C800", "00", "00", "000000000", "", "0,00", "", "", "", "", "", "", "", "", "", "", ""},
        {"C990", "9"},
        {"F001", "0"},
        {"F010", "11222333000181"},
        {"F500", "1000,00", "01", "0,00", "1000,00", "0,6500", "6,50", "01", "0,00", "1000,00", "3,0000", "30,00", "55",
         "5102", "", ""},
        {"F509", "00000000000000000123", ""},
        {"F510", "200,00", "03", "0,00", "100,00", "0,50", "50,00", "03", "0,00", "100,00", "2,25", "225,00", "65",
         "5405", "", ""},
        {"F519", "12345678901234567890", "1"},
        {"F560", "300,00", "03", "0,00", "150,000", "0,5000", "75,00", "03", "0,00", "150,000", "2,2500", "337,50",
         "65", "", "", "Y"},
        {"F569", "00000000000000000009", "9"},
        {"F990", "9"},
    };
    // The prefixes are matched at the start of the line, so the 9900 entries for the same
    // registers are not picked up.
    const QStringList escritas = LinhasQueComecam(linhas, {"|C", "|F"});
    // Fatal on purpose, because the loop reads both lists at the same index.
    ASSERT_EQ(escritas.size(), esperadas.size()) << escritas.join(u'\n').toStdString();
    for (qsizetype k = 0; k < esperadas.size(); ++k)
        EsperaCampos(escritas.at(k), esperadas.at(k));

    EXPECT_EQ(LinhasQueComecam(linhas, {"|9900|C", "|9900|F"}),
              QStringList({"|9900|C001|1|", "|9900|C010|1|", "|9900|C800|2|", "|9900|C810|2|", "|9900|C820|1|",
                           "|9900|C830|1|", "|9900|C990|1|", "|9900|F001|1|", "|9900|F010|1|", "|9900|F500|1|",
                           "|9900|F509|1|", "|9900|F510|1|", "|9900|F519|1|", "|9900|F560|1|", "|9900|F569|1|",
                           "|9900|F990|1|"}));
    // Every register's 9900 count is its number of lines; 9990 and 9999 count
    // block 9's lines and the file's.
    spedtest::ConfereBloco9(bytes);
    // The total includes the 9999 line itself.
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}

namespace {

struct CasoPeriodoSat {
    const char* nome;
    int mes;
    QStringList linhas; // below the C010
    int c800NaArvore;   // C800 records left under the C010 after writing
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const CasoPeriodoSat& c, std::ostream* os) {
    *os << c.nome;
}

class ContribCuponsSatPeriodo : public ::testing::TestWithParam<CasoPeriodoSat> {};

} // namespace

// C800 and C860 share one gate: before May 2015 neither is written nor
// counted and their records stay unwritten; from then C800 comes after the
// C600 group and before C860, and its list is emptied once written.
TEST_P(ContribCuponsSatPeriodo, C800ComoC860SoDeMaioDe2015) {
    Arquivo a(2015, GetParam().mes);
    // Writes block C alone, without saving a file, and drops the C001 and C010 lines. The counters
    // and the tree checked further down are the state this leaves behind.
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        b->RegistroC600New()->COD_MOD = QStringLiteral("06");
        b->RegistroC609New()->NUM_PROC = QStringLiteral("77");
        TRegistroC800* r = b->RegistroC800New();
        r->COD_MOD = QStringLiteral("59");
        r->NUM_CFE = 7;
        // The date is in May in both cases, so the April case shows that the period of the file
        // decides, not the date of the receipt.
        r->DT_DOC = EncodeDate(2015, 5, 2);
        r->VL_CFE = 10.0;
        b->RegistroC830New()->NUM_PROC = QStringLiteral("55");
        TRegistroC860* sat = b->RegistroC860New();
        sat->COD_MOD = QStringLiteral("59");
        sat->NR_SAT = 900001234;
    });
    EXPECT_EQ(l, GetParam().linhas);
    const TBloco_C* b = a.sped.Bloco_C();
    // Derived from the tree: a receipt that was written is gone from the list, so 0 left means a
    // count of 1, and 1 left means a count of 0.
    const int escritos = GetParam().c800NaArvore == 0 ? 1 : 0;
    EXPECT_EQ(b->RegistroC800Count, escritos);
    EXPECT_EQ(b->RegistroC830Count, escritos);
    EXPECT_EQ(b->RegistroC860Count, escritos);
    EXPECT_EQ(b->RegistroC001()->RegistroC010.Items(0)->RegistroC800.Count(), GetParam().c800NaArvore);
}

// The C600 group is expected in both months, which shows that the gate leaves it alone. The
// process references have no indicator set and are written with "1". The case names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Periodos, ContribCuponsSatPeriodo,
    ::testing::Values(
        CasoPeriodoSat{
            "abril2015",
            4,
            {"|C600|06|0000000|0000|000|00|0|0||0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
             "|C609|77|1|"},
            1},
        CasoPeriodoSat{
            "maio2015",
            5,
            {"|C600|06|0000000|0000|000|00|0|0||0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
             "|C609|77|1|", "|C800|59|00|000000007|02052015|10,00||||||||||||", "|C830|55|1|",
             "|C860|59|900001234||000000|000000|"},
            0}),
    [](const auto& AInfo) { return std::string(AInfo.param.nome); });

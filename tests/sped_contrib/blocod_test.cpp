// Block D: the freight indicator's two tables, the cancelled D100, the
// sub-series forms, the optional numbers of D350, D601 and D605, the model
// finding and the empty block with data.

#include "contrib_support_test.h"

#include "sped/contrib/bloco_d.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::Currency;

namespace {

// Matches only at the start of a line, so "|D" takes the whole block with its opener and closer
// but not the "|9900|D..." entries. A closing bar in the prefix, as in "|D100|", narrows it to one
// register. File order is kept.
QStringList ComPrefixo(const QList<QString>& ALinhas, const char* APrefixo) {
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String(APrefixo)))
            r.append(l);
    return r;
}

// Opens the block as having data and adds one establishment, the parent that D100, D300, D350,
// D500 and D600 need. Each call adds another D010, so a test calls it once and keeps the returned
// block for further records.
TBloco_D* ComD010(Arquivo& A) {
    TBloco_D* b = A.sped.Bloco_D();
    b->RegistroD001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroD010New()->CNPJ = QStringLiteral("11222333000181");
    return b;
}

// Writes the file, so the records must be complete before the call. No match or more than one
// gives a null string, which makes the field comparison fail on a duplicated line as well as on a
// lost one.
QString Linha(Arquivo& A, const char* AReg) {
    const QStringList l = ComPrefixo(spedtest::Linhas(A.Grava()), AReg);
    return l.size() == 1 ? l.at(0) : QString();
}

} // namespace

// The freight code depends on the period as well as on the enum value. Third-party freight is 0 in
// June 2012 and 2 from July; freight for the recipient goes from 2 to 4. Since 2 occurs in both
// tables with different meanings, both months are checked for both values.
TEST(ContribBlocoD, IndicadorDoFreteAntesEDepoisDeJulho2012) {
    struct Caso {
        int mes;
        TIndFrt frete;
        const char* codigo;
    };
    for (const Caso& c :
         {Caso{6, TIndFrt::tfPorContaTerceiros, "0"}, Caso{7, TIndFrt::tfPorContaTerceiros, "2"},
          Caso{6, TIndFrt::tfProprioPorContaDestinatario, "2"}, Caso{7, TIndFrt::tfProprioPorContaDestinatario, "4"}}) {
        // Month and enum ordinal in one number, so that a failure names its case: month 6 with an
        // ordinal of 1 would read 61.
        SCOPED_TRACE(c.mes * 10 + Ord(c.frete));
        // The D100 below gets no date of its own, so the period given to the file is what selects
        // the freight table.
        Arquivo a(2012, c.mes);
        TRegistroD100* r = ComD010(a)->RegistroD100New();
        r->IND_OPER = QStringLiteral("0");
        r->COD_MOD = QStringLiteral("57");
        r->IND_FRT = c.frete;
        EsperaCampos(Linha(a, "|D100|"),
                     {"D100", "0", "0",    "",     "57",     "00",   "",     "",     "",     "", "", "",
                      "",     "",  "0,00", "0,00", c.codigo, "0,00", "0,00", "0,00", "0,00", "", ""});
    }
}

// For the cancelled (02) and voided (05) situations an amount of zero is written as an empty
// field; for a regular document (00) the same zero is 0,00.
TEST(ContribBlocoD, D100CanceladoDeixaVaziosOsValoresZerados) {
    struct Caso {
        TCodSit situacao;
        const char* codigo;
        const char* zero;
    };
    for (const Caso& c : {Caso{TCodSit::sdfCancelado, "02", ""}, Caso{TCodSit::sdfInutilizado, "05", ""},
                          Caso{TCodSit::sdfRegular, "00", "0,00"}}) {
        SCOPED_TRACE(c.codigo);
        Arquivo a;
        TRegistroD100* r = ComD010(a)->RegistroD100New();
        r->COD_MOD = QStringLiteral("57");
        r->COD_SIT = c.situacao;
        // The one amount that is not zero. It stays 10,00 in all three cases, which shows that a
        // cancelled document loses its zeros and not its values.
        r->VL_SERV = 10;
        // tfNenhum leaves the freight field empty whatever the situation, so this field does not
        // follow the column of zeros.
        r->IND_FRT = TIndFrt::tfNenhum;
        EsperaCampos(Linha(a, "|D100|"),
                     {"D100", "", "0",    "",     "57", c.codigo, "",     "",     "",     "", "", "",
                      "",     "", c.zero, c.zero, "",   "10,00",  c.zero, c.zero, c.zero, "", ""});
    }
}

// The two registers treat sub-series zero differently: D300 leaves the field empty and D500 writes
// 000. Any code shared by them has to keep this apart. A sub-series of 5 is 005 in both.
TEST(ContribBlocoD, SubserieDosBilhetesEDasComunicacoes) {
    struct Caso {
        int sub;
        const char* d300;
        const char* d500;
    };
    for (const Caso& c : {Caso{0, "", "000"}, Caso{5, "005", "005"}}) {
        SCOPED_TRACE(c.sub);
        Arquivo a;
        TBloco_D* b = ComD010(a);
        TRegistroD300* t = b->RegistroD300New();
        t->COD_MOD = QStringLiteral("13");
        t->SUB = c.sub;
        t->NUM_DOC_INI = 1;
        t->NUM_DOC_FIN = 12;
        t->CFOP = 5357;
        TRegistroD500* m = b->RegistroD500New();
        m->COD_MOD = QStringLiteral("21");
        m->SUB = c.sub;
        m->NUM_DOC = 12345;
        // Both registers are taken from a single write, so they are compared as parts of the same
        // file.
        const QList<QString> linhas = spedtest::Linhas(a.Grava());
        const QStringList d300 = ComPrefixo(linhas, "|D300|");
        const QStringList d500 = ComPrefixo(linhas, "|D500|");
        ASSERT_EQ(d300.size(), 1);
        ASSERT_EQ(d500.size(), 1);
        EsperaCampos(d300.at(0), {"D300", "13", "", c.d300, "000001", "000012", "5357", "", "0,00", "0,00", "01",
                                  "0,00", "0,0000", "0,00", "01", "0,00", "0,0000", "0,00", ""});
        EsperaCampos(d500.at(0),
                     {"D500", "0",    "0",    "",     "21",   "00",   "",     c.d500, "000012345", "",     "",
                      "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "",          "0,00", "0,00"});
    }
}

// Unset optional numbers give empty fields next to plain amounts that give 0,00. The integers are
// padded to the width of their field: CRO 5 becomes 005, CRZ 120 becomes 000120 and QTD_CONS 12
// becomes 0000000012.
TEST(ContribBlocoD, NumerosOpcionaisNaoInformados) {
    Arquivo a;
    TBloco_D* b = ComD010(a);
    TRegistroD350* ecf = b->RegistroD350New();
    ecf->COD_MOD = QStringLiteral("2E");
    ecf->CRO = 5;
    ecf->CRZ = 120;
    ecf->NUM_COO_FIN = 4567;
    ecf->GT_FIN = 1234.5;
    TRegistroD600* com = b->RegistroD600New();
    com->COD_MOD = QStringLiteral("22");
    com->COD_MUN = 1702109;
    com->QTD_CONS = 12;
    com->IND_REC = TIndRec::irOutras;
    // D601 and D605 get the same input, so their difference is in the writing alone. Class 101
    // becomes 0101 in both, but the eighth field is 0,00 in D601 and empty in D605.
    b->RegistroD601New()->COD_CLASS = 101;
    b->RegistroD605New()->COD_CLASS = 101;
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    const QStringList d = ComPrefixo(linhas, "|D");
    // D001 and D010 take the first two places, so the checked registers start at index 2. The
    // closer counts itself, hence |D990|7|.
    ASSERT_EQ(d.size(), 7);
    EsperaCampos(d.at(2), {"D350", "2E", "", "", "",   "005", "000120", "004567", "1234,50", "0,00", "01", "",
                           "",     "",   "", "", "01", "",    "",       "",       "",        "",     ""});
    EsperaCampos(d.at(3), {"D600", "22", "1702109", "", "", "9", "0000000012", "", "", "0,00", "0,00", "0,00", "0,00",
                           "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"});
    EsperaCampos(d.at(4), {"D601", "0101", "", "", "01", "", "", "0,00", ""});
    EsperaCampos(d.at(5), {"D605", "0101", "", "", "01", "", "", "", ""});
    EXPECT_EQ(d.at(6), "|D990|7|");
    // One entry for each register that has a line, with the opener and closer included and nothing
    // for the registers left unused.
    EXPECT_EQ(ComPrefixo(linhas, "|9900|D"),
              QStringList({"|9900|D001|1|", "|9900|D010|1|", "|9900|D350|1|", "|9900|D600|1|", "|9900|D601|1|",
                           "|9900|D605|1|", "|9900|D990|1|"}));
}

// A bad model is reported but does not stop the writing: the D100, its D101 children and the D500
// after it all reach the file.
TEST(ContribBlocoD, ModeloForaDaListaVaiAoOnErrorEALinhaFica) {
    Arquivo a;
    QStringList achados;
    // The handler must be in place before Grava, when the findings are raised. It holds the list
    // by reference, so the list has to be alive at that moment.
    a.sped.SetOnError([&](const QString& m) { achados.append(m); });
    TBloco_D* b = ComD010(a);
    b->RegistroD100New()->COD_MOD = QStringLiteral("99");
    b->RegistroD101New()->NAT_BC_CRED = TNatBcCred::bccAqBensRevenda;
    // A second child without a credit nature: the field is empty instead of 01, and everything
    // else equals the first D101.
    b->RegistroD101New();
    b->RegistroD500New()->COD_MOD = QStringLiteral("21");
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    EXPECT_EQ(ComPrefixo(linhas, "|D100|").size(), 1);
    const QStringList d101 = ComPrefixo(linhas, "|D101|");
    ASSERT_EQ(d101.size(), 2);
    EsperaCampos(d101.at(0), {"D101", "0", "0,00", "01", "01", "0,00", "0,0000", "0,00", ""});
    EsperaCampos(d101.at(1), {"D101", "0", "0,00", "01", "", "0,00", "0,0000", "0,00", ""});
    // Filtered by "Modelo" so that other findings do not matter. Exactly one is expected, which
    // also shows that model 21 is accepted for D500.
    EXPECT_EQ(achados.filter("Modelo"), QStringList({"(D-100) O Modelo do Documento \"99\" é inválido!"}));
}

// The opener repeats the given indicator even when no establishment follows, so |D001|0| stands
// alone with its closer, which counts both lines.
TEST(ContribBlocoD, ComDadosSemRegistros) {
    Arquivo a;
    a.sped.Bloco_D()->RegistroD001New()->IND_MOV = TIndMov::imComDados;
    EXPECT_EQ(ComPrefixo(spedtest::Linhas(a.Grava()), "|D"), QStringList({"|D001|0|", "|D990|2|"}));
}

TEST(ContribBlocoD, ConstrutoresSemPaiFalham) {
    Arquivo a;
    TBloco_D* b = a.sped.Bloco_D();
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroD100New(); }), "List index out of bounds (-1)");
    // The establishment can be built without a call to RegistroD001New. It gives D605 a
    // grandparent, but the D600 it hangs on is still absent.
    b->RegistroD010New();
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroD605New(); }), "List index out of bounds (-1)");
    // The failed call must not leave a D600 behind as a side effect.
    EXPECT_EQ(b->RegistroD001()->RegistroD010.Items(0)->RegistroD600.Count(), 0);
}

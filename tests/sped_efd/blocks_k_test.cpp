// Lines of block K: one record of each type, the quantity decimals by layout,
// K220 by period, the checks that stop the block (one table, one row through
// SaveFileTXT) and the builders without their parents.

#include "blocks_support_test.h"

#include "sped/efd/bloco_k.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace efd;

namespace {

// A K100 for the file's month holding one valid record of each type.
struct BlocoK : blockstest::Componente {
    // Reference into the component's own block. The base class is constructed first, so sped
    // already exists when this is bound. The pointers below lead into the block's tree, letting a
    // test alter one record before Escreve; they are not freed here.
    TBloco_K& k;
    TRegistroK100* k100 = nullptr;
    TRegistroK200* k200 = nullptr;
    TRegistroK210* k210 = nullptr;
    TRegistroK215* k215 = nullptr;
    TRegistroK220* k220 = nullptr;
    TRegistroK230* k230 = nullptr;
    TRegistroK235* k235 = nullptr;
    TRegistroK250* k250 = nullptr;
    TRegistroK255* k255 = nullptr;
    TRegistroK260* k260 = nullptr;
    TRegistroK265* k265 = nullptr;
    TRegistroK270* k270 = nullptr;
    TRegistroK275* k275 = nullptr;
    TRegistroK280* k280 = nullptr;
    TRegistroK290* k290 = nullptr;
    TRegistroK291* k291 = nullptr;
    TRegistroK292* k292 = nullptr;
    TRegistroK300* k300 = nullptr;
    TRegistroK301* k301 = nullptr;
    TRegistroK302* k302 = nullptr;

    // The order of the calls matters: a child builder attaches to the last parent created, so K215
    // must follow K210, K235 must follow K230, and so on. The dates derive from ini and fim, the
    // first and last day of the month passed in, which keeps the records valid for any test month.
    BlocoK(TVersaoLeiauteSPEDFiscal ver, int ano, int mes) : Componente(ver, ano, mes), k(*sped.Bloco_K()) {
        // Without this indicator the writer stops at opener and closer and runs no check on the
        // records.
        k.RegistroK001New()->IND_MOV = TIndMov::imComDados;
        k100 = k.RegistroK100New();
        k100->DT_INI = ini;
        k100->DT_FIN = fim;
        k200 = k.RegistroK200New();
        k200->DT_EST = fim; // equal to the K100's end: passes
        k200->COD_ITEM = QStringLiteral("P1");
        k200->QTD = 2.5;
        k200->IND_EST = TIndEstoque::estPropInformantePoder; // no COD_PART needed
        k210 = k.RegistroK210New();
        // Both dates fall inside the K100 and in order: for May 2023 they are 02/05 and 03/05. The
        // K210 checks need the start no later than the end and the end within the K100 period.
        k210->DT_INI_OS = ini + 1;
        k210->DT_FIN_OS = ini + 2;
        k210->COD_DOC_OS = QStringLiteral("OS1");
        k210->COD_ITEM_ORI = QStringLiteral("P1");
        k210->QTD_ORI = 2.5;
        k215 = k.RegistroK215New();
        k215->COD_ITEM_DES = QStringLiteral("P2");
        k215->QTD_DES = 1.25;
        k220 = k.RegistroK220New();
        k220->DT_MOV = ini + 3;
        k220->COD_ITEM_ORI = QStringLiteral("P1");
        k220->COD_ITEM_DEST = QStringLiteral("P2");
        k220->QTD = 1;
        // Set for every month, though the writer includes it only from 2018 on; the K220 test
        // relies on that.
        k220->QTD_DEST = 2;
        k230 = k.RegistroK230New();
        k230->DT_INI_OP = ini;
        k230->DT_FIN_OP = fim;
        k230->COD_DOC_OP = QStringLiteral("OP1");
        k230->COD_ITEM = QStringLiteral("P3");
        k230->QTD_ENC = 2.5;
        k235 = k.RegistroK235New();
        k235->DT_SAIDA = ini; // equal to the order's start: passes
        k235->COD_ITEM = QStringLiteral("P1");
        k235->QTD = 3;
        k250 = k.RegistroK250New();
        k250->DT_PROD = fim;
        k250->COD_ITEM = QStringLiteral("P3");
        k250->QTD = 4;
        k255 = k.RegistroK255New();
        k255->DT_CONS = fim;
        k255->COD_ITEM = QStringLiteral("P1");
        k255->QTD = 2;
        k255->COD_INS_SUBST = QStringLiteral("P9");
        k260 = k.RegistroK260New();
        k260->COD_OP_OS = QStringLiteral("OS2");
        k260->COD_ITEM = QStringLiteral("P4");
        k260->DT_SAIDA = fim;
        k260->QTD_SAIDA = 1;
        k265 = k.RegistroK265New();
        k265->COD_ITEM = QStringLiteral("P4");
        k265->QTD_CONS = 0.5;
        k270 = k.RegistroK270New();
        // The corrected period lies before the K100: for May 2023, ini - 30 is 01/04 and ini - 1
        // is 30/04. In other months the first date need not be the first of a month.
        k270->DT_INI_AP = ini - 30;
        k270->DT_FIN_AP = ini - 1;
        k270->COD_OP_OS = QStringLiteral("OP0");
        k270->COD_ITEM = QStringLiteral("P3");
        // QTD_COR_POS is left unset, to show that an unset correction is written as an empty field
        // and not as zero.
        k270->QTD_COR_NEG = 3;
        k270->ORIGEM = QStringLiteral("1");
        k275 = k.RegistroK275New();
        k275->COD_ITEM = QStringLiteral("P1");
        k275->QTD_COR_POS = 1.5;
        // Negative on purpose: the sign is kept in the line, as -2,000000.
        k275->QTD_COR_NEG = -2;
        k280 = k.RegistroK280New();
        // Must be earlier than the K100's start, so the day before is the latest date that passes.
        k280->DT_EST = ini - 1;
        k280->COD_ITEM = QStringLiteral("P1");
        k280->QTD_COR_NEG = -2;
        k280->IND_EST = TIndEstoque::estPropInformanteTerceiros;
        k280->COD_PART = QStringLiteral("F1");
        k290 = k.RegistroK290New();
        k290->DT_INI_OP = ini;
        k290->DT_FIN_OP = fim;
        k290->COD_DOC_OP = QStringLiteral("OP2");
        k291 = k.RegistroK291New();
        k291->COD_ITEM = QStringLiteral("P5");
        // K291, K292, K301 and K302 reject a quantity of zero or less, so each of them gets a
        // positive one.
        k291->QTD = 1;
        k292 = k.RegistroK292New();
        k292->COD_ITEM = QStringLiteral("P1");
        k292->QTD = 2;
        k300 = k.RegistroK300New();
        k300->DT_PROD = ini; // equal to the K100's start: passes
        k301 = k.RegistroK301New();
        k301->COD_ITEM = QStringLiteral("P6");
        k301->QTD = 1;
        k302 = k.RegistroK302New();
        k302->COD_ITEM = QStringLiteral("P1");
        // Small but above zero, so it passes the check, and still visible with three decimals
        // (0,001) as well as with six (0,001000).
        k302->QTD = 0.001;
    }

    // The records are written and checked within these two calls, in tree order. If a check fails
    // the exception leaves from here, and the caller can still read the lines written so far
    // through k.Conteudo().
    QStringList Escreve() {
        k.WriteRegistroK001();
        k.WriteRegistroK990();
        return k.Conteudo();
    }
};

// Gives the first line that contains the code between bars, or an empty string when there is none,
// which the tests use as "not written". The match may fall anywhere in a line, so no field value
// of the fixture should equal a register code; a second record of the same type is not seen.
QString Linha(const QStringList& ALinhas, const char* AReg) {
    return ALinhas.filter(QStringLiteral("|%1|").arg(QLatin1String(AReg))).value(0);
}

} // namespace

// Pins order, fields and counts of the full block. The other tests change one thing on the same
// fixture and rely on its 23 lines.
TEST(BlocksK, OneRecordOfEachTypeUnderLayout017) {
    BlocoK b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
    const QStringList linhas = b.Escreve();
    // K010 appears although the fixture never builds it: it is a member of K001, not a list filled
    // by a builder. Each child comes right after its parent.
    const QStringList ordem = {"K001", "K010", "K100", "K200", "K210", "K215", "K220", "K230",
                               "K235", "K250", "K255", "K260", "K265", "K270", "K275", "K280",
                               "K290", "K291", "K292", "K300", "K301", "K302", "K990"};
    // Stops the test on a wrong count, because the loop and the fixed indexes below would
    // otherwise read past the end.
    ASSERT_EQ(linhas.size(), ordem.size());
    for (qsizetype i = 0; i < ordem.size(); ++i)
        EXPECT_TRUE(linhas[i].startsWith(QStringLiteral("|%1|").arg(ordem[i]))) << linhas[i].toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("|K001|0|"));
    EXPECT_EQ(linhas[1], QStringLiteral("|K010|0|"));
    blockstest::EsperaCampos(linhas[2], {"K100", "01052023", "31052023"});
    // K200 keeps three decimals while the other quantities here have six; K280 below does the
    // same. The last field is the participant, empty as this stock indicator needs none.
    blockstest::EsperaCampos(linhas[3], {"K200", "31052023", "P1", "2,500", "0", ""});
    blockstest::EsperaCampos(linhas[4], {"K210", "02052023", "03052023", "OS1", "P1", "2,500000"});
    blockstest::EsperaCampos(linhas[5], {"K215", "P2", "1,250000"});
    blockstest::EsperaCampos(linhas[6], {"K220", "04052023", "P1", "P2", "1,000000", "2,000000"});
    blockstest::EsperaCampos(linhas[7], {"K230", "01052023", "31052023", "OP1", "P3", "2,500000"});
    blockstest::EsperaCampos(linhas[8], {"K235", "01052023", "P1", "3,000000", ""});
    blockstest::EsperaCampos(linhas[9], {"K250", "31052023", "P3", "4,000000"});
    blockstest::EsperaCampos(linhas[10], {"K255", "31052023", "P1", "2,000000", "P9"});
    // The fixture sets neither of the last two fields: one comes out empty, the other as 0,000000.
    // Compare K270, where an unset correction stays empty.
    blockstest::EsperaCampos(linhas[11], {"K260", "OS2", "P4", "31052023", "1,000000", "", "0,000000"});
    blockstest::EsperaCampos(linhas[12], {"K265", "P4", "0,500000", "0,000000"});
    blockstest::EsperaCampos(linhas[13], {"K270", "01042023", "30042023", "OP0", "P3", "", "3,000000", "1"});
    blockstest::EsperaCampos(linhas[14], {"K275", "P1", "1,500000", "-2,000000", ""});
    blockstest::EsperaCampos(linhas[15], {"K280", "30042023", "P1", "", "-2,000", "1", "F1"});
    blockstest::EsperaCampos(linhas[16], {"K290", "01052023", "31052023", "OP2"});
    blockstest::EsperaCampos(linhas[17], {"K291", "P5", "1,000000"});
    blockstest::EsperaCampos(linhas[18], {"K292", "P1", "2,000000"});
    blockstest::EsperaCampos(linhas[19], {"K300", "01052023"});
    blockstest::EsperaCampos(linhas[20], {"K301", "P6", "1,000000"});
    blockstest::EsperaCampos(linhas[21], {"K302", "P1", "0,001000"});
    EXPECT_EQ(linhas[22], QStringLiteral("|K990|23|"));
    // K010 is put in by hand, so the loop starts at index 2 and stops before K990. That makes 21
    // entries: the 23 lines less opener and closer.
    QStringList entradas{"K010=1"};
    for (qsizetype i = 2; i < ordem.size() - 1; ++i)
        entradas << ordem[i] + QStringLiteral("=1");
    EXPECT_EQ(blockstest::Entradas(b.k), entradas);
    // The fixture leaves the layout type alone, so this is the default. The next line shows that
    // under vlVersao116 the simplified type alone does not leave registers out.
    EXPECT_EQ(b.k.TipoLeiaute(), TIndTipoLeiaute::itlSimplificado);
    EXPECT_FALSE(b.k.ValidacaoVersaoeLeiaute());
}

// The simplified layout of K010 leaves out the consumption registers (K210,
// K215, K235, K255, K260, K265, K275, K292, K302) from layout 018 on; under
// 017, or with the complete layout, every register is written.
TEST(BlocksK, SimplifiedLayoutLeavesTheConsumptionRegistersOutFrom018) {
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        TIndTipoLeiaute tipo;
        // True when the nine consumption registers must be missing. The first two rows change only
        // the version and the last two only the type, so both conditions are shown to be needed.
        bool deixaDeFora;
    };
    using enum TVersaoLeiauteSPEDFiscal;
    using enum TIndTipoLeiaute;
    const QStringList consumo = {"K210", "K215", "K235", "K255", "K260", "K265", "K275", "K292", "K302"};
    for (const Caso& caso : {Caso{vlVersao116, itlSimplificado, false}, Caso{vlVersao117, itlSimplificado, true},
                             Caso{vlVersao119, itlSimplificado, true}, Caso{vlVersao119, itlCompleto, false}}) {
        SCOPED_TRACE(std::to_string(Ord(caso.ver)) + " " + std::to_string(Ord(caso.tipo)));
        BlocoK b(caso.ver, 2023, 5);
        // Must be set before Escreve, since both the check on the next line and the writer depend
        // on it.
        b.k.RegistroK001()->RegistroK010.IND_TIPO_LEIAUTE = caso.tipo;
        EXPECT_EQ(b.k.ValidacaoVersaoeLeiaute(), caso.deixaDeFora);
        const QStringList linhas = b.Escreve();
        for (const QString& reg : consumo)
            EXPECT_EQ(Linha(linhas, reg.toLatin1().constData()).isEmpty(), caso.deixaDeFora) << reg.toStdString();
        // A parent is written even when its child is left out: K230 stays while K235 goes.
        EXPECT_FALSE(Linha(linhas, "K230").isEmpty());
        // Nine registers with one record each are dropped, so 14 lines remain of the 23.
        EXPECT_EQ(linhas.size(), caso.deixaDeFora ? 23 - 9 : 23);
    }
}

TEST(BlocksK, QuantityDecimalsByLayout) {
    // (Q) quantities: 3 decimals before layout 013, 6 from it; K200 and K280
    // always 3. K010 only from layout 017.
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        // Expected text for the same values in each layout: 2.5 in K230 and K200, -2 in K280. Only
        // the K230 text changes between rows.
        const char *k230, *k200, *k280;
        bool k010;
    };
    using enum TVersaoLeiauteSPEDFiscal;
    for (const Caso& caso :
         {Caso{vlVersao111, "2,500", "2,500", "-2,000", false}, Caso{vlVersao112, "2,500000", "2,500", "-2,000", false},
          Caso{vlVersao116, "2,500000", "2,500", "-2,000", true}}) {
        SCOPED_TRACE(Ord(caso.ver));
        BlocoK b(caso.ver, 2023, 5);
        const QStringList linhas = b.Escreve();
        // A line starts with a bar, so split gives an empty part at 0 and the register code at 1.
        // The K230 quantity is then part 6, after two dates, order and item; K200 has it at 4 and
        // the negative correction of K280 is at 5.
        EXPECT_EQ(Linha(linhas, "K230").split(u'|').value(6), QString::fromLatin1(caso.k230));
        EXPECT_EQ(Linha(linhas, "K200").split(u'|').value(4), QString::fromLatin1(caso.k200));
        EXPECT_EQ(Linha(linhas, "K280").split(u'|').value(5), QString::fromLatin1(caso.k280));
        EXPECT_EQ(Linha(linhas, "K010").isEmpty(), !caso.k010);
        // The entry for K010 must follow its line: a layout that does not write the register must
        // not count it either.
        EXPECT_EQ(blockstest::Entradas(b.k).contains(QStringLiteral("K010=1")), caso.k010);
    }
}

// Both rows use layout vlVersao112, so only the period can explain the extra field. December 2017
// ends at QTD; January 2018 adds QTD_DEST, which the fixture sets to 2 in both.
TEST(BlocksK, K220DestinationQuantityFrom2018) {
    struct Caso {
        int ano, mes;
        QStringList k220;
    };
    const Caso casos[] = {
        {2017, 12, {"K220", "04122017", "P1", "P2", "1,000000"}},
        {2018, 1, {"K220", "04012018", "P1", "P2", "1,000000", "2,000000"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ano);
        BlocoK b(TVersaoLeiauteSPEDFiscal::vlVersao112, caso.ano, caso.mes);
        blockstest::EsperaCampos(Linha(b.Escreve(), "K220"), caso.k220);
    }
}

TEST(BlocksK, ChecksStopTheBlock) {
    // One field changed per row on the valid K100 of BlocoK; a row without a
    // message passes and writes the whole block.
    struct Caso {
        const char* nome;
        // Applied after the fixture is built and before writing, so the check sees the altered
        // record.
        std::function<void(BlocoK&)> muda;
        const char* reg;      // the record whose line is left out
        const char* mensagem; // nullptr: passes
        // Only the K210 rows expect ESPEDFiscalException; the other failing rows expect a
        // platform::Exception that is not of that class. Callers can tell them apart, so the
        // difference is pinned.
        bool sped;            // raised as ESPEDFiscalException
    };
    // These three texts are shared by several registers: K220, K250 and K300 use the first, K230
    // and K290 the other two.
    const char* foraK100 =
        "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100";
    const char* iniOp = "O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP";
    const char* codOp = "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP";
    // Most dates miss their limit by a single day, such as fim + 1 where fim still passes in the
    // fixture, so a comparison that is off by one shows up.
    const Caso casos[] = {
        {"K100 inicio antes", [](BlocoK& b) { b.k100->DT_INI = b.ini - 1; }, "K100",
         "A data inicial está fora do periodo do EFD!", false},
        {"K100 inicio depois", [](BlocoK& b) { b.k100->DT_INI = b.fim + 1; }, "K100",
         "A data inicial está fora do periodo do EFD!", false},
        {"K100 fim depois", [](BlocoK& b) { b.k100->DT_FIN = b.fim + 1; }, "K100",
         "A data final está fora do periodo do EFD!", false},
        {"K200 data", [](BlocoK& b) { b.k200->DT_EST = b.fim - 1; }, "K200",
         "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100", false},
        {"K200 participante",
         [](BlocoK& b) {
             // This indicator makes COD_PART required, and the code set next holds only spaces,
             // which must count as not filled in.
             b.k200->IND_EST = TIndEstoque::estPropInformanteTerceiros;
             b.k200->COD_PART = QStringLiteral("  ");
         },
         "K200", "O campo COD_PART será obrigatório conforme informação do campo IND_EST", false},
        {"K210 sem inicio", [](BlocoK& b) { b.k210->DT_INI_OS = 0; }, "K210",
         "O campo DT_INI_OS será obrigatório quando informado o campo COD_DOC_OS ou DT_FIN_OS", true},
        {"K210 sem ordem", [](BlocoK& b) { b.k210->COD_DOC_OS.clear(); }, "K210",
         "O campo COD_DOC_OS será obrigatório quando informado o campo DT_INI_OS.", true},
        {"K210 inicio depois",
         [](BlocoK& b) {
             // Two rules are broken at once: the start is after the K100's end and also after the
             // order's own end. The expected message shows that the comparison with the K100 comes
             // first.
             b.k210->DT_INI_OS = b.fim + 1;
             b.k210->DT_FIN_OS = b.fim;
         },
         "K210", "O campo DT_INI_OS deve ser menor ou igual a DT_FIN do registro K100.", true},
        {"K210 fim zero", [](BlocoK& b) { b.k210->DT_FIN_OS = 0; }, "K210",
         "O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100", true},
        {"K210 fim antes do inicio",
         [](BlocoK& b) {
             // Both dates are inside the K100, so only their order is wrong and the period checks
             // cannot answer first.
             b.k210->DT_INI_OS = b.ini + 2;
             b.k210->DT_FIN_OS = b.ini + 1;
         },
         "K210", "O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS", true},
        {"K210 sem ordem e sem datas",
         [](BlocoK& b) {
             // Order code and both dates may be missing together; each one alone is an error in
             // the rows above. Item and quantity are still written.
             b.k210->COD_DOC_OS.clear();
             b.k210->DT_INI_OS = 0;
             b.k210->DT_FIN_OS = 0;
         },
         "K210", nullptr, false},
        {"K220 fora", [](BlocoK& b) { b.k220->DT_MOV = b.fim + 1; }, "K220", foraK100, false},
        {"K230 sem inicio", [](BlocoK& b) { b.k230->DT_INI_OP = 0; }, "K230", iniOp, false},
        {"K230 sem ordem", [](BlocoK& b) { b.k230->COD_DOC_OP.clear(); }, "K230", codOp, false},
        {"K235 antes", [](BlocoK& b) { b.k235->DT_SAIDA = b.ini - 1; }, "K235",
         "A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do Registro K230",
         false},
        {"K250 fora", [](BlocoK& b) { b.k250->DT_PROD = b.ini - 1; }, "K250", foraK100, false},
        {"K260 depois", [](BlocoK& b) { b.k260->DT_SAIDA = b.fim + 1; }, "K260",
         "A data de saída deve ser menor ou igual a DT_FIN do Registro K100", false},
        {"K280 no periodo", [](BlocoK& b) { b.k280->DT_EST = b.ini; }, "K280",
         "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do Registro "
         "K100",
         false},
        {"K290 sem inicio", [](BlocoK& b) { b.k290->DT_INI_OP = 0; }, "K290", iniOp, false},
        {"K290 sem ordem", [](BlocoK& b) { b.k290->COD_DOC_OP.clear(); }, "K290", codOp, false},
        {"K291 zero", [](BlocoK& b) { b.k291->QTD = 0; }, "K291",
         "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K291", false},
        {"K292 negativa", [](BlocoK& b) { b.k292->QTD = -1; }, "K292",
         "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K292", false},
        {"K300 depois", [](BlocoK& b) { b.k300->DT_PROD = b.fim + 1; }, "K300", foraK100, false},
        {"K301 zero", [](BlocoK& b) { b.k301->QTD = 0; }, "K301",
         "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K301", false},
        {"K302 zero", [](BlocoK& b) { b.k302->QTD = 0; }, "K302",
         "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K302", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new fixture for each row, as the change and the lines of a stopped write would
        // otherwise carry over to the next one.
        BlocoK b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
        caso.muda(b);
        // The expected line here is that of the K210 row, the only one without a message. Another
        // passing row would need expected fields of its own.
        if (caso.mensagem == nullptr) {
            const QStringList linhas = b.Escreve();
            EXPECT_EQ(linhas.size(), 23);
            blockstest::EsperaCampos(Linha(linhas, caso.reg), {"K210", "", "", "", "P1", "2,500000"});
            continue;
        }
        try {
            b.Escreve();
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& e) {
            // The messages have accents and a long dash, so the bytes must be read as UTF-8 to
            // compare equal.
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
            // The catch takes the base class; the cast then tells whether the object is the more
            // specific one.
            EXPECT_EQ(dynamic_cast<const ESPEDFiscalException*>(&e) != nullptr, caso.sped);
        }
        // The check runs before the line is added, so the failing record leaves none behind. Lines
        // of earlier records may still be there.
        EXPECT_TRUE(Linha(b.k.Conteudo(), caso.reg).isEmpty());
        EXPECT_FALSE(b.k.Conteudo().contains(QStringLiteral("|K990|"), Qt::CaseSensitive));
    }
}

// Runs the same kind of failure through the whole file instead of block K alone: the exception
// must still reach the caller, after the partial output and the records are cleared away.
TEST(BlocksK, FailedCheckLeavesSaveFileTXTWithNoFileAndEmptyTrees) {
    QTemporaryDir pasta;
    BlocoK b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
    b.sped.SetPath(pasta.path());
    b.sped.SetArquivo(QStringLiteral("SPED.txt"));
    b.sped.SetLinhasBuffer(1); // every line reaches the disk at once
    // The order code and start date remain set, so the zero end date fails the K210 period check,
    // as in the "K210 fim zero" row.
    b.k210->DT_FIN_OS = 0;
    try {
        b.sped.SaveFileTXT();
        ADD_FAILURE() << "no exception";
    } catch (const ESPEDFiscalException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100"));
    }
    // With a buffer of one line, output was already on disk when the check failed; an empty folder
    // therefore means that the file was removed.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    EXPECT_FALSE(b.sped.Iniciado());
    // Read again through the block, not through the fixture's pointers: the K100 tree is empty by
    // now, so k100, k210 and the rest must not be used after SaveFileTXT. K001 itself still
    // exists, back at "no data".
    const TRegistroK001* k001 = b.sped.Bloco_K()->RegistroK001();
    EXPECT_EQ(k001->IND_MOV, TIndMov::imSemDados);
    EXPECT_EQ(k001->RegistroK100.Count(), 0);
    EXPECT_EQ(b.sped.Bloco_K()->RegistroK100Count, 0);
    // Line counters go back to zero as well, or a second run would start from the old totals.
    EXPECT_EQ(b.sped.Bloco_K()->RegistroK990()->QTD_LIN_K, 0);
    EXPECT_TRUE(b.sped.Bloco_K()->Conteudo().isEmpty());
    // The clearing reaches beyond the block that failed: the 9900 entries are gone and block 0 is
    // back at "no data".
    EXPECT_EQ(b.sped.Bloco_9()->Registro9900()->Count(), 0);
    EXPECT_EQ(b.sped.Bloco_0()->Registro0001()->IND_MOV, TIndMov::imSemDados);
}

// The indicator wins over the content: a full K100 tree is in place, yet nothing of it is written
// or entered.
TEST(BlocksK, WithoutDataWritesOpenerAndCloserOnly) {
    BlocoK b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
    b.k.RegistroK001()->IND_MOV = TIndMov::imSemDados;
    b.k100->DT_INI = 0; // no check runs either
    EXPECT_EQ(b.Escreve(), (QStringList{"|K001|1|", "|K990|2|"}));
    EXPECT_TRUE(blockstest::Entradas(b.k).isEmpty());
}

// Two kinds of failure are kept apart. A missing direct parent gives a message naming both
// registers; for a second-level builder a missing K100 gives EArgumentOutOfRange instead, because
// the search for the last K100 fails first.
TEST(BlocksK, BuildersWithoutParent) {
    using Builder = std::function<void(TBloco_K&)>;
    struct Caso {
        const char* reg;
        const char* pai;
        Builder chama;
        Builder criaAvo; // the K100 level above a second-level parent; empty for first-level builders
    };
    const Builder k100 = [](TBloco_K& k) { k.RegistroK100New(); };
    // The order of the rows matters at the end of the test, where casos[5] is taken as the K235
    // row.
    const Caso casos[] = {
        {"K200", "K100", [](TBloco_K& k) { k.RegistroK200New(); }, {}},
        {"K210", "K100", [](TBloco_K& k) { k.RegistroK210New(); }, {}},
        {"K215", "K210", [](TBloco_K& k) { k.RegistroK215New(); }, k100},
        {"K220", "K100", [](TBloco_K& k) { k.RegistroK220New(); }, {}},
        {"K230", "K100", [](TBloco_K& k) { k.RegistroK230New(); }, {}},
        {"K235", "K230", [](TBloco_K& k) { k.RegistroK235New(); }, k100},
        {"K250", "K100", [](TBloco_K& k) { k.RegistroK250New(); }, {}},
        {"K255", "K250", [](TBloco_K& k) { k.RegistroK255New(); }, k100},
        {"K260", "K100", [](TBloco_K& k) { k.RegistroK260New(); }, {}},
        {"K265", "K260", [](TBloco_K& k) { k.RegistroK265New(); }, k100},
        {"K270", "K100", [](TBloco_K& k) { k.RegistroK270New(); }, {}},
        {"K275", "K270", [](TBloco_K& k) { k.RegistroK275New(); }, k100},
        {"K280", "K100", [](TBloco_K& k) { k.RegistroK280New(); }, {}},
        {"K290", "K100", [](TBloco_K& k) { k.RegistroK290New(); }, {}},
        {"K291", "K290", [](TBloco_K& k) { k.RegistroK291New(); }, k100},
        {"K292", "K290", [](TBloco_K& k) { k.RegistroK292New(); }, k100},
        {"K300", "K100", [](TBloco_K& k) { k.RegistroK300New(); }, {}},
        {"K301", "K300", [](TBloco_K& k) { k.RegistroK301New(); }, k100},
        {"K302", "K300", [](TBloco_K& k) { k.RegistroK302New(); }, k100},
    };
    // The more specific class is caught first; the other way round the base handler would take it
    // and the wrong class would go unnoticed.
    auto esperaMensagem = [](const Caso& caso, TBloco_K& k) {
        try {
            caso.chama(k);
            ADD_FAILURE() << "no exception";
        } catch (const ESPEDFiscalException&) {
            ADD_FAILURE() << "wrong class";
        } catch (const platform::Exception& e) {
            // The parent's code appears twice in the text, and arg replaces both %2 marks with it.
            EXPECT_EQ(e.message(), QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 "
                                                  "pai!")
                                       .arg(QLatin1String(caso.reg), QLatin1String(caso.pai)));
        }
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.reg);
        // A block on its own is enough: the builders need neither a component nor an explicit
        // K001.
        TBloco_K k;
        if (caso.criaAvo) {
            // No K100 at all: the lookup of the last K100 fails.
            EXPECT_THROW(caso.chama(k), platform::EArgumentOutOfRange);
            // Adds the K100 but not the direct parent, so the same call now gets past the K100
            // lookup and fails one level lower, with the message.
            caso.criaAvo(k);
        }
        esperaMensagem(caso, k);
        // The failed builder must not have created a K100 by itself: the only one present is that
        // of criaAvo, and first-level rows have none.
        EXPECT_EQ(k.RegistroK001()->RegistroK100.Count(), caso.criaAvo ? 1 : 0);
    }
    // Only the last K100 is looked at.
    TBloco_K k;
    // The first K100 has a K230 and the second has none. K235 must fail here rather than attach to
    // the K230 of the earlier K100, whose list is checked to be still empty.
    k.RegistroK100New();
    k.RegistroK230New();
    k.RegistroK100New();
    esperaMensagem(casos[5], k);
    EXPECT_EQ(k.RegistroK001()->RegistroK100.Items(0)->RegistroK230.Items(0)->RegistroK235.Count(), 0);
    // Once the last K100 has its own K230, the same builder succeeds and the record lands under
    // Items(1).
    k.RegistroK230New();
    EXPECT_NE(k.RegistroK235New(), nullptr);
    EXPECT_EQ(k.RegistroK001()->RegistroK100.Items(1)->RegistroK230.Items(0)->RegistroK235.Count(), 1);
}

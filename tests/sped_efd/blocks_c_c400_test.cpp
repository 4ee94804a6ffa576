// Block C fiscal printer documents: C400 to C490 and C495, their lines,
// the widths that change on 2013-10-01, the line hooks, findings and counts.

#include "blocks_c_support_test.h"

#include "sped/efd/bloco_0.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::BlocoC;
using blockstest::C;
using blockstest::EsperaCampos;
using platform::EncodeDate;

namespace {

// The layout stays fixed in this group. What varies from case to case is the period, the state and
// the profile, which are given to the fixture separately.
constexpr auto v017 = TVersaoLeiauteSPEDFiscal::vlVersao116;

// Fills the unit values that C430 and C480 have in common through their shared type, so one
// expected field list serves both lines. CST_ICMS and CFOP are left to the caller. Of the optional
// values only VL_UNIT_ICMS_ST_CONV_REST is set, and it shows as 0,500000 among empty fields.
void Unitarios(TValoresUnitariosST* u) {
    u->QUANT_CONV = C(2);
    u->UNID = QStringLiteral("UN");
    u->VL_UNIT_CONV = C(5.25);
    u->VL_UNIT_ICMS_ST_CONV_REST = 0.5;
}

// Builds one C400 with one C405, and under that a C410, two C420, a C460 and a C490. The first
// C420 carries a C425 with its C430; the C460 carries a C465 and a C470 with its C480. A New call
// attaches to the latest parent, so the order of the calls shapes the tree.
void Reducao(TBloco_C& c) {
    TRegistroC400* e = c.RegistroC400New();
    e->COD_MOD = QStringLiteral("2D");
    e->ECF_MOD = QStringLiteral("MP-4200");
    e->ECF_FAB = QStringLiteral("BE0123");
    e->ECF_CX = QStringLiteral("001");
    TRegistroC405* z = c.RegistroC405New();
    z->DT_DOC = EncodeDate(2023, 5, 2);
    // Small numbers show the zero padding: CRO 1 becomes 001 and CRZ 12 becomes 000012. The width
    // of NUM_COO_FIN depends on the period, so 123 becomes 000123 or 000000123.
    z->CRO = 1;
    z->CRZ = 12;
    z->NUM_COO_FIN = 123;
    z->GT_FIN = C(15000);
    z->VL_BRT = C(1200);
    // Left as created: its two amounts are written as 0,00 and not as empty fields.
    c.RegistroC410New();
    TRegistroC420* t = c.RegistroC420New();
    t->COD_TOT_PAR = QStringLiteral("01T1800");
    t->VLR_ACUM_TOT = C(1000);
    t->NR_TOT = 5;
    TRegistroC425* i = c.RegistroC425New();
    i->COD_ITEM = QStringLiteral("P1");
    i->QTD = 2;
    i->UNID = QStringLiteral("UN");
    i->VL_ITEM = C(20);
    TRegistroC430* u = c.RegistroC430New();
    Unitarios(u);
    u->CST_ICMS = QStringLiteral("060");
    u->CFOP = QStringLiteral("5405");
    // The second totalizer must come after the C425 and C430 above, or they would hang on it. It
    // keeps NR_TOT at zero to show the empty field, where the first one's 5 is written as 05.
    c.RegistroC420New()->COD_TOT_PAR = QStringLiteral("F1");
    TRegistroC460* d = c.RegistroC460New();
    d->COD_MOD = QStringLiteral("2D");
    d->NUM_DOC = QStringLiteral("77");
    d->DT_DOC = EncodeDate(2023, 5, 2);
    d->CPF_CNPJ = QStringLiteral("12345678909");
    d->NOM_ADQ = QStringLiteral("Fulano");
    TRegistroC465* k = c.RegistroC465New();
    k->CHV_CFE = QStringLiteral("35230511222333000181590000000000771000000770");
    k->NUM_CCF = QStringLiteral("12");
    TRegistroC470* it = c.registroC470New();
    it->COD_ITEM = QStringLiteral("P1");
    it->QTD = 1;
    it->UNID = QStringLiteral("UN");
    it->VL_ITEM = C(10);
    // Two digits on purpose; the line has 060.
    it->CST_ICMS = QStringLiteral("60");
    it->CFOP = QStringLiteral("5405");
    TRegistroC480* ui = c.registroC480New();
    Unitarios(ui);
    ui->CST_ICMS = QStringLiteral("060");
    ui->CFOP = QStringLiteral("5405");
    TRegistroC490* a = c.RegistroC490New();
    a->CST_ICMS = QStringLiteral("000");
    a->CFOP = QStringLiteral("5102");
    a->ALIQ_ICMS = C(18);
    a->VL_OPR = a->VL_BC_ICMS = C(1000);
    a->VL_ICMS = C(180);
}

// Adds a C495, which hangs directly on C001 and needs no C400. The amounts agree with each other:
// 100 less 10 cancelled leaves a base of 90, and 18% of that is 16.2.
void Sumario(TBloco_C& c) {
    TRegistroC495* s = c.RegistroC495New();
    s->ALIQ_ICMS = C(18);
    s->COD_ITEM = QStringLiteral("P1");
    s->QTD = 10;
    s->QTD_CANC = 1;
    s->UNID = QStringLiteral("UN");
    s->VL_ITEM = C(100);
    s->VL_CANC = C(10);
    s->VL_BC_ICMS = C(90);
    s->VL_ICMS = C(16.2);
}

} // namespace

// Profile C and a known item keep the list of findings empty, so this test covers the lines, the
// counters and the emptying without any message in the way.
TEST(BlocksC400, GoldenLines) {
    BlocoC b(v017, 2023, 5, QStringLiteral("SP"), TIndPerfil::pfPerfilC);
    // C425 looks its item up among the 0200 records. Without this one the test would end with a
    // finding for P1.
    b.sped.Bloco_0()->Registro0200New()->COD_ITEM = QStringLiteral("P1");
    Reducao(*b.c);
    Sumario(*b.c);
    const QStringList l = b.Escreve();
    // Thirteen records between the opening and the closing line.
    ASSERT_EQ(l.size(), 15);
    // The thirteen fields that Unitarios leads to, joined below with the register code and the two
    // codes set by the caller.
    const QStringList unit{"", "2,00", "UN", "5,25", "0,00", "0,00", "0,00", "0,00", "0,00", "0,500000", "", "", ""};
    EsperaCampos(l[1], {"C400", "2D", "MP-4200", "BE0123", "001"});
    EsperaCampos(l[2], {"C405", "02052023", "001", "000012", "000000123", "15000,00", "1200,00"});
    EsperaCampos(l[3], {"C410", "0,00", "0,00"});
    EsperaCampos(l[4], {"C420", "01T1800", "1000,00", "05", ""});
    EsperaCampos(l[5], {"C425", "P1", "2,000", "UN", "20,00", "0,00", "0,00"});
    EsperaCampos(l[6], QStringList{"C430"} + unit + QStringList{"060", "5405"});
    EsperaCampos(l[7], {"C420", "F1", "0,00", "", ""}); // NR_TOT zero: empty
    // VL_DOC, VL_PIS and VL_COFINS zero: empty.
    EsperaCampos(l[8], {"C460", "2D", "00", "000000077", "02052023", "", "", "", "12345678909", "Fulano"});
    EsperaCampos(l[9], {"C465", "35230511222333000181590000000000771000000770", "12"});
    EsperaCampos(l[10], {"C470", "P1", "1,000", "0,000", "UN", "10,00", "060", "5405", "0,00", "0,00", "0,00"});
    EsperaCampos(l[11], QStringList{"C480"} + unit + QStringList{"060", "5405"});
    EsperaCampos(l[12], {"C490", "000", "5102", "18,00", "1000,00", "1000,00", "180,00", ""});
    EsperaCampos(l[13], {"C495", "18,00", "P1", "10,000", "1,000", "UN", "100,00", "0,00", "10,00", "0,00", "90,00",
                         "16,20", "0,00", "0,00", "0,00"});
    EXPECT_EQ(l[14], QStringLiteral("|C990|15|"));
    // Counters are per register, so the two C420 lines share one entry with the value 2.
    EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C400=1", "C405=1", "C410=1", "C420=2", "C425=1", "C430=1",
                                                       "C460=1", "C465=1", "C470=1", "C480=1", "C490=1", "C495=1"}));
    EXPECT_TRUE(b.achados.isEmpty()) << b.achados.join(u'\n').toStdString();
    EXPECT_EQ(b.c->RegistroC001()->RegistroC400.Count(), 0);
    EXPECT_EQ(b.c->RegistroC001()->RegistroC495.Count(), 0);
}

// NUM_COO_FIN in C405 and NUM_DOC in C460 have six digits up to 2013-09-30 and nine from
// 2013-10-01. A number that is too long keeps its first digits: 1234567 becomes 123456 in the
// narrow field and 001234567 in the wide one. The rows on both sides of the change fix the exact
// day.
TEST(BlocksC400, NumberWidthsByPeriodStart) {
    struct Caso {
        platform::TDateTime ini;
        int coo;
        const char *cooEsperado, *docEsperado;
    };
    const Caso casos[] = {
        {EncodeDate(2013, 9, 30), 123, "000123", "000077"},
        {EncodeDate(2013, 9, 30), 1234567, "123456", "000077"},
        {EncodeDate(2013, 10, 1), 123, "000000123", "000000077"},
        {EncodeDate(2013, 10, 1), 1234567, "001234567", "000000077"},
        {EncodeDate(2012, 5, 1), 1, "000001", "000077"},
        {EncodeDate(2014, 1, 1), 1, "000000001", "000000077"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(platform::FormatDateTime(QStringLiteral("yyyy-mm-dd"), caso.ini).toStdString() + " " +
                     std::to_string(caso.coo));
        BlocoC b(v017, 2023, 5);
        // Only the start of the period moves; the documents stay dated May 2023. A narrow number
        // therefore proves that the width follows DT_INI and not DT_DOC.
        b.sped.SetDT_INI(caso.ini);
        Reducao(*b.c);
        // Reducao always sets 123, so the case's number is put in afterwards through the lists,
        // before the block is written.
        b.c->RegistroC001()->RegistroC400.Items(0)->RegistroC405.Items(0)->NUM_COO_FIN = caso.coo;
        b.Escreve();
        // Piece 0 is the empty text before the first delimiter, so piece 5 of C405 is NUM_COO_FIN
        // and piece 4 of C460 is NUM_DOC.
        EXPECT_EQ(b.Linhas("C405").value(0).split(u'|').value(5), QString::fromLatin1(caso.cooEsperado));
        EXPECT_EQ(b.Linhas("C460").value(0).split(u'|').value(4), QString::fromLatin1(caso.docEsperado));
    }
}

TEST(BlocksC400, HooksOfC460C465C470) {
    // Two receipts: the first with one C465 and two C470 (each with a C480),
    // the second with nothing below it. The before and after hooks run once
    // per receipt, also for its empty lists; the C470 line that its hook
    // empties is neither written nor counted.
    BlocoC b(v017, 2023, 5);
    Reducao(*b.c);
    // Must come before the second C460 is created: this C470 and its C480 belong to the first
    // receipt, which is still the current one here.
    b.c->registroC470New()->COD_ITEM = QStringLiteral("P2");
    b.c->registroC480New();
    b.c->RegistroC460New()->NUM_DOC = QStringLiteral("78");
    TRegistroC405* z = b.c->RegistroC001()->RegistroC400.Items(0)->RegistroC405.Items(0);
    // Drops the siblings of C460 so that the sequence of codes below contains little besides the
    // receipts and the hook lines.
    z->RegistroC410.Clear();
    z->RegistroC420.Clear();
    z->RegistroC490.Clear();
    TEventsBloco_C* ev = b.sped.EventsBloco_C();
    // The hook gets the line before its closing delimiter is added. Appending "|X" therefore ends
    // as "|Fulano|X|", and the texts of the other hooks start with a delimiter but leave the last
    // one out.
    ev->SetOnWriteRegistroC460([](QString& l) { l += QStringLiteral("|X"); });
    ev->SetOnBeforeWriteRegistroC465([](QString& l) { l = QStringLiteral("|ANTES465"); });
    ev->SetOnAfterWriteRegistroC465([](QString& l) { l = QStringLiteral("|DEPOIS465"); });
    ev->SetOnBeforeWriteRegistroC470([](QString& l) { l = QStringLiteral("|ANTES470"); });
    ev->SetOnAfterWriteRegistroC470([](QString& l) { l = QStringLiteral("|DEPOIS470"); });
    // Counts the calls of the line hook. It runs once, for the single C465, while the hooks before
    // and after run for both receipts.
    int vistos465 = 0;
    ev->SetOnWriteRegistroC465([&](QString&) { ++vistos465; });
    // The delimiters in the search text make it match a whole field. Only the parent's line goes:
    // the C480 below P2 is still written, which is why two C480 follow one C470 in the expected
    // codes.
    ev->SetOnWriteRegistroC470([](QString& l) {
        if (l.contains(QLatin1String("|P2|")))
            l.clear();
    });
    const QStringList l = b.Escreve();
    QStringList codigos;
    for (const QString& linha : l)
        codigos << linha.section(u'|', 1, 1);
    EXPECT_EQ(codigos,
              (QStringList{"C001", "C400", "C405", "C460", "ANTES465", "C465", "DEPOIS465", "ANTES470", "C470", "C480",
                           "C480", "DEPOIS470", "C460", "ANTES465", "DEPOIS465", "ANTES470", "DEPOIS470", "C990"}));
    EXPECT_TRUE(l[3].endsWith(QLatin1String("|Fulano|X|"))) << l[3].toStdString();
    EXPECT_EQ(vistos465, 1);
    // Hook lines count in the block's lines, in no register counter.
    EXPECT_EQ(l.last(), QStringLiteral("|C990|%1|").arg(l.size()));
    EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C400=1", "C405=1", "C460=2", "C465=1", "C470=1", "C480=2"}));
}

// Each row changes the period, the state, the profile or the 0200 item and lists the exact
// findings in order. The lookup, the profile check and the Bahia check are independent, so each
// row is chosen to trigger at most one of them.
TEST(BlocksC400, Findings) {
    struct Caso {
        const char* nome;
        const char* uf;
        int ano, mes;
        TIndPerfil perfil;
        const char* item0200;
        bool comRegistros;
        QStringList achados;
    };
    // The item check compares case: a 0200 record with "p1" does not satisfy the "P1" in C425.
    const QString item = QStringLiteral("(C-C425) ITENS: O código do item \"P1\" não existe no registro 0200!");
    // Needs all three conditions: state BA, a period from January 2014 on, and records in the
    // block. The rows for December 2013, for SP and for the empty block each take one of them
    // away.
    const QString bahia = QStringLiteral("A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este "
                                         "registro devem apresentar o registro C425.");
    const QString fim =
        QStringLiteral(", não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08");
    using enum TIndPerfil;
    const Caso casos[] = {
        {"perfil A, item achado",
         "SP",
         2023,
         5,
         pfPerfilA,
         "P1",
         true,
         {"O RegistroC425, não é obrigatório no PerfilA."}},
        {"item só difere na caixa", "SP", 2023, 5, pfPerfilC, "p1", true, {item}},
        {"perfil B",
         "SP",
         2023,
         5,
         pfPerfilB,
         "P1",
         true,
         {"O RegistroC460" + fim, "O RegistroC465" + fim, "O RegistroC470" + fim}},
        {"BA em 2013-12", "BA", 2013, 12, pfPerfilC, "P1", true, {}},
        {"BA em 2014-01", "BA", 2014, 1, pfPerfilC, "P1", true, {bahia}},
        {"SP em 2014-01", "SP", 2014, 1, pfPerfilC, "P1", true, {}},
        {"BA em 2014-01 sem dados", "BA", 2014, 1, pfPerfilC, "P1", false, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoC b(v017, caso.ano, caso.mes, QString::fromLatin1(caso.uf), caso.perfil);
        b.sped.Bloco_0()->Registro0200New()->COD_ITEM = QString::fromLatin1(caso.item0200);
        if (caso.comRegistros)
            Reducao(*b.c); // no C495: the Bahia finding comes all the same
        b.Escreve();
        EXPECT_EQ(b.achados, caso.achados);
        // A finding is only a message; the C425 line stays in the file.
        EXPECT_EQ(b.Linhas("C425").size(), caso.comRegistros ? 1 : 0); // written all the same
    }
}

// Uses a list on its own, without a block. The search goes by ECF_FAB, tells upper from lower case
// and answers false on an empty list.
TEST(BlocksC400, LocalizaRegistroIsExact) {
    TRegistroC400List lista;
    EXPECT_FALSE(lista.LocalizaRegistro(QStringLiteral("BE0123")));
    lista.New()->ECF_FAB = QStringLiteral("BE0123");
    EXPECT_TRUE(lista.LocalizaRegistro(QStringLiteral("BE0123")));
    EXPECT_FALSE(lista.LocalizaRegistro(QStringLiteral("be0123")));
}

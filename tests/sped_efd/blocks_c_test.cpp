// Lines of block C's document family written by the block itself: C001,
// C100, C170, C190 and C990, with their counts and block 9 entries.

#include "blocks_support_test.h"

#include "sped/efd/bloco_c.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;

namespace {

// Builds small block C trees, writes them through the component and compares the resulting lines,
// register counters and block 9 entries with hand-written values. The fixture opens the block as
// having data, the fillers put one document into a fresh C100, and Escreve writes the opener with
// everything below it and then the closer. Children attach to the last parent built, so a C100 has
// to exist before its C170 or C190. Writing empties the tree, so a record must not be read
// afterwards. The freight and payment tests skip the tree and call the converters directly.
Currency C(double v) {
    return Currency::fromDouble(v);
}

// The aliases carry the layout code used in the file, while the enumerators end in a different
// number: layout 017 is vlVersao116. Mixing the two numberings selects the wrong layout.
constexpr auto v012 = TVersaoLeiauteSPEDFiscal::vlVersao111;
constexpr auto v013 = TVersaoLeiauteSPEDFiscal::vlVersao112;
constexpr auto v017 = TVersaoLeiauteSPEDFiscal::vlVersao116;

// Shared by the three fillers and expected unchanged in each line, also for the NFC-e and for the
// cancelled document, which keeps its key while most other fields go blank.
const QString Chave = QStringLiteral("35230511444777000161550010000001231000001230");

struct BlocoC : blockstest::Componente {
    // Points into the block held by the component of the base class. The base is constructed
    // first, so sped already exists when this member is initialised, and the fixture must not
    // delete it.
    TBloco_C* c;
    BlocoC(TVersaoLeiauteSPEDFiscal AVer, int AAno, int AMes) : Componente(AVer, AAno, AMes), c(sped.Bloco_C()) {
        // Marks the block as having data, written as "|C001|0|". A test may call RegistroC001New
        // again to change the indicator; still only one opener is written.
        c->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    }
    // The closer must come last because its count covers the lines already written plus itself:
    // C001, C100 and C990 give "|C990|3|".
    QStringList Escreve() {
        c->WriteRegistroC001();
        c->WriteRegistroC990();
        return c->Conteudo();
    }
};

// Base document for most tests. Amounts that are not set here, such as the discount, are expected
// as "0,00" in the golden line, not as blanks.
void NotaRecebida(TRegistroC100* r) {
    r->IND_OPER = TIndOper::tpEntradaAquisicao;
    r->IND_EMIT = TIndEmit::edTerceiros;
    r->COD_PART = QStringLiteral("F1");
    r->COD_MOD = QStringLiteral("55");
    r->COD_SIT = TCodSit::sdRegular;
    r->SER = QStringLiteral("1");
    r->NUM_DOC = QStringLiteral("123");
    r->CHV_NFE = Chave;
    r->DT_DOC = EncodeDate(2023, 5, 2);
    r->DT_E_S = EncodeDate(2023, 5, 3);
    r->VL_DOC = C(100.5);
    r->IND_PGTO = TIndPgto::tpPrazo;
    r->VL_MERC = C(100.5);
    r->IND_FRT = TIndFrt::tfPorContaDestinatario;
    r->VL_BC_ICMS = C(100.5);
    r->VL_ICMS = C(18.09);
}

// Leaves COD_PART, COD_SIT and DT_E_S unset, which gives a blank participant, "00" and a blank
// date. The three amounts after VL_ICMS are expected blank for this model, where the received note
// has "0,00".
void NfceEmitida(TRegistroC100* r) {
    r->IND_OPER = TIndOper::tpSaidaPrestacao;
    r->IND_EMIT = TIndEmit::edEmissaoPropria;
    r->COD_MOD = QStringLiteral("65");
    r->SER = QStringLiteral("2");
    r->NUM_DOC = QStringLiteral("55");
    r->CHV_NFE = Chave;
    r->DT_DOC = EncodeDate(2023, 5, 10);
    r->VL_DOC = C(30);
    r->IND_PGTO = TIndPgto::tpVista;
    r->VL_MERC = C(30);
    r->IND_FRT = TIndFrt::tfSemCobrancaFrete;
    r->VL_BC_ICMS = C(30);
    r->VL_ICMS = C(5.4);
}

// Starts from the received note and overrides only part of it. DT_DOC, DT_E_S, IND_PGTO and
// IND_FRT stay filled on purpose: the tests rely on the writer blanking them for a cancelled
// document.
void NotaCancelada(TRegistroC100* r) {
    NotaRecebida(r);
    r->IND_OPER = TIndOper::tpSaidaPrestacao;
    r->IND_EMIT = TIndEmit::edEmissaoPropria;
    r->COD_PART.clear();
    r->COD_SIT = TCodSit::sdCancelado;
    r->VL_DOC = r->VL_MERC = r->VL_BC_ICMS = r->VL_ICMS = Currency();
}

} // namespace

TEST(BlocksC100, GoldenLines) {
    struct Caso {
        const char* nome;
        void (*monta)(TRegistroC100*);
        QStringList campos;
    };
    // Each list starts with the register code. Dates are written as day, month, year without
    // separators, so 2 May 2023 is "02052023", and amounts have a decimal comma and two places.
    const Caso casos[] = {
        {"NF-e recebida", NotaRecebida, {"C100", "0",        "1",        "F1",     "55",     "00",    "1",    "123",
                                         Chave,  "02052023", "03052023", "100,50", "1",      "0,00",  "0,00", "100,50",
                                         "1",    "0,00",     "0,00",     "0,00",   "100,50", "18,09", "0,00", "0,00",
                                         "0,00", "",         "",         "",       ""}},
        {"NFC-e emitida", NfceEmitida, {"C100",  "1",     "0", "",     "65",   "00",    "2", "55",   Chave,  "10052023",
                                        "",      "30,00", "0", "0,00", "0,00", "30,00", "9", "0,00", "0,00", "0,00",
                                        "30,00", "5,40",  "",  "",     "",     "",      "",  "",     ""}},
        {"NF-e cancelada", NotaCancelada, {"C100", "1", "0", "", "55", "02", "1", "123", Chave, "", "", "", "", "", "",
                                           "",     "",  "",  "", "",   "",   "",  "",    "",    "", "", "", "", ""}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new component for each case, since counters and written lines accumulate within one
        // block.
        BlocoC b(v017, 2023, 5);
        caso.monta(b.c->RegistroC100New());
        const QStringList linhas = b.Escreve();
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas[0], QStringLiteral("|C001|0|"));
        EsperaCampos(linhas[1], caso.campos);
        EXPECT_EQ(linhas[2], QStringLiteral("|C990|3|"));
        EXPECT_EQ(b.c->RegistroC100Count, 1);
        // The helper's list holds C100 alone; the opener and the closer do not appear in it,
        // although both count in C990.
        EXPECT_EQ(blockstest::Entradas(*b.c), QStringList{"C100=1"});
        EXPECT_EQ(b.c->RegistroC001()->RegistroC100.Count(), 0); // emptied once written
    }
}

// The writer blanks the fields in the record itself, not only in the line. The record has to be
// inspected while writing is still going on, because the tree is emptied once its lines are out.
TEST(BlocksC100, CancelledDocumentIsClearedInTheRecord) {
    BlocoC b(v017, 2023, 5);
    TRegistroC100* r = b.c->RegistroC100New();
    NotaCancelada(r);
    TRegistroC100 visto;
    b.sped.ChecksBloco_C()->SetOnCheckRegistroC100([](TRegistroC100*, bool&) {});
    // Copies the fields out of r during the write. After Escreve returns, r no longer belongs to
    // the tree and must not be dereferenced.
    b.sped.EventsBloco_C()->SetOnAfterWriteRegistroC170([&](QString&) {
        visto.DT_DOC = r->DT_DOC;
        visto.IND_FRT = r->IND_FRT;
        visto.IND_PGTO = r->IND_PGTO;
    });
    b.Escreve();
    // A date of zero is the empty date, the value a cancelled document's DT_DOC is reset to.
    EXPECT_EQ(visto.DT_DOC, 0);
    EXPECT_EQ(visto.IND_FRT, TIndFrt::tfNenhum);
    EXPECT_EQ(visto.IND_PGTO, TIndPgto::tpNenhum);
}

TEST(BlocksC100, VetoAppliesToOneDocumentOnly) {
    // The hook vetoes the second document and never clears the flag itself:
    // the first and the third are still written.
    BlocoC b(v017, 2023, 5);
    for (const char* num : {"1", "2", "3"}) {
        TRegistroC100* r = b.c->RegistroC100New();
        NotaRecebida(r);
        r->NUM_DOC = QString::fromLatin1(num);
        // Each document gets its own C190, so the test also shows that a vetoed C100 takes its
        // children with it.
        b.c->RegistroC190New()->CFOP = QStringLiteral("1102");
    }
    QStringList vistos;
    b.sped.ChecksBloco_C()->SetOnCheckRegistroC100([&](TRegistroC100* r, bool& abortar) {
        // Records the flag as the hook receives it. If the veto of document 2 leaked into the next
        // call, the last entry would read "3:1" instead of "3:0".
        vistos << QStringLiteral("%1:%2").arg(r->NUM_DOC).arg(abortar);
        if (r->NUM_DOC == QLatin1String("2"))
            abortar = true;
    });
    const QStringList linhas = b.Escreve();
    EXPECT_EQ(vistos, (QStringList{"1:0", "2:0", "3:0"}));
    EXPECT_EQ(linhas.filter(QStringLiteral("|C100|")).size(), 2);
    EXPECT_EQ(b.c->RegistroC100Count, 2);
    EXPECT_EQ(b.c->RegistroC190Count, 2);
    // Six lines: the opener, two C100 with one C190 each, and the closer. The vetoed pair is
    // counted nowhere.
    EXPECT_EQ(linhas.last(), QStringLiteral("|C990|6|"));
}

// Two independent switches are crossed here. The period sets the decimals of the PIS and COFINS
// rates, two up to December 2011 and four from January 2012; the layout decides whether the line
// has one more field at its end, which 013 adds.
TEST(BlocksC170, MasksByDateAndLayout) {
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        int ano, mes;
        const char *aliqPis, *aliqCofins;
        bool abatimento;
    };
    const Caso casos[] = {
        {v012, 2011, 12, "1,65", "7,60", false},
        {v012, 2012, 1, "1,6500", "7,6000", false},
        {v013, 2011, 12, "1,65", "7,60", true},
        {v013, 2012, 1, "1,6500", "7,6000", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2-%3").arg(Ord(caso.ver)).arg(caso.ano).arg(caso.mes).toStdString());
        BlocoC b(caso.ver, caso.ano, caso.mes);
        NotaRecebida(b.c->RegistroC100New());
        TRegistroC170* i = b.c->RegistroC170New();
        i->NUM_ITEM = QStringLiteral("1");
        i->COD_ITEM = QStringLiteral("P1");
        i->QTD = 2.5;
        i->UNID = QStringLiteral("UN");
        i->VL_ITEM = C(50.25);
        i->IND_MOV = TIndMovFisica::mfSim;
        // A two-digit code is padded on the left to three, so "20" is expected as "020".
        i->CST_ICMS = QStringLiteral("20");
        i->CFOP = QStringLiteral("1102");
        i->VL_BC_ICMS = C(50.25);
        i->ALIQ_ICMS = C(18);
        i->VL_ICMS = C(9.05);
        i->IND_APUR = TApuracaoIPI::iaNenhum;
        i->CST_PIS = QStringLiteral("50");
        i->VL_BC_PIS = C(50.25);
        i->ALIQ_PIS_PERC = C(1.65);
        i->VL_PIS = C(0.83);
        i->CST_COFINS = QStringLiteral("50");
        i->VL_BC_COFINS = C(50.25);
        i->ALIQ_COFINS_PERC = C(7.6);
        i->VL_COFINS = C(3.82);
        // An empty CST_ICMS would give 000, an empty CST_IPI an empty field.
        QStringList campos{
            "C170", "1",     "P1",    "",      "2,50000",    "UN",   "50,25", "0,00", "0",  "020",   "1102",
            "",     "50,25", "18,00", "9,05",  "0,00",       "0,00", "0,00",  "",     "",   "",      "0,00",
            "0,00", "0,00",  "50",    "50,25", caso.aliqPis, "",     "",      "0,83", "50", "50,25", caso.aliqCofins,
            "",     "",      "3,82",  ""};
        // The extra field is appended after the account code and is blank here, so the line
        // differs from that of 012 by one trailing delimiter.
        if (caso.abatimento)
            campos << "";
        const QStringList linhas = b.Escreve();
        ASSERT_EQ(linhas.size(), 4);
        EsperaCampos(linhas[2], campos);
        EXPECT_EQ(linhas[3], QStringLiteral("|C990|4|"));
        EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C100=1", "C170=1"}));
    }
}

// Covers the fitting of single fields: rounding of the quantity, the default for a missing
// CST_ICMS and the padding of CST_IPI.
TEST(BlocksC170, QuantityAndCodes) {
    BlocoC b(v017, 2023, 5);
    NotaRecebida(b.c->RegistroC100New());
    TRegistroC170* i = b.c->RegistroC170New();
    i->QTD = 1.123456;
    i->CST_IPI = QStringLiteral("5");
    // The line starts with a delimiter, so split gives an empty first element and the register
    // code sits at index 1. Index 5 is therefore the fifth field, the quantity.
    const QStringList campos = b.Escreve().at(2).split(u'|');
    // The quantity is rounded to four decimals and then written with five: 1.123456 becomes 1.1235
    // and then "1,12350". Rounding straight to five would give "1,12346".
    EXPECT_EQ(campos[5], QStringLiteral("1,12350"));
    EXPECT_EQ(campos[10], QStringLiteral("000"));
    EXPECT_EQ(campos[20], QStringLiteral("05"));
}

// C190 is the same under both layouts, while C191 is written only under 013. The builder accepts a
// C191 under 012 too; the writer then leaves it out of the lines, the counter and the block 9
// entries.
TEST(BlocksC190, GoldenLineAndC191ByLayout) {
    for (auto ver : {v012, v013}) {
        BlocoC b(ver, 2023, 5);
        NotaRecebida(b.c->RegistroC100New());
        TRegistroC190* t = b.c->RegistroC190New();
        t->CST_ICMS = QStringLiteral("60");
        t->CFOP = QStringLiteral("5405");
        t->ALIQ_ICMS = C(0);
        t->VL_OPR = C(100.5);
        t->VL_BC_ICMS_ST = C(10);
        t->VL_ICMS_ST = C(1.8);
        b.c->RegistroC191New()->VL_FCP_ST = C(0.2);
        const QStringList linhas = b.Escreve();
        EsperaCampos(linhas[2],
                     {"C190", "060", "5405", "0,00", "100,50", "0,00", "0,00", "10,00", "1,80", "0,00", "0,00", ""});
        if (ver == v013) {
            ASSERT_EQ(linhas.size(), 5);
            EsperaCampos(linhas[3], {"C191", "0,00", "0,20", "0,00"});
            EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C100=1", "C190=1", "C191=1"}));
        } else {
            ASSERT_EQ(linhas.size(), 4);
            EXPECT_EQ(b.c->RegistroC191Count, 0);
            EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C100=1", "C190=1"}));
        }
    }
}

// Checks the freight table at its two turning points, January 2012 and January 2018, using the
// months on either side of each.
TEST(BlocksC100, FreightCodesByPeriod) {
    struct Caso {
        TIndFrt frt;
        const char *antes2012, *de2012, *de2018;
    };
    using enum TIndFrt;
    // Codes are not unique within a period: until 2017 tfProprioPorContaRemetente shares its code
    // with tfPorContaEmitente, and only from 2018 does it get "3". A code can therefore not be
    // mapped back to one enumerator.
    const Caso casos[] = {
        {tfPorContaEmitente, "1", "0", "0"},
        {tfPorContaDestinatario, "2", "1", "1"},
        {tfPorContaTerceiros, "0", "2", "2"},
        {tfProprioPorContaRemetente, "1", "0", "3"},
        {tfProprioPorContaDestinatario, "2", "1", "4"},
        {tfSemCobrancaFrete, "9", "9", "9"},
        {tfNenhum, "", "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(Ord(caso.frt));
        EXPECT_EQ(IndFrtText(caso.frt, EncodeDate(2011, 12, 1)), QString::fromLatin1(caso.antes2012));
        EXPECT_EQ(IndFrtText(caso.frt, EncodeDate(2012, 1, 1)), QString::fromLatin1(caso.de2012));
        // December 2017 still uses the table that began in January 2012, hence the same expected
        // column as the line before.
        EXPECT_EQ(IndFrtText(caso.frt, EncodeDate(2017, 12, 1)), QString::fromLatin1(caso.de2012));
        EXPECT_EQ(IndFrtText(caso.frt, EncodeDate(2018, 1, 1)), QString::fromLatin1(caso.de2018));
    }
}

// The table changes on 1 July 2012. From then on tpOutros has the code "2" and tpSemPagamento
// loses its "9".
TEST(BlocksC100, PaymentCodesByPeriod) {
    struct Caso {
        TIndPgto pgto;
        const char *antes, *depois;
    };
    using enum TIndPgto;
    // An indicator without a code in the period's table is written empty.
    const Caso casos[] = {
        {tpVista, "0", "0"}, {tpPrazo, "1", "1"}, {tpOutros, "", "2"}, {tpSemPagamento, "9", ""}, {tpNenhum, "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(Ord(caso.pgto));
        EXPECT_EQ(IndPgtoText(caso.pgto, EncodeDate(2012, 6, 1)), QString::fromLatin1(caso.antes));
        EXPECT_EQ(IndPgtoText(caso.pgto, EncodeDate(2012, 7, 1)), QString::fromLatin1(caso.depois));
    }
}

TEST(BlocksC001, NoDataWritesNothingBelow) {
    BlocoC b(v017, 2023, 5);
    // Replaces the indicator set by the fixture. Adding documents afterwards does not turn it
    // back, so the three C100 are neither written nor counted and the closer counts just the
    // opener and itself.
    b.c->RegistroC001New()->IND_MOV = TIndMov::imSemDados;
    for (int n = 0; n < 3; ++n)
        NotaRecebida(b.c->RegistroC100New());
    EXPECT_EQ(b.Escreve(), (QStringList{"|C001|1|", "|C990|2|"}));
    EXPECT_EQ(b.c->RegistroC100Count, 0);
}

// Writes the block in two passes, as a caller does when feeding documents in portions. Lines and
// counters accumulate over the passes, and the first pass has emptied the tree, so the second adds
// only the new document.
TEST(BlocksC001, SecondPassAddsNoSecondOpener) {
    BlocoC b(v017, 2023, 5);
    NotaRecebida(b.c->RegistroC100New());
    b.c->WriteRegistroC001();
    NfceEmitida(b.c->RegistroC100New());
    b.c->WriteRegistroC001();
    // Called once, after the last pass: one opener, two C100 and the closer make four.
    b.c->WriteRegistroC990();
    const QStringList linhas = b.c->Conteudo();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas.filter(QStringLiteral("|C001|")).size(), 1);
    EXPECT_EQ(linhas[3], QStringLiteral("|C990|4|"));
    EXPECT_EQ(b.c->RegistroC100Count, 2);
}

TEST(BlocksC001, BuildersNeedTheirParent) {
    BlocoC b(v017, 2023, 5);
    // A C170 without a C100 fails with the list's range error, while C110 below reports the
    // missing parent by name. Callers that catch one type will not see the other.
    EXPECT_THROW(b.c->RegistroC170New(), platform::EArgumentOutOfRange);
    try {
        b.c->RegistroC110New();
        FAIL();
    } catch (const ESPEDFiscalException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O registro C110 deve ser filho do registro C100, e não existe nenhum C100 pai!"));
    }
    b.c->RegistroC100New();
    TRegistroC100* segundo = b.c->RegistroC100New();
    TRegistroC190* c190 = b.c->RegistroC190New();
    // The builder returns the stored record itself, so pointer equality shows that the C190 went
    // under the second C100, the last one built.
    EXPECT_EQ(c190, segundo->RegistroC190.Items(0));
}

// Block C last families: C700 with C790 and C791, the SAT coupon C800 with
// C810, C815, C850, C855 and C857, and the SAT summary C860 with C870, C880,
// C890, C895 and C897.

#include "blocks_c_support_test.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::BlocoC;
using blockstest::C;
using blockstest::EsperaCampos;
using platform::EncodeDate;

namespace {

using enum TVersaoLeiauteSPEDFiscal;

// Kept in one place because the golden line of C800 has to show exactly the key that Cupom sets.
const QString Chave = QStringLiteral("35230511222333000181590009000123450000010006");

// Creates a coupon and returns it for later changes. Two numbers are longer than their fields and
// keep their first digits: NUM_CFE 1234567 becomes 123456, and the twelve digits of NR_SAT are cut
// to nine, 900012345. VL_PIS stays unset and gives an empty field, unlike the plain amounts, which
// give 0,00.
TRegistroC800* Cupom(TBloco_C& c) {
    TRegistroC800* r = c.RegistroC800New();
    r->COD_MOD = QStringLiteral("59");
    r->NUM_CFE = QStringLiteral("1234567");
    r->DT_DOC = EncodeDate(2023, 5, 2);
    r->VL_CFE = r->VL_MERC = C(50);
    r->VL_COFINS = 0.5;
    r->CNPJ_CPF = QStringLiteral("12345678909");
    r->NR_SAT = QStringLiteral("900012345678");
    r->CHV_CFE = Chave;
    r->VL_ICMS = C(9);
    return r;
}

// Fills the adjustment type shared by C857 and C897, so both lines can be compared with one list.
// The tax is 18% of 10, that is 1.8. The description stays unset and gives an empty field.
void Ajuste(TAjusteObservacao* a) {
    a->COD_AJ = QStringLiteral("SP10000001");
    a->COD_ITEM = QStringLiteral("P1");
    a->VL_BC_ICMS = C(10);
    a->ALIQ_ICMS = C(18);
    a->VL_ICMS = C(1.8);
}

// Fills the totals type shared by C850 and C890. Only the operation value is set: the rate, base
// and tax are written as 0,00.
void Analitico(TAnaliticoSAT* t) {
    t->CST_ICMS = QStringLiteral("60");
    t->CFOP = QStringLiteral("5405");
    t->VL_OPR = C(50);
}

} // namespace

// Checks a C700 with its C790 and C791. Each child is created right after its parent, which is
// also the order of the lines.
TEST(BlocksC700, GoldenLines) {
    BlocoC b(vlVersao116, 2023, 5);
    TRegistroC700* m = b.c->RegistroC700New();
    m->COD_MOD = QStringLiteral("6");
    m->SER = QStringLiteral("1");
    m->NRO_ORD_INI = 1;
    // The two numbers cover both ends of a nine-digit field: 1 is filled up to 000000001, and the
    // ten digits of the next one are cut to 123456789.
    m->NRO_ORD_FIN = 1234567890;
    m->DT_DOC_INI = EncodeDate(2023, 5, 1);
    m->DT_DOC_FIN = EncodeDate(2023, 5, 31);
    m->NOM_MEST = QStringLiteral("MESTRE.TXT");
    m->CHV_COD_DIG = QStringLiteral("ABC");
    TRegistroC790* t = b.c->RegistroC790New();
    t->CST_ICMS = QStringLiteral("0");
    t->CFOP = QStringLiteral("5258");
    t->ALIQ_ICMS = C(18);
    t->VL_OPR = t->VL_BC_ICMS = C(100);
    t->VL_ICMS = C(18);
    TRegistroC791* u = b.c->registroC791New();
    u->UF = QStringLiteral("MG");
    u->VL_BC_ICMS_ST = C(10);
    u->VL_ICMS_ST = C(1.8);
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 5);
    EsperaCampos(l[1], {"C700", "06", "0001", "000000001", "123456789", "01052023", "31052023", "MESTRE.TXT", "ABC"});
    EsperaCampos(l[2], {"C790", "000", "5258", "18,00", "100,00", "100,00", "18,00", "0,00", "0,00", "0,00", ""});
    EsperaCampos(l[3], {"C791", "MG", "10,00", "1,80"});
    EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C700=1", "C790=1", "C791=1"}));
    EXPECT_EQ(b.c->RegistroC001()->RegistroC700.Count(), 0);
}

// Writes a coupon and a summary in one block. They share record types for totals and adjustments
// but differ in details, such as the length of NR_SAT, so the lines of one are a check on the
// other.
TEST(BlocksC800, GoldenLines) {
    BlocoC b(vlVersao116, 2023, 5);
    Cupom(*b.c);
    TRegistroC810* i = b.c->RegistroC810New();
    // Not padded in this register: the line has 1, where C370 would have 001.
    i->NUM_ITEM = QStringLiteral("1");
    i->COD_ITEM = QStringLiteral("P1");
    i->QTD = 2.5;
    i->UNID = QStringLiteral("UN");
    i->VL_ITEM = C(50);
    i->CST_ICMS = QStringLiteral("060");
    i->CFOP = QStringLiteral("5405");
    TRegistroC810* i2 = b.c->RegistroC810New();
    i2->NUM_ITEM = QStringLiteral("2");
    // C815 is a member of the item and not a list, so there is no New call and each item has
    // exactly one. It is filled through a reference to the item created last.
    TRegistroC815& u = i2->RegistroC815;
    u.COD_MOT_REST_COMPL = QStringLiteral("SP1");
    u.QUANT_CONV = 2.5;
    u.UNID = QStringLiteral("UN");
    u.VL_UNIT_CONV = 20;
    // Written with two decimals, as 1,50, while the restitution value below keeps six, 0,123456.
    u.VL_UNIT_ICMS_NA_OPERACAO_CONV = 1.5;
    u.VL_UNIT_ICMS_ST_CONV_REST = 0.123456;
    Analitico(b.c->RegistroC850New());
    TRegistroC855* o = b.c->RegistroC855New();
    o->COD_OBS = QStringLiteral("O1");
    o->TXT_COMPL = QStringLiteral("Texto");
    Ajuste(b.c->RegistroC857New());

    TRegistroC860* s = b.c->RegistroC860New();
    s->COD_MOD = QStringLiteral("59");
    s->NR_SAT = QStringLiteral("900012345678");
    s->DT_DOC = EncodeDate(2023, 5, 2);
    s->DOC_INI = QStringLiteral("1");
    s->DOC_FIN = QStringLiteral("99");
    // Added through the summary's own list instead of a New call on the block. Its C880 exists
    // with it and is not touched here, yet it is written as a line of empty and zero fields.
    TRegistroC870* si = s->RegistroC870.New();
    si->COD_ITEM = QStringLiteral("P1");
    si->QTD = 10;
    si->UNID = QStringLiteral("UN");
    si->CST_ICMS = QStringLiteral("060");
    si->CFOP = QStringLiteral("5405");
    Analitico(b.c->RegistroC890New());
    b.c->RegistroC895New()->COD_OBS = QStringLiteral("O2");
    Ajuste(b.c->RegistroC897New());

    const QStringList l = b.Escreve();
    // Eight lines for the coupon, six for the summary, plus opening and closing: 16.
    ASSERT_EQ(l.size(), 16);
    EsperaCampos(l[1], {"C800", "59", "00", "123456", "02052023", "50,00", "", "0,50", "12345678909", "900012345",
                        Chave, "0,00", "50,00", "0,00", "9,00", "", ""});
    EsperaCampos(l[2], {"C810", "1", "P1", "2,50", "UN", "50,00", "060", "5405"});
    // Every C810 has its C815, also when nothing was set in it.
    EsperaCampos(l[3], {"C815", "", "0,00", "", "0,00", "", "", "", "", "", "", "", "", ""});
    EsperaCampos(l[4], {"C810", "2", "", "0,00", "", "0,00", "", ""});
    EsperaCampos(l[5], {"C815", "SP1", "2,50", "UN", "20,00", "1,50", "", "", "", "", "0,123456", "", "", ""});
    // One list for each shared type; the register code is put in front for each line.
    const QStringList analitico{"060", "5405", "0,00", "50,00", "0,00", "0,00", ""};
    const QStringList ajuste{"SP10000001", "", "P1", "10,00", "18,00", "1,80", "0,00"};
    EsperaCampos(l[6], QStringList{"C850"} + analitico);
    EsperaCampos(l[7], {"C855", "O1", "Texto"});
    EsperaCampos(l[8], QStringList{"C857"} + ajuste);
    // The summary keeps NR_SAT whole.
    EsperaCampos(l[9], {"C860", "59", "900012345678", "02052023", "1", "99"});
    EsperaCampos(l[10], {"C870", "P1", "10,00", "UN", "060", "5405"});
    EsperaCampos(l[11], {"C880", "", "0,00", "", "0,00", "", "", "", "", "", "", "", "", ""});
    EsperaCampos(l[12], QStringList{"C890"} + analitico);
    EsperaCampos(l[13], {"C895", "O2", ""});
    EsperaCampos(l[14], QStringList{"C897"} + ajuste);
    EXPECT_EQ(l[15], QStringLiteral("|C990|16|"));
    // C815 and C880 have counters of their own, which match those of C810 and C870 because each
    // item brings one.
    EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C800=1", "C810=2", "C815=2", "C850=1", "C855=1", "C857=1",
                                                       "C860=1", "C870=1", "C880=1", "C890=1", "C895=1", "C897=1"}));
    EXPECT_EQ(b.c->RegistroC001()->RegistroC800.Count(), 0);
    EXPECT_EQ(b.c->RegistroC001()->RegistroC860.Count(), 0);
}

// The mask "#" shows the decimals asked for: 2.5 becomes 250000 with five in C810 and 2500000 with
// six in C815. The optional values of C815 follow the mask, so 1.5 becomes 000150, unlike those of
// C330, which keep their comma.
TEST(BlocksC800, UnmaskedQuantitiesAndOptionalValues) {
    BlocoC b(vlVersao116, 2023, 5);
    b.sped.SetCurMascara(QStringLiteral("#"));
    Cupom(*b.c);
    TRegistroC810* i = b.c->RegistroC810New();
    i->QTD = 2.5;
    i->RegistroC815.QUANT_CONV = 2.5;
    i->RegistroC815.VL_UNIT_ICMS_NA_OPERACAO_CONV = 1.5;
    b.Escreve();
    EXPECT_EQ(b.Linhas("C810").value(0).split(u'|').value(4), QStringLiteral("250000")); // five decimals
    const QStringList c815 = b.Linhas("C815").value(0).split(u'|');
    EXPECT_EQ(c815.value(3), QStringLiteral("2500000")); // six decimals
    EXPECT_EQ(c815.value(6), QStringLiteral("000150"));  // size 6, two decimals
    // The optional VL_COFINS of 0.5 has two decimals here and keeps a zero in front, 050.
    EXPECT_EQ(b.Linhas("C800").value(0).split(u'|').value(8), QStringLiteral("050"));
}

// Runs every listed situation with and without a date. Cancelled, denied and voided coupons leave
// their amounts empty; the regular and complementary ones write them, zeros included.
TEST(BlocksC800, SituationAndDate) {
    struct Caso {
        TCodSit sit;
        bool cancelado;
    };
    using enum TCodSit;
    const Caso casos[] = {
        {sdRegular, false},      {sdExtempRegular, false},      {sdCancelado, true},    {sdCanceladoExtemp, true},
        {sdDoctoDenegado, true}, {sdDoctoNumInutilizada, true}, {sdFiscalCompl, false},
    };
    for (const Caso& caso : casos) {
        for (bool comData : {true, false}) {
            SCOPED_TRACE(CodSitToStr(caso.sit).toStdString() + (comData ? " com data" : " sem data"));
            BlocoC b(vlVersao116, 2023, 5);
            TRegistroC800* r = Cupom(*b.c);
            r->COD_SIT = caso.sit;
            // Zero stands for a date that was not given.
            if (!comData)
                r->DT_DOC = 0;
            // Zero amounts tell the two results apart: 0,00 in a valid coupon, an empty field in a
            // cancelled one. The optional amounts below get values instead, so that their
            // disappearance can be seen; VL_COFINS has its 0.5 from Cupom.
            r->VL_CFE = r->VL_MERC = r->VL_ICMS = C(0);
            r->VL_PIS = 1.5;
            r->VL_PIS_ST = 0.2;
            r->VL_COFINS_ST = 0.3;
            const QStringList f = b.Escreve().at(1).split(u'|');
            EXPECT_EQ(f.value(3), CodSitToStr(caso.sit));
            // A coupon without a date has an empty date in every situation.
            EXPECT_EQ(f.value(5), comData ? QStringLiteral("02052023") : QString());
            const QString zero = caso.cancelado ? QString() : QStringLiteral("0,00");
            for (int campo : {6, 12, 13, 14, 15}) // VL_CFE, VL_DESC, VL_MERC, VL_OUT_DA, VL_ICMS
                EXPECT_EQ(f.value(campo), zero) << campo;
            EXPECT_EQ(f.value(7), caso.cancelado ? QString() : QStringLiteral("1,50"));
            EXPECT_EQ(f.value(8), caso.cancelado ? QString() : QStringLiteral("0,50"));
            EXPECT_EQ(f.value(16), caso.cancelado ? QString() : QStringLiteral("0,20"));
            EXPECT_EQ(f.value(17), caso.cancelado ? QString() : QStringLiteral("0,30"));
            // The cancelled coupon's optional amounts are cleared in the record itself.
            EXPECT_EQ(r->VL_PIS.has_value(), !caso.cancelado);
            EXPECT_EQ(r->VL_COFINS_ST.has_value(), !caso.cancelado);
            b.c->RegistroC001()->RegistroC800.Clear();
        }
    }
}

// The observation registers of both families are written from layout 017 on. Under 016 the same
// records give neither lines nor counts, although they are in the lists.
TEST(BlocksC800, ObservationsFromLayout017) {
    for (auto ver : {vlVersao115, vlVersao116}) {
        SCOPED_TRACE(Ord(ver));
        const bool grava = ver == vlVersao116;
        BlocoC b(ver, 2023, 5);
        Cupom(*b.c);
        b.c->RegistroC855New();
        Ajuste(b.c->RegistroC857New());
        // Created after the adjustment, so that one stays with the first observation. The uneven
        // numbers, two C855 and one C857, keep the two counters from being confused.
        b.c->RegistroC855New();
        b.c->RegistroC860New();
        b.c->RegistroC895New();
        b.c->RegistroC897New();
        const QStringList l = b.Escreve();
        EXPECT_EQ(b.Linhas("C855").size(), grava ? 2 : 0);
        EXPECT_EQ(b.Linhas("C857").size(), grava ? 1 : 0);
        EXPECT_EQ(b.Linhas("C895").size(), grava ? 1 : 0);
        EXPECT_EQ(b.Linhas("C897").size(), grava ? 1 : 0);
        EXPECT_EQ(b.c->RegistroC855Count, grava ? 2 : 0);
        EXPECT_EQ(b.c->RegistroC857Count, grava ? 1 : 0);
        EXPECT_EQ(b.c->RegistroC895Count, grava ? 1 : 0);
        EXPECT_EQ(b.c->RegistroC897Count, grava ? 1 : 0);
        // Holds for both layouts: the records left out under 016 are not in the closing count
        // either.
        EXPECT_EQ(l.last(), QStringLiteral("|C990|%1|").arg(l.size()));
    }
}

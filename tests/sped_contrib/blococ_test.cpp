// Block C: the establishment, the goods documents and the consolidated sales
// and purchases, line by line with hand-written fields; the writing in
// several calls.

#include "contrib_support_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;

namespace {

// A 44-digit access key that agrees with the note built below: March 2024, the CNPJ used in these
// tests, model 55, series 1 and number 123.
const QString Chave = QStringLiteral("35240311222333000181550010000001231000001234");

// C001 is the root of the block and has to exist before a C010 can be added. The block stays with
// the Arquivo, so the pointer is good only as long as that object lives.
TBloco_C* AbreC(Arquivo& a) {
    TBloco_C* b = a.sped.Bloco_C();
    b->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    return b;
}

// Writes C001 and the tree below it, without the closing C990. Index 0 of the result is therefore
// C001, index 1 the first C010 and index 2 its first document. Writing also empties the record
// lists, so build the whole tree before calling this.
QStringList EscreveC(TBloco_C* b) {
    b->WriteRegistroC001();
    return b->Conteudo();
}

// The common C100 for these tests. A C010 must have been added first, as the note goes under the
// last one. The returned pointer lets a test change a single field before writing; amounts not set
// here come out as "0,00".
TRegistroC100* NotaC100(TBloco_C* b, TCodSit ASituacao) {
    TRegistroC100* r = b->RegistroC100New();
    r->IND_OPER = TIndTipoOper::tpSaidaPrestacao;
    r->IND_EMIT = TEmitente::edEmissaoPropria;
    r->COD_PART = QStringLiteral("P1");
    r->COD_MOD = QStringLiteral("55");
    r->COD_SIT = ASituacao;
    r->SER = QStringLiteral("1");
    r->NUM_DOC = QStringLiteral("123");
    r->CHV_NFE = Chave;
    r->DT_DOC = EncodeDate(2024, 3, 5);
    r->DT_E_S = EncodeDate(2024, 3, 5);
    r->VL_DOC = 100;
    r->IND_PGTO = TIndPgto::tpVista;
    r->VL_MERC = 100;
    r->IND_FRT = TIndFrt::tfSemCobrancaFrete;
    r->VL_BC_ICMS = 100;
    r->VL_ICMS = 18;
    r->VL_PIS = Currency::fromString("1.65");
    r->VL_COFINS = Currency::fromString("7.6");
    return r;
}

QStringList Vazios(int n) {
    return QStringList(n, QString());
}

// Flattens the block's totals for the 9900 records into strings such as "C170=2", so that a single
// comparison checks codes, counts and order.
QStringList Entradas(const TBloco_C& ABloco) {
    TEntradasBloco9 entradas;
    ABloco.EntradasBloco9(entradas);
    QStringList r;
    for (const TEntradaBloco9& e : entradas)
        r << QStringLiteral("%1=%2").arg(e.REG_BLC).arg(e.QTD_REG_BLC);
    return r;
}

} // namespace

TEST(ContribBlocoC, C010ComCnpjDeQuatorzeEIndicador) {
    struct Caso {
        QString cnpj;
        TIndEscrituracao ind;
        QStringList campos;
        bool valido;
    };
    // The empty CNPJ becomes fourteen zeros and is accepted without a finding. The 13-digit one is
    // also padded, to 01222333000181, but is reported all the same: padding repairs the width of
    // the field, not the validity of the number.
    const QList<Caso> casos = {
        {"11222333000181", TIndEscrituracao::IndEscriIndividualizado, {"C010", "11222333000181", "2"}, true},
        {"", TIndEscrituracao::IndEscriConsolidado, {"C010", "00000000000000", "1"}, true},
        {"1222333000181", TIndEscrituracao::IndEscriConsolidado, {"C010", "01222333000181", "1"}, false},
    };
    for (const Caso& c : casos) {
        Arquivo a;
        TBloco_C* b = AbreC(a);
        QStringList achados;
        // Findings arrive during writing, so the handler has to be set before EscreveC. It
        // captures the list by reference, and the list is new for each case so that findings do
        // not carry over.
        b->SetOnError([&](const QString& m) { achados << m; });
        TRegistroC010* r = b->RegistroC010New();
        r->CNPJ = c.cnpj;
        r->IND_ESCRI = c.ind;
        const QStringList linhas = EscreveC(b);
        // Two lines also for the invalid CNPJ: a finding reports the problem but does not hold the
        // record back.
        ASSERT_EQ(linhas.size(), 2);
        EsperaCampos(linhas[1], c.campos);
        EXPECT_EQ(achados.isEmpty(), c.valido) << c.cnpj.toStdString();
    }
}

TEST(ContribBlocoC, CnpjInvalidoUmAchadoPorC010ELinhaEscrita) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    QStringList achados;
    b->SetOnError([&](const QString& m) { achados << m; });
    // Differs from the valid 11222333000181 only in the last check digit. The child C100 and the
    // second, valid C010 are there to show that the finding is raised once, for the faulty
    // establishment alone.
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000182");
    b->RegistroC100New();
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    const QStringList linhas = EscreveC(b);
    // C001, the faulty C010 with its C100, and the second C010: nothing is dropped because of the
    // error.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(achados,
              QStringList{QStringLiteral("(C-010) ESTABELECIMENTO: O CNPJ \"11222333000182\" digitado é inválido!")});
    EsperaCampos(linhas[1], {"C010", "11222333000182", "1"});
}

TEST(ContribBlocoC, C100AnuladoSoComIdentificacaoEOsDemaisCompletos) {
    // The complete line has 29 fields with the code. sdfExtRegular, "01", has to produce it in
    // full, so being extemporaneous does not by itself shorten a note.
    const QStringList completo = {"C100", "1",        "0",        "P1",     "55",     "01",    "1",    "123",
                                  Chave,  "05032024", "05032024", "100,00", "0",      "0,00",  "0,00", "100,00",
                                  "9",    "0,00",     "0,00",     "0,00",   "100,00", "18,00", "0,00", "0,00",
                                  "0,00", "1,65",     "7,60",     "0,00",   "0,00"};
    struct Caso {
        TCodSit sit;
        QStringList campos;
    };
    // NotaC100 fills the same data for all five cases. In the four voided situations the
    // participant is blanked and the 20 fields after the key are empty, not "0,00". The unused
    // number, "05", loses the key as well, while "02", "03" and "04" keep it.
    const QList<Caso> casos = {
        {TCodSit::sdfExtRegular, completo},
        {TCodSit::sdfCancelado, QStringList{"C100", "1", "0", "", "55", "02", "1", "123", Chave} + Vazios(20)},
        {TCodSit::sdfExtCancelado, QStringList{"C100", "1", "0", "", "55", "03", "1", "123", Chave} + Vazios(20)},
        {TCodSit::sdfDenegado, QStringList{"C100", "1", "0", "", "55", "04", "1", "123", Chave} + Vazios(20)},
        {TCodSit::sdfInutilizado, QStringList{"C100", "1", "0", "", "55", "05", "1", "123", ""} + Vazios(20)},
    };
    for (const Caso& c : casos) {
        Arquivo a;
        TBloco_C* b = AbreC(a);
        b->RegistroC010New();
        NotaC100(b, c.sit);
        const QStringList linhas = EscreveC(b);
        ASSERT_EQ(linhas.size(), 3);
        // Checks the table itself: 9 identifying fields plus 20 blanks must make 29. A wrong count
        // in an expectation then shows up as such and not as a fault in the writer.
        EXPECT_EQ(c.campos.size(), 29);
        EsperaCampos(linhas[2], c.campos);
    }
}

TEST(ContribBlocoC, IndPgtoSemPagamentoPeloInicioDoPeriodo) {
    // The code for "no payment" changes from "9" to "2" between June and July 2012. NotaC100 dates
    // the note March 2024 in both runs, so the choice can only come from the start of the file's
    // period.
    for (const auto& [mes, esperado] : {std::pair{6, "9"}, std::pair{7, "2"}}) {
        Arquivo a(2012, mes);
        TBloco_C* b = AbreC(a);
        b->RegistroC010New();
        NotaC100(b, TCodSit::sdfRegular)->IND_PGTO = TIndPgto::tpSemPagamento;
        const QStringList linhas = EscreveC(b);
        ASSERT_EQ(linhas.size(), 3);
        // The line begins with a separator, so element 0 is empty, the record code is element 1
        // and IND_PGTO is element 13. value() gives an empty string for a missing index, which
        // makes a short line fail the comparison without an out-of-range access.
        EXPECT_EQ(linhas[2].split(u'|').value(13), QString::fromLatin1(esperado)) << mes;
    }
}

TEST(ContribBlocoC, C170eC175SobUmC100) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    NotaC100(b, TCodSit::sdfRegular);
    TRegistroC170* c170 = b->RegistroC170New();
    c170->NUM_ITEM = QStringLiteral("1");
    c170->COD_ITEM = QStringLiteral("1001_C123");
    c170->QTD = 1.5;
    c170->UNID = QStringLiteral("UN");
    c170->VL_ITEM = 10;
    c170->CST_ICMS = TCstIcms::sticmsTributadaIntegralmente;
    c170->CFOP = QStringLiteral("1102");
    c170->ALIQ_PIS_PERC = 1.65;
    c170->CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    c170->ALIQ_COFINS_PERC = 7.6;
    c170->VL_COFINS = 0.76;
    c170->COD_CTA = QStringLiteral("CTA");
    // Has just an item number, to show the defaults next to the full item: an unset quantity and
    // CST_ICMS are empty, the amounts are "0,00" and CFOP becomes "0000".
    TRegistroC170* segundo = b->RegistroC170New();
    segundo->NUM_ITEM = QStringLiteral("2");
    // Goes under the same C100 and is written after both C170 lines. With the normal mask its PIS
    // rate has two decimals, "1,65", while the C170 rate of the same value is "1,6500".
    TRegistroC175* c175 = b->RegistroC175New();
    c175->CFOP = QStringLiteral("5102");
    c175->VL_OPR = 100.0;
    c175->VL_BC_PIS = 100.0;
    c175->ALIQ_PIS = 1.65;
    c175->VL_PIS = 1.65;
    c175->CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    const QStringList linhas = EscreveC(b);
    ASSERT_EQ(linhas.size(), 6);
    EsperaCampos(linhas[3], {"C170", "1", "1001_C123", "",     "1,50000", "UN",   "10,00",  "0,00", "0", "000",
                             "1102", "",  "0,00",      "0,00", "0,00",    "0,00", "0,00",   "0,00", "0", "00",
                             "",     "",  "",          "",     "01",      "",     "1,6500", "",     "",  "0,00",
                             "01",   "",  "7,6000",    "",     "",        "0,76", "CTA"});
    // Compares the first eleven fields only. Sections 0 to 11 take in the empty text before the
    // first separator, and the final separator is put back so that the cut piece has the shape of
    // a whole line.
    EsperaCampos(linhas[4].section(u'|', 0, 11) + u'|', {"C170", "2", "", "", "", "", "0,00", "0,00", "0", "", "0000"});
    EsperaCampos(linhas[5], {"C175", "5102", "100,00", "", "01", "100,00", "1,65", "", "", "1,65", "01", "", "", "", "",
                             "", "", ""});
    // C990 counts itself: six lines written so far plus one give 7. The entries checked next hold
    // the C010 and the documents, but neither C001 nor C990.
    b->WriteRegistroC990();
    EXPECT_EQ(b->Conteudo().last(), "|C990|7|");
    EXPECT_EQ(Entradas(*b), (QStringList{"C010=1", "C100=1", "C170=2", "C175=1"}));
}

TEST(ContribBlocoC, C120ComNumeroDeDrawbackEmVinteDigitos) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    b->RegistroC010New();
    NotaC100(b, TCodSit::sdfRegular);
    TRegistroC120* c120 = b->RegistroC120New();
    c120->COD_DOC_IMP = TDoctoImporta::diSimplificadaImport;
    c120->NUM_DOC__IMP = QStringLiteral("DI1");
    c120->PIS_IMP = 2;
    // NUM_ACDRAW is filled with zeros on the left to 20 digits. The first C120 leaves it unset and
    // gets twenty zeros, not an empty field.
    b->RegistroC120New()->NUM_ACDRAW = QStringLiteral("12345");
    const QStringList linhas = EscreveC(b);
    ASSERT_EQ(linhas.size(), 5);
    EsperaCampos(linhas[3], {"C120", "1", "DI1", "2,00", "0,00", "00000000000000000000"});
    EsperaCampos(linhas[4], {"C120", "0", "", "0,00", "0,00", "00000000000000012345"});
    EXPECT_EQ(b->RegistroC120Count, 2);
}

TEST(ContribBlocoC, C175SemMascaraTaxasComQuatroDecimaisEmOitoDigitos) {
    Arquivo a;
    // With "#" as the mask, numbers lose their separator and keep their decimals as digits. The
    // count of decimals depends on the field: 100 becomes "10000" with two, the quantity 2.5
    // becomes "2500" with three and the unit rate 1.5 becomes "15000" with four. Only the
    // percentage rates are also padded to eight digits, 1.65 giving "00016500".
    a.sped.SetCurMascara(QStringLiteral("#"));
    TBloco_C* b = AbreC(a);
    b->RegistroC010New();
    NotaC100(b, TCodSit::sdfRegular);
    TRegistroC175* r = b->RegistroC175New();
    r->VL_OPR = 100.0;
    r->ALIQ_PIS = 1.65;
    r->QUANT_BC_PIS = 2.5;
    r->ALIQ_PIS_QUANT = 1.5;
    r->ALIQ_COFINS = 7.6;
    const QStringList linhas = EscreveC(b);
    ASSERT_EQ(linhas.size(), 4);
    EsperaCampos(linhas[3], {"C175", "0000", "10000", "", "01", "", "00016500", "2500", "15000", "", "01", "",
                             "00076000", "", "", "", "", ""});
}

TEST(ContribBlocoC, C180C181C185) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    b->RegistroC010New();
    TRegistroC180* c180 = b->RegistroC180New();
    c180->COD_MOD = QStringLiteral("65");
    c180->DT_DOC_INI = EncodeDate(2024, 3, 1);
    c180->DT_DOC_FIN = EncodeDate(2024, 3, 31);
    c180->COD_ITEM = QStringLiteral("123_C456");
    c180->COD_NCM = QStringLiteral("22021000");
    c180->VL_TOT_ITEM = 100;
    TRegistroC181* c181 = b->RegistroC181New();
    c181->CST_PIS = TCstPis::stpisValorAliquotaNormal;
    c181->CFOP = QStringLiteral("5102");
    c181->VL_ITEM = 100;
    c181->VL_BC_PIS = 100.0;
    c181->ALIQ_PIS = 1.65;
    c181->VL_PIS = 1.65;
    c181->COD_CTA = QStringLiteral("CTA");
    TRegistroC185* c185 = b->RegistroC185New();
    c185->CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    c185->CFOP = QStringLiteral("5102");
    c185->VL_ITEM = 100;
    c185->VL_BC_COFINS = 100.0;
    c185->ALIQ_COFINS = 7.6;
    c185->VL_COFINS = 7.6;
    c185->COD_CTA = QStringLiteral("CTA");
    TRegistroC188* c188 = b->RegistroC188New();
    c188->NUM_PROC = QStringLiteral("PROC1");
    c188->IND_PROC = TOrigemProcesso::opOutros;
    // Attaches to the C010, and from here on new C181 and C185 records go to this C180. Apart from
    // the model, padded to "02", its fields are empty and the total is "0,00".
    TRegistroC180* curto = b->RegistroC180New();
    curto->COD_MOD = QStringLiteral("2");
    // A CFOP longer than four characters is cut to the first four, "5102". The C185 below has none
    // and gets "0000".
    b->RegistroC181New()->CFOP = QStringLiteral("510299");
    b->RegistroC185New();
    const QStringList linhas = EscreveC(b);
    ASSERT_EQ(linhas.size(), 9);
    EXPECT_EQ(linhas[2], "|C180|65|01032024|31032024|123_C456|22021000||100,00|");
    EXPECT_EQ(linhas[3], "|C181|01|5102|100,00||100,00|1,6500|||1,65|CTA|");
    EXPECT_EQ(linhas[4], "|C185|01|5102|100,00||100,00|7,6000|||7,60|CTA|");
    EXPECT_EQ(linhas[5], "|C188|PROC1|9|");
    EsperaCampos(linhas[6], {"C180", "02", "", "", "", "", "", "0,00"});
    EsperaCampos(linhas[7], {"C181", "01", "5102", "0,00", "", "", "", "", "", "", ""});
    EsperaCampos(linhas[8], {"C185", "01", "0000", "0,00", "", "", "", "", "", "", ""});
    // Totals across both C180 groups. They outlast the writing, while the list under the C010,
    // checked last, is already empty.
    EXPECT_EQ(b->RegistroC180Count, 2);
    EXPECT_EQ(b->RegistroC181Count, 2);
    EXPECT_EQ(b->RegistroC185Count, 2);
    EXPECT_EQ(b->RegistroC188Count, 1);
    EXPECT_EQ(b->RegistroC001()->RegistroC010.Items(0)->RegistroC180.Count(), 0);
}

TEST(ContribBlocoC, C190C191C195C198C199) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    b->RegistroC010New();
    TRegistroC190* c190 = b->RegistroC190New();
    c190->COD_MOD = QStringLiteral("55");
    c190->DT_REF_FIN = EncodeDate(2024, 3, 31);
    c190->COD_ITEM = QStringLiteral("1001_C123");
    c190->VL_TOT_ITEM = 50;
    TRegistroC191* c191 = b->RegistroC191New();
    c191->CNPJ_CPF_PART = QStringLiteral("11222333000181");
    c191->CST_PIS = TCstPis::stpisValorAliquotaNormal;
    c191->VL_ITEM = 50;
    TRegistroC191* c1102 = b->RegistroC191New();
    // CFOP is a number in C191 and C195, not text as in C181. Left unset it is written as "0000",
    // as the record before this one shows.
    c1102->CFOP = 1102;
    c1102->VL_ITEM = 50;
    c1102->QUANT_BC_PIS = 2.0;
    // Zero and unset differ here: this value is written as "0,00", while the first C191 never sets
    // VL_PIS and has an empty field.
    c1102->VL_PIS = 0.0;
    TRegistroC195* c195 = b->RegistroC195New();
    c195->CNPJ_CPF_PART = QStringLiteral("11222333000181");
    c195->CFOP = 1102;
    // The C195 sets no tax value but still expects "0,00" in its last amount, where an unset C191
    // stays empty. The two records do not share this default.
    c195->VL_ITEM = 50;
    b->RegistroC198New()->NUM_PROC = QStringLiteral("P9");
    TRegistroC199* c199 = b->RegistroC199New();
    // The drawback number is not set either, and in C199 that gives an empty field, unlike the
    // twenty zeros of C120.
    c199->NUM_DOC__IMP = QStringLiteral("DI2");
    c199->VL_PIS_IMP = 1;
    const QStringList linhas = EscreveC(b);
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[2], "|C190|55||31032024|1001_C123|||50,00|");
    EsperaCampos(linhas[3], {"C191", "11222333000181", "01", "0000", "50,00", "", "", "", "", "", "", ""});
    EsperaCampos(linhas[4], {"C191", "", "01", "1102", "50,00", "", "", "", "2,00", "", "0,00", ""});
    EsperaCampos(linhas[5], {"C195", "11222333000181", "01", "1102", "50,00", "", "", "", "", "", "0,00", ""});
    EXPECT_EQ(linhas[6], "|C198|P9|1|");
    EXPECT_EQ(linhas[7], "|C199|0|DI2|1,00|0,00||");
    EXPECT_EQ(Entradas(*b), (QStringList{"C010=1", "C190=1", "C191=2", "C195=1", "C198=1", "C199=1"}));
}

TEST(ContribBlocoC, DoisC010CadaUmComSeuC180) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    // The item code is the tail of the CNPJ, "0181" or "0262", so each C180 line shows which
    // establishment it was built under. The counter runs across establishments and ends at 2.
    for (const char* cnpj : {"11222333000181", "11222333000262"}) {
        b->RegistroC010New()->CNPJ = QString::fromLatin1(cnpj);
        b->RegistroC180New()->COD_ITEM = QString::fromLatin1(cnpj).right(4);
    }
    const QStringList linhas = EscreveC(b);
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_TRUE(linhas[1].startsWith("|C010|11222333000181|"));
    EXPECT_TRUE(linhas[2].contains("|0181|"));
    EXPECT_TRUE(linhas[3].startsWith("|C010|11222333000262|"));
    EXPECT_TRUE(linhas[4].contains("|0262|"));
    EXPECT_EQ(b->RegistroC180Count, 2);
}

TEST(ContribBlocoC, ConstrutoresSemPaiNaoMudamAArvore) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    // There is no C010 yet, so the first-level records fail as well as the ones nested deeper.
    const QList<std::function<void()>> chamadas = {
        [&] { b->RegistroC100New(); }, [&] { b->RegistroC180New(); }, [&] { b->RegistroC190New(); },
        [&] { b->RegistroC170New(); }, [&] { b->RegistroC181New(); }, [&] { b->RegistroC199New(); },
    };
    for (const auto& chamada : chamadas)
        EXPECT_EQ(contribtest::MensagemDe(chamada), "List index out of bounds (-1)");
    // The C010 alone is not enough for C175 and C195, which hang one level lower. The failed calls
    // must not create the missing parent on the way: the C100 list is still empty at the end.
    b->RegistroC010New();
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroC175New(); }), "List index out of bounds (-1)");
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroC195New(); }), "List index out of bounds (-1)");
    EXPECT_EQ(b->RegistroC001()->RegistroC010.Items(0)->RegistroC100.Count(), 0);
}

// Records added under the last written C010 come before the new C010s.
TEST(ContribBlocoC, EscritaParcialNadaPerdeEmOrdem) {
    Arquivo a;
    TBloco_C* b = AbreC(a);
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    NotaC100(b, TCodSit::sdfRegular)->NUM_DOC = QStringLiteral("1");
    a.sped.IniciaGeracao();
    // Writes what has been added so far and leaves the block open: C990 must not appear yet, since
    // more records follow.
    a.sped.WriteBloco_C(false);
    // Its C010 has already been written, yet the tree must still accept the note. It has to come
    // out right after note 1, without a second line for that C010.
    NotaC100(b, TCodSit::sdfRegular)->NUM_DOC = QStringLiteral("2");
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000262");
    NotaC100(b, TCodSit::sdfRegular)->NUM_DOC = QStringLiteral("3");
    // Writes the remaining records and finishes the file, including the single C990 expected at
    // the end of the block.
    a.sped.SaveFileTXT();
    const QList<QString> linhas = a.Linhas();
    QStringList blocoC;
    for (const QString& l : linhas)
        if (l.startsWith("|C"))
            blocoC << l.section(u'|', 1, 1) + u' ' + (l.startsWith("|C100") ? l.section(u'|', 8, 8) : QString());
    EXPECT_EQ(blocoC, (QStringList{"C001 ", "C010 ", "C100 1", "C100 2", "C010 ", "C100 3", "C990 "}));
    // Seven lines over both writing calls, C990 included. The counts below ask for one 9900 entry
    // per code with the combined total, so the two calls must add up and not produce an entry
    // each.
    EXPECT_TRUE(linhas.contains("|C990|7|"));
    EXPECT_EQ(linhas.count("|9900|C100|3|"), 1);
    EXPECT_EQ(linhas.count("|9900|C010|2|"), 1);
    EXPECT_EQ(linhas.count("|9900|C001|1|"), 1);
    spedtest::ConfereBloco9(a.Bytes(), false);
}

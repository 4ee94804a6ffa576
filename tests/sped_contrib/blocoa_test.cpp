// Block A: the establishment and the service documents, line by line with
// hand-written fields; the writing in several calls.

#include "contrib_support_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::EncodeDate;

namespace {

// Marks A001 as having data, then hands back the block held by the Arquivo, so the Arquivo must
// stay in scope for as long as the pointer is used.
TBloco_A* AbreA(Arquivo& a) {
    TBloco_A* b = a.sped.Bloco_A();
    b->RegistroA001New()->IND_MOV = TIndMov::imComDados;
    return b;
}

// Writing A001 brings out the records below it as well, but not the closing A990. Index 0 is
// therefore A001, index 1 the first A010, and the expected sizes in the tests leave the closing
// line out.
QStringList EscreveA(TBloco_A* b) {
    b->WriteRegistroA001();
    return b->Conteudo();
}

// The invoice goes under the last A010 added, so one must exist before the call. Amounts are left
// unset; a test fills or overrides what it needs through the returned pointer, before the writing.
TRegistroA100* NotaA100(TBloco_A* b, TCodSit ASituacao, const char* ANumero) {
    TRegistroA100* r = b->RegistroA100New();
    r->IND_OPER = TIndOper::itoPrestado;
    r->IND_EMIT = TIndEmit::iedfProprio;
    r->COD_PART = QStringLiteral("P1");
    r->COD_SIT = ASituacao;
    r->SER = QStringLiteral("1");
    r->NUM_DOC = QString::fromLatin1(ANumero);
    r->CHV_NFSE = QStringLiteral("ABC");
    r->DT_DOC = EncodeDate(2024, 3, 5);
    r->DT_EXE_SERV = EncodeDate(2024, 3, 5);
    r->IND_PGTO = TIndPgto::tpVista;
    return r;
}

// Flattens the counts the block hands over for block 9 into "record=quantity" strings, so that one
// comparison checks the records, their order and their totals.
QStringList Entradas(const TBloco_A& ABloco) {
    TEntradasBloco9 entradas;
    ABloco.EntradasBloco9(entradas);
    QStringList r;
    for (const TEntradaBloco9& e : entradas)
        r << QStringLiteral("%1=%2").arg(e.REG_BLC).arg(e.QTD_REG_BLC);
    return r;
}

} // namespace

TEST(ContribBlocoA, A100RegularComDoisA170) {
    Arquivo a;
    TBloco_A* b = AbreA(a);
    b->RegistroA010New()->CNPJ = QStringLiteral("11222333000181");
    TRegistroA100* r = NotaA100(b, TCodSit::sdfRegular, "123");
    r->VL_DOC = 100.0;
    r->VL_BC_PIS = 100.0;
    r->VL_PIS = 0.65;
    r->VL_BC_COFINS = 100.0;
    r->VL_COFINS = 3.0;
    r->VL_ISS = 0.0;
    TRegistroA170* item = b->RegistroA170New();
    item->NUM_ITEM = 1;
    item->COD_ITEM = QStringLiteral("S1");
    item->VL_ITEM = 100.0;
    item->NAT_BC_CRED = TNatBcCred::bccAqBensUtiComoInsumo;
    item->VL_BC_PIS = 100.0;
    item->ALIQ_PIS = 0.65;
    item->VL_PIS = 0.65;
    item->VL_BC_COFINS = 100.0;
    item->ALIQ_COFINS = 3.0;
    item->VL_COFINS = 3.0;
    // Only the item number is set here, which shows what an item writes for fields nobody filled.
    b->RegistroA170New()->NUM_ITEM = 2;
    const QStringList linhas = EscreveA(b);
    // A001, A010, A100 and the two A170.
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas[1], "|A010|11222333000181|");
    // The empty field between the series and the number was never set, while the unset amounts at
    // the end come out as 0,00 because the invoice is regular.
    EXPECT_EQ(linhas[2],
              "|A100|1|0|P1|00|1||123|ABC|05032024|05032024|100,00|0|0,00|100,00|0,65|100,00|3,00|0,00|0,00|0,00|");
    EsperaCampos(linhas[3], {"A170", "1", "S1", "", "100,00", "0,00", "02", "0", "01", "100,00", "0,65", "0,65", "01",
                             "100,00", "3,00", "3,00", "", ""});
    // Unset amounts become 0,00 and the unset credit nature stays empty, yet the "0" after it and
    // both "01" codes are written by default.
    EsperaCampos(linhas[4], {"A170", "2", "", "", "0,00", "0,00", "", "0", "01", "0,00", "0,00", "0,00", "01", "0,00",
                             "0,00", "0,00", "", ""});
    b->WriteRegistroA990();
    // The closing line counts itself: five lines before it plus one.
    EXPECT_EQ(b->Conteudo().last(), "|A990|6|");
    EXPECT_EQ(Entradas(*b), (QStringList{"A010=1", "A100=1", "A170=2"}));
}

TEST(ContribBlocoA, SituacoesDoA100) {
    struct Caso {
        TCodSit sit;
        QStringList campos;
    };
    // The cancelled invoice loses its key, dates and payment indicator although NotaA100 filled
    // them, and its zero amounts become empty fields. The ISS of 5,00 survives because it is not
    // zero. The other situation keeps all of these and writes its zeros as 0,00.
    const QList<Caso> casos = {
        {TCodSit::sdfCancelado,
         {"A100", "1", "0", "P1", "02", "1", "", "124", "", "", "", "", "", "", "", "", "", "", "", "", "5,00"}},
        // Only "02" is cancelled; another situation writes its two digits.
        {TCodSit::sdfExtRegular,
         {"A100", "1", "0",    "P1",   "01",   "1",    "",     "124",  "ABC",  "05032024", "05032024",
          "0,00", "1", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "5,00"}},
    };
    for (const Caso& c : casos) {
        Arquivo a;
        TBloco_A* b = AbreA(a);
        b->RegistroA010New();
        TRegistroA100* r = NotaA100(b, c.sit, "124");
        // Payment in instalments writes "1", so the field differs from the "0" of the cash payment
        // that NotaA100 sets.
        r->IND_PGTO = TIndPgto::tpPrazo;
        r->VL_DOC = 0.0;
        r->VL_ISS = 5.0;
        const QStringList linhas = EscreveA(b);
        ASSERT_EQ(linhas.size(), 3);
        EsperaCampos(linhas[2], c.campos);
    }
}

TEST(ContribBlocoA, IndPgtoSemPagamentoNoveEmQualquerPeriodo) {
    for (int ano : {2012, 2024}) {
        Arquivo a(ano, 6);
        TBloco_A* b = AbreA(a);
        b->RegistroA010New();
        NotaA100(b, TCodSit::sdfRegular, "1")->IND_PGTO = TIndPgto::tpSemPagamento;
        const QStringList linhas = EscreveA(b);
        ASSERT_EQ(linhas.size(), 3);
        // The line starts with a bar, so element 0 of the split is empty and index 13 is the
        // thirteenth field, counting the record name as the first. On a shorter line value() gives
        // an empty string, and the comparison fails instead of reading past the end.
        EXPECT_EQ(linhas[2].split(u'|').value(13), "9") << ano;
    }
}

TEST(ContribBlocoA, CnpjDoA010) {
    struct Caso {
        QString cnpj;
        QString campo;
        int achados;
    };
    // An empty CNPJ becomes fourteen zeros without a finding. Thirteen digits gain a leading zero
    // and fourteen with a wrong check digit go out unchanged, each with one finding.
    const QList<Caso> casos = {
        {"", "00000000000000", 0},
        {"1222333000181", "01222333000181", 1},
        {"11222333000182", "11222333000182", 1},
    };
    for (const Caso& c : casos) {
        Arquivo a;
        TBloco_A* b = AbreA(a);
        QStringList achados;
        // The callback must be in place before the writing, which is when the findings counted
        // below are gathered. A finding does not stop the line from being written.
        b->SetOnError([&](const QString& m) { achados << m; });
        b->RegistroA010New()->CNPJ = c.cnpj;
        const QStringList linhas = EscreveA(b);
        ASSERT_EQ(linhas.size(), 2);
        EsperaCampos(linhas[1], {"A010", c.campo});
        EXPECT_EQ(achados.size(), c.achados) << c.cnpj.toStdString();
    }
}

TEST(ContribBlocoA, A110A111A120ESemMascara) {
    Arquivo a;
    // With this mask the decimal comma disappears and the digits stay: 10.00 is written as 1000
    // and zero as 000.
    a.sped.SetCurMascara(QStringLiteral("#"));
    TBloco_A* b = AbreA(a);
    b->RegistroA010New();
    NotaA100(b, TCodSit::sdfRegular, "1")->VL_DOC = 100.0;
    TRegistroA110* a110 = b->RegistroA110New();
    a110->COD_INF = QStringLiteral("I1");
    a110->TXT_COMPL = QStringLiteral("TEXTO");
    b->RegistroA111New()->NUM_PROC = QStringLiteral("PR1");
    TRegistroA120* a120 = b->RegistroA120New();
    a120->VL_TOT_SERV = 10.0;
    a120->DT_PAG_PIS = EncodeDate(2024, 3, 10);
    a120->LOC_EXE_SERV = TLocalExecServico::lesExecutExterior;
    TRegistroA170* item = b->RegistroA170New();
    item->NUM_ITEM = 1;
    item->VL_ITEM = 100.0;
    item->ALIQ_PIS = 1.65;
    item->ALIQ_COFINS = 7.6;
    const QStringList linhas = EscreveA(b);
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[3], "|A110|I1|TEXTO|");
    // The trailing 1 is the default of a field left unset here.
    EXPECT_EQ(linhas[4], "|A111|PR1|1|");
    // The second payment date was not set and stays empty, unlike the unset amounts, which become
    // 000.
    EsperaCampos(linhas[5], {"A120", "1000", "000", "000", "10032024", "000", "000", "", "1"});
    // The rates keep four decimals under this mask, so 1.65 gives 16500 and 7.6 gives 76000, while
    // the amount of 100.00 keeps two and gives 10000.
    EsperaCampos(linhas[6], {"A170", "1", "", "", "10000", "000", "", "0", "01", "000", "16500", "000", "01", "000",
                             "76000", "000", "", ""});
}

TEST(ContribBlocoA, ConstrutoresSemPai) {
    Arquivo a;
    TBloco_A* b = AbreA(a);
    // A new record goes under the last parent in the list; with no A010 the last index is 0 - 1,
    // hence the -1 in the message.
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroA100New(); }), "List index out of bounds (-1)");
    b->RegistroA010New();
    // There is an A010 now but still no A100, and these four records hang from an A100, so each
    // call fails in the same way.
    for (const std::function<void()>& chamada :
         QList<std::function<void()>>{[&] { b->RegistroA110New(); }, [&] { b->RegistroA111New(); },
                                      [&] { b->RegistroA120New(); }, [&] { b->RegistroA170New(); }})
        EXPECT_EQ(contribtest::MensagemDe(chamada), "List index out of bounds (-1)");
}

// Documents added under the last written A010 come before the new A010s.
TEST(ContribBlocoA, EscritaParcialNadaPerdeEmOrdem) {
    Arquivo a;
    TBloco_A* b = AbreA(a);
    b->RegistroA010New()->CNPJ = QStringLiteral("11222333000181");
    NotaA100(b, TCodSit::sdfRegular, "1");
    a.sped.IniciaGeracao();
    // Writes what block A holds so far, A001, the first A010 and invoice 1, and leaves the block
    // open for more.
    a.sped.WriteBloco_A(false);
    // Still belongs to the first A010, whose own line has already been written; the later writing
    // must add the invoice without repeating that line.
    NotaA100(b, TCodSit::sdfRegular, "2");
    b->RegistroA170New()->NUM_ITEM = 1;
    b->RegistroA010New()->CNPJ = QStringLiteral("11222333000262");
    NotaA100(b, TCodSit::sdfRegular, "3");
    // Writes the records still pending, then closes the block and the file.
    a.sped.SaveFileTXT();
    const QList<QString> linhas = a.Linhas();
    QStringList blocoA;
    // Reduces each block A line to its record name and, for an A100, its document number in field
    // 8. The other records keep the trailing space, which the expected list repeats.
    for (const QString& l : linhas)
        if (l.startsWith("|A"))
            blocoA << l.section(u'|', 1, 1) + u' ' + (l.startsWith("|A100") ? l.section(u'|', 8, 8) : QString());
    EXPECT_EQ(blocoA, (QStringList{"A001 ", "A010 ", "A100 1", "A100 2", "A170 ", "A010 ", "A100 3", "A990 "}));
    // Seven lines over both writings plus the closing one, so the count carries on from one call
    // to the next.
    EXPECT_TRUE(linhas.contains("|A990|8|"));
    // One invoice from the first writing and two from the second.
    EXPECT_EQ(linhas.count("|9900|A100|3|"), 1);
    EXPECT_EQ(linhas.count("|9900|A010|2|"), 1);
    EXPECT_EQ(linhas.count("|9900|A001|1|"), 1);
    spedtest::ConfereBloco9(a.Bytes(), false);
}

TEST(ContribBlocoA, ValorNaoNumericoLevanta) {
    Arquivo a;
    TBloco_A* b = AbreA(a);
    b->RegistroA010New();
    // The field accepts the text as it is; the conversion to a number, and so the exception, comes
    // only when the line is written.
    NotaA100(b, TCodSit::sdfRegular, "1")->VL_DOC = QStringLiteral("abc");
    EXPECT_EQ(contribtest::MensagemDe([&] { b->WriteRegistroA001(); }),
              "Parâmetro \"Value\" não possui um valor numérico.");
}

// Whole files written from trees built in code, compared byte for byte with
// hand-made golden files, and each file's block 9 checked against its lines.

#include "contrib_support_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::Golden;
using platform::EncodeDate;

namespace {

// The 9900 order of the blocks written here: block 0's registers, then the
// other blocks, in the order of the file's control table (which is not
// always the order of first appearance).
const QStringList Ordem9900Completa = {
    "0000", "0001", "0035", "0100", "0110", "0111", "0140", "0145", "0150", "0190", "0200", "0205", "0206", "0208",
    "0400", "0450", "0500", "0600", "0900", "0990", "A001", "A990", "C001", "C990", "D001", "D990", "F001", "F990",
    "I001", "I990", "M001", "M990", "P001", "P990", "1001", "1900", "1990", "9001", "9900", "9990", "9999"};

// Builds one tree holding the block 0 registers of the 9900 list above and two totals of block 1.
// The New calls take no parent: a child register belongs to the parent made last, so the order of
// the calls is part of the data. Moving a call can change the file and break the comparison with
// its golden copy, which two tests below make.
void PreencheBlocos0e1(TSPEDPisCofins& ASped) {
    TBloco_0* b = ASped.Bloco_0();
    TRegistro0000* r0000 = b->Registro0000New();
    // A rectifying file names the receipt of the file it replaces, so this field and the next go
    // together.
    r0000->TIPO_ESCRIT = TTipoEscrit::tpEscrRetificadora;
    r0000->NUM_REC_ANTERIOR = QStringLiteral("1234567890");
    r0000->SUFRAMA = QStringLiteral("12345");

    TRegistro0035* r0035 = b->Registro0035New();
    r0035->COD_SCP = QStringLiteral("11222333000262");
    r0035->DESC_SCP = QStringLiteral("SCP OBRA");

    TRegistro0100* r0100 = b->Registro0100New();
    r0100->NOME = QStringLiteral("CONTABIL EXEMPLO");
    r0100->CRC = QStringLiteral("TO012345O6");
    r0100->CNPJ = QStringLiteral("11444777000161");
    r0100->CEP = QStringLiteral("77804");
    r0100->ENDERECO = QStringLiteral("RUA DAS FLORES");
    r0100->NUM = QStringLiteral("100");
    r0100->BAIRRO = QStringLiteral("CENTRO");
    r0100->FONE = QStringLiteral("63991234567"); // a mobile number keeps its eleven digits
    r0100->EMAIL = QStringLiteral("contab@exemplo.com.br");
    r0100->COD_MUN = 1702109;

    TRegistro0110* r0110 = b->Registro0110New();
    r0110->COD_INC_TRIB = TCodIncTrib::codEscrOpIncNaoCumulativo;
    r0110->IND_APRO_CRED = TIndAproCred::indMetodoDeRateioProporcional;
    r0110->IND_REG_CUM = TIndRegCum::codRegimeCompetEscritDetalhada; // not written: not cumulative
    TRegistro0111* r0111 = b->Registro0111New();
    // Decimal amounts are given as text, so they reach Currency without passing through a binary
    // fraction. The total is typed in, not added up here: 1000.50 + 200 = 1200.50.
    r0111->REC_BRU_NCUM_TRIB_MI = platform::Currency::fromString("1000.50");
    r0111->REC_BRU_NCUM_NT_MI = 200;
    r0111->REC_BRU_TOTAL = platform::Currency::fromString("1200.50");

    // First establishment. The 0145, 0190, 0200, 0400 and 0450 registers made before the second
    // 0140 belong to it.
    TRegistro0140* matriz = b->Registro0140New();
    matriz->COD_EST = QStringLiteral("MATRIZ");
    matriz->NOME = QStringLiteral("LOJA MODELO LTDA");
    matriz->CNPJ = QStringLiteral("11222333000181");
    matriz->UF = QStringLiteral("TO");
    matriz->IE = QStringLiteral("290000000");
    matriz->COD_MUN = 1702109;
    matriz->IM = QStringLiteral("12345");
    // The two parts add up to the total: 4000 + 1000 = 5000.
    TRegistro0145* r0145 = b->Registro0145New();
    r0145->COD_INC_TRIB = QStringLiteral("1");
    r0145->VL_REC_TOT = 5000;
    r0145->VL_REC_ATIV = 4000;
    r0145->VL_REC_DEMAIS_ATIV = 1000;
    TRegistro0190* un = b->Registro0190New();
    un->UNID = QStringLiteral("UN");
    un->DESCR = QStringLiteral("UNIDADE");
    // UNID_INV repeats the code of the 0190 just made, so the two change together. The 0205, 0206
    // and 0208 that follow hang below this item.
    TRegistro0200* r0200 = b->Registro0200New();
    r0200->COD_ITEM = QStringLiteral("1001_C123");
    r0200->DESCR_ITEM = QStringLiteral("ACUCAR CRISTAL 1KG");
    r0200->COD_BARRA = QStringLiteral("7891234567895");
    r0200->UNID_INV = QStringLiteral("UN");
    r0200->TIPO_ITEM = TTipoItem::tiMercadoriaRevenda;
    r0200->COD_NCM = QStringLiteral("17019900");
    r0200->COD_GEN = QStringLiteral("17");
    r0200->ALIQ_ICMS = 18.0;
    TRegistro0205* r0205 = b->Registro0205New();
    r0205->DESCR_ANT_ITEM = QStringLiteral("ACUCAR 1KG");
    // The old description is valid up to 29 February, 2024 being a leap year: the day before the
    // month of this file begins.
    r0205->DT_INI = EncodeDate(2024, 1, 1);
    r0205->DT_FIM = EncodeDate(2024, 2, 29);
    r0205->COD_ANT_ITEM = QStringLiteral("1001");
    b->Registro0206New()->COD_COMB = QStringLiteral("820101001");
    TRegistro0208* r0208 = b->Registro0208New();
    r0208->COD_TAB = TIndCodIncidencia::codIndTabI;
    r0208->COD_GRU = QStringLiteral("10");
    r0208->MARCA_COM = QStringLiteral("MARCA X");
    TRegistro0400* r0400 = b->Registro0400New();
    r0400->COD_NAT = QStringLiteral("5102");
    r0400->DESCR_NAT = QStringLiteral("VENDA DE MERCADORIA");
    TRegistro0450* r0450 = b->Registro0450New();
    r0450->COD_INF = QStringLiteral("1");
    r0450->TXT = QStringLiteral("DOCUMENTO EMITIDO POR ME");

    // From here on, new child registers go to this second establishment, so a 0200 or 0400 meant
    // for the first one has to be made above this line.
    TRegistro0140* filial = b->Registro0140New();
    filial->COD_EST = QStringLiteral("FILIAL");
    filial->NOME = QStringLiteral("LOJA MODELO FILIAL");
    filial->CNPJ = QStringLiteral("11222333000262");
    filial->UF = QStringLiteral("TO");
    filial->IE = QStringLiteral("290000001");
    filial->COD_MUN = 1721000;
    // First 0150 of the tree, made after the first establishment already has its 0190. This puts
    // 0190 ahead of 0150 in the file, the case that the block 9 check of the full test has to
    // allow for.
    TRegistro0150* brasil = b->Registro0150New();
    brasil->COD_PART = QStringLiteral("C001");
    brasil->NOME = QStringLiteral("CLIENTE BRASIL");
    // Text and not a number, so the leading zero is kept.
    brasil->COD_PAIS = QStringLiteral("01058");
    brasil->CNPJ = QStringLiteral("11444777000161");
    brasil->COD_MUN = 1721000;
    brasil->ENDERECO = QStringLiteral("AV JK");
    brasil->NUM = QStringLiteral("10");
    brasil->BAIRRO = QStringLiteral("PLANO DIRETOR");
    TRegistro0150* exterior = b->Registro0150New();
    exterior->COD_PART = QStringLiteral("F001");
    exterior->NOME = QStringLiteral("FORNECEDOR EXTERIOR");
    exterior->COD_PAIS = QStringLiteral("00639");
    exterior->COD_MUN = 9999999; // abroad: not written
    exterior->ENDERECO = QStringLiteral("CALLE 1");
    TRegistro0190* kg = b->Registro0190New();
    kg->UNID = QStringLiteral("KG");
    kg->DESCR = QStringLiteral("QUILOGRAMA");

    // 0500, 0600 and 0900 belong to the whole file, not to the establishment made last.
    TRegistro0500* r0500 = b->Registro0500New();
    r0500->DT_ALT = EncodeDate(2024, 1, 1);
    r0500->COD_NAT_CC = TNaturezaConta::ncgResultado;
    r0500->IND_CTA = TIndCTA::indCTAnalitica;
    r0500->NIVEL = QStringLiteral("5");
    r0500->COD_CTA = QStringLiteral("3.1.1.01");
    r0500->NOME_CTA = QStringLiteral("RECEITA DE VENDAS");
    TRegistro0600* r0600 = b->Registro0600New();
    r0600->DT_ALT = EncodeDate(2024, 1, 1);
    r0600->COD_CCUS = QStringLiteral("01");
    r0600->CCUS = QStringLiteral("LOJA");
    // Block C is the sole block given revenue here, so the totals of the period repeat its
    // figures: 5000 and 100.5.
    TRegistro0900* r0900 = b->Registro0900New();
    r0900->REC_TOTAL_BLOCO_C = 5000.0;
    r0900->REC_NRB_BLOCO_C = 100.5;
    r0900->REC_TOTAL_PERIODO = 5000.0;
    r0900->REC_TOTAL_NRB_PERIODO = 100.5;

    TBloco_1* b1 = ASped.Bloco_1();
    b1->Registro1001New()->IND_MOV = TIndMov::imComDados;
    TRegistro1900* regular = b1->Registro1900New();
    regular->CNPJ = QStringLiteral("11222333000181");
    regular->COD_MOD = QStringLiteral("55");
    regular->SER = QStringLiteral("1");
    regular->COD_SIT = TCodSitF::csffRegular;
    regular->VL_TOT_REC = 4500;
    regular->QUANT_DOC = 120;
    regular->CST_PIS = TCstPis::stpisValorAliquotaNormal;
    regular->CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    regular->CFOP = 5102;
    // The same account that the 0500 above declares.
    regular->COD_CTA = QStringLiteral("3.1.1.01");
    // A total of cancelled documents has a count but no revenue, CFOP or account, and both CST
    // fields take their "none" value.
    TRegistro1900* cancelado = b1->Registro1900New();
    cancelado->CNPJ = QStringLiteral("11222333000181");
    cancelado->COD_MOD = QStringLiteral("65");
    cancelado->SER = QStringLiteral("2");
    cancelado->COD_SIT = TCodSitF::csfCancelado;
    cancelado->QUANT_DOC = 3;
    cancelado->CST_PIS = TCstPis::stpisNenhum;
    cancelado->CST_COFINS = TCstCofins::stcofinsNenhum;
    // The full test looks for these accented letters in the written bytes; plain ASCII text here
    // would leave its encoding check without a subject.
    cancelado->INF_COMPL = QStringLiteral("Emissão cancelada, sem operação");
}

} // namespace

// The smallest tree: an opener flagged "with data" and no block 0 register added below it by the
// test.
TEST(ContribGolden, Bloco0SozinhoMarco2024) {
    Arquivo a;
    a.sped.Bloco_0()->Registro0001New()->IND_MOV = TIndMov::imComDados;
    const QByteArray bytes = a.Grava();
    EXPECT_EQ(bytes, spedtest::LerArquivo(Golden("bloco0_vazio_2024_03.txt")));
    spedtest::ConfereBloco9(bytes);
}

TEST(ContribGolden, Blocos0e1ComTodosOsRegistrosDoBloco0) {
    Arquivo a;
    PreencheBlocos0e1(a.sped);
    const QByteArray bytes = a.Grava();
    EXPECT_EQ(bytes, spedtest::LerArquivo(Golden("blocos0e1_2024_03.txt")));
    // 0150 stands after 0190 in the file, yet before it in 9900.
    spedtest::ConfereBloco9(bytes, false);
    // The call above passes false because first appearance and 9900 order differ here, so the
    // order is compared with the written-out list instead. A new register type in the fill
    // function needs its place in that list as well as in the golden file.
    EXPECT_EQ(spedtest::Ordem9900(spedtest::Linhas(bytes)), Ordem9900Completa);
    // One byte for each accented letter, E3 and E7 as in Latin-1, where UTF-8 would use two. Each
    // hex escape ends in time because neither "o" nor a backslash is a hex digit; a letter from a
    // to f there would be swallowed.
    EXPECT_TRUE(bytes.contains("Emiss\xE3o cancelada, sem opera\xE7\xE3o"));
}

// Block I: from 2013-07-01 on, between F990 and M001, counted in 9999 (a file
// of September 2013 has it); before July 2013 it is left out.
TEST(ContribGolden, BlocoIComDadosSoDeJulhoDe2013EmDiante) {
    struct Caso {
        int ano, mes;
        bool blocoI;
        int total;
    };
    // The totals differ by four lines: I001 and I990 themselves, plus the 9900 line that counts
    // each of them, so 43 + 4 = 47.
    for (const Caso& c : {Caso{2014, 1, true, 47}, Caso{2013, 9, true, 47}, Caso{2013, 6, false, 43}}) {
        // Shows the month of a failing case as one number, such as 201309.
        SCOPED_TRACE(c.ano * 100 + c.mes);
        Arquivo a(c.ano, c.mes);
        a.sped.Bloco_0()->Registro0001New()->IND_MOV = TIndMov::imComDados;
        // Filled in for June 2013 too, so the period alone decides whether the block is written.
        a.sped.Bloco_I()->RegistroI001New()->IND_MOV = TIndMov::imComDados;
        const QByteArray bytes = a.Grava();
        const QList<QString> linhas = spedtest::Linhas(bytes);
        spedtest::ConfereBloco9(bytes);
        EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(c.total));
        const qsizetype f990 = linhas.indexOf("|F990|2|");
        // indexOf gives -1 when the line is missing, and the lookups below would then read from
        // the top of the file; ASSERT leaves the test first.
        ASSERT_GE(f990, 0);
        if (c.blocoI) {
            // 0 means "with data": the opener keeps the flag it was given although nothing hangs
            // below it, while the untouched block M says 1.
            EXPECT_EQ(linhas.at(f990 + 1), "|I001|0|");
            EXPECT_EQ(linhas.at(f990 + 2), "|I990|2|");
            EXPECT_EQ(linhas.at(f990 + 3), "|M001|1|");
            EXPECT_TRUE(linhas.contains("|9900|I001|1|"));
        } else {
            EXPECT_EQ(linhas.at(f990 + 1), "|M001|1|");
            // Searching the whole file covers both the opener and its count in 9900.
            EXPECT_FALSE(bytes.contains("I001"));
        }
    }
}

// The buffer size changes when lines reach the disk, never the file.
TEST(ContribGolden, LinhasBufferNaoMudaOArquivo) {
    for (int buffer : {0, 1, 1000}) {
        SCOPED_TRACE(buffer);
        Arquivo a;
        a.sped.SetLinhasBuffer(buffer);
        PreencheBlocos0e1(a.sped);
        EXPECT_EQ(a.Grava(), spedtest::LerArquivo(Golden("blocos0e1_2024_03.txt")));
    }
    // A block of 2500 lines goes out in several appends.
    QByteArray primeiro;
    for (int buffer : {0, 1, 1000}) {
        SCOPED_TRACE(buffer);
        Arquivo a;
        a.sped.SetLinhasBuffer(buffer);
        // The 0190 registers need an establishment to hang from.
        a.sped.Bloco_0()->Registro0140New();
        for (int i = 0; i < 2500; ++i)
            a.sped.Bloco_0()->Registro0190New()->UNID = QString::number(i);
        const QByteArray bytes = a.Grava();
        spedtest::ConfereBloco9(bytes);
        // The line end is part of the search, so this also proves that lines close with CR LF.
        EXPECT_TRUE(bytes.contains("|9900|0190|2500|\r\n"));
        if (primeiro.isEmpty())
            primeiro = bytes;
        // The first pass compares the file with itself; the passes with 1 and 1000 are the ones
        // that test something.
        EXPECT_EQ(bytes, primeiro);
    }
}

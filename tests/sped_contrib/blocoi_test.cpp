// Block I: the lines of one establishment, the process origin, the CNPJ
// finding, the date gate and the writing in several calls.

#include "contrib_support_test.h"

#include "sped/contrib/bloco_i.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;

namespace {

// Works on the start of the line, so "|I" gives the block itself and "|9900|I" its entries in
// block 9, both in file order.
QStringList ComPrefixo(const QList<QString>& ALinhas, const char* APrefixo) {
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String(APrefixo)))
            r.append(l);
    return r;
}

// Marks the block as having data but adds no establishment, because some cases need exactly this
// state. A test that wants I100 must build an I010 first.
TBloco_I* ComDados(Arquivo& A) {
    TBloco_I* b = A.sped.Bloco_I();
    b->RegistroI001New()->IND_MOV = TIndMov::imComDados;
    return b;
}

} // namespace

// The short codes are padded to their fields: activity 1 becomes 01, field number 3 becomes 03 and
// detail 101 becomes 00101. The rate has two decimals in I100, so 0.65 gives 0,65 where other
// blocks write four.
TEST(ContribBlocoI, UmEstabelecimentoComReceitaProcessoEDetalhe) {
    Arquivo a(2014, 1);
    TBloco_I* b = ComDados(a);
    TRegistroI010* est = b->RegistroI010New();
    est->CNPJ = QStringLiteral("11222333000181");
    est->IND_ATIV = 1;
    TRegistroI100* rec = b->RegistroI100New();
    rec->VL_REC = 1000.5;
    rec->CST_PIS_COFINS = TCstPisCofins::stpiscofinsOperTribuComAliqBasica;
    rec->VL_BC_PIS = 1000;
    rec->ALIQ_PIS = 0.65;
    rec->VL_PIS = 6.5;
    TRegistroI199* proc = b->RegistroI199New();
    proc->NUM_PROC = QStringLiteral("77");
    proc->IND_PROC = TOrigemProcesso::opNenhum;
    // Attaches to the same I100 as the process reference above; the lines of I199 come before
    // those of I200.
    TRegistroI200* det = b->RegistroI200New();
    det->NUM_CAMPO = QStringLiteral("3");
    det->COD_DET = QStringLiteral("101");
    det->DET_VALOR = 12.34;
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    const QStringList i = ComPrefixo(linhas, "|I");
    ASSERT_EQ(i.size(), 6);
    EXPECT_EQ(i.at(0), "|I001|0|");
    EsperaCampos(i.at(1), {"I010", "11222333000181", "01", ""});
    EsperaCampos(i.at(2),
                 {"I100", "1000,50", "01", "0,00", "0,00", "1000,00", "0,65", "6,50", "0,00", "0,00", "0,00", ""});
    // opNenhum: an empty origin, as every other process reference.
    EsperaCampos(i.at(3), {"I199", "77", ""});
    EsperaCampos(i.at(4), {"I200", "03", "00101", "12,34", "", ""});
    EXPECT_EQ(i.at(5), "|I990|6|");
    EXPECT_EQ(ComPrefixo(linhas, "|9900|I"), QStringList({"|9900|I001|1|", "|9900|I010|1|", "|9900|I100|1|",
                                                          "|9900|I199|1|", "|9900|I200|1|", "|9900|I990|1|"}));
}

// June 2013 gives no line at all, not even opener and closer, although the block was marked as
// having data. From July 2013 on both are written, and the opener carries the indicator it was
// given.
TEST(ContribBlocoI, PortaoDeDataESemRegistros) {
    struct Caso {
        int ano;
        int mes;
        bool comDados;
        QStringList esperadas;
    };
    for (const Caso& c : {Caso{2014, 1, true, {"|I001|0|", "|I990|2|"}}, Caso{2013, 9, true, {"|I001|0|", "|I990|2|"}},
                          Caso{2013, 7, false, {"|I001|1|", "|I990|2|"}}, Caso{2013, 6, true, {}},
                          Caso{2014, 1, false, {"|I001|1|", "|I990|2|"}}}) {
        // Year and month as one number, such as 201306. The first and last cases share 201401 and
        // differ only in the data indicator.
        SCOPED_TRACE(c.ano * 100 + c.mes);
        Arquivo a(c.ano, c.mes);
        if (c.comDados)
            ComDados(a);
        else
            a.sped.Bloco_I()->RegistroI001New()->IND_MOV = TIndMov::imSemDados;
        const QList<QString> linhas = spedtest::Linhas(a.Grava());
        EXPECT_EQ(ComPrefixo(linhas, "|I"), c.esperadas);
        // Each register occurs at most once here, so there are as many entries as lines, and none
        // when the block is left out.
        EXPECT_EQ(ComPrefixo(linhas, "|9900|I").size(), c.esperadas.size());
        EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    }
}

TEST(ContribBlocoI, CnpjInvalidoVaiAoOnErrorEALinhaFica) {
    Arquivo a(2014, 1);
    QStringList achados;
    a.sped.SetOnError([&](const QString& m) { achados.append(m); });
    TBloco_I* b = ComDados(a);
    // Wrong check digits, 00 for 81: the line keeps the number as typed. The activity was not set
    // and gives 00.
    b->RegistroI010New()->CNPJ = QStringLiteral("11222333000100");
    b->RegistroI010New(); // empty: no finding, fourteen zeros
    EXPECT_EQ(ComPrefixo(spedtest::Linhas(a.Grava()), "|I"),
              QStringList({"|I001|0|", "|I010|11222333000100|00||", "|I010|00000000000000|00||", "|I990|4|"}));
    EXPECT_EQ(achados.filter("I-010"),
              QStringList({"(I-010) ESTABELECIMENTO: O CNPJ \"11222333000100\" digitado é inválido!"}));
}

// Written in two calls: the opener once, each record once, none lost.
TEST(ContribBlocoI, EscritaEmDuasChamadasNaoPerdeRegistro) {
    Arquivo a(2014, 1);
    TBloco_I* b = ComDados(a);
    // This test calls the block's own writer and not Grava, so it hands over the start date
    // itself; the date gate depends on the period.
    b->SetDT_INI(a.sped.DT_INI());
    b->RegistroI010New()->CNPJ = QStringLiteral("11222333000181");
    b->RegistroI100New()->VL_REC = 1;
    b->WriteRegistroI001();
    // Added to an establishment whose line is already out. The second call must write this record
    // without writing that I010 or the first I100 again.
    b->RegistroI100New()->VL_REC = 2;
    // The same CNPJ again makes a second I010; equal establishments are not merged.
    b->RegistroI010New()->CNPJ = QStringLiteral("11222333000181");
    b->RegistroI100New()->VL_REC = 3;
    b->WriteRegistroI001();
    QStringList linhas = b->Conteudo();
    // Strips the line ends that the block's content may carry, so the prefix checks see the bare
    // line.
    for (QString& l : linhas)
        l = l.trimmed();
    EXPECT_EQ(linhas.filter("|I001|").size(), 1);
    EXPECT_EQ(linhas.filter("|I010|").size(), 2);
    ASSERT_EQ(linhas.filter("|I100|").size(), 3);
    EXPECT_TRUE(linhas.filter("|I100|").at(1).startsWith("|I100|2,00|"));
    EXPECT_TRUE(linhas.filter("|I100|").at(2).startsWith("|I100|3,00|"));
    // The counters add up over both calls: one and one establishments, one and two receipts.
    EXPECT_EQ(b->RegistroI010Count, 2);
    EXPECT_EQ(b->RegistroI100Count, 3);
}

TEST(ContribBlocoI, ConstrutoresSemPaiFalham) {
    Arquivo a(2014, 1);
    TBloco_I* b = a.sped.Bloco_I();
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroI100New(); }), "List index out of bounds (-1)");
    b->RegistroI010New();
    b->RegistroI100New();
    // Both an I010 and an I100 exist by now, yet I399 still finds no parent: a receipt does not
    // serve as one for it.
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroI399New(); }), "List index out of bounds (-1)");
}

// Complements of the C100 family: layout and date gates, code tables, the
// silent checks and the line hooks.

#include "blocks_support_test.h"

#include "sped/efd/bloco_c.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::EsperaCampos;
using platform::EncodeDate;
using enum TVersaoLeiauteSPEDFiscal;

namespace {

// Starts every test from block C opened with data and one C100 of model 01. Tests then call the
// New methods, which take no parent argument: a child goes under the parent created last, so the
// order of calls shapes the tree.
struct BlocoC : blockstest::Componente {
    TBloco_C* c;
    QStringList erros;
    BlocoC(TVersaoLeiauteSPEDFiscal AVer, int AAno, int AMes, const QString& AUF = QStringLiteral("SP"))
        : Componente(AVer, AAno, AMes, AUF), c(sped.Bloco_C()) {
        // The handler keeps a pointer to this object, so a fixture must stay where it was built; a
        // copy would still report into the original's list.
        sped.SetOnError([this](const QString& m) { erros << m; });
        c->RegistroC001New()->IND_MOV = TIndMov::imComDados;
        TRegistroC100* d = c->RegistroC100New();
        d->COD_MOD = QStringLiteral("01");
    }
    // Writing C001 brings its documents and their children along; C990 closes the block. Each
    // fixture here is written once, directly or through Campos, because the counters are checked
    // against a single pass.
    QStringList Escreve() {
        c->WriteRegistroC001();
        c->WriteRegistroC990();
        return c->Conteudo();
    }
    // Number of fields of the first line of that register, its code included.
    int Campos(const char* AReg) {
        const QStringList l = Escreve().filter(QStringLiteral("|%1|").arg(QLatin1String(AReg)));
        // A line has one bar more than it has fields: "|C177|x|" has three bars and gives 2. The
        // result -1 means the register was not written at all.
        return l.isEmpty() ? -1 : int(l.first().count(u'|')) - 1;
    }
};

} // namespace

TEST(BlocksComplementos, LayoutAndDateGates) {
    struct Caso {
        const char* nome;
        TVersaoLeiauteSPEDFiscal ver;
        int ano, mes;
        const char* uf;
        void (*monta)(TBloco_C&);
        const char* reg;
        int campos;
    };
    auto c113 = [](TBloco_C& c) {
        c.RegistroC110New();
        c.RegistroC113New();
    };
    auto c176 = [](TBloco_C& c) {
        c.RegistroC170New();
        c.RegistroC176New();
    };
    auto c177 = [](TBloco_C& c) {
        c.RegistroC170New();
        c.RegistroC177New();
    };
    // Neighbouring rows stand on the two sides of a gate: C176 grows from 9 to 26 fields between
    // December 2016 and January 2017, and C177 shrinks from 3 to 2 in the later layout. The "pe"
    // row shows that the state is compared with its case.
    const Caso casos[] = {
        {"C113 010", vlVersao109, 2016, 5, "SP", c113, "C113", 9},
        {"C113 011", vlVersao110, 2017, 5, "SP", c113, "C113", 10},
        {"C176 2016", vlVersao110, 2016, 12, "SP", c176, "C176", 9},
        {"C176 2017 012", vlVersao111, 2017, 1, "SP", c176, "C176", 26},
        {"C176 2017 013", vlVersao112, 2019, 1, "SP", c176, "C176", 27},
        {"C177 SP", vlVersao116, 2023, 5, "SP", c177, "C177", -1},
        {"C177 pe", vlVersao116, 2023, 5, "pe", c177, "C177", -1},
        {"C177 PE 013", vlVersao116, 2023, 5, "PE", c177, "C177", 2},
        {"C177 PE 012", vlVersao111, 2018, 5, "PE", c177, "C177", 3},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoC b(caso.ver, caso.ano, caso.mes, QString::fromLatin1(caso.uf));
        caso.monta(*b.c);
        // This call does the writing, so it must come before the C177 counter is read below.
        EXPECT_EQ(b.Campos(caso.reg), caso.campos);
        if (QLatin1String(caso.reg) == QLatin1String("C177")) {
            EXPECT_EQ(b.c->RegistroC177Count, caso.campos < 0 ? 0 : 1); // counted only when written
        }
    }
}

TEST(BlocksComplementos, CodeTables) {
    BlocoC b(vlVersao116, 2023, 5);
    TRegistroC140* t = b.c->RegistroC140New();
    t->IND_TIT = TTipoTitulo::tcOutros;
    t->QTD_PARC = 3;
    b.c->RegistroC110New();
    b.c->RegistroC111New()->IND_PROC = TOrigemProcesso::opNenhum;
    b.c->RegistroC115New()->IND_CARGA = TTipoTransporte::ttOutros;
    TRegistroC170* i = b.c->RegistroC170New();
    i->IND_APUR = TApuracaoIPI::iaDecendial;
    TRegistroC181* r = b.c->RegistroC181New();
    // An assigned zero is still a value: it comes out as "0,000000", while the eight optional
    // values left unassigned stay empty.
    r->VL_UNIT_FCP_ST_CONV_COMPL = 0.0;
    TRegistroC185* s = b.c->RegistroC185New();
    s->CST_ICMS = QStringLiteral("60");
    const QStringList linhas = b.Escreve();
    // Splitting at the bars leaves an empty element 0 and puts the code at 1, so index 3 is the
    // third field, code included.
    auto linha = [&](const char* reg) {
        return linhas.filter(QStringLiteral("|%1|").arg(QLatin1String(reg))).value(0).split(u'|');
    };
    // IND_EMIT was never set and comes out as its default "0"; the 3 instalments are padded to
    // "03".
    EXPECT_EQ(linha("C140").mid(2, 5), (QStringList{"0", "99", "", "", "03"}));
    EXPECT_EQ(linha("C111")[3], QStringLiteral("9"));
    EXPECT_EQ(linha("C115")[2], QStringLiteral("9"));
    EXPECT_EQ(linha("C170")[19], QStringLiteral("1"));
    const QStringList c181 = linha("C181");
    // VL_UNIT_CONV_SAIDA empty when zero, then the nine optional values.
    EXPECT_EQ(c181.mid(12, 10), (QStringList{"", "", "", "", "", "", "", "", "", "0,000000"}));
    EXPECT_EQ(linha("C185")[4], QStringLiteral("60"));
}

// Findings go to OnError without stopping the writing: the lines they concern must still be in the
// block.
TEST(BlocksComplementos, SilentChecksReportAndWrite) {
    BlocoC b(vlVersao116, 2023, 5);
    // A second document, which takes the children below; the fixture's model 01 one, also without
    // a key, adds no finding.
    TRegistroC100* d = b.c->RegistroC100New();
    d->COD_MOD = QStringLiteral("55");
    d->NUM_DOC = QStringLiteral("77");
    d->SER = QStringLiteral("1");
    // A key of blanks only counts as missing, yet the message shows it untrimmed.
    d->CHV_NFE = QStringLiteral("   ");
    d->DT_DOC = EncodeDate(2023, 5, 4);
    d->IND_OPER = TIndOper::tpEntradaAquisicao;
    b.c->RegistroC105New()->UF = QStringLiteral("XX");
    b.c->RegistroC160New();
    // Two C160 on a received document are both written but give one finding, not two.
    b.c->RegistroC160New();
    const QStringList linhas = b.Escreve();
    EXPECT_EQ(linhas.filter(QStringLiteral("|C105|")).size(), 1);
    EXPECT_EQ(linhas.filter(QStringLiteral("|C160|")).size(), 2);
    // Compares the whole list, so an extra finding or a different order also fails.
    EXPECT_EQ(
        b.erros,
        (QStringList{QStringLiteral("(C-C100) Nota: 77\r\n         Série: 1\r\n         Emitida no dia: 04/05/2023\r\n"
                                    "         Modelo: 55\r\n         ChaveNF:    \r\n"),
                     QStringLiteral("(C-C105) UF DESTINO: A UF \"XX\" informada é inválida!"),
                     QStringLiteral("O RegistroC160, não deve ser gerado em movimentações de entrada, no PerfilA e "
                                    "no PerfilB, conforme ATO COTEPE 09/08")}));
}

// Hooks see the text before its closing bar is added: "|ANTES" becomes a line of its own,
// "|ANTES|", and the "|X" appended to C170 ends as "|X|".
TEST(BlocksComplementos, LineHooks) {
    BlocoC b(vlVersao116, 2023, 5);
    b.sped.EventsBloco_C()->SetOnBeforeWriteRegistroC170([](QString& l) { l = QStringLiteral("|ANTES"); });
    b.sped.EventsBloco_C()->SetOnWriteRegistroC170([](QString& l) { l += QStringLiteral("|X"); });
    b.c->RegistroC170New();
    const QStringList linhas = b.Escreve();
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[2], QStringLiteral("|ANTES|"));
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("|C170|")));
    EXPECT_TRUE(linhas[3].endsWith(QStringLiteral("|X|")));
    // The line added by the hook does not count as a C170.
    EXPECT_EQ(b.c->RegistroC170Count, 1);
}

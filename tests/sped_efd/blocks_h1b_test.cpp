// Lines of block H (inventory), of block 1 (1010, 1601) and the opener rule
// of block B.

#include "blocks_support_test.h"

#include "sped/efd/bloco_1.h"
#include "sped/efd/bloco_b.h"
#include "sped/efd/bloco_h.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;
using enum TVersaoLeiauteSPEDFiscal;

namespace {

Currency C(double v) {
    return Currency::fromDouble(v);
}

// Only the opener and the closer are called, yet the tests find the H005, H010 and H020 lines
// between them: these two calls write the children too. The closer goes last because its count
// takes in every line of the block, itself included.
QStringList EscreveH(TBloco_H& h) {
    h.WriteRegistroH001();
    h.WriteRegistroH990();
    return h.Conteudo();
}

// Builds one H005 with AItens H010 records below it, coded P1, P2 and so on. With 0 items the H005
// stands alone, which gives a block of three lines.
void Inventario(TBloco_H& h, int AItens) {
    h.RegistroH001New()->IND_MOV = TIndMov::imComDados;
    TRegistroH005* inv = h.RegistroH005New();
    inv->DT_INV = EncodeDate(2022, 12, 31);
    inv->VL_INV = C(1000);
    inv->MOT_INV = TMotInv::miFinalPeriodo;
    for (int i = 0; i < AItens; ++i) {
        TRegistroH010* it = h.RegistroH010New();
        it->COD_ITEM = QStringLiteral("P%1").arg(i + 1);
        it->UNID = QStringLiteral("UN");
        // The amounts agree with each other: 2.5 x 1.5 = 3.75, the VL_ITEM set below.
        it->QTD = 2.5;
        it->VL_UNIT = 1.5;
        it->VL_ITEM = C(3.75);
        it->IND_PROP = TIndProp::piInformante;
    }
}

} // namespace

// The fourth field of H005, the motive, depends on layout, profile and month together; each row
// pins one combination with or without it.
TEST(BlocksH005, FourForms) {
    struct Caso {
        const char* nome;
        TVersaoLeiauteSPEDFiscal ver;
        TIndPerfil perfil;
        int ano, mes;
        QStringList campos;
    };
    const Caso casos[] = {
        {"004 perfil D", vlVersao103, TIndPerfil::pfPerfilD, 2012, 1, {"H005", "31122022", "1000,00", "05"}},
        {"004 perfil A", vlVersao103, TIndPerfil::pfPerfilA, 2012, 1, {"H005", "31122022", "1000,00"}},
        {"017 desde 07/2012", vlVersao116, TIndPerfil::pfPerfilA, 2023, 2, {"H005", "31122022", "1000,00", "01"}},
        {"005 antes de 07/2012", vlVersao104, TIndPerfil::pfPerfilD, 2012, 6, {"H005", "31122022", "1000,00"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        blockstest::Componente comp(caso.ver, caso.ano, caso.mes);
        // The first two rows differ only in this profile, so it alone decides whether layout
        // vlVersao103 writes the motive.
        comp.sped.Bloco_0()->Registro0000()->IND_PERFIL = caso.perfil;
        TBloco_H& h = *comp.sped.Bloco_H();
        Inventario(h, 0);
        // Every row starts from the motive written as "05"; only a row that expects "01" is put
        // back to miFinalPeriodo. A new row expecting another code needs its own branch here.
        h.RegistroH001()->RegistroH005.Items(0)->MOT_INV = TMotInv::miMudancaTributacao;
        if (caso.campos.size() == 4 && caso.campos[3] == QLatin1String("01"))
            h.RegistroH001()->RegistroH005.Items(0)->MOT_INV = TMotInv::miFinalPeriodo;
        const QStringList linhas = EscreveH(h);
        // Opener, H005 and closer. The ASSERT stops the row before linhas[1] is read from a list
        // that is too short.
        ASSERT_EQ(linhas.size(), 3);
        EsperaCampos(linhas[1], caso.campos);
    }
}

TEST(BlocksH010, LinesCountsAndEntries) {
    blockstest::Componente comp(vlVersao116, 2023, 2);
    TBloco_H& h = *comp.sped.Bloco_H();
    Inventario(h, 2);
    h.RegistroH020New()->CST_ICMS = QStringLiteral("060"); // under the last H010
    const QStringList linhas = EscreveH(h);
    // Six lines: H001, H005, two H010, H020 and H990, the same number the closer must carry.
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0], QStringLiteral("|H001|0|"));
    // Quantity takes three decimals and unit price six. Text fields left unset come out empty,
    // while the unset amount at the end comes out as 0,00.
    EsperaCampos(linhas[2], {"H010", "P1", "UN", "2,500", "1,500000", "3,75", "0", "", "", "", "0,00"});
    EsperaCampos(linhas[3], {"H010", "P2", "UN", "2,500", "1,500000", "3,75", "0", "", "", "", "0,00"});
    EsperaCampos(linhas[4], {"H020", "060", "0,00", "0,00"});
    EXPECT_EQ(linhas[5], QStringLiteral("|H990|6|"));
    // Each record type between opener and closer gives one entry with its count; H001 and H990 are
    // not among the entries of the block.
    EXPECT_EQ(blockstest::Entradas(h), (QStringList{"H005=1", "H010=2", "H020=1"}));

    // Before 2015 the H010 has no VL_ITEM_IR.
    blockstest::Componente antigo(vlVersao107, 2014, 12);
    // Index 2 below is the first H010, after H001 and H005. Its fields equal those above except
    // for the final 0,00.
    Inventario(*antigo.sped.Bloco_H(), 1);
    EsperaCampos(EscreveH(*antigo.sped.Bloco_H()).at(2),
                 {"H010", "P1", "UN", "2,500", "1,500000", "3,75", "0", "", "", ""});
}

TEST(BlocksH001, NoDataAndMissingParents) {
    blockstest::Componente comp(vlVersao116, 2023, 2);
    TBloco_H& h = *comp.sped.Bloco_H();
    try {
        // With no H005 the builder reports the missing parent by name. H011, one level deeper,
        // fails with a different class, EArgumentOutOfRange, so the two cases are checked apart.
        h.RegistroH010New();
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!"));
    }
    EXPECT_THROW(h.RegistroH011New(), platform::EArgumentOutOfRange);
    Inventario(h, 1);
    // The records stay in memory, but the indicator decides: none of them is written, and the H005
    // counter is still 0 after the write.
    h.RegistroH001()->IND_MOV = TIndMov::imSemDados;
    EXPECT_EQ(EscreveH(h), (QStringList{"|H001|1|", "|H990|2|"}));
    EXPECT_EQ(h.RegistroH005Count, 0);
}

// The number of indicators in 1010 grows with the layout: 9, then 12, then 13. The 1601 lines are
// the same in all four rows.
TEST(Blocks1010, IndicatorsByLayout) {
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        int indicadores;
    };
    for (const Caso& caso :
         {Caso{vlVersao111, 9}, Caso{vlVersao112, 12}, Caso{vlVersao113, 13}, Caso{vlVersao116, 13}}) {
        SCOPED_TRACE(Ord(caso.ver));
        blockstest::Componente comp(caso.ver, 2023, 5);
        TBloco_1& b = *comp.sped.Bloco_1();
        b.Registro1001New()->IND_MOV = TIndMov::imComDados;
        TRegistro1010* r = b.Registro1010New();
        // All thirteen indicators are filled whatever the layout, so a shorter line shows that the
        // writer left the later ones out, not that they were blank.
        for (QString* ind :
             {&r->IND_EXP, &r->IND_CCRF, &r->IND_COMB, &r->IND_USINA, &r->IND_VA, &r->IND_EE, &r->IND_CART,
              &r->IND_FORM, &r->IND_AER, &r->IND_GIAF1, &r->IND_GIAF3, &r->IND_GIAF4, &r->IND_REST_RESSARC_COMPL_ICMS})
            *ind = QStringLiteral("N");
        // One odd value among the N's proves the position: IND_CART is the seventh indicator,
        // hence i == 6 in the expected list.
        r->IND_CART = QStringLiteral("S");
        TRegistro1601* p1 = b.Registro1601New();
        p1->COD_PART_IP = QStringLiteral("IP1");
        p1->COD_PART_IT = QStringLiteral("IT1");
        p1->TOT_VS = C(1500.75);
        p1->TOT_OUTROS = C(10);
        // Only one field is set here, to show the defaults of 1601: empty text and 0,00 for each
        // of the three totals.
        TRegistro1601* p2 = b.Registro1601New();
        p2->COD_PART_IP = QStringLiteral("IP2");
        b.WriteRegistro1001();
        b.WriteRegistro1990();
        const QStringList linhas = b.Conteudo();
        ASSERT_EQ(linhas.size(), 5);
        EXPECT_EQ(linhas[0], QStringLiteral("|1001|0|"));
        QStringList campos{"1010"};
        for (int i = 0; i < caso.indicadores; ++i)
            campos << (i == 6 ? "S" : "N");
        EsperaCampos(linhas[1], campos);
        EsperaCampos(linhas[2], {"1601", "IP1", "IT1", "1500,75", "0,00", "10,00"});
        EsperaCampos(linhas[3], {"1601", "IP2", "", "0,00", "0,00", "0,00"});
        EXPECT_EQ(linhas[4], QStringLiteral("|1990|5|"));
        EXPECT_EQ(blockstest::Entradas(b), (QStringList{"1010=1", "1601=2"}));
    }
}

// Creating 1010 and 1601 does not switch the indicator of 1001 to "with data". It keeps its
// initial value here, so both records are skipped and the 1601 counter stays 0.
TEST(Blocks1001, NoDataWritesOpenerAndCloserOnly) {
    blockstest::Componente comp(vlVersao116, 2023, 5);
    TBloco_1& b = *comp.sped.Bloco_1();
    b.Registro1010New();
    b.Registro1601New();
    b.WriteRegistro1001();
    b.WriteRegistro1990();
    EXPECT_EQ(b.Conteudo(), (QStringList{"|1001|1|", "|1990|2|"}));
    EXPECT_EQ(b.Registro1601Count, 0);
}

TEST(BlocksB001, OnlyTheFederalDistrictHasData) {
    // The state rule comes before the opener's line, so a store of another
    // state never gets a "with data" B001 with nothing below it; nor does a
    // store of the Federal District whose block has nothing below B001.
    struct Caso {
        const char* uf;
        const char* linha;
        // Value of IND_MOV after the write: the writer corrects the record itself, not just the
        // line.
        TIndMov depois;
    };
    for (const Caso& caso : {Caso{"SP", "|B001|1|", TIndMov::imSemDados}, Caso{"df", "|B001|1|", TIndMov::imSemDados},
                             Caso{"DF", "|B001|1|", TIndMov::imSemDados}}) {
        SCOPED_TRACE(caso.uf);
        blockstest::Componente comp(vlVersao116, 2023, 5, QString::fromLatin1(caso.uf));
        TBloco_B& b = *comp.sped.Bloco_B();
        // Set against the expected result on purpose, with nothing built below B001, so the "1" in
        // the line can only come from the writer changing it.
        b.RegistroB001New()->IND_MOV = TIndMov::imComDados;
        b.WriteRegistroB001();
        b.WriteRegistroB001(); // a second pass adds no second opener
        b.WriteRegistroB990();
        EXPECT_EQ(b.Conteudo(), (QStringList{QString::fromLatin1(caso.linha), "|B990|2|"}));
        EXPECT_EQ(b.RegistroB001()->IND_MOV, caso.depois);
    }
}

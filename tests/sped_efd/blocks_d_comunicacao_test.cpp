// Lines of block D for communication: the invoices D500 to D590, the
// consolidations D600 to D697 (with the refusal of D600 under profile A) and
// the electronic invoices D700 to D761 of layout 017.

#include "blocks_d_support_test.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace efd;
using blockstest::BlocoD;
using blockstest::C;
using blockstest::EsperaCampos;
using platform::EncodeDate;

namespace {

// Checks the lines of block D for communication registers against hand-written fields, together
// with counters, block 9 entries and the conditions under which registers are refused, skipped or
// reported. Fillers build complete D700 and D750 trees that the tests then write as they are or
// change in one place first. Most tests go through the BlocoD fixture; the profile A refusal uses
// the whole component, since its effect on the saved file and on other blocks matters. Parents are
// built before children, and records are changed before writing, which empties the lists it
// writes.
const char* const kChaveDOCe = "35230511222333000181620010000012341000012345";

// Builds one document with two branches, D730 with D731 and D735 with D737. COD_SIT, VL_PIS and
// VL_COFINS are left alone and are expected as "00" and blanks. Calling it twice gives two
// separate trees, which the layout test uses.
void PreencheD700(TBloco_D& d) {
    TRegistroD700* r = d.RegistroD700New();
    r->IND_OPER = TIndOper::tpSaidaPrestacao;
    r->IND_EMIT = TIndEmit::edEmissaoPropria;
    r->COD_PART = QStringLiteral("C1");
    r->COD_MOD = QStringLiteral("62");
    r->SER = QStringLiteral("1");
    // Padded with zeros to nine digits in the line, so "1234" becomes "000001234".
    r->NUM_DOC = QStringLiteral("1234");
    r->DT_DOC = r->DT_E_S = EncodeDate(2023, 5, 15);
    r->VL_DOC = r->VL_SERV = r->VL_BC_ICMS = C(99.9);
    r->VL_ICMS = C(24.98);
    r->CHV_DOCe = QString::fromLatin1(kChaveDOCe);
    r->FIN_DOCe = TFinEmissaoFaturaEletronica::ffcNormal;
    r->TIP_FAT = TTipoFaturamentoDocumentoEletronico::tfdeFaturamentoNormal;
    r->COD_MUN_DEST = QStringLiteral("3550308");
    TRegistroD730* a = d.RegistroD730New();
    a->CST_ICMS = QStringLiteral("0");
    a->CFOP = QStringLiteral("5307");
    a->ALIQ_ICMS = C(25);
    a->VL_OPR = a->VL_BC_ICMS = C(99.9);
    a->VL_ICMS = C(24.98);
    // Must follow RegistroD730New, whose record it is attached to.
    d.RegistroD731New()->VL_FCP_OP = C(2);
    TRegistroD735* o = d.RegistroD735New();
    o->COD_OBS = QStringLiteral("OB2");
    o->TXT_COMPL = QStringLiteral("Obs 2");
    TRegistroD737* aj = d.RegistroD737New();
    aj->COD_AJ = QStringLiteral("SP10090001");
    aj->COD_ITEM = QStringLiteral("P1");
    aj->VL_BC_ICMS = C(10);
    aj->ALIQ_ICMS = C(18);
    aj->VL_ICMS = C(1.8);
}

// Builds one consolidation with its totals, D760, and one D761 below. Unlike in D700, the PIS and
// COFINS amounts are set, so they show up in the line.
void PreencheD750(TBloco_D& d) {
    TRegistroD750* r = d.RegistroD750New();
    r->COD_MOD = QStringLiteral("62");
    r->SER = QStringLiteral("1");
    r->DT_DOC = EncodeDate(2023, 5, 31);
    // The quantity is a Currency and is written with two decimals, "3,00", not as a whole number.
    r->QTD_CONS = C(3);
    r->IND_PREPAGO = TIndicadorFormaPagto::fpgPosPago;
    r->VL_DOC = r->VL_SERV = r->VL_BC_ICMS = C(300);
    r->VL_ICMS = C(75);
    r->VL_PIS = C(1.95);
    r->VL_COFINS = C(9);
    TRegistroD760* a = d.RegistroD760New();
    a->CST_ICMS = QStringLiteral("000");
    a->CFOP = QStringLiteral("5307");
    a->ALIQ_ICMS = C(25);
    a->VL_OPR = a->VL_BC_ICMS = C(300);
    a->VL_ICMS = C(75);
    d.RegistroD761New()->VL_FCP_OP = C(6);
}

// The D500 line of an invoice with the given situation: VL_DOC 150, every
// other amount zero.
QString LinhaD500(TCodSit ASit) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    TRegistroD500* r = b.d.RegistroD500New();
    r->COD_SIT = ASit;
    r->VL_DOC = C(150);
    // Index 1 is the line after the opener. If no D500 were written, value would return the closer
    // or an empty string and the field comparison would fail, without an out-of-range access.
    return b.Escreve().value(1);
}

} // namespace

// Builds one invoice with an item, that item's service period and a total, each with codes that
// need fitting, and checks all lines in full.
TEST(BlocksD, D500WithItemsPeriodsAndTotals) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    TRegistroD500* r = b.d.RegistroD500New();
    r->IND_OPER = TIndOper::tpEntradaAquisicao;
    r->IND_EMIT = TIndEmit::edTerceiros;
    r->COD_PART = QStringLiteral("T1");
    r->COD_MOD = QStringLiteral("22");
    r->SER = QStringLiteral("U");
    // Written as given, "5001", without the zero padding that D700 applies to its number.
    r->NUM_DOC = QStringLiteral("5001");
    r->DT_DOC = EncodeDate(2023, 5, 10);
    r->DT_A_P = EncodeDate(2023, 5, 12);
    r->VL_DOC = r->VL_SERV = r->VL_BC_ICMS = C(200);
    r->VL_ICMS = C(50);
    r->VL_PIS = C(1.3);
    r->VL_COFINS = C(6);
    r->COD_CTA = QStringLiteral("4.01");
    r->TP_ASSINANTE = TTpAssinante::assOutros;
    TRegistroD510* i = b.d.RegistroD510New();
    i->NUM_ITEM = QStringLiteral("1");
    i->COD_ITEM = QStringLiteral("SRV");
    i->COD_CLASS = QStringLiteral("0101");
    i->QTD = C(2.5);
    i->UNID = QStringLiteral("UN");
    i->VL_ITEM = i->VL_BC_ICMS = C(200);
    // Padded to "000", while the five-character CFOP in the next statement is cut to its first
    // four, "5303".
    i->CST_ICMS = QStringLiteral("0");
    i->CFOP = QStringLiteral("53031");
    i->ALIQ_ICMS = C(25);
    i->VL_ICMS = C(50);
    // The code in the line is "9"; likewise assOutros above becomes "6" and spOutros below becomes
    // "9".
    i->IND_REC = TIndReceita::recTerceiroOutras;
    TRegistroD530* p = b.d.RegistroD530New();
    p->IND_SERV = TServicoPrestado::spOutros;
    p->DT_INI_SERV = EncodeDate(2023, 4, 1);
    p->DT_FIN_SERV = EncodeDate(2023, 4, 30);
    p->PER_FISCAL = QStringLiteral("042023");
    p->COD_AREA = QStringLiteral("11");
    p->TERMINAL = QStringLiteral("33334444");
    TRegistroD590* t = b.d.RegistroD590New();
    t->CST_ICMS = QStringLiteral("000");
    t->CFOP = QStringLiteral("5303");
    t->ALIQ_ICMS = C(25);
    t->VL_OPR = t->VL_BC_ICMS = C(200);
    t->VL_ICMS = C(50);
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 6);
    // VL_PIS and VL_COFINS are filled here and therefore written. The test by situation covers the
    // same two fields when they are zero.
    EsperaCampos(l[1], {"D500", "0",        "1",        "T1",     "22",   "00",     "U",    "",
                        "5001", "10052023", "12052023", "200,00", "0,00", "200,00", "0,00", "0,00",
                        "0,00", "200,00",   "50,00",    "",       "1,30", "6,00",   "4.01", "6"});
    EsperaCampos(l[2], {"D510",   "1",     "SRV",   "0101", "2,50", "UN", "200,00", "0,00", "000",  "5303",
                        "200,00", "25,00", "50,00", "0,00", "0,00", "9",  "",       "0,00", "0,00", ""});
    EsperaCampos(l[3], {"D530", "9", "01042023", "30042023", "042023", "11", "33334444"});
    EsperaCampos(l[4], {"D590", "000", "5303", "25,00", "200,00", "200,00", "50,00", "0,00", "0,00", "0,00", ""});
    EXPECT_EQ(l[5], QStringLiteral("|D990|6|"));
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D500=1", "D510=1", "D530=1", "D590=1"}));
}

TEST(BlocksD, D500AmountsBySituation) {
    // "02" to "05" leave the eight zero amounts empty (VL_DOC 150 is still
    // written); VL_PIS and VL_COFINS are empty when zero in every situation,
    // and TP_ASSINANTE is empty for assNenhum.
    for (int s = 0; s <= Ord(TCodSit::sdRegimeEspecNEsp); ++s) {
        const auto sit = static_cast<TCodSit>(s);
        SCOPED_TRACE(s);
        // Stands for the run of amounts from the one after VL_DOC up to VL_ICMS. With s = 2 they
        // are blank, with s = 6 they are "0,00".
        const QString z = s >= 2 && s <= 5 ? QString() : QStringLiteral("0,00");
        EsperaCampos(LinhaD500(sit),
                     {"D500", "0", "0", "", "", CodSitToStr(sit), "", "", "", "", "", "150,00", z, z, z, z, z, z, z,
                      "",     "",  "",  "", ""});
    }
}

// Under profile B these registers are accepted, and their lines consist of the code with its
// delimiters and no fields.
TEST(BlocksD, D600LinesOfTheCodeAloneOutsideProfileA) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5, TIndPerfil::pfPerfilB);
    b.d.RegistroD600New();
    b.d.RegistroD610New();
    b.d.RegistroD610New();
    b.d.RegistroD690New();
    EXPECT_EQ(b.Escreve(), (QStringList{"|D001|0|", "|D600|", "|D610|", "|D610|", "|D690|", "|D990|6|"}));
    EXPECT_EQ(b.d.RegistroD610Count, 2);
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D600=1", "D610=2", "D690=1"}));
}

TEST(BlocksD, D695WithTotalsAndStates) {
    // Profile A refuses D600 only: without one, D695 is written.
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5, TIndPerfil::pfPerfilA);
    TRegistroD695* r = b.d.RegistroD695New();
    r->COD_MOD = QStringLiteral("21");
    r->SER = QStringLiteral("U");
    // Order numbers are integers written with nine digits: 1 becomes "000000001" and 250 becomes
    // "000000250".
    r->NRO_ORD_INI = 1;
    r->NRO_ORD_FIN = 250;
    r->DT_DOC_INI = EncodeDate(2023, 5, 1);
    r->NOM_MEST = QStringLiteral("MESTRE.001");
    r->CHV_COD_DIG = QStringLiteral("0123456789abcdef0123456789abcdef");
    TRegistroD696* t = b.d.RegistroD696New();
    t->CST_ICMS = QStringLiteral("90");
    t->CFOP = QStringLiteral("53031");
    t->ALIQ_ICMS = C(12);
    t->VL_OPR = t->VL_BC_ICMS = C(1000);
    t->VL_ICMS = C(120);
    t->VL_BC_ICMS_UF = C(100);
    t->VL_ICMS_UF = C(7);
    // Two states go under the same D696. The second is left blank to show the defaults: "00" for
    // the state and "0,00" for both amounts.
    TRegistroD697* sp = b.d.RegistroD697New();
    sp->UF = QStringLiteral("SP");
    sp->VL_BC_ICMS = C(100);
    sp->VL_ICMS = C(7);
    b.d.RegistroD697New(); // without a state
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 6);
    // The end date was not set, which leaves the field between "01052023" and the master file name
    // empty.
    EsperaCampos(l[1], {"D695", "21", "U", "000000001", "000000250", "01052023", "", "MESTRE.001",
                        "0123456789abcdef0123456789abcdef"});
    EsperaCampos(l[2], {"D696", "090", "5303", "12,00", "1000,00", "1000,00", "120,00", "100,00", "7,00", "0,00", ""});
    EsperaCampos(l[3], {"D697", "SP", "100,00", "7,00"});
    EsperaCampos(l[4], {"D697", "00", "0,00", "0,00"});
    EXPECT_EQ(l[5], QStringLiteral("|D990|6|"));
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D695=1", "D696=1", "D697=2"}));
}

// A refusal during writing must leave nothing behind: no file, no partial output and no records in
// the tree.
TEST(BlocksD, D600UnderProfileAStopsTheFile) {
    QTemporaryDir pasta;
    blockstest::Componente comp(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
    TSPEDFiscal& sped = comp.sped;
    sped.SetPath(pasta.path());
    sped.SetArquivo(QStringLiteral("SPED.txt"));
    // The refusal depends on the profile in the opening record of block 0, not on anything in
    // block D, so it has to be set before the file is saved.
    sped.Bloco_0()->Registro0000()->IND_PERFIL = TIndPerfil::pfPerfilA;
    TBloco_D& d = *sped.Bloco_D();
    d.RegistroD001New()->IND_MOV = TIndMov::imComDados;
    // An accepted register placed ahead of the refused one, to show that its data is discarded as
    // well.
    d.RegistroD100New()->COD_MOD = QStringLiteral("57");
    d.RegistroD600New();
    d.RegistroD610New();
    sped.Bloco_E()->RegistroE001New()->IND_MOV = TIndMov::imComDados;
    sped.Bloco_E()->RegistroE100New();
    try {
        sped.SaveFileTXT();
        FAIL() << "no exception";
    } catch (const ESPEDFiscalException& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA"));
    }
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("SPED.txt"))));
    // Stronger than the check before it: no other file, such as a temporary one, may remain in the
    // folder either.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    EXPECT_EQ(d.RegistroD001()->RegistroD100.Count(), 0);
    EXPECT_EQ(d.RegistroD001()->RegistroD600.Count(), 0);
    EXPECT_EQ(d.RegistroD001()->IND_MOV, TIndMov::imSemDados);
    EXPECT_EQ(d.RegistroD600Count, 0);
    EXPECT_TRUE(d.Conteudo().isEmpty());
    // Block E is not the one that failed, yet it is cleared too. A caller that wants to retry has
    // to fill the blocks again.
    EXPECT_EQ(sped.Bloco_E()->RegistroE001()->RegistroE100.Count(), 0);
}

TEST(BlocksD, D700AndD750WithTheirChildren) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    PreencheD700(b.d);
    PreencheD750(b.d);
    // Each branch is written depth first: D730 and its D731 come before D735 and its D737, and the
    // whole D700 tree precedes D750.
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 10);
    EsperaCampos(l[1], {"D700",     "1",        "0",     "C1",   "62",    "00",       "1",      "000001234",
                        "15052023", "15052023", "99,90", "0,00", "99,90", "0,00",     "0,00",   "0,00",
                        "99,90",    "24,98",    "",      "",     "",      kChaveDOCe, "0",      "0",
                        "",         "",         "",      "",     "",      "",         "3550308"});
    EsperaCampos(l[2], {"D730", "000", "5307", "25,00", "99,90", "99,90", "24,98", "0,00", ""});
    EsperaCampos(l[3], {"D731", "2,00"});
    EsperaCampos(l[4], {"D735", "OB2", "Obs 2"});
    EsperaCampos(l[5], {"D737", "SP10090001", "", "P1", "10,00", "18,00", "1,80", "0,00"});
    EsperaCampos(l[6], {"D750", "62", "1", "31052023", "3,00", "1", "300,00", "300,00", "0,00", "0,00", "0,00", "0,00",
                        "300,00", "75,00", "1,95", "9,00"});
    EsperaCampos(l[7], {"D760", "000", "5307", "25,00", "300,00", "300,00", "75,00", "0,00", ""});
    EsperaCampos(l[8], {"D761", "6,00"});
    // Five lines from the D700 tree, three from the D750 tree, the opener and the closer.
    EXPECT_EQ(l[9], QStringLiteral("|D990|10|"));
    EXPECT_EQ(blockstest::Entradas(b.d),
              (QStringList{"D700=1", "D730=1", "D731=1", "D735=1", "D737=1", "D750=1", "D760=1", "D761=1"}));
    EXPECT_EQ(b.d.RegistroD001()->RegistroD700.Count(), 0);
    EXPECT_EQ(b.d.RegistroD001()->RegistroD750.Count(), 0);
}

// Changes one property of an otherwise complete D700 for each case and looks at a single field,
// which keeps each conversion apart from the others.
TEST(BlocksD, D700FittedFieldsAndConverters) {
    struct Caso {
        const char* nome;
        std::function<void(TRegistroD700&)> muda;
        int campo; // index in the line's fields, D700 being 0
        const char* esperado;
    };
    // Fitting works in both directions: a short model is padded, "6" to "06", and a number of ten
    // digits keeps its first nine. The codes for FIN_DOCe are 0, 3 and 4, with a blank for the
    // undefined value.
    const Caso casos[] = {
        {"COD_MOD 6", [](TRegistroD700& r) { r.COD_MOD = QStringLiteral("6"); }, 4, "06"},
        {"NUM_DOC longo", [](TRegistroD700& r) { r.NUM_DOC = QStringLiteral("1234567890"); }, 7, "123456789"},
        {"IND_OPER entrada", [](TRegistroD700& r) { r.IND_OPER = TIndOper::tpEntradaAquisicao; }, 1, "0"},
        {"IND_EMIT terceiros", [](TRegistroD700& r) { r.IND_EMIT = TIndEmit::edTerceiros; }, 2, "1"},
        {"VL_PIS", [](TRegistroD700& r) { r.VL_PIS = C(0.65); }, 19, "0,65"},
        {"FIN_DOCe nao definida", [](TRegistroD700& r) { r.FIN_DOCe = TFinEmissaoFaturaEletronica::ffcNaoDefinida; },
         22, ""},
        {"FIN_DOCe substituicao", [](TRegistroD700& r) { r.FIN_DOCe = TFinEmissaoFaturaEletronica::ffcSubstituicao; },
         22, "3"},
        {"FIN_DOCe ajuste", [](TRegistroD700& r) { r.FIN_DOCe = TFinEmissaoFaturaEletronica::ffcAjuste; }, 22, "4"},
        {"TIP_FAT centralizado",
         [](TRegistroD700& r) { r.TIP_FAT = TTipoFaturamentoDocumentoEletronico::tfdeFaturamentoCentralizado; }, 23,
         "1"},
        {"TIP_FAT cofaturamento",
         [](TRegistroD700& r) { r.TIP_FAT = TTipoFaturamentoDocumentoEletronico::tfdeCofaturamento; }, 23, "2"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
        PreencheD700(b.d);
        // Edits the record already in the tree, which must happen before Escreve because writing
        // removes it.
        caso.muda(*b.d.RegistroD001()->RegistroD700.Items(0));
        const QStringList campos = b.Escreve().value(1).split(u'|');
        // The leading delimiter adds an empty element before the code, hence the shift by one:
        // VL_PIS, field 19, is element 20.
        EXPECT_EQ(campos.value(caso.campo + 1), QString::fromLatin1(caso.esperado));
    }
}

TEST(BlocksD, D700AndD750OnlyFromLayout017) {
    // Below 017 the lists are neither written nor counted and keep their
    // registers, and with nothing else below it D001 says "no data"; from 017
    // they are written, counted and emptied.
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        QStringList linhas;
        int d700, d730, d750, restantes700, restantes750;
    };
    using enum TVersaoLeiauteSPEDFiscal;
    // Two D700 trees and one D750 are built in both cases. Under vlVersao115 they remain in their
    // lists, 2 and 1; under vlVersao116 they turn into 13 lines between opener and closer, and the
    // lists end up empty.
    const Caso casos[] = {
        {vlVersao115, {"D001", "D990"}, 0, 0, 0, 2, 1},
        {vlVersao116,
         {"D001", "D700", "D730", "D731", "D735", "D737", "D700", "D730", "D731", "D735", "D737", "D750", "D760",
          "D761", "D990"},
         2,
         2,
         1,
         0,
         0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(Ord(caso.ver));
        BlocoD b(caso.ver);
        PreencheD700(b.d);
        PreencheD700(b.d);
        PreencheD750(b.d);
        const QStringList l = b.Escreve();
        QStringList codigos;
        for (const QString& linha : l)
            codigos << linha.section(u'|', 1, 1);
        EXPECT_EQ(codigos, caso.linhas);
        // The opener has to agree with what really follows it, so registers that the layout leaves
        // out do not count as data.
        EXPECT_EQ(l.first(), caso.d700 ? QStringLiteral("|D001|0|") : QStringLiteral("|D001|1|"));
        EXPECT_EQ(l.last(), QStringLiteral("|D990|%1|").arg(l.size()));
        EXPECT_EQ(b.d.RegistroD700Count, caso.d700);
        EXPECT_EQ(b.d.RegistroD730Count, caso.d730);
        EXPECT_EQ(b.d.RegistroD750Count, caso.d750);
        EXPECT_EQ(b.d.RegistroD001()->RegistroD700.Count(), caso.restantes700);
        EXPECT_EQ(b.d.RegistroD001()->RegistroD750.Count(), caso.restantes750);
    }
}

// Findings are reported through the callback and do not stop the writing, unlike the refusal of
// D600 under profile A, which throws.
TEST(BlocksD, D700FindingsReachOnErrorAndTheLineIsWritten) {
    struct Caso {
        const char* modelo;
        TCodSit sit;
        QStringList mensagens;
    };
    using enum TCodSit;
    const QString modelo =
        QStringLiteral("Registro D700: O código do modelo \"%1\" não está na lista de valores válidos \"[62]\"!");
    const QString situacao = QStringLiteral("Registro D700: O código da situação do documento fiscal \"%1\" não está "
                                            "na lista de valores válidos \"[00, 08]\"!");
    // Model 62 with situation "00" or "08" gives no message. The last case breaks both rules and
    // expects two messages, the one about the model first.
    const Caso casos[] = {
        {"62", sdRegular, {}},
        {"62", sdRegimeEspecNEsp, {}},
        {"63", sdRegular, {modelo.arg(QStringLiteral("63"))}},
        {"62", sdCancelado, {situacao.arg(QStringLiteral("02"))}},
        {"21", sdExtempRegular, {modelo.arg(QStringLiteral("21")), situacao.arg(QStringLiteral("01"))}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modelo);
        BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
        QStringList recebidas;
        b.sped.SetOnError([&](const QString& m) { recebidas << m; });
        PreencheD700(b.d);
        // The filler sets a valid model and leaves the situation at its default, so the values
        // under test are put in afterwards.
        TRegistroD700* r = b.d.RegistroD001()->RegistroD700.Items(0);
        r->COD_MOD = QString::fromLatin1(caso.modelo);
        r->COD_SIT = caso.sit;
        const QStringList l = b.Escreve();
        EXPECT_EQ(recebidas, caso.mensagens);
        ASSERT_EQ(l.filter(QStringLiteral("|D700|")).size(), 1);
        // The rejected values appear in the line unchanged, for example "|D700|1|0|C1|63|00|" for
        // the third case.
        EXPECT_TRUE(l[1].startsWith(
            QStringLiteral("|D700|1|0|C1|%1|%2|").arg(QString::fromLatin1(caso.modelo), CodSitToStr(caso.sit))))
            << l[1].toStdString();
    }
}

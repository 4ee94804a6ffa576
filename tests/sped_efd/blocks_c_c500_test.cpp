// Block C utility bills: C500 by layout with C510, C590, C591, C595, C597,
// and the daily consolidation C600 with C601, C610, C690.

#include "blocks_c_support_test.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::BlocoC;
using blockstest::C;
using blockstest::EsperaCampos;
using platform::EncodeDate;

namespace {

using enum TVersaoLeiauteSPEDFiscal;

// Creates a bill with the fields of the newest layout filled in and returns it, so that a test can
// change single values before writing. Older layouts leave out what they do not have, so one
// helper serves them all. The amounts agree: 18% of 150 is 27.
TRegistroC500* Conta(TBloco_C& c) {
    TRegistroC500* r = c.RegistroC500New();
    r->IND_OPER = TIndOper::tpSaidaPrestacao;
    r->IND_EMIT = TIndEmit::edEmissaoPropria;
    r->COD_PART = QStringLiteral("P1");
    r->COD_MOD = QStringLiteral("06");
    r->SER = QStringLiteral("1");
    r->COD_CONS = QStringLiteral("01");
    r->NUM_DOC = QStringLiteral("123");
    r->DT_DOC = EncodeDate(2023, 5, 2);
    r->VL_FORN = r->VL_BC_ICMS = C(150);
    r->VL_ICMS = C(27);
    // These codes are written as text: the three-phase connection as 3 and the voltage group as
    // 04, the last two entries of Campos26.
    r->TP_LIGACAO = TTpLigacao::tlTrifasico;
    r->COD_GRUPO_TENSAO = TGrupoTensao::gtA3a;
    r->FIN_DOCe = TFinalidadeEmissaoDocumentoEletronico::fedcNormal;
    r->IND_DEST = TIndicadorDestinatarioAcessante::iedaNaoContribuinte;
    r->COD_MUN_DEST = QStringLiteral("5300108");
    // An optional value: set, it is written as 12,50; reset, its field is empty and not 0,00.
    r->ENER_INJET = 12.5;
    return r;
}

// The register code and the 26 fields found in every layout tested, as Conta fills them. Entry 1
// is IND_OPER and entry 4 is COD_MOD; the layout test replaces both.
const QStringList Campos26{"C500",      "1",        "0",    "P1",   "06",   "00",     "1",    "",     "01",
                           "000000123", "02052023", "",     "0,00", "0,00", "150,00", "0,00", "0,00", "0,00",
                           "150,00",    "27,00",    "0,00", "0,00", "",     "",       "",     "3",    "04"};

} // namespace

// The line grows with the layout: 27 fields in 013, 33 from 014 on and 40 from 016 on, code
// included. The first 27 stay the same, so each row checks the common part and then only the
// additions its layout has.
TEST(BlocksC500, FieldsByLayout) {
    struct Caso {
        const char* nome;
        TVersaoLeiauteSPEDFiscal ver;
        const char* modelo;
        TIndOper oper;
        qsizetype campos;
        const char *fin, *dest;
    };
    using enum TIndOper;
    // The fin column has a value only in the rows with model 66, and dest only in the rows with
    // outgoing operations, although Conta sets both fields every time. The 013 row needs neither,
    // as its line ends before them.
    const Caso casos[] = {
        {"013", vlVersao112, "06", tpSaidaPrestacao, 27, nullptr, nullptr},
        {"014 modelo 06", vlVersao113, "06", tpSaidaPrestacao, 33, "", "9"},
        {"015 modelo 66", vlVersao114, "66", tpSaidaPrestacao, 33, "1", "9"},
        {"016 entrada", vlVersao115, "06", tpEntradaAquisicao, 40, "", ""},
        {"017 modelo 66", vlVersao116, "66", tpSaidaPrestacao, 40, "1", "9"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoC b(caso.ver, 2023, 5, QStringLiteral("SP"), TIndPerfil::pfPerfilC);
        TRegistroC500* r = Conta(*b.c);
        r->COD_MOD = QString::fromLatin1(caso.modelo);
        r->IND_OPER = caso.oper;
        b.Escreve();
        // Drops the empty piece before the first delimiter, so entry 0 is the register code and
        // the indexes match those of Campos26.
        const QStringList campos = b.Linhas("C500").value(0).split(u'|').mid(1);
        ASSERT_EQ(campos.size(), caso.campos + 1); // the closing delimiter leaves one empty piece
        QStringList esperados = Campos26;
        esperados[1] = caso.oper == tpSaidaPrestacao ? QStringLiteral("1") : QStringLiteral("0");
        esperados[4] = QString::fromLatin1(caso.modelo);
        EXPECT_EQ(campos.mid(0, 27), esperados);
        // The six fields that came with 014. The municipality is written in every one of these
        // rows, also for the incoming bill that leaves dest empty.
        if (caso.campos >= 33) {
            EXPECT_EQ(campos.mid(27, 6), (QStringList{"", caso.fin, "", caso.dest, "5300108", ""}));
        }
        // The seven fields that came with 016. Of these Conta sets just ENER_INJET, so the others
        // must stay empty.
        if (caso.campos == 40) {
            EXPECT_EQ(campos.mid(33, 7), (QStringList{"", "", "", "", "", "12,50", ""}));
        }
        EXPECT_TRUE(b.achados.isEmpty()) << b.achados.join(u'\n').toStdString();
    }
}

// Two subjects in one block: the codes with a "none" value, which give empty fields, and a
// complete set of child records under one bill. The children are created in the order in which
// they are written.
TEST(BlocksC500, EmptyCodesAndTheirChildren) {
    BlocoC b(vlVersao116, 2023, 5, QStringLiteral("SP"), TIndPerfil::pfPerfilC);
    TRegistroC500* r = Conta(*b.c);
    r->TP_LIGACAO = TTpLigacao::tlNenhum;
    r->COD_GRUPO_TENSAO = TGrupoTensao::gtNenhum;
    // Undoes the value from Conta to check the unset case, while OUTRAS_DED next to it is set and
    // written as 0,50.
    r->ENER_INJET.reset();
    r->OUTRAS_DED = 0.5;
    TRegistroC510* i = b.c->RegistroC510New();
    i->NUM_ITEM = QStringLiteral("1");
    i->COD_ITEM = QStringLiteral("E1");
    // Three digits on purpose: the class is filled up to four, 0101. In the same way item 1
    // becomes 001 and CST_ICMS 0 becomes 000.
    i->COD_CLASS = QStringLiteral("101");
    i->QTD = 300;
    i->UNID = QStringLiteral("KWH");
    i->VL_ITEM = i->VL_BC_ICMS = C(150);
    i->CST_ICMS = QStringLiteral("0");
    i->CFOP = QStringLiteral("5258");
    i->ALIQ_ICMS = C(18);
    i->VL_ICMS = C(27);
    i->IND_REC = TIndRec::trTerceiro;
    TRegistroC590* t = b.c->RegistroC590New();
    t->CST_ICMS = QStringLiteral("0");
    t->CFOP = QStringLiteral("5258");
    t->ALIQ_ICMS = C(18);
    t->VL_OPR = t->VL_BC_ICMS = C(150);
    t->VL_ICMS = C(27);
    // Sets one of the two amounts; the other is written as 0,00, not as an empty field.
    b.c->RegistroC591New()->VL_FCP_OP = C(3);
    TRegistroC595* o = b.c->RegistroC595New();
    o->COD_OBS = QStringLiteral("O1");
    o->TXT_COMPL = QStringLiteral("Ajuste");
    // Leaves the description and the item code unset, which gives the two empty fields after
    // COD_AJ.
    TRegistroC597* a = b.c->RegistroC597New();
    a->COD_AJ = QStringLiteral("DF10000001");
    a->VL_BC_ICMS = C(10);
    a->ALIQ_ICMS = C(18);
    a->VL_ICMS = C(1.8);
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 8);
    // This split keeps the empty piece in front, so each index is one higher than in Campos26:
    // TP_LIGACAO is entry 25 there and piece 26 here.
    const QStringList c500 = l[1].split(u'|');
    EXPECT_EQ(c500.value(26), QString()); // TP_LIGACAO
    EXPECT_EQ(c500.value(27), QString()); // COD_GRUPO_TENSAO
    EXPECT_EQ(c500.value(39), QString()); // ENER_INJET unset
    EXPECT_EQ(c500.value(40), QStringLiteral("0,50"));
    EsperaCampos(l[2], {"C510",  "001",   "E1",   "0101", "300,000", "KWH", "150,00", "0,00", "000",  "5258", "150,00",
                        "18,00", "27,00", "0,00", "0,00", "0,00",    "1",   "",       "0,00", "0,00", ""});
    EsperaCampos(l[3], {"C590", "000", "5258", "18,00", "150,00", "150,00", "27,00", "0,00", "0,00", "0,00", ""});
    EsperaCampos(l[4], {"C591", "3,00", "0,00"});
    EsperaCampos(l[5], {"C595", "O1", "Ajuste"});
    EsperaCampos(l[6], {"C597", "DF10000001", "", "", "10,00", "18,00", "1,80", "0,00"});
    EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C500=1", "C510=1", "C590=1", "C591=1", "C595=1", "C597=1"}));
    EXPECT_EQ(b.c->RegistroC001()->RegistroC500.Count(), 0);
}

// Three bills per case, with two, two and no items. The numbers differ on purpose: hooks before
// and after C510 run per bill, 3 times, the line hook runs per item, 4 times, and the profile B
// finding comes per bill with items, twice.
TEST(BlocksC500, FindingsAndC510Hooks) {
    struct Caso {
        const char* nome;
        const char *modelo, *classe;
        TIndPerfil perfil;
        QStringList achados;
    };
    // The check sees the code as it was given, so the message quotes "6", although the line is
    // written with 06.
    const QString modelo6 = QStringLiteral(
        "Registro C500 : O código do modelo \"6\" não está na lista de valores válidos \"[06, 28, 29, 66]\" !");
    // For models 06 and 28 the class must be in the list of 01 to 08, so 09 gives this finding.
    // Model 66 accepts the same 09, as its row shows.
    const QString classe =
        QStringLiteral("Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores "
                       "válidos são \"[01, 02, 03, 04, 05, 06, 07, 08]\". Se o modelo for 29 (água canalizada), o "
                       "valor deve constar da Tabela 4.4.2 do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !");
    const QString perfilB = QStringLiteral("O RegistroC510, não deve ser gerado em movimentações de entrada nem "
                                           "saída, no PerfilB , conforme ATO COTEPE 09/08");
    using enum TIndPerfil;
    const Caso casos[] = {
        {"modelo 6", "6", "01", pfPerfilC, {modelo6}},
        {"classe 09 de energia", "06", "09", pfPerfilC, {classe}},
        {"modelo 66, qualquer classe", "66", "09", pfPerfilC, {}},
        {"perfil B com itens", "06", "01", pfPerfilB, {perfilB, perfilB}},
        {"perfil A com itens", "06", "01", pfPerfilA, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoC b(vlVersao116, 2023, 5, QStringLiteral("SP"), caso.perfil);
        // Declared inside the loop so that each case starts from zero. The hooks hold references
        // to them, so they have to live until the block is written.
        int antes = 0, depois = 0, linhas = 0;
        TEventsBloco_C* ev = b.sped.EventsBloco_C();
        ev->SetOnBeforeWriteRegistroC510([&](QString&) { ++antes; });
        ev->SetOnWriteRegistroC510([&](QString&) { ++linhas; });
        ev->SetOnAfterWriteRegistroC510([&](QString&) { ++depois; });
        // Two bills with two items each, the case's codes on the first; a
        // third bill without items.
        for (int n = 0; n < 2; ++n) {
            TRegistroC500* r = Conta(*b.c);
            // Only the first bill gets the case's codes. The second keeps the valid ones from
            // Conta, so a code finding appears once.
            if (n == 0) {
                r->COD_MOD = QString::fromLatin1(caso.modelo);
                r->COD_CONS = QString::fromLatin1(caso.classe);
            }
            b.c->RegistroC510New();
            b.c->RegistroC510New();
        }
        // Model 28 with class 01 is a valid pair, so this bill adds no finding in any row. It is
        // there for the hooks, which run also for its empty list of items.
        Conta(*b.c)->COD_MOD = QStringLiteral("28");
        b.Escreve();
        EXPECT_EQ(b.achados, caso.achados);
        EXPECT_EQ(antes, 3);
        EXPECT_EQ(depois, 3);
        EXPECT_EQ(linhas, 4);
        EXPECT_EQ(b.c->RegistroC510Count, 4);
        EXPECT_EQ(b.Linhas("C500").value(0).split(u'|').value(5),
                  caso.modelo == QLatin1String("6") ? QStringLiteral("06") : QString::fromLatin1(caso.modelo));
    }
}

// The same records are written under two masks. The default one shows the complete lines; "#"
// shows the decimals and sizes that the default hides. Profile B is used because C600 raises no
// finding there.
TEST(BlocksC600, GoldenLinesAndMask) {
    for (const char* mascara : {"#0.00", "#"}) {
        SCOPED_TRACE(mascara);
        BlocoC b(vlVersao116, 2023, 5, QStringLiteral("SP"), TIndPerfil::pfPerfilB);
        b.sped.SetCurMascara(QString::fromLatin1(mascara));
        TRegistroC600* r = b.c->RegistroC600New();
        // One digit is padded to 06 here as well, but unlike C500 it brings no finding about the
        // model.
        r->COD_MOD = QStringLiteral("6");
        r->COD_MUN = QStringLiteral("53001089");
        r->COD_CONS = QStringLiteral("1");
        r->QTD_CONS = C(12);
        r->DT_DOC = EncodeDate(2023, 5, 2);
        r->VL_DOC = r->VL_FORN = C(100);
        r->CONS = C(300);
        b.c->RegistroC601New()->NUM_DOC_CANC = QStringLiteral("5");
        TRegistroC610* i = b.c->RegistroC610New();
        i->COD_CLASS = QStringLiteral("1");
        i->COD_ITEM = QStringLiteral("E1");
        // More decimals than the line keeps: 1.234 is written as 1,23, or as 123 under "#".
        i->QTD = 1.234;
        i->UNID = QStringLiteral("KWH");
        i->VL_ITEM = i->VL_BC_ICMS = C(100);
        i->CST_ICMS = QStringLiteral("0");
        i->CFOP = QStringLiteral("5258");
        i->ALIQ_ICMS = C(18);
        i->VL_ICMS = C(18);
        TRegistroC690* t = b.c->RegistroC690New();
        t->CST_ICMS = QStringLiteral("0");
        t->CFOP = QStringLiteral("5258");
        t->ALIQ_ICMS = C(18);
        t->VL_OPR = t->VL_BC_ICMS = C(100);
        t->VL_ICMS = C(18);
        t->COD_OBS = QStringLiteral("O1");
        const QStringList l = b.Escreve();
        ASSERT_EQ(l.size(), 6);
        // Under "#" only the numeric fields are of interest. The rate 18 comes out as 18000 in
        // C610, with three decimals, but as 001800 in C690, with two decimals and a size of six.
        if (QLatin1String(mascara) == QLatin1String("#")) {
            EXPECT_EQ(l[3].split(u'|').value(4), QStringLiteral("123"));    // two decimals, size 3
            EXPECT_EQ(l[3].split(u'|').value(10), QStringLiteral("18000")); // three decimals
            EXPECT_EQ(l[4].split(u'|').value(4), QStringLiteral("001800")); // size 6
            // The complete lines below are written for the default mask and would not match this
            // one.
            continue;
        }
        // Empty SER and SUB become zeros; an eight-digit COD_MUN keeps its first seven.
        EsperaCampos(l[1], {"C600",     "06",     "5300108", "0000",   "000",    "01",   "12,00", "0,00",
                            "02052023", "100,00", "0,00",    "300,00", "100,00", "0,00", "0,00",  "0,00",
                            "0,00",     "0,00",   "0,00",    "0,00",   "0,00",   "0,00"});
        EsperaCampos(l[2], {"C601", "5"});
        EsperaCampos(l[3], {"C610", "0001", "E1", "1,23", "KWH", "100,00", "0,00", "000", "5258", "18,00", "100,00",
                            "18,00", "0,00", "0,00", "0,00", "0,00", ""});
        EsperaCampos(l[4], {"C690", "000", "5258", "18,00", "100,00", "100,00", "18,00", "0,00", "0,00", "0,00", "O1"});
        EXPECT_EQ(blockstest::Entradas(*b.c), (QStringList{"C600=1", "C601=1", "C610=1", "C690=1"}));
        EXPECT_TRUE(b.achados.isEmpty());
        EXPECT_EQ(b.c->RegistroC001()->RegistroC600.Count(), 0);
    }
}

// One finding for each of the three registers, in the order in which they are written. The records
// are left as created, since the finding depends on their presence and not on their values.
TEST(BlocksC600, ProfileAFindings) {
    BlocoC b(vlVersao116, 2023, 5, QStringLiteral("SP"), TIndPerfil::pfPerfilA);
    b.c->RegistroC600New();
    b.c->RegistroC601New();
    b.c->RegistroC690New();
    b.Escreve();
    // The space before the comma after the profile's name belongs to the expected text. The
    // findings of C300 and C350 have none, so the two endings cannot be shared.
    const QString fim = QStringLiteral(
        ", não deve ser gerado em movimentações de entrada nem saída, no PerfilA , conforme ATO COTEPE 09/08");
    EXPECT_EQ(b.achados, (QStringList{"O RegistroC600" + fim, "O RegistroC601" + fim, "O RegistroC690" + fim}));
    // As elsewhere in the block, the finding does not hold the line back.
    EXPECT_EQ(b.Linhas("C690").size(), 1);
}

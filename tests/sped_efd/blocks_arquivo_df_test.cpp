// A whole file of a store of the Federal District, layout 017: block B in
// full and every block C family beside the document road, written by the
// component and compared byte for byte with a copy written by hand.

#include "sped/efd/spedfiscal.h"
#include "testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace efd;
using platform::Currency;
using platform::EncodeDate;

namespace {

Currency C(double v) {
    return Currency::fromDouble(v);
}

void PreencheBloco0(TBloco_0& b) {
    TRegistro0000* r = b.Registro0000New();
    r->COD_VER = StrToCodVer(QStringLiteral("017"));
    r->NOME = QStringLiteral("Loja DF Ltda");
    r->CNPJ = QStringLiteral("11222333000181");
    r->UF = QStringLiteral("DF");
    r->IE = QStringLiteral("0734567800155");
    r->COD_MUN = 5300108;
    r->IND_PERFIL = TIndPerfil::pfPerfilA;
    r->IND_ATIV = TIndAtiv::atOutros;
    b.Registro0001New()->IND_MOV = TIndMov::imComDados;
    TRegistro0005* e = b.Registro0005New();
    e->FANTASIA = QStringLiteral("Loja DF");
    e->CEP = QStringLiteral("70040010");
    e->ENDERECO = QStringLiteral("SCS Quadra 1");
    e->NUM = QStringLiteral("10");
    e->BAIRRO = QStringLiteral("Asa Sul");
    TRegistro0100* c = b.Registro0100New();
    c->NOME = QStringLiteral("Joao Contador");
    c->CPF = QStringLiteral("12345678909");
    c->CRC = QStringLiteral("DF123");
    c->CEP = QStringLiteral("70040010");
    c->ENDERECO = QStringLiteral("Rua A");
    c->NUM = QStringLiteral("10");
    c->BAIRRO = QStringLiteral("Centro");
    c->COD_MUN = 5300108;
    TRegistro0150* p = b.Registro0150New();
    p->COD_PART = QStringLiteral("F001");
    p->NOME = QStringLiteral("Fornecedor SP");
    p->COD_PAIS = QStringLiteral("1058");
    p->CNPJ = QStringLiteral("11444777000161");
    p->COD_MUN = 3550308;
    p->ENDERECO = QStringLiteral("Rua B");
    p->NUM = QStringLiteral("5");
    p->BAIRRO = QStringLiteral("Centro");
    TRegistro0190* u = b.Registro0190New();
    u->UNID = QStringLiteral("UN");
    u->DESCR = QStringLiteral("Unidade");
    TRegistro0200* i = b.Registro0200New();
    i->COD_ITEM = QStringLiteral("P1");
    i->DESCR_ITEM = QStringLiteral("Cafe");
    i->UNID_INV = QStringLiteral("UN");
    i->TIPO_ITEM = StrToTipoItem(QStringLiteral("00"));
    i->COD_NCM = QStringLiteral("09012100");
}

void PreencheBlocoB(TBloco_B& b) {
    b.RegistroB001New()->IND_MOV = TIndMov::imComDados;
    TRegistroB020* d = b.RegistroB020New();
    d->IND_OPER = TIndOper::tpSaidaPrestacao;
    d->NUM_DOC = QStringLiteral("1");
    d->DT_DOC = EncodeDate(2023, 5, 2);
    d->VL_CONT = d->VL_BC_ISS = C(100);
    d->VL_ISS = C(5);
    TRegistroB025* s = b.RegistroB025New();
    s->VL_CONT_P = s->VL_BC_ISS_P = C(100);
    s->ALIQ_ISS = s->VL_ISS_P = C(5);
    s->COD_SERV = QStringLiteral("0107");
    b.RegistroB030New();
    b.RegistroB035New();
    TRegistroB350* a = b.RegistroB350New();
    a->CTA_COSIF = QStringLiteral("123");
    a->COD_SERV = QStringLiteral("123456");
    b.RegistroB420New();
    b.RegistroB440New();
    b.RegistroB460New();
    b.RegistroB470New();
    b.RegistroB500New();
    b.RegistroB510New();
}

void Documento(TBloco_C& c) {
    TRegistroC100* d = c.RegistroC100New();
    d->IND_OPER = TIndOper::tpEntradaAquisicao;
    d->IND_EMIT = TIndEmit::edTerceiros;
    d->COD_PART = QStringLiteral("F001");
    d->COD_MOD = QStringLiteral("55");
    d->SER = QStringLiteral("1");
    d->NUM_DOC = QStringLiteral("123");
    d->CHV_NFE = QStringLiteral("35230511444777000161550010000001231000001230");
    d->DT_DOC = EncodeDate(2023, 5, 2);
    d->DT_E_S = EncodeDate(2023, 5, 3);
    d->VL_DOC = d->VL_MERC = d->VL_BC_ICMS = C(100.5);
    d->VL_ICMS = C(18.09);
    d->IND_PGTO = TIndPgto::tpPrazo;
    d->IND_FRT = TIndFrt::tfPorContaDestinatario;
    TRegistroC170* i = c.RegistroC170New();
    i->NUM_ITEM = QStringLiteral("1");
    i->COD_ITEM = QStringLiteral("P1");
    i->QTD = 10;
    i->UNID = QStringLiteral("UN");
    i->VL_ITEM = i->VL_BC_ICMS = C(100.5);
    i->CST_ICMS = QStringLiteral("000");
    i->CFOP = QStringLiteral("1102");
    i->ALIQ_ICMS = C(18);
    i->VL_ICMS = C(18.09);
    i->IND_APUR = TApuracaoIPI::iaNenhum;
    i->CST_PIS = i->CST_COFINS = QStringLiteral("70");
    TRegistroC190* t = c.RegistroC190New();
    t->CST_ICMS = QStringLiteral("000");
    t->CFOP = QStringLiteral("1102");
    t->ALIQ_ICMS = C(18);
    t->VL_OPR = t->VL_BC_ICMS = C(100.5);
    t->VL_ICMS = C(18.09);
}

// One register of every family from C300 to C897, mostly as created.
void Familias(TBloco_C& c) {
    c.RegistroC300New()->COD_MOD = QStringLiteral("2");
    c.RegistroC310New()->NUM_DOC_CANC = QStringLiteral("3");
    c.RegistroC320New();
    TRegistroC321* i321 = c.RegistroC321New();
    i321->COD_ITEM = QStringLiteral("P1");
    i321->QTD = 1;
    c.RegistroC330New()->VL_UNIT_ICMS_ST_CONV_REST = 1.5;

    c.RegistroC350New()->NUM_DOC = QStringLiteral("9");
    TRegistroC370* i370 = c.RegistroC370New();
    i370->NUM_ITEM = QStringLiteral("1");
    i370->COD_ITEM = QStringLiteral("P1");
    i370->QTD = 2;
    c.RegistroC380New();
    c.RegistroC390New();

    c.RegistroC400New()->ECF_FAB = QStringLiteral("BE01");
    c.RegistroC405New()->NUM_COO_FIN = 12;
    c.RegistroC410New();
    c.RegistroC420New()->COD_TOT_PAR = QStringLiteral("T01");
    c.RegistroC425New()->COD_ITEM = QStringLiteral("P1");
    c.RegistroC430New();
    c.RegistroC460New()->NUM_DOC = QStringLiteral("5");
    c.RegistroC465New();
    TRegistroC470* i470 = c.registroC470New();
    i470->COD_ITEM = QStringLiteral("P1");
    i470->QTD = 1;
    c.registroC480New();
    c.RegistroC490New();
    c.RegistroC495New()->COD_ITEM = QStringLiteral("P1");

    TRegistroC500* conta = c.RegistroC500New();
    conta->COD_MOD = QStringLiteral("06");
    conta->COD_CONS = QStringLiteral("01");
    TRegistroC510* i510 = c.RegistroC510New();
    i510->NUM_ITEM = QStringLiteral("1");
    i510->COD_ITEM = QStringLiteral("E1");
    c.RegistroC590New();
    c.RegistroC591New();
    c.RegistroC595New()->COD_OBS = QStringLiteral("O1");
    c.RegistroC597New();

    c.RegistroC600New()->COD_MOD = QStringLiteral("06");
    c.RegistroC601New()->NUM_DOC_CANC = QStringLiteral("7");
    c.RegistroC610New()->COD_ITEM = QStringLiteral("E1");
    c.RegistroC690New();

    TRegistroC700* m = c.RegistroC700New();
    m->COD_MOD = QStringLiteral("06");
    m->NRO_ORD_INI = 1;
    m->NRO_ORD_FIN = 2;
    c.RegistroC790New();
    c.registroC791New()->UF = QStringLiteral("GO");

    c.RegistroC800New()->COD_MOD = QStringLiteral("59"); // no date: an empty DT_DOC
    TRegistroC810* i810 = c.RegistroC810New();
    i810->NUM_ITEM = QStringLiteral("1");
    i810->COD_ITEM = QStringLiteral("P1");
    c.RegistroC850New();
    c.RegistroC855New()->COD_OBS = QStringLiteral("O1");
    c.RegistroC857New();

    TRegistroC860* s = c.RegistroC860New();
    s->COD_MOD = QStringLiteral("59");
    s->NR_SAT = QStringLiteral("900012345678");
    s->DOC_INI = QStringLiteral("1");
    s->DOC_FIN = QStringLiteral("2");
    s->RegistroC870.New()->COD_ITEM = QStringLiteral("P1");
    c.RegistroC890New();
    c.RegistroC895New()->COD_OBS = QStringLiteral("O2");
    c.RegistroC897New();
}

} // namespace

TEST(BlocksArquivo, FederalDistrictWithEveryBlockCFamily) {
    QTemporaryDir pasta;
    TSPEDFiscal sped;
    sped.SetPath(pasta.path());
    sped.SetArquivo(QStringLiteral("SPED.txt"));
    sped.SetDT_INI(EncodeDate(2023, 5, 1));
    sped.SetDT_FIN(EncodeDate(2023, 5, 31));
    TBloco_C& c = *sped.Bloco_C();
    c.RegistroC001New()->IND_MOV = TIndMov::imComDados;
    Documento(c);
    Familias(c);
    PreencheBloco0(*sped.Bloco_0());
    PreencheBlocoB(*sped.Bloco_B());
    sped.SaveFileTXT();

    const QByteArray bytes = efdtest::LerArquivo(pasta.filePath(QStringLiteral("SPED.txt")));
    const QByteArray golden = efdtest::LerArquivo(QStringLiteral(QUORIX_TEST_DIR "/golden/blocks_arquivo_df.txt"));
    ASSERT_FALSE(golden.isEmpty());
    const QList<QString> linhas = efdtest::Linhas(bytes);
    const QList<QString> esperadas = efdtest::Linhas(golden);
    for (qsizetype i = 0; i < std::min(linhas.size(), esperadas.size()); ++i)
        EXPECT_EQ(linhas[i].toStdString(), esperadas[i].toStdString()) << "linha " << i + 1;
    EXPECT_EQ(bytes, golden);

    // Block 9 agrees with the lines themselves.
    std::map<QString, int> porCodigo;
    int bloco9 = 0;
    for (const QString& l : linhas) {
        ++porCodigo[l.section(u'|', 1, 1)];
        if (l.startsWith(QLatin1String("|9")))
            ++bloco9;
    }
    int entradas = 0;
    for (const QString& l : linhas) {
        if (!l.startsWith(QLatin1String("|9900|")))
            continue;
        ++entradas;
        EXPECT_EQ(l.section(u'|', 3, 3).toInt(), porCodigo[l.section(u'|', 2, 2)]) << l.toStdString();
    }
    EXPECT_EQ(entradas, static_cast<int>(porCodigo.size()));
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("|9990|%1|").arg(bloco9));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}

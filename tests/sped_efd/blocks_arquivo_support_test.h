#pragma once

// Set-ups shared by the whole-file tests: block 0 of a store of the Federal
// District, block B in full, a block C document and every family from C300
// to C897, and every family of block D; then the comparison of a written
// file with its hand-written golden copy.

#include "blocks_d_support_test.h"
#include "testutil.h"

#include "sped/efd/spedfiscal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace arquivotest {

using namespace efd;
using blockstest::C;
using platform::EncodeDate;

inline void PreencheBloco0(TBloco_0& b) {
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

inline void PreencheBlocoB(TBloco_B& b) {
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

inline void Documento(TBloco_C& c) {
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
inline void Familias(TBloco_C& c) {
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

inline void PreencheTransporte(TBloco_D& d) {
    TRegistroD100* r = d.RegistroD100New();
    r->IND_OPER = TIndOper::tpSaidaPrestacao;
    r->COD_MOD = QStringLiteral("57");
    r->SER = QStringLiteral("1");
    r->NUM_DOC = QStringLiteral("10");
    r->CHV_CTE = QStringLiteral("K57");
    r->DT_DOC = EncodeDate(2023, 5, 2);
    r->TP_CT_e = QStringLiteral("0");
    r->VL_DOC = r->VL_SERV = r->VL_BC_ICMS = C(100);
    r->VL_ICMS = C(12);
    r->IND_FRT = TIndFrt::tfSemCobrancaFrete;
    r->COD_MUN_ORIG = QStringLiteral("3550308");
    r->COD_MUN_DEST = QStringLiteral("3304557");
    d.RegistroD101New()->VL_FCP_UF_DEST = C(1);
    TRegistroD110* item = d.RegistroD110New();
    item->NUN_ITEM = 1;
    item->COD_ITEM = QStringLiteral("S1");
    item->VL_SERV = C(100);
    TRegistroD120* mun = d.RegistroD120New();
    mun->COD_MUN_ORIG = QStringLiteral("3550308");
    mun->COD_MUN_DEST = QStringLiteral("3304557");
    d.RegistroD130New()->VL_FRT = C(100);
    TRegistroD140* aqua = d.RegistroD140New();
    aqua->VIAGEM = QStringLiteral("V1");
    aqua->VL_FRT_BRT = C(50);
    d.RegistroD150New()->VL_PESO_TX = C(2);
    d.RegistroD160New()->DESPACHO = QStringLiteral("D1");
    d.RegistroD161New();
    TRegistroD162* nota = d.RegistroD162New();
    nota->COD_MOD = QStringLiteral("55");
    nota->NUM_DOC = QStringLiteral("77");
    nota->QTD_VOL = 3;
    TRegistroD170* multi = d.RegistroD170New();
    multi->VL_FRT = C(100);
    multi->VEIC_ID = QStringLiteral("ABC1234");
    multi->UF_ID = QStringLiteral("SP");
    TRegistroD180* trecho = d.RegistroD180New();
    trecho->NUM_SEQ = QStringLiteral("1");
    trecho->VL_DOC = C(80);
    TRegistroD190* tot = d.RegistroD190New();
    tot->CST_ICMS = QStringLiteral("000");
    tot->SetCFOP(QStringLiteral("5.352"));
    tot->ALIQ_ICMS = C(12);
    tot->VL_OPR = tot->VL_BC_ICMS = C(100);
    tot->VL_ICMS = C(12);
    TRegistroD195* obs = d.RegistroD195New();
    obs->COD_OBS = QStringLiteral("OB1");
    obs->TXT_COMPL = QStringLiteral("Nota");
    TRegistroD197* aj = d.RegistroD197New();
    aj->COD_AJ = QStringLiteral("SP90090001");
    aj->ALIQ_ICMS = C(18);

    TRegistroD300* bil = d.RegistroD300New();
    bil->COD_MOD = QStringLiteral("13");
    bil->NUM_DOC_INI = QStringLiteral("1");
    bil->NUM_DOC_FIN = QStringLiteral("9");
    bil->CST_ICMS = QStringLiteral("000");
    bil->CFOP = QStringLiteral("5357");
    bil->ALIQ_ICMS = C(12);
    bil->DT_DOC = EncodeDate(2023, 5, 3);
    bil->VL_OPR = bil->VL_SERV = bil->VL_BC_ICMS = C(90);
    bil->VL_ICMS = C(10.8);
    d.RegistroD301New()->NUM_DOC_CANC = QStringLiteral("5");
    TRegistroD310* orig = d.RegistroD310New();
    orig->COD_MUN_ORIG = QStringLiteral("3550308");
    orig->VL_SERV = C(90);

    TRegistroD350* ecf = d.RegistroD350New();
    ecf->COD_MOD = QStringLiteral("2E");
    ecf->ECF_FAB = QStringLiteral("F1");
    TRegistroD355* z = d.RegistroD355New();
    z->DT_DOC = EncodeDate(2023, 5, 4);
    z->CRO = 1;
    z->CRZ = 20;
    z->NUM_COO_FIN = 300;
    z->GT_FIN = C(5000);
    z->VL_BRT = C(200);
    TRegistroD360* pc = d.RegistroD360New();
    pc->VL_PIS = C(1.3);
    pc->VL_COFINS = C(6);
    TRegistroD365* parc = d.RegistroD365New();
    parc->COD_TOT_PAR = QStringLiteral("T1200");
    parc->VLR_ACUM_TOT = C(200);
    TRegistroD370* bilh = d.RegistroD370New();
    bilh->COD_MUN_ORIG = QStringLiteral("3550308");
    bilh->VL_SERV = C(200);
    bilh->QTD_BILH = 10;
    TRegistroD390* an = d.RegistroD390New();
    an->CST_ICMS = QStringLiteral("000");
    an->CFOP = QStringLiteral("5357");
    an->ALIQ_ICMS = C(12);
    an->VL_OPR = C(200);

    TRegistroD400* mov = d.RegistroD400New();
    mov->COD_PART = QStringLiteral("AG1");
    mov->COD_MOD = QStringLiteral("18");
    mov->NUM_DOC = QStringLiteral("7");
    mov->DT_DOC = EncodeDate(2023, 5, 5);
    mov->VL_DOC = C(60);
    TRegistroD410* faixa = d.RegistroD410New();
    faixa->COD_MOD = QStringLiteral("13");
    faixa->NUM_DOC_INI = QStringLiteral("1");
    faixa->NUM_DOC_FIN = QStringLiteral("5");
    faixa->CFOP = QStringLiteral("5357");
    faixa->VL_OPR = C(60);
    d.RegistroD411New()->NUM_DOC_CANC = QStringLiteral("3");
    TRegistroD420* m420 = d.RegistroD420New();
    m420->COD_MUN_ORIG = QStringLiteral("3550308");
    m420->VL_SERV = C(60);
}

inline void PreencheComunicacao(TBloco_D& d) {
    TRegistroD500* nf = d.RegistroD500New();
    nf->IND_EMIT = TIndEmit::edTerceiros;
    nf->COD_PART = QStringLiteral("T1");
    nf->COD_MOD = QStringLiteral("22");
    nf->SER = QStringLiteral("U");
    nf->NUM_DOC = QStringLiteral("5");
    nf->DT_DOC = EncodeDate(2023, 5, 6);
    nf->VL_DOC = nf->VL_SERV = nf->VL_BC_ICMS = C(50);
    nf->VL_ICMS = C(12.5);
    nf->TP_ASSINANTE = TTpAssinante::assComercialIndustrial;
    TRegistroD510* it = d.RegistroD510New();
    it->NUM_ITEM = QStringLiteral("1");
    it->COD_ITEM = QStringLiteral("SRV");
    it->QTD = C(1);
    it->UNID = QStringLiteral("UN");
    it->VL_ITEM = it->VL_BC_ICMS = C(50);
    it->CST_ICMS = QStringLiteral("0");
    it->CFOP = QStringLiteral("5303");
    it->ALIQ_ICMS = C(25);
    it->VL_ICMS = C(12.5);
    TRegistroD530* per = d.RegistroD530New();
    per->DT_INI_SERV = EncodeDate(2023, 4, 1);
    per->DT_FIN_SERV = EncodeDate(2023, 4, 30);
    per->PER_FISCAL = QStringLiteral("042023");
    TRegistroD590* t590 = d.RegistroD590New();
    t590->CST_ICMS = QStringLiteral("000");
    t590->CFOP = QStringLiteral("5303");
    t590->ALIQ_ICMS = C(25);
    t590->VL_OPR = t590->VL_BC_ICMS = C(50);
    t590->VL_ICMS = C(12.5);

    d.RegistroD600New();
    d.RegistroD610New();
    d.RegistroD690New();

    TRegistroD695* mestre = d.RegistroD695New();
    mestre->COD_MOD = QStringLiteral("21");
    mestre->SER = QStringLiteral("U");
    mestre->NRO_ORD_INI = 1;
    mestre->NRO_ORD_FIN = 20;
    mestre->DT_DOC_INI = EncodeDate(2023, 5, 1);
    mestre->DT_DOC_FIN = EncodeDate(2023, 5, 31);
    mestre->NOM_MEST = QStringLiteral("M1");
    mestre->CHV_COD_DIG = QStringLiteral("ABC");
    TRegistroD696* t696 = d.RegistroD696New();
    t696->CST_ICMS = QStringLiteral("000");
    t696->CFOP = QStringLiteral("5303");
    t696->ALIQ_ICMS = C(25);
    t696->VL_OPR = t696->VL_BC_ICMS = C(40);
    t696->VL_ICMS = C(10);
    TRegistroD697* uf = d.RegistroD697New();
    uf->UF = QStringLiteral("RJ");
    uf->VL_BC_ICMS = C(40);
    uf->VL_ICMS = C(10);

    TRegistroD700* fat = d.RegistroD700New();
    fat->IND_OPER = TIndOper::tpSaidaPrestacao;
    fat->COD_PART = QStringLiteral("C1");
    fat->COD_MOD = QStringLiteral("62");
    fat->SER = QStringLiteral("1");
    fat->NUM_DOC = QStringLiteral("15");
    fat->DT_DOC = fat->DT_E_S = EncodeDate(2023, 5, 15);
    fat->VL_DOC = fat->VL_SERV = fat->VL_BC_ICMS = C(99.9);
    fat->VL_ICMS = C(24.98);
    fat->VL_PIS = C(0.65);
    fat->VL_COFINS = C(3);
    fat->CHV_DOCe = QStringLiteral("K62");
    fat->FIN_DOCe = TFinEmissaoFaturaEletronica::ffcNormal;
    fat->COD_MUN_DEST = QStringLiteral("3550308");
    TRegistroD730* t730 = d.RegistroD730New();
    t730->CST_ICMS = QStringLiteral("000");
    t730->CFOP = QStringLiteral("5307");
    t730->ALIQ_ICMS = C(25);
    t730->VL_OPR = t730->VL_BC_ICMS = C(99.9);
    t730->VL_ICMS = C(24.98);
    d.RegistroD731New()->VL_FCP_OP = C(2);
    TRegistroD735* o735 = d.RegistroD735New();
    o735->COD_OBS = QStringLiteral("OB2");
    o735->TXT_COMPL = QStringLiteral("Obs");
    TRegistroD737* aj = d.RegistroD737New();
    aj->COD_AJ = QStringLiteral("SP10090001");
    aj->COD_ITEM = QStringLiteral("P1");
    aj->VL_BC_ICMS = C(10);
    aj->ALIQ_ICMS = C(18);
    aj->VL_ICMS = C(1.8);

    TRegistroD750* cons = d.RegistroD750New();
    cons->COD_MOD = QStringLiteral("62");
    cons->SER = QStringLiteral("1");
    cons->DT_DOC = EncodeDate(2023, 5, 31);
    cons->QTD_CONS = C(3);
    cons->VL_DOC = cons->VL_SERV = cons->VL_BC_ICMS = C(300);
    cons->VL_ICMS = C(75);
    TRegistroD760* t760 = d.RegistroD760New();
    t760->CST_ICMS = QStringLiteral("000");
    t760->CFOP = QStringLiteral("5307");
    t760->ALIQ_ICMS = C(25);
    t760->VL_OPR = t760->VL_BC_ICMS = C(300);
    t760->VL_ICMS = C(75);
    d.RegistroD761New()->VL_FCP_OP = C(6);
}

// A component writing SPED.txt for May 2023 into a temporary folder.
struct ArquivoMaio2023 {
    QTemporaryDir pasta;
    TSPEDFiscal sped;
    ArquivoMaio2023() {
        sped.SetPath(pasta.path());
        sped.SetArquivo(QStringLiteral("SPED.txt"));
        sped.SetDT_INI(EncodeDate(2023, 5, 1));
        sped.SetDT_FIN(EncodeDate(2023, 5, 31));
    }
    // The file as SaveFileTXT leaves it.
    QByteArray Grava() {
        sped.SaveFileTXT();
        return efdtest::LerArquivo(pasta.filePath(QStringLiteral("SPED.txt")));
    }
};

// The file against its golden copy, line by line for a readable failure,
// then byte for byte.
inline void ConfereGolden(const QByteArray& ABytes, const char* AGolden) {
    const QByteArray golden = efdtest::LerArquivo(QStringLiteral(QUORIX_TEST_DIR "/golden/") + QLatin1String(AGolden));
    ASSERT_FALSE(golden.isEmpty()) << AGolden;
    const QList<QString> linhas = efdtest::Linhas(ABytes);
    const QList<QString> esperadas = efdtest::Linhas(golden);
    for (qsizetype i = 0; i < std::min(linhas.size(), esperadas.size()); ++i)
        EXPECT_EQ(linhas[i].toStdString(), esperadas[i].toStdString()) << "linha " << i + 1;
    EXPECT_EQ(linhas.size(), esperadas.size());
    EXPECT_EQ(ABytes, golden);
}

} // namespace arquivotest

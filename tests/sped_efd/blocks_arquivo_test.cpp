// A whole file with blocks 0, C, E, H and 1 filled as a generation fills
// them, written by the component and compared byte for byte.

#include "sped/efd/spedfiscal.h"
#include "testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace efd;
using platform::Currency;
using platform::EncodeDate;

namespace {

// Fills the record trees of a TSPEDFiscal with one store's May 2023, has the component write them
// and compares the bytes with a golden file. The helpers receive a block and open records on it;
// no parent is passed, so the order of the calls is what ties an item or a total to its document.
// Plain codes link the blocks: participants and items declared in block 0 are named again in
// blocks C, H and 1. The totals of blocks E and H are typed by hand, so changing a document means
// changing them and the golden file too.
Currency C(double v) {
    return Currency::fromDouble(v);
}

// The state is not a parameter: it shows only in the municipality, whose first two digits are the
// IBGE state code, 35 for SP in 3550308 and 31 for MG in 3106200. Country and district are the
// same for all callers.
void Participante(TBloco_0& b, const char* cod, const char* nome, const char* cnpj, int mun, const char* rua,
                  const char* num) {
    TRegistro0150* p = b.Registro0150New();
    p->COD_PART = QString::fromLatin1(cod);
    p->NOME = QString::fromLatin1(nome);
    p->COD_PAIS = QStringLiteral("1058");
    p->CNPJ = QString::fromLatin1(cnpj);
    p->COD_MUN = mun;
    p->ENDERECO = QString::fromLatin1(rua);
    p->NUM = QString::fromLatin1(num);
    p->BAIRRO = QStringLiteral("Centro");
}

// The unit is fixed to UN, so PreencheBloco0 has to open the 0190 record of that unit for the item
// to refer to.
void Item(TBloco_0& b, const char* cod, const char* descr, const char* ncm) {
    TRegistro0200* i = b.Registro0200New();
    i->COD_ITEM = QString::fromLatin1(cod);
    i->DESCR_ITEM = QString::fromLatin1(descr);
    i->UNID_INV = QStringLiteral("UN");
    i->TIPO_ITEM = StrToTipoItem(QStringLiteral("00"));
    i->COD_NCM = QString::fromLatin1(ncm);
}

// F001 and F002 are the suppliers of the block C purchases, I001 and I002 the participants of the
// two 1601 records, and P1 and P2 the items of C170 and H010. A code renamed here must be renamed
// there as well, since nothing but the text connects them.
void PreencheBloco0(TBloco_0& b) {
    TRegistro0000* r = b.Registro0000New();
    r->COD_VER = StrToCodVer(QStringLiteral("017"));
    r->COD_FIN = TCodFin::raOriginal;
    r->NOME = QStringLiteral("Loja Teste Ltda");
    r->CNPJ = QStringLiteral("11222333000181");
    r->UF = QStringLiteral("SP");
    r->IE = QStringLiteral("110042490114");
    r->COD_MUN = 3550308;
    r->IND_PERFIL = TIndPerfil::pfPerfilA;
    r->IND_ATIV = TIndAtiv::atOutros;
    b.Registro0001New()->IND_MOV = TIndMov::imComDados;
    TRegistro0005* e = b.Registro0005New();
    e->FANTASIA = QStringLiteral("Loja Teste");
    e->CEP = QStringLiteral("01310100");
    e->ENDERECO = QStringLiteral("Av. Paulista");
    e->NUM = QStringLiteral("1000");
    e->BAIRRO = QStringLiteral("Bela Vista");
    TRegistro0100* c = b.Registro0100New();
    c->NOME = QStringLiteral("Joao Contador");
    c->CPF = QStringLiteral("12345678909");
    c->CRC = QStringLiteral("SP123");
    c->CEP = QStringLiteral("01310100");
    c->ENDERECO = QStringLiteral("Rua A");
    c->NUM = QStringLiteral("10");
    c->BAIRRO = QStringLiteral("Centro");
    c->COD_MUN = 3550308;
    Participante(b, "F001", "Fornecedor SP", "11444777000161", 3550308, "Rua B", "5");
    Participante(b, "F002", "Fornecedor MG", "17193234000109", 3106200, "Rua C", "7");
    Participante(b, "I001", "Banco Um", "00000000000191", 5300108, "Rua D", "1");
    Participante(b, "I002", "Pagamentos Dois", "60746948000112", 3550308, "Rua E", "2");
    TRegistro0190* u = b.Registro0190New();
    u->UNID = QStringLiteral("UN");
    u->DESCR = QStringLiteral("Unidade");
    Item(b, "P1", "Cafe", "09012100");
    Item(b, "P2", "Biscoito", "19053100");
}

// Opens a C100 and hands it back so that the caller can add dates, values and participant. Add the
// C170 and C190 records of a document before calling this again, because they name no document of
// their own.
TRegistroC100* Documento(TBloco_C& c, TIndOper oper, const char* mod, const char* ser, const char* num,
                         const char* chave) {
    TRegistroC100* d = c.RegistroC100New();
    d->IND_OPER = oper;
    // The issuer follows from the direction: a purchase is issued by the third party, a sale by
    // the store itself. A purchase on a note of the store's own issue cannot be built with this
    // helper.
    d->IND_EMIT = oper == TIndOper::tpEntradaAquisicao ? TIndEmit::edTerceiros : TIndEmit::edEmissaoPropria;
    d->COD_MOD = QString::fromLatin1(mod);
    d->SER = QString::fromLatin1(ser);
    d->NUM_DOC = QString::fromLatin1(num);
    d->CHV_NFE = QString::fromLatin1(chave);
    return d;
}

// The one amount serves as both item value and ICMS base, so an item with a reduced base needs
// VL_BC_ICMS set afterwards on the returned record. The item number is fixed at 1, which suits one
// item per document.
TRegistroC170* ItemNota(TBloco_C& c, const char* cod, double qtd, double valor, const char* cst, const char* cfop,
                        double aliq, double icms) {
    TRegistroC170* i = c.RegistroC170New();
    i->NUM_ITEM = QStringLiteral("1");
    i->COD_ITEM = QString::fromLatin1(cod);
    i->QTD = qtd;
    i->UNID = QStringLiteral("UN");
    i->VL_ITEM = C(valor);
    i->IND_MOV = TIndMovFisica::mfSim;
    i->CST_ICMS = QString::fromLatin1(cst);
    i->CFOP = QString::fromLatin1(cfop);
    i->VL_BC_ICMS = C(valor);
    i->ALIQ_ICMS = C(aliq);
    i->VL_ICMS = C(icms);
    i->IND_APUR = TApuracaoIPI::iaNenhum;
    i->CST_PIS = QStringLiteral("70");
    i->CST_COFINS = QStringLiteral("70");
    return i;
}

// Six doubles in a row: rate, operation value, base, ICMS, substitution base and substitution
// ICMS. Two of them swapped still compile, and only the comparison with the golden file would show
// it.
void Analitico(TBloco_C& c, const char* cst, const char* cfop, double aliq, double opr, double bc, double icms,
               double bcst, double st) {
    TRegistroC190* t = c.RegistroC190New();
    t->CST_ICMS = QString::fromLatin1(cst);
    t->CFOP = QString::fromLatin1(cfop);
    t->ALIQ_ICMS = C(aliq);
    t->VL_OPR = C(opr);
    t->VL_BC_ICMS = C(bc);
    t->VL_ICMS = C(icms);
    t->VL_BC_ICMS_ST = C(bcst);
    t->VL_ICMS_ST = C(st);
}

void PreencheBlocoC(TBloco_C& c) {
    using enum TIndOper;
    c.RegistroC001New()->IND_MOV = TIndMov::imComDados;

    // Purchase inside the state: base 100.50 at 18% gives ICMS of 18.09. The access key repeats
    // the supplier's CNPJ, model 55, series 1 and number 123, so keep it in step with the other
    // arguments.
    TRegistroC100* d =
        Documento(c, tpEntradaAquisicao, "55", "1", "123", "35230511444777000161550010000001231000001230");
    d->COD_PART = QStringLiteral("F001");
    d->DT_DOC = EncodeDate(2023, 5, 2);
    d->DT_E_S = EncodeDate(2023, 5, 3);
    d->VL_DOC = d->VL_MERC = d->VL_BC_ICMS = C(100.5);
    d->VL_ICMS = C(18.09);
    d->IND_PGTO = TIndPgto::tpPrazo;
    d->IND_FRT = TIndFrt::tfPorContaDestinatario;
    ItemNota(c, "P1", 10, 100.5, "000", "1102", 18, 18.09);
    Analitico(c, "000", "1102", 18, 100.5, 100.5, 18.09, 0, 0);

    // From another state, with tax substitution.
    d = Documento(c, tpEntradaAquisicao, "55", "1", "456", "31230517193234000109550010000004561000004560");
    d->COD_PART = QStringLiteral("F002");
    d->DT_DOC = EncodeDate(2023, 5, 5);
    d->DT_E_S = EncodeDate(2023, 5, 6);
    // The document total includes the substituted tax: goods of 200 plus 30 make 230. The ICMS of
    // 24 is 12% of 200 and is not added on top.
    d->VL_DOC = C(230);
    d->VL_MERC = d->VL_BC_ICMS = C(200);
    d->VL_ICMS = C(24);
    d->VL_BC_ICMS_ST = C(250);
    d->VL_ICMS_ST = C(30);
    d->IND_PGTO = TIndPgto::tpVista;
    d->IND_FRT = TIndFrt::tfPorContaEmitente;
    // The item gives its CST with two digits, 10, while the C190 below gives 010. Keep the two
    // forms apart, as they are different inputs to the writer.
    TRegistroC170* i = ItemNota(c, "P2", 20, 200, "10", "2403", 12, 24);
    i->VL_BC_ICMS_ST = C(250);
    i->ALIQ_ST = C(18);
    i->VL_ICMS_ST = C(30);
    Analitico(c, "010", "2403", 12, 230, 200, 24, 250, 30);

    // A consumer sale, model 65, has no participant, no entry or exit date and no C170; its C190
    // alone carries the breakdown, 18% of 500 being 90.
    d = Documento(c, tpSaidaPrestacao, "65", "2", "55", "35230511222333000181650020000000551000000550");
    d->DT_DOC = EncodeDate(2023, 5, 10);
    d->VL_DOC = d->VL_MERC = d->VL_BC_ICMS = C(500);
    d->VL_ICMS = C(90);
    d->IND_PGTO = TIndPgto::tpVista;
    d->IND_FRT = TIndFrt::tfSemCobrancaFrete;
    Analitico(c, "000", "5102", 18, 500, 500, 90, 0, 0);

    // A cancelled document keeps its identification and date but gets no values and no C190, so it
    // adds nothing to the debits in E110.
    d = Documento(c, tpSaidaPrestacao, "55", "1", "124", "35230511222333000181550010000001241000001240");
    d->COD_SIT = TCodSit::sdCancelado;
    d->DT_DOC = EncodeDate(2023, 5, 12);
    d->IND_PGTO = TIndPgto::tpVista;
}

// The E110 figures come from the documents of block C: debits are the 90 of the sale, credits
// 18.09 + 24 = 42.09, and the balance 90 - 42.09 = 47.91. The single E116 then owes that whole
// balance.
void PreencheBlocoE(TBloco_E& e, platform::TDateTime ini, platform::TDateTime fim) {
    e.RegistroE001New()->IND_MOV = TIndMov::imComDados;
    TRegistroE100* p = e.RegistroE100New();
    p->DT_INI = ini;
    p->DT_FIN = fim;
    TRegistroE110* a = e.RegistroE110New();
    a->VL_TOT_DEBITOS = C(90);
    a->VL_TOT_CREDITOS = C(42.09);
    a->VL_SLD_APURADO = C(47.91);
    a->VL_ICMS_RECOLHER = C(47.91);
    TRegistroE116* o = e.RegistroE116New();
    o->COD_OR = QStringLiteral("000");
    o->VL_OR = C(47.91);
    // Adding a number to a date moves it by days, so 31 May plus 9 is 9 June 2023.
    o->DT_VCTO = fim + 9;
    o->COD_REC = QStringLiteral("110");
    o->IND_PROC = TOrigemProcesso::opNenhum;
    o->MES_REF = QStringLiteral("052023");
    // The substitution assessment is kept per state. MG is the state of supplier F002, and the 30
    // is the VL_ICMS_ST of that supplier's document.
    TRegistroE200* s = e.RegistroE200New();
    s->UF = QStringLiteral("MG");
    s->DT_INI = ini;
    s->DT_FIN = fim;
    TRegistroE210* st = e.RegistroE210New();
    st->IND_MOV_ST = TMovimentoST::mstComOperacaoST;
    st->VL_RETENCAO_ST = C(30);
    st->VL_ICMS_RECOL_ST = C(30);
}

void PreencheBlocoH(TBloco_H& h) {
    h.RegistroH001New()->IND_MOV = TIndMov::imComDados;
    TRegistroH005* inv = h.RegistroH005New();
    // The stock is counted on 30 April, the day before the period of the file begins.
    inv->DT_INV = EncodeDate(2023, 4, 30);
    inv->VL_INV = C(1500);
    inv->MOT_INV = TMotInv::miFinalPeriodo;
    // P1 is 10 x 20 = 200 and P2 is 20 x 65 = 1300, together the 1500 of H005. The quantities are
    // written 10.0 and 20.0 because both tuples must have one type; a plain 10 would make the
    // braces impossible to deduce.
    for (auto [cod, qtd, unit, total] : {std::tuple{"P1", 10.0, 20.0, 200.0}, std::tuple{"P2", 20.0, 65.0, 1300.0}}) {
        TRegistroH010* it = h.RegistroH010New();
        it->COD_ITEM = QString::fromLatin1(cod);
        it->UNID = QStringLiteral("UN");
        it->QTD = qtd;
        it->VL_UNIT = unit;
        it->VL_ITEM = C(total);
        it->IND_PROP = TIndProp::piInformante;
    }
}

void PreencheBloco1(TBloco_1& b) {
    b.Registro1001New()->IND_MOV = TIndMov::imComDados;
    TRegistro1010* r = b.Registro1010New();
    // The loop goes over pointers to the fields, so the assignment reaches the record itself and
    // not copies of its strings.
    for (QString* ind :
         {&r->IND_EXP, &r->IND_CCRF, &r->IND_COMB, &r->IND_USINA, &r->IND_VA, &r->IND_EE, &r->IND_CART, &r->IND_FORM,
          &r->IND_AER, &r->IND_GIAF1, &r->IND_GIAF3, &r->IND_GIAF4, &r->IND_REST_RESSARC_COMPL_ICMS})
        *ind = QStringLiteral("N");
    TRegistro1601* p = b.Registro1601New();
    p->COD_PART_IP = QStringLiteral("I001");
    p->TOT_VS = C(1000);
    // The pointer is reused for a second 1601; the first record belongs to the block's tree and
    // keeps its values.
    p = b.Registro1601New();
    p->COD_PART_IP = QStringLiteral("I002");
    p->TOT_VS = C(250.5);
}

} // namespace

// Runs the whole path from filling to reading the file back. The folder is declared before the
// component, so it is removed only after the component is gone.
TEST(BlocksArquivo, WholeFileByteForByte) {
    QTemporaryDir pasta;
    TSPEDFiscal sped;
    sped.SetPath(pasta.path());
    sped.SetArquivo(QStringLiteral("SPED.txt"));
    const platform::TDateTime ini = EncodeDate(2023, 5, 1);
    const platform::TDateTime fim = EncodeDate(2023, 5, 31);
    sped.SetDT_INI(ini);
    sped.SetDT_FIN(fim);
    // The generation's order: block 1, C, 0, E, H.
    PreencheBloco1(*sped.Bloco_1());
    PreencheBlocoC(*sped.Bloco_C());
    PreencheBloco0(*sped.Bloco_0());
    PreencheBlocoE(*sped.Bloco_E(), ini, fim);
    PreencheBlocoH(*sped.Bloco_H());
    sped.SaveFileTXT();

    const QByteArray bytes = efdtest::LerArquivo(pasta.filePath(QStringLiteral("SPED.txt")));
    const QByteArray golden =
        efdtest::LerArquivo(QStringLiteral(QUORIX_TEST_DIR "/golden/blocks_arquivo_completo.txt"));
    // Stops the test when the golden file is missing or empty; the line loop below would otherwise
    // compare nothing.
    ASSERT_FALSE(golden.isEmpty());
    const QList<QString> linhas = efdtest::Linhas(bytes);
    const QList<QString> esperadas = efdtest::Linhas(golden);
    // Line by line first, so that a difference is reported with its line number. The loop ends at
    // the shorter list, and the comparison of all bytes after it catches missing or extra lines.
    for (qsizetype i = 0; i < std::min(linhas.size(), esperadas.size()); ++i)
        EXPECT_EQ(linhas[i].toStdString(), esperadas[i].toStdString()) << "linha " << i + 1;
    EXPECT_EQ(bytes, golden);
    // Record 9999 counts the lines of the file including itself: in a file of 60 lines the last
    // one reads |9999|60|.
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    // The trees are empty after the file is written.
    EXPECT_EQ(sped.Bloco_C()->RegistroC001()->RegistroC100.Count(), 0);
    // The H001 opening record must still be reachable after saving, since the check goes through
    // it to the list of inventories.
    EXPECT_EQ(sped.Bloco_H()->RegistroH001()->RegistroH005.Count(), 0);
}

// Lines of block 1 below 1001: every family's golden lines and order, the
// layout and state gates, the silent 1700/1710 checks and the builders
// without their parents.

#include "blocks_support_test.h"

#include "sped/efd/bloco_1.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace efd;
using platform::Currency;

namespace {

Currency C(double v) {
    return Currency::fromDouble(v);
}

struct Bloco1 : blockstest::Componente {
    TBloco_1& b1;
    QStringList erros;
    Bloco1(TVersaoLeiauteSPEDFiscal ver, const QString& uf) : Componente(ver, 2023, 5, uf), b1(*sped.Bloco_1()) {
        sped.SetOnError([this](const QString& m) { erros << m; });
        b1.Registro1001New()->IND_MOV = TIndMov::imComDados;
    }

    // One register of each type, each parent with its children.
    void Preenche() {
        TRegistro1100* r1100 = b1.Registro1100New();
        r1100->IND_DOC = TTipoDocto::docDeclaracaoUnicaExportacao;
        r1100->NRO_DE = QStringLiteral("DE1");
        r1100->DT_DE = ini;
        r1100->NAT_EXP = TExportacao::exIndireta;
        r1100->NRO_RE = QStringLiteral("RE1");
        r1100->DT_RE = ini + 1;
        r1100->CHC_EMB = QStringLiteral("CHC");
        r1100->DT_CHC = ini + 2;
        r1100->DT_AVB = ini + 3;
        r1100->TP_CHC = TConhecEmbarque::ceRExpressas;
        r1100->PAIS = QStringLiteral("586");
        TRegistro1105* r1105 = b1.Registro1105New();
        r1105->COD_MOD = QStringLiteral("55");
        r1105->SERIE = QStringLiteral("1");
        r1105->NUM_DOC = QStringLiteral("10");
        r1105->CHV_NFE = QStringLiteral("K1");
        r1105->DT_DOC = ini;
        r1105->COD_ITEM = QStringLiteral("P1");
        TRegistro1110* r1110 = b1.Registro1110New();
        r1110->COD_PART = QStringLiteral("F1");
        r1110->COD_MOD = QStringLiteral("55");
        r1110->SER = QStringLiteral("2");
        r1110->NUM_DOC = QStringLiteral("11");
        r1110->DT_DOC = ini;
        r1110->CHV_NFE = QStringLiteral("K2");
        r1110->NR_MEMO = QStringLiteral("M1");
        r1110->QTD = 2.5;
        r1110->UNID = QStringLiteral("KG");
        TRegistro1200* r1200 = b1.Registro1200New();
        r1200->COD_AJ_APUR = QStringLiteral("SP099");
        r1200->SLD_CRED = C(10);
        r1200->CRED_APR = C(5);
        r1200->CRED_UTIL = C(3);
        r1200->SLD_CRED_FIM = C(12);
        TRegistro1210* r1210 = b1.Registro1210New();
        r1210->TIPO_UTIL = QStringLiteral("SP01");
        r1210->NR_DOC = QStringLiteral("D1");
        r1210->VL_CRED_UTIL = C(3);
        r1210->CHV_DOCe = QStringLiteral("K3");
        TRegistro1250* r1250 = b1.Registro1250New();
        r1250->VL_CREDITO_ICMS_OP = C(1);
        r1250->VL_FCP_ST_COMPL = C(5);
        TRegistro1255* r1255 = b1.Registro1255New();
        r1255->COD_MOT_REST_COMPL = QStringLiteral("SP100");
        r1255->VL_ICMS_ST_REST_MOT = C(2);
        TRegistro1300* r1300 = b1.Registro1300New();
        r1300->COD_ITEM = QStringLiteral("GAS");
        r1300->DT_FECH = ini;
        r1300->ESTQ_ABERT = 10000.5;
        r1300->FECH_FISICO = 1.25;
        TRegistro1310* r1310 = b1.Registro1310New();
        r1310->NUM_TANQUE = QStringLiteral("T1");
        r1310->VOL_ENTR = 3;
        TRegistro1320* r1320 = b1.Registro1320New();
        r1320->NUM_BICO = QStringLiteral("B1");
        r1320->CNPJ_INTERV = QStringLiteral("12345678000195");
        r1320->VAL_FECHA = 100.5;
        r1320->VOL_VENDAS = 0.125;
        TRegistro1350* r1350 = b1.Registro1350New();
        r1350->SERIE = QStringLiteral("S1");
        r1350->FABRICANTE = QStringLiteral("FAB");
        r1350->MODELO = QStringLiteral("MOD");
        r1350->TIPO_MEDICAO = TMedicao::medDigital;
        TRegistro1360* r1360 = b1.Registro1360New();
        r1360->NUM_LACRE = QStringLiteral("L1");
        r1360->DT_APLICACAO = ini;
        TRegistro1370* r1370 = b1.Registro1370New();
        r1370->NUM_BICO = QStringLiteral("B1");
        r1370->COD_ITEM = QStringLiteral("GAS");
        r1370->NUM_TANQUE = QStringLiteral("T1");
        b1.Registro1390New()->COD_PROD = QStringLiteral("01");
        TRegistro1391* r1391 = b1.Registro1391New();
        r1391->DT_REGISTRO = ini;
        r1391->QTD_MOID = C(7);
        r1391->OBS = QStringLiteral("obs");
        r1391->COD_ITEM = QStringLiteral("P1");
        r1391->TP_RESIDUO = 2;
        TRegistro1400* r1400 = b1.Registro1400New();
        r1400->COD_ITEM = QStringLiteral("P1");
        r1400->MUN = QStringLiteral("3550308");
        r1400->VALOR = C(99.9);
        TRegistro1500* r1500 = b1.Registro1500New();
        r1500->IND_OPER = QStringLiteral("1");
        r1500->IND_EMIT = QStringLiteral("0");
        r1500->COD_PART = QStringLiteral("C1");
        r1500->COD_MOD = QStringLiteral("06");
        r1500->COD_SIT = TCodSit::sdCancelado;
        r1500->COD_CONS = TClasseConsumo::ccIndustrial;
        r1500->NUM_DOC = QStringLiteral("500");
        r1500->DT_DOC = ini;
        r1500->DT_E_S = ini;
        r1500->VL_DOC = C(100);
        r1500->VL_DESC = C(10);
        r1500->TP_LIGACAO = TTpLigacao::tlNenhum;
        r1500->COD_GRUPO_TENSAO = TGrupoTensao::gtA2;
        TRegistro1510* r1510 = b1.Registro1510New();
        r1510->NUM_ITEM = QStringLiteral("1");
        r1510->COD_ITEM = QStringLiteral("EE");
        r1510->COD_CLASS = QStringLiteral("0101");
        r1510->QTD = 1.5;
        r1510->UNID = QStringLiteral("KWH");
        r1510->VL_ITEM = C(100);
        r1510->CST_ICMS = QStringLiteral("0");
        r1510->CFOP = QStringLiteral("51020");
        r1510->IND_REC = TIndRec::trTerceiro;
        TRegistro1700* r1700 = b1.Registro1700New();
        r1700->COD_DISP = TDispositivo::cdaBlocos;
        r1700->COD_MOD = QStringLiteral("2");
        r1700->SER = QStringLiteral("1");
        r1700->NUM_DOC_INI = QStringLiteral("123");
        r1700->NUM_DOC_FIN = QStringLiteral("200");
        TRegistro1710* r1710 = b1.Registro1710New();
        r1710->NUM_DOC_INI = QStringLiteral("150");
        r1710->NUM_DOC_FIN = QStringLiteral("151");
        b1.Registro1800New();
        TRegistro1900* r1900 = b1.Registro1900New();
        r1900->IND_APUR_ICMS = QStringLiteral("34");
        r1900->DESCR_COMPL_OUT_APUR = QStringLiteral("Outra");
        TRegistro1910* r1910 = b1.Registro1910New();
        r1910->DT_INI = ini;
        r1910->DT_FIN = fim;
        TRegistro1920* r1920 = b1.Registro1920New();
        r1920->VL_TOT_TRANSF_DEBITOS_OA = C(1);
        r1920->DEB_ESP_OA = C(12);
        TRegistro1921* r1921 = b1.Registro1921New();
        r1921->COD_AJ_APUR = QStringLiteral("SP029");
        r1921->VL_AJ_APUR = C(4);
        TRegistro1922* r1922 = b1.Registro1922New();
        r1922->NUM_DA = QStringLiteral("DA");
        r1922->IND_PROC = QStringLiteral("1");
        TRegistro1923* r1923 = b1.Registro1923New();
        r1923->COD_PART = QStringLiteral("F1");
        r1923->DT_DOC = ini;
        r1923->VL_AJ_ITEM = C(4);
        r1923->CHV_DOCe = QStringLiteral("K4");
        b1.Registro1921New()->COD_AJ_APUR = QStringLiteral("SP030");
        TRegistro1925* r1925 = b1.Registro1925New();
        r1925->COD_INF_ADIC = QStringLiteral("SP1");
        r1925->VL_INF_ADIC = C(1);
        TRegistro1926* r1926 = b1.Registro1926New();
        r1926->COD_OR = QStringLiteral("000");
        r1926->VL_OR = C(8);
        r1926->DT_VCTO = fim + 9;
        r1926->IND_PROC = QStringLiteral("x");
        r1926->MES_REF = QStringLiteral("052023");
        TRegistro1960* r1960 = b1.Registro1960New();
        r1960->IND_AP = QStringLiteral("01");
        r1960->G1_11 = C(11);
        TRegistro1970* r1970 = b1.Registro1970New();
        r1970->IND_AP = QStringLiteral("02");
        r1970->G3_T = C(8);
        TRegistro1975* r1975 = b1.Registro1975New();
        r1975->ALIQ_IMP_BASE = C(3.5);
        r1975->G3_12 = C(1);
        TRegistro1980* r1980 = b1.Registro1980New();
        r1980->IND_AP = QStringLiteral("03");
        r1980->G4_01 = C(1);
        r1980->G4_12 = C(12);
    }

    QStringList Escreve() {
        b1.WriteRegistro1001();
        b1.WriteRegistro1990();
        return b1.Conteudo();
    }
};

QString Linha(const QStringList& ALinhas, const char* AReg) {
    return ALinhas.filter(QStringLiteral("|%1|").arg(QLatin1String(AReg))).value(0);
}

QStringList Zeros(int n) {
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QStringLiteral("0,00");
    return r;
}

} // namespace

TEST(Blocks1, EveryFamilyGoldenLinesAndOrder) {
    Bloco1 b(TVersaoLeiauteSPEDFiscal::vlVersao116, QStringLiteral("PE"));
    b.Preenche();
    const QStringList linhas = b.Escreve();
    const QStringList ordem = {"1001", "1100", "1105", "1110", "1200", "1210", "1250", "1255", "1300",
                               "1310", "1320", "1350", "1360", "1370", "1390", "1391", "1400", "1500",
                               "1510", "1700", "1710", "1800", "1900", "1910", "1920", "1921", "1922",
                               "1923", "1921", "1925", "1926", "1960", "1970", "1975", "1980", "1990"};
    ASSERT_EQ(linhas.size(), ordem.size());
    for (qsizetype i = 0; i < ordem.size(); ++i)
        EXPECT_TRUE(linhas[i].startsWith(QStringLiteral("|%1|").arg(ordem[i]))) << linhas[i].toStdString();
    using blockstest::EsperaCampos;
    EsperaCampos(Linha(linhas, "1100"),
                 {"1100", "2", "DE1", "01052023", "1", "RE1", "02052023", "CHC", "03052023", "04052023", "06", "586"});
    EsperaCampos(Linha(linhas, "1105"), {"1105", "55", "1", "10", "K1", "01052023", "P1"});
    EsperaCampos(Linha(linhas, "1110"), {"1110", "F1", "55", "2", "11", "01052023", "K2", "M1", "2,500", "KG"});
    EsperaCampos(Linha(linhas, "1200"), {"1200", "SP099", "10,00", "5,00", "0,00", "3,00", "12,00"});
    EsperaCampos(Linha(linhas, "1210"), {"1210", "SP01", "D1", "3,00", "K3"});
    EsperaCampos(Linha(linhas, "1250"), {"1250", "1,00", "0,00", "0,00", "0,00", "5,00"});
    EsperaCampos(Linha(linhas, "1255"), {"1255", "SP100", "0,00", "2,00", "0,00", "0,00", "0,00"});
    EsperaCampos(Linha(linhas, "1300"), {"1300", "GAS", "01052023", "10000,500", "0,000", "0,000", "0,000", "0,000",
                                         "0,000", "0,000", "1,250"});
    EsperaCampos(Linha(linhas, "1310"),
                 {"1310", "T1", "0,000", "3,000", "0,000", "0,000", "0,000", "0,000", "0,000", "0,000"});
    EsperaCampos(Linha(linhas, "1320"),
                 {"1320", "B1", "", "", "", "12345678000195", "", "100,500", "0,000", "0,000", "0,125"});
    EsperaCampos(Linha(linhas, "1350"), {"1350", "S1", "FAB", "MOD", "1"});
    EsperaCampos(Linha(linhas, "1360"), {"1360", "L1", "01052023"});
    EsperaCampos(Linha(linhas, "1370"), {"1370", "B1", "GAS", "T1"});
    EsperaCampos(Linha(linhas, "1390"), {"1390", "01"});
    EsperaCampos(Linha(linhas, "1391"),
                 QStringList{"1391", "01052023", "7,00"} + Zeros(13) + QStringList{"obs", "P1", "2", "0,00"});
    EsperaCampos(Linha(linhas, "1400"), {"1400", "P1", "3550308", "99,90"});
    EsperaCampos(Linha(linhas, "1500"), QStringList{"1500", "1", "0", "C1", "06", "02", "", "", "04", "500", "01052023",
                                                    "01052023", "100,00", "10,00"} +
                                            Zeros(8) + QStringList{"", "0,00", "0,00", "1", "02"});
    EsperaCampos(Linha(linhas, "1510"),
                 QStringList{"1510", "1", "EE", "0101", "1,500", "KWH", "100,00", "0,00", "000", "5102"} + Zeros(6) +
                     QStringList{"1", "", "0,00", "0,00", ""});
    EsperaCampos(Linha(linhas, "1700"),
                 {"1700", "04", "02", "0001", "000", "000000000123", "000000000200", QString(60, u'0')});
    EsperaCampos(Linha(linhas, "1710"), {"1710", "000000000150", "000000000151"});
    EsperaCampos(Linha(linhas, "1800"), {"1800", "", "", "", "", "", "", "", "", ""});
    EsperaCampos(Linha(linhas, "1900"), {"1900", "3", "Outra"});
    EsperaCampos(Linha(linhas, "1910"), {"1910", "01052023", "31052023"});
    EsperaCampos(Linha(linhas, "1920"), QStringList{"1920", "1,00"} + Zeros(10) + QStringList{"12,00"});
    EsperaCampos(Linha(linhas, "1921"), {"1921", "SP029", "", "4,00"});
    EsperaCampos(Linha(linhas, "1922"), {"1922", "DA", "", "1", "", ""});
    EsperaCampos(Linha(linhas, "1923"), {"1923", "F1", "", "", "", "", "01052023", "", "4,00", "K4"});
    EsperaCampos(Linha(linhas, "1925"), {"1925", "SP1", "1,00", ""});
    EsperaCampos(Linha(linhas, "1926"), {"1926", "000", "8,00", "09062023", "", "", "x", "", "", "052023"});
    EsperaCampos(Linha(linhas, "1960"), QStringList{"1960", "01"} + Zeros(10) + QStringList{"11,00"});
    EsperaCampos(Linha(linhas, "1970"), QStringList{"1970", "02"} + Zeros(7) + QStringList{"8,00", "0,00", "0,00"});
    EsperaCampos(Linha(linhas, "1975"), {"1975", "3,50", "0,00", "0,00", "1,00"});
    EsperaCampos(Linha(linhas, "1980"), QStringList{"1980", "03", "1,00"} + Zeros(10) + QStringList{"12,00"});
    EXPECT_EQ(linhas.last(), QStringLiteral("|1990|36|"));
    QStringList entradas;
    for (const QString& reg : ordem.mid(1, ordem.size() - 2))
        if (!entradas.contains(reg + QStringLiteral("=1")) && reg != QLatin1String("1921"))
            entradas << reg + QStringLiteral("=1");
    entradas.insert(entradas.indexOf(QStringLiteral("1922=1")), QStringLiteral("1921=2"));
    EXPECT_EQ(blockstest::Entradas(b.b1), entradas);
    // The numbers of 1700 and 1710 are digits: only the empty NUM_AUT is reported.
    EXPECT_EQ(b.erros, (QStringList{"(1-1700) Documento Fiscal: Numeração incorreta \"\" para Número Autorização"}));
}

TEST(Blocks1, BillOfLadingCodes) {
    struct Caso {
        TConhecEmbarque tipo;
        const char* codigo;
    };
    using enum TConhecEmbarque;
    for (const Caso& caso : {Caso{ceAWB, "01"}, Caso{ceRExpressas, "06"}, Caso{ceCOutros, "99"}}) {
        SCOPED_TRACE(caso.codigo);
        Bloco1 b(TVersaoLeiauteSPEDFiscal::vlVersao116, QStringLiteral("SP"));
        b.b1.Registro1100New()->TP_CHC = caso.tipo;
        EXPECT_EQ(Linha(b.Escreve(), "1100").split(u'|').value(11), QString::fromLatin1(caso.codigo));
    }
}

TEST(Blocks1, SugarCaneResiduesFromLayout014) {
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        int campos;
    };
    for (const Caso& caso :
         {Caso{TVersaoLeiauteSPEDFiscal::vlVersao112, 16}, Caso{TVersaoLeiauteSPEDFiscal::vlVersao113, 19}}) {
        SCOPED_TRACE(Ord(caso.ver));
        Bloco1 b(caso.ver, QStringLiteral("SP"));
        b.b1.Registro1390New();
        TRegistro1391* r = b.b1.Registro1391New();
        r->OBS = QStringLiteral("obs");
        r->TP_RESIDUO = 2;
        const QStringList campos = Linha(b.Escreve(), "1391").split(u'|');
        EXPECT_EQ(campos.size() - 3, caso.campos);
        EXPECT_EQ(campos.value(17), QStringLiteral("obs"));
        if (caso.campos == 19) {
            EXPECT_EQ(campos.value(19), QStringLiteral("2"));
            EXPECT_EQ(campos.value(20), QStringLiteral("0,00"));
        }
    }
}

TEST(Blocks1, PernambucoTablesByStateAndLayout) {
    struct Caso {
        const char* uf;
        TVersaoLeiauteSPEDFiscal ver;
        bool escritas;
    };
    using enum TVersaoLeiauteSPEDFiscal;
    for (const Caso& caso : {Caso{"SP", vlVersao116, false}, Caso{"PE", vlVersao111, false},
                             Caso{"PE", vlVersao112, true}, Caso{"pe", vlVersao116, false}}) {
        SCOPED_TRACE(std::string(caso.uf) + " " + std::to_string(Ord(caso.ver)));
        Bloco1 b(caso.ver, QString::fromLatin1(caso.uf));
        b.b1.Registro1010New();
        b.b1.Registro1960New();
        b.b1.Registro1970New();
        b.b1.Registro1975New();
        b.b1.Registro1980New();
        const QStringList linhas = b.Escreve();
        EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^\\|19[6-8]"))).size(), caso.escritas ? 4 : 0);
        for (int n : {b.b1.Registro1960Count, b.b1.Registro1970Count, b.b1.Registro1975Count, b.b1.Registro1980Count})
            EXPECT_EQ(n, caso.escritas ? 1 : 0);
        EXPECT_EQ(linhas.last(), caso.escritas ? QStringLiteral("|1990|7|") : QStringLiteral("|1990|3|"));
    }
}

TEST(Blocks1, OpenerSaysNoDataWhenNothingFollows) {
    Bloco1 vazio(TVersaoLeiauteSPEDFiscal::vlVersao116, QStringLiteral("PE"));
    EXPECT_EQ(vazio.Escreve(), (QStringList{"|1001|1|", "|1990|2|"}));
    Bloco1 soPE(TVersaoLeiauteSPEDFiscal::vlVersao116, QStringLiteral("SP"));
    soPE.b1.Registro1960New();
    EXPECT_EQ(soPE.Escreve(), (QStringList{"|1001|1|", "|1990|2|"}));
    EXPECT_TRUE(blockstest::Entradas(soPE.b1).isEmpty());
}

TEST(Blocks1, DeviceNumberChecksReportTheirValues) {
    Bloco1 b(TVersaoLeiauteSPEDFiscal::vlVersao116, QStringLiteral("SP"));
    TRegistro1700* r = b.b1.Registro1700New();
    r->NUM_DOC_INI = QStringLiteral(" 12a ");
    r->NUM_DOC_FIN = QStringLiteral(" 20 "); // digits once trimmed: passes
    r->NUM_AUT = QStringLiteral("9");
    TRegistro1710* c = b.b1.Registro1710New();
    c->NUM_DOC_INI = QStringLiteral("");
    c->NUM_DOC_FIN = QStringLiteral("1-2");
    b.b1.Registro1710New()->NUM_DOC_INI = QStringLiteral("5");
    const QStringList linhas = b.Escreve();
    EXPECT_EQ(b.erros, (QStringList{
                           "(1-1700) Documento Fiscal: Numeração incorreta \" 12a \" para Documento Inicial",
                           "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"\" para Documento Inicial",
                           "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"1-2\" para Documento Final",
                           "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"\" para Documento Final",
                       }));
    ASSERT_EQ(linhas.size(), 5);
    // The values are written trimmed and fitted to their sizes all the same.
    EXPECT_EQ(linhas[1],
              QStringLiteral("|1700|00|00|0000|000|00000000012a|000000000020|%1|").arg(QString(59, u'0') + u'9'));
    EXPECT_EQ(linhas[2], QStringLiteral("|1710|000000000000|0000000001-2|"));
    EXPECT_EQ(linhas[3], QStringLiteral("|1710|000000000005|000000000000|"));
    EXPECT_EQ(b.b1.Registro1700Count, 1);
    EXPECT_EQ(b.b1.Registro1710Count, 2);
}

TEST(Blocks1, BuildersWithoutParent) {
    struct Caso {
        const char* nome;
        std::function<void(TBloco_1&)> antes;
        std::function<void(TBloco_1&)> chama;
        const char* mensagem; // nullptr: out-of-range error
    };
    const auto nada = [](TBloco_1&) {};
    const Caso casos[] = {
        {"1105", nada, [](TBloco_1& b) { b.Registro1105New(); }, "1105|1100"},
        {"1110 sem pai algum", nada, [](TBloco_1& b) { b.Registro1110New(); }, nullptr},
        {"1110", [](TBloco_1& b) { b.Registro1100New(); }, [](TBloco_1& b) { b.Registro1110New(); }, "1110|1105"},
        {"1210", nada, [](TBloco_1& b) { b.Registro1210New(); }, "1210|1200"},
        {"1255", nada, [](TBloco_1& b) { b.Registro1255New(); }, "1255|1250"},
        {"1310", nada, [](TBloco_1& b) { b.Registro1310New(); }, "1310|1300"},
        {"1320 sem pai algum", nada, [](TBloco_1& b) { b.Registro1320New(); }, nullptr},
        {"1320", [](TBloco_1& b) { b.Registro1300New(); }, [](TBloco_1& b) { b.Registro1320New(); }, "1320|1310"},
        {"1360", nada, [](TBloco_1& b) { b.Registro1360New(); }, "1360|1350"},
        {"1370", nada, [](TBloco_1& b) { b.Registro1370New(); }, "1370|1350"},
        {"1391", nada, [](TBloco_1& b) { b.Registro1391New(); }, "1391|1390"},
        {"1510", nada, [](TBloco_1& b) { b.Registro1510New(); }, "1510|1500"},
        {"1710", nada, [](TBloco_1& b) { b.Registro1710New(); }, "1710|1700"},
        {"1910", nada, [](TBloco_1& b) { b.Registro1910New(); }, "1910|1900"},
        {"1920 sem 1910", [](TBloco_1& b) { b.Registro1900New(); }, [](TBloco_1& b) { b.Registro1920New(); }, nullptr},
        {"1921 sem 1910", [](TBloco_1& b) { b.Registro1900New(); }, [](TBloco_1& b) { b.Registro1921New(); }, nullptr},
        {"1925 sem 1920",
         [](TBloco_1& b) {
             b.Registro1900New();
             b.Registro1910New();
         },
         [](TBloco_1& b) { b.Registro1925New(); }, nullptr},
        {"1926 sem 1900", nada, [](TBloco_1& b) { b.Registro1926New(); }, nullptr},
        {"1922 sem 1921",
         [](TBloco_1& b) {
             b.Registro1900New();
             b.Registro1910New();
             b.Registro1920New();
         },
         [](TBloco_1& b) { b.Registro1922New(); }, nullptr},
        {"1923 sem 1921",
         [](TBloco_1& b) {
             b.Registro1900New();
             b.Registro1910New();
             b.Registro1920New();
         },
         [](TBloco_1& b) { b.Registro1923New(); }, nullptr},
        {"1975", nada, [](TBloco_1& b) { b.Registro1975New(); }, "1975|1970"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TBloco_1 b;
        caso.antes(b);
        const TRegistro1001* r = b.Registro1001();
        auto tamanho = [r] {
            int n = r->Registro1100.Count() + r->Registro1300.Count() + r->Registro1900.Count();
            for (const auto& x : r->Registro1100)
                n += x->Registro1105.Count();
            for (const auto& x : r->Registro1300)
                n += x->Registro1310.Count();
            for (const auto& x : r->Registro1900)
                for (const auto& y : x->Registro1910)
                    for (const auto& z : y->Registro1920)
                        n += 1 + z->Registro1921.Count() + z->Registro1925.Count() + z->Registro1926.Count();
            return n;
        };
        const int antes = tamanho();
        if (caso.mensagem == nullptr) {
            EXPECT_THROW(caso.chama(b), platform::EArgumentOutOfRange);
        } else {
            const QStringList regs = QString::fromLatin1(caso.mensagem).split(u'|');
            try {
                caso.chama(b);
                ADD_FAILURE() << "no exception";
            } catch (const ESPEDFiscalException&) {
                ADD_FAILURE() << "wrong class";
            } catch (const platform::Exception& e) {
                EXPECT_EQ(e.message(), QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe "
                                                      "nenhum %2 pai!")
                                           .arg(regs[0], regs[1]));
            }
        }
        EXPECT_EQ(tamanho(), antes);
    }
}

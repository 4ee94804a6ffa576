// The registers that the layouts of 2024 to 2026 changed, each written in the
// layout before its change and in the one that brought it: 1391 gains
// QTD_RESIDUO_DDG, QTD_RESIDUO_WDG and QTD_RESIDUO_CANA in 018, D700 and D750
// gain DED in 019, 1310 gains CAP_TANQUE in 020.

#include "blocks_d_support_test.h"

#include "sped/efd/bloco_1.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::C;
using platform::EncodeDate;

namespace {

// The same digits are spelled out again in D700_ATE_COD_MUN_DEST, so a change here has to be made
// there too.
const char* const kChaveDOCe = "35250511222333000181620010000012341000012345";

// DED is filled for every layout, so its absence from the 018 line shows that the writer left it
// out. The same holds for the other builders below: they take the layout only to pass it on and
// never branch on it.
QStringList LinhasD700(TVersaoLeiauteSPEDFiscal AVer) {
    blockstest::BlocoD b(AVer, 2025, 5);
    TRegistroD700* r = b.d.RegistroD700New();
    r->IND_OPER = TIndOper::tpSaidaPrestacao;
    r->IND_EMIT = TIndEmit::edEmissaoPropria;
    r->COD_PART = QStringLiteral("C1");
    r->COD_MOD = QStringLiteral("62");
    r->SER = QStringLiteral("1");
    // Written with nine digits: 1234 becomes 000001234 in the expected line.
    r->NUM_DOC = QStringLiteral("1234");
    r->DT_DOC = r->DT_E_S = EncodeDate(2025, 5, 15);
    r->VL_DOC = r->VL_SERV = r->VL_BC_ICMS = C(99.9);
    r->VL_ICMS = C(24.98);
    r->CHV_DOCe = QString::fromLatin1(kChaveDOCe);
    r->FIN_DOCe = TFinEmissaoFaturaEletronica::ffcNormal;
    r->COD_MUN_DEST = QStringLiteral("3550308");
    r->DED = C(4.5);
    return b.Escreve();
}

QStringList LinhasD750(TVersaoLeiauteSPEDFiscal AVer) {
    blockstest::BlocoD b(AVer, 2025, 5);
    TRegistroD750* r = b.d.RegistroD750New();
    r->COD_MOD = QStringLiteral("62");
    r->SER = QStringLiteral("1");
    r->DT_DOC = EncodeDate(2025, 5, 31);
    r->QTD_CONS = C(3);
    // Comes out as the 1 that follows the quantity 3,00 in the expected line.
    r->IND_PREPAGO = TIndicadorFormaPagto::fpgPosPago;
    r->VL_DOC = r->VL_SERV = r->VL_BC_ICMS = C(300);
    r->VL_ICMS = C(75);
    r->VL_PIS = C(1.95);
    r->VL_COFINS = C(9);
    r->DED = C(12);
    return b.Escreve();
}

// Block 1 of a component set to May 2026. b1 is a reference into the sped that the base holds;
// bases are constructed before members, so the reference can be bound in the initialiser list.
// Register 1001 is opened here, before the builders add their registers.
struct Bloco1 : blockstest::Componente {
    TBloco_1& b1;
    explicit Bloco1(TVersaoLeiauteSPEDFiscal AVer) : Componente(AVer, 2026, 5), b1(*sped.Bloco_1()) {
        b1.Registro1001New()->IND_MOV = TIndMov::imComDados;
    }
    // Only the opener and the closer are written by name, yet the cases find their 1310 and 1391
    // lines in the result: these two calls also write the registers created beneath the opener.
    QStringList Escreve() {
        b1.WriteRegistro1001();
        b1.WriteRegistro1990();
        return b1.Conteudo();
    }
};

QStringList Linhas1310(TVersaoLeiauteSPEDFiscal AVer) {
    Bloco1 b(AVer);
    // 1310 is created right after this 1300, as 1391 is after its 1390 further down; the parent
    // comes first because the child's creation does not name it.
    TRegistro1300* d = b.b1.Registro1300New();
    d->COD_ITEM = QStringLiteral("GAS");
    d->DT_FECH = EncodeDate(2026, 5, 1);
    TRegistro1310* t = b.b1.Registro1310New();
    t->NUM_TANQUE = QStringLiteral("T1");
    t->VOL_ENTR = 3;
    t->CAP_TANQUE = 15000;
    return b.Escreve();
}

QStringList Linhas1391(TVersaoLeiauteSPEDFiscal AVer) {
    Bloco1 b(AVer);
    b.b1.Registro1390New()->COD_PROD = QStringLiteral("01");
    TRegistro1391* r = b.b1.Registro1391New();
    // Lies outside the 2026 period of the component and is still written as given, 01052024.
    r->DT_REGISTRO = EncodeDate(2024, 5, 1);
    r->QTD_MOID = C(7);
    r->OBS = QStringLiteral("obs");
    r->COD_ITEM = QStringLiteral("P1");
    r->TP_RESIDUO = 2;
    r->QTD_RESIDUO = 1.5;
    r->QTD_RESIDUO_DDG = 10.25;
    r->QTD_RESIDUO_WDG = 3;
    r->QTD_RESIDUO_CANA = 0.5;
    return b.Escreve();
}

// One row of the table: a builder, the layout to run it with and the line it must give. linhas is
// a plain function pointer, so a row can name a builder directly but could not hold a lambda with
// captures.
struct TCasoLinha {
    const char* nome;
    const char* registro;
    TVersaoLeiauteSPEDFiscal versao;
    QStringList (*linhas)(TVersaoLeiauteSPEDFiscal);
    const char* esperada;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TCasoLinha. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const TCasoLinha& c, std::ostream* os) {
    *os << c.nome;
}

// The 13 zero amounts of 1391 from ESTQ_INI to PROD_ALC_MEL.
#define ZEROS_1391 "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"
// D700 from IND_OPER to COD_MUN_DEST: 99,90 of service, all of it the ICMS
// base, 24,98 of ICMS; the empty VL_PIS and VL_COFINS are zero.
#define D700_ATE_COD_MUN_DEST                                                                                          \
    "|D700|1|0|C1|62|00|1|000001234|15052025|15052025|99,90|0,00|99,90|0,00|0,00|0,00|99,90|24,98||||"                 \
    "35250511222333000181620010000012341000012345|0|0|||||||3550308|"
// D750 from COD_MOD to VL_COFINS: 3 invoices of 300,00 with 75,00 of ICMS.
#define D750_ATE_VL_COFINS "|D750|62|1|31052025|3,00|1|300,00|300,00|0,00|0,00|0,00|0,00|300,00|75,00|1,95|9,00|"
// 1310: 3 of the eight volumes entered, every other one zero.
#define T1310_ATE_FECH_FISICO "|1310|T1|0,000|3,000|0,000|0,000|0,000|0,000|0,000|0,000|"

using enum TVersaoLeiauteSPEDFiscal;

// The enumerators run one behind the layout numbers: vlVersao116 is layout 017 and vlVersao119 is
// 020. Rows come in pairs around the change; the extra 020 rows of 1391 and D700 check that a
// field, once gained, stays in the next layout. The expected text is a shared macro with the new
// fields pasted on as a further literal, for example "4,50|".
const TCasoLinha kCasos[] = {
    {"r1391_leiaute_017", "1391", vlVersao116, Linhas1391, "|1391|01052024|7,00|" ZEROS_1391 "|obs|P1|2|1,50|"},
    {"r1391_leiaute_018", "1391", vlVersao117, Linhas1391,
     "|1391|01052024|7,00|" ZEROS_1391 "|obs|P1|2|1,50|10,25|3,00|0,50|"},
    {"r1391_leiaute_020", "1391", vlVersao119, Linhas1391,
     "|1391|01052024|7,00|" ZEROS_1391 "|obs|P1|2|1,50|10,25|3,00|0,50|"},
    {"d700_leiaute_018", "D700", vlVersao117, LinhasD700, D700_ATE_COD_MUN_DEST},
    {"d700_leiaute_019", "D700", vlVersao118, LinhasD700, D700_ATE_COD_MUN_DEST "4,50|"},
    {"d700_leiaute_020", "D700", vlVersao119, LinhasD700, D700_ATE_COD_MUN_DEST "4,50|"},
    {"d750_leiaute_018", "D750", vlVersao117, LinhasD750, D750_ATE_VL_COFINS},
    {"d750_leiaute_019", "D750", vlVersao118, LinhasD750, D750_ATE_VL_COFINS "12,00|"},
    {"r1310_leiaute_019", "1310", vlVersao118, Linhas1310, T1310_ATE_FECH_FISICO},
    {"r1310_leiaute_020", "1310", vlVersao119, Linhas1310, T1310_ATE_FECH_FISICO "15000|"},
};

class LinhaDoLeiaute : public testing::TestWithParam<TCasoLinha> {};

// The filter looks for the code between delimiters anywhere in a line, so a field equal to the
// code would match as well. Exactly one match is asserted first, because first() on an empty list
// is undefined; on failure the whole block is printed.
TEST_P(LinhaDoLeiaute, FieldsOfTheLayout) {
    const TCasoLinha& c = GetParam();
    const QStringList linhas = c.linhas(c.versao);
    const QStringList doRegistro = linhas.filter(QStringLiteral("|%1|").arg(QLatin1String(c.registro)));
    ASSERT_EQ(doRegistro.size(), 1) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(doRegistro.first().toStdString(), c.esperada);
}

// The row's nome becomes part of the test name, so it has to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Registros, LinhaDoLeiaute, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<TCasoLinha>& i) { return std::string(i.param.nome); });

// A tank of the largest capacity the field holds, and one never measured.
TEST(LinhaDoLeiaute1310, CapacityIsAPlainNumberOfUpToSixDigits) {
    // Both pairs deduce to int and const char*, which lets them share one initialiser list
    // although the texts differ in length.
    for (const auto& [capacidade, campo] : {std::pair{999999, "999999"}, std::pair{0, "0"}}) {
        Bloco1 b(vlVersao119);
        b.b1.Registro1300New()->COD_ITEM = QStringLiteral("GAS");
        b.b1.Registro1310New()->CAP_TANQUE = capacidade;
        const QString linha = b.Escreve().filter(QStringLiteral("|1310|")).value(0);
        // The line starts with a delimiter, so part 0 is empty, 1 is the code, 2 the tank, 3 to 10
        // the eight volumes and 11 the capacity. value() yields an empty string for a missing line
        // or field, so the check fails instead of reading out of range.
        EXPECT_EQ(linha.split(u'|').value(11), QLatin1String(campo)) << linha.toStdString();
    }
}

} // namespace

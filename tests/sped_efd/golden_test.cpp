// Whole files compared byte for byte with hand-made golden files, and each
// file's block 9 checked against its own lines.

#include "sped/efd/spedfiscal.h"
#include "testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace efd;
using platform::EncodeDate;

namespace {

// The macro is joined to "/golden/" as adjacent string literals at compile time, so the build has
// to define QUORIX_TEST_DIR as a quoted string; a bare path would not compile.
QString Golden(const char* ANome) {
    return QStringLiteral(QUORIX_TEST_DIR "/golden/") + QString::fromLatin1(ANome);
}

// 9900 lists every register type in the order of its first line, with its
// number of lines; 9990 counts block 9's lines and 9999 the file's.
using spedtest::ConfereBloco9;

// One generator with a temporary folder of its own, so no test reads the SPED.txt of another.
// Members are destroyed in reverse order: sped goes first, while its folder still exists, and
// pasta then deletes the folder with the file in it.
struct Arquivo {
    QTemporaryDir pasta;
    TSPEDFiscal sped;

    // Only the path and the period are set here. The layout is chosen separately, through COD_VER
    // of register 0000, so a test has to keep the two consistent itself.
    Arquivo(QDate AIni, QDate AFin) {
        sped.SetPath(pasta.path());
        sped.SetArquivo(QStringLiteral("SPED.txt"));
        sped.SetDT_INI(platform::DateTimeFromQDate(AIni));
        sped.SetDT_FIN(platform::DateTimeFromQDate(AFin));
    }
    // Reads the saved file back from disk, so a comparison covers the encoding and line ends as
    // written and not just the lines in memory. The bytes returned are a copy and stay valid after
    // the folder is gone.
    QByteArray Grava() {
        sped.SaveFileTXT();
        return efdtest::LerArquivo(pasta.filePath(QStringLiteral("SPED.txt")));
    }
};

// Fills block 0 with the same data whatever the layout; AVersao goes into COD_VER and decides
// nothing else here. A field missing from one golden file is thus missing because of the layout or
// period, not because it was left unset. Changing a value here means changing both bloco0 golden
// files.
void PreencheBloco0(TSPEDFiscal& ASped, TVersaoLeiauteSPEDFiscal AVersao) {
    TBloco_0* b = ASped.Bloco_0();
    TRegistro0000* r0000 = b->Registro0000New();
    r0000->COD_VER = AVersao;
    r0000->COD_FIN = TCodFin::raOriginal;
    r0000->NOME = QStringLiteral("Comércio Ação Ltda – Matriz");
    r0000->CNPJ = QStringLiteral("11222333000181");
    r0000->UF = QStringLiteral("SP");
    r0000->IE = QStringLiteral("110042490114");
    r0000->COD_MUN = 3550308;
    r0000->IND_PERFIL = TIndPerfil::pfPerfilA;
    r0000->IND_ATIV = TIndAtiv::atOutros;
    b->Registro0001New()->IND_MOV = TIndMov::imComDados;

    TRegistro0005* r0005 = b->Registro0005New();
    r0005->FANTASIA = QStringLiteral("Ação");
    r0005->CEP = QStringLiteral("1310100"); // seven digits: one leading zero
    r0005->ENDERECO = QStringLiteral("Av. Paulista");
    r0005->NUM = QStringLiteral("1000");
    r0005->BAIRRO = QStringLiteral("Bela Vista");
    r0005->FONE = QStringLiteral("1133334444");
    r0005->EMAIL = QStringLiteral("a@b.com.br");

    TRegistro0100* r0100 = b->Registro0100New();
    r0100->NOME = QStringLiteral("João Contador");
    r0100->CPF = QStringLiteral("12345678909");
    r0100->CRC = QStringLiteral("SP123");
    // The same postal code as in 0005, here already with its eight digits, so the padded and the
    // unpadded form are both covered.
    r0100->CEP = QStringLiteral("01310100");
    r0100->ENDERECO = QStringLiteral("Rua A");
    r0100->NUM = QStringLiteral("10");
    r0100->COMPL = QStringLiteral("Sala 2");
    r0100->BAIRRO = QStringLiteral("Centro");
    r0100->COD_MUN = 3550308;

    TRegistro0150* br = b->Registro0150New();
    br->COD_PART = QStringLiteral("F001");
    br->NOME = QStringLiteral("Fornecedor São Jorge");
    br->COD_PAIS = QStringLiteral("1058");
    br->CNPJ = QStringLiteral("11444777000161");
    br->COD_MUN = 3304557;
    br->ENDERECO = QStringLiteral("Rua B");
    br->NUM = QStringLiteral("5");
    br->BAIRRO = QStringLiteral("Centro");

    // No CNPJ is set for this participant, unlike the one before, so the file also has a 0150 with
    // that field unset.
    TRegistro0150* ex = b->Registro0150New();
    ex->COD_PART = QStringLiteral("E001");
    ex->NOME = QStringLiteral("Exporter | Inc"); // the "|" is dropped, never splits the field
    ex->COD_PAIS = QStringLiteral("2496");
    ex->COD_MUN = 1234567; // abroad: 9999999 whatever is stored
    ex->ENDERECO = QStringLiteral("Fifth Avenue");
    ex->NUM = QStringLiteral("100");
    ex->BAIRRO = QStringLiteral("Manhattan");

    TRegistro0190* un = b->Registro0190New();
    un->UNID = QStringLiteral("UN");
    un->DESCR = QStringLiteral("Unidade");

    TRegistro0200* cafe = b->Registro0200New();
    cafe->COD_ITEM = QStringLiteral("001");
    cafe->DESCR_ITEM = QStringLiteral("Café torrado");
    cafe->COD_BARRA = QStringLiteral("7891234567895");
    cafe->UNID_INV = QStringLiteral("UN");
    cafe->TIPO_ITEM = StrToTipoItem(QStringLiteral("00"));
    cafe->COD_NCM = QStringLiteral("09012100");
    cafe->COD_GEN = QStringLiteral("9");
    cafe->ALIQ_ICMS = 18.0;
    cafe->CEST = QStringLiteral("1700100");
    // Registro0220New is not told which item it belongs to, so its place in the order matters: it
    // has to stay after cafe and before the next 0200.
    TRegistro0220* cx = b->Registro0220New();
    cx->UNID_CONV = QStringLiteral("CX");
    cx->FAT_CONV = 12;
    cx->COD_BARRA = QStringLiteral("17891234567892");

    // COD_NCM and ALIQ_ICMS stay unset here. Together with cafe at 18.0 and embalagem at 0, the
    // three items cover a rate given, a rate absent and a rate of zero.
    TRegistro0200* servico = b->Registro0200New();
    servico->COD_ITEM = QStringLiteral("002");
    servico->DESCR_ITEM = QStringLiteral("Serviço de instalação");
    servico->UNID_INV = QStringLiteral("UN");
    servico->TIPO_ITEM = StrToTipoItem(QStringLiteral("09"));
    servico->COD_LST = QStringLiteral("14.01");

    TRegistro0200* embalagem = b->Registro0200New();
    embalagem->COD_ITEM = QStringLiteral("003");
    embalagem->DESCR_ITEM = QStringLiteral("Embalagem");
    embalagem->UNID_INV = QStringLiteral("PC");
    embalagem->TIPO_ITEM = StrToTipoItem(QStringLiteral("99"));
    embalagem->COD_NCM = QStringLiteral("48191000");
    embalagem->ALIQ_ICMS = 0; // an integer zero is a rate, written 0,00
}

} // namespace

struct CasoVazio {
    const char* golden;
    QDate ini;
    QDate fin;
};

class ArquivoVazio : public testing::TestWithParam<CasoVazio> {};

// No register is filled, so what the file holds comes from the generator alone and the cases
// differ only by their period. The golden comparison fixes the bytes; ConfereBloco9 then checks
// the counts independently, which would catch a golden file that was itself miscounted.
TEST_P(ArquivoVazio, OpenersAndClosersWithDateGates) {
    const CasoVazio& c = GetParam();
    Arquivo a(c.ini, c.fin);
    const QByteArray bytes = a.Grava();
    EXPECT_EQ(bytes, efdtest::LerArquivo(Golden(c.golden)));
    ConfereBloco9(bytes);
}

// Each case is one whole month, from its first to its last day, with a golden file named after it.
// A new period needs both a row here and a file of that name.
INSTANTIATE_TEST_SUITE_P(Periodos, ArquivoVazio,
                         testing::Values(CasoVazio{"vazio_2015_12.txt", QDate(2015, 12, 1), QDate(2015, 12, 31)},
                                         CasoVazio{"vazio_2018_03.txt", QDate(2018, 3, 1), QDate(2018, 3, 31)},
                                         CasoVazio{"vazio_2019_03.txt", QDate(2019, 3, 1), QDate(2019, 3, 31)}));

TEST(ArquivoBloco0, Layout017) {
    Arquivo a(QDate(2023, 1, 1), QDate(2023, 1, 31));
    PreencheBloco0(a.sped, StrToCodVer(QStringLiteral("017")));
    const QByteArray bytes = a.Grava();
    EXPECT_EQ(bytes, efdtest::LerArquivo(Golden("bloco0_leiaute017.txt")));
    ConfereBloco9(bytes);
    // Checks the encoding apart from the golden file: é, ç and ã are single bytes, and the dash is
    // 0x96, which is its place in Windows-1252; Latin-1 has no such dash. A hex escape swallows
    // the hex digits that follow it, so a letter from a to f right after one would need a split
    // literal.
    EXPECT_TRUE(bytes.contains("Com\xE9rcio A\xE7\xE3o Ltda \x96 Matriz"));
}

// PreencheBloco0 still sets CEST and the barcode of 0220 here, so leaving them out has to be the
// work of layout 010. The period is moved back to 2016 along with the layout.
TEST(ArquivoBloco0, OlderLayoutWithoutCestAndBarcodeOfConversion) {
    Arquivo a(QDate(2016, 12, 1), QDate(2016, 12, 31));
    PreencheBloco0(a.sped, StrToCodVer(QStringLiteral("010")));
    const QByteArray bytes = a.Grava();
    EXPECT_EQ(bytes, efdtest::LerArquivo(Golden("bloco0_leiaute010.txt")));
    ConfereBloco9(bytes);
}

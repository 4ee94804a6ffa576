// A whole file of layout 017 with every family of block D filled, written by
// the component and compared byte for byte with a hand-made golden copy.

#include "blocks_arquivo_support_test.h"

#include <gtest/gtest.h>

using namespace efd;

TEST(BlocksDArquivo, WholeFileByteForByte) {
    arquivotest::ArquivoMaio2023 arquivo;
    TSPEDFiscal& sped = arquivo.sped;
    TRegistro0000* r0000 = sped.Bloco_0()->Registro0000New();
    r0000->COD_VER = StrToCodVer(QStringLiteral("017"));
    r0000->NOME = QStringLiteral("Loja D");
    r0000->CNPJ = QStringLiteral("11222333000181");
    r0000->UF = QStringLiteral("SP");
    r0000->IE = QStringLiteral("110042490114");
    r0000->COD_MUN = 3550308;
    r0000->IND_PERFIL = TIndPerfil::pfPerfilB;
    r0000->IND_ATIV = TIndAtiv::atOutros;
    TBloco_D& d = *sped.Bloco_D();
    d.RegistroD001New()->IND_MOV = TIndMov::imComDados;
    arquivotest::PreencheTransporte(d);
    arquivotest::PreencheComunicacao(d);

    const QByteArray bytes = arquivo.Grava();
    arquivotest::ConfereGolden(bytes, "bloco_d_completo.txt");
    efdtest::ConfereBloco9(bytes);
    // The trees are empty after the file is written.
    EXPECT_EQ(d.RegistroD001()->RegistroD100.Count(), 0);
    EXPECT_EQ(d.RegistroD001()->IND_MOV, TIndMov::imSemDados);
}

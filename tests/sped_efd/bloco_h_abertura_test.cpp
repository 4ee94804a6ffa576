// The opener of block H says "with data" only when an inventory follows it.

#include "blocks_support_test.h"

#include "sped/efd/bloco_h.h"

#include <gtest/gtest.h>

using namespace efd;
using enum TVersaoLeiauteSPEDFiscal;

namespace {

TEST(BlocoHAbertura, WithDataButNoInventorySaysNoData) {
    blockstest::Componente comp(vlVersao116, 2023, 2);
    TBloco_H& h = *comp.sped.Bloco_H();
    h.RegistroH001New()->IND_MOV = TIndMov::imComDados;
    h.WriteRegistroH001();
    h.WriteRegistroH990();
    EXPECT_EQ(h.Conteudo(), (QStringList{"|H001|1|", "|H990|2|"}));
    EXPECT_EQ(h.RegistroH005Count, 0);
}

} // namespace

// Findings of the block 0 writers: each reaches OnError with its own text and
// arguments, in writing order, and never stops the line from being written.

#include "sped/efd/spedfiscal.h"
#include "testutil.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace efd;

// One generation is given bad values in nearly every block 0 register, and the list of messages is
// compared whole, so a missing, extra or reordered finding fails the test.
TEST(Bloco0Checagens, FindingsReachOnErrorInWritingOrder) {
    QTemporaryDir pasta;
    TSPEDFiscal s;
    QStringList achados;
    s.SetOnError([&](const QString& AMsg) { achados << AMsg; });
    s.SetPath(pasta.path());
    s.SetArquivo("b0.txt");
    s.SetDT_INI(platform::EncodeDate(2023, 1, 1));
    s.SetDT_FIN(platform::EncodeDate(2023, 1, 31));
    TBloco_0* b = s.Bloco_0();

    TRegistro0000* e = b->Registro0000New(); // industrial from 2020: 0002 is due
    // The check digits for 112223330001 are 81, so the ending 80 fails on its second digit. In the
    // same way the CPF 123456789 ends in 09, not 00.
    e->CNPJ = "11222333000180";
    e->CPF = "12345678900";
    e->UF = "XX";
    e->IE = "1";
    e->COD_MUN = 1;
    b->Registro0001New()->IND_MOV = TIndMov::imComDados;
    b->Registro0005New()->FANTASIA = "F";
    // Registro0005New hands back the record that already exists, so FANTASIA and CEP land on one
    // 0005 and its finding can quote both.
    b->Registro0005New()->CEP = "1";
    TRegistro0015* st = b->Registro0015New();
    st->UF_ST = "XX";
    st->IE_ST = "1";
    // Filling the CPF alone gives three findings: the CPF itself, the municipality left at 0 and
    // the missing name. The empty name is also why the texts start with a comma.
    b->Registro0100New()->CPF = "1";
    TRegistro0150* p1 = b->Registro0150New();
    p1->COD_PART = "P1";
    p1->CNPJ = "11222333000180";
    // The change hangs under P1, the last participant at this point, and lies one day past the
    // period end. Its finding therefore comes after those of P1 and before that of P2.
    b->Registro0175New()->DT_ALT = platform::EncodeDate(2023, 2, 1);
    TRegistro0150* p2 = b->Registro0150New();
    p2->COD_PART = "P2";
    p2->NOME = "Bia";
    p2->CPF = "12345678900";
    p2->ENDERECO = "Rua";
    TRegistro0200* item = b->Registro0200New();
    item->COD_GEN = "123";
    item->COD_BARRA = "789";
    item->DESCR_ITEM = "Café";
    TRegistro0500* conta = b->Registro0500New();
    conta->IND_CTA = "X";
    TRegistro0500* certa = b->Registro0500New(); // "0" lies within the list of natures
    certa->COD_NAT_CC = "0";
    certa->IND_CTA = "S";

    s.SaveFileTXT();
    // The handler serves the whole component, so only messages opening with "(0-" are kept. The
    // prefix stops there because one entry is spelled (0-150).
    QStringList doBloco0;
    for (const QString& m : achados)
        if (m.startsWith(QLatin1String("(0-")))
            doBloco0 << m;

    // The period limits in the 0175 message follow the default locale, so the expected text is
    // built the same way instead of being fixed to one date format.
    const auto curta = [](int AMes, int ADia) {
        return QLocale().toString(QDate(2023, AMes, ADia), QLocale::ShortFormat);
    };
    const QStringList esperados = {
        "(0-0000) ENTIDADE: O CNPJ \"11222333000180\" digitado é inválido!",
        "(0-0000) ENTIDADE: O CPF \"12345678900\" digitado é inválido!",
        "(0-0000) ENTIDADE: A UF \"XX\" digitada é inválido!",
        "(0-0000) ENTIDADE: A inscrição estadual \"1\" digitada é inválida!",
        "(0-0000) ENTIDADE: O código do município \"1\" digitado é inválido!",
        "(0-0002) Contribuinte Industrial ou equiparado a industrial deve ser informada a classificação do "
        "estabelecimento conforme tabela 4.5.5!",
        "(0-0005) COMPLEMENTO DA ENTIDADE \"F\": O CEP \"1\" digitada é inválido para a unidade de federação \"XX\"!",
        "(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"XX\" digitada é inválido!",
        "(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"1\" digitada é inválida!",
        "(0-0100) CONTADOR: , o CPF \"1\" digitado é inválido!",
        "(0-0100) CONTADOR: , o código do município \"0\" digitado é inválido!",
        "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!",
        "(0-0150) P1-, o CNPJ \"11222333000180\" digitado é inválido!",
        "(0-0150) O nome do participante com CPF/CNPJ 11222333000180 é obrigatório!",
        "(0-150) O Endereço do participante \"P1 -  - CPF/CNPJ 11222333000180\" é obrigatório!",
        QStringLiteral("(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar no "
                       "intervalo de: %1 a %2!")
            .arg(curta(1, 1), curta(1, 31)),
        "(0-0150) P2-Bia, o CPF \"12345678900\" digitado é inválido!",
        "(0-0200) O código do gênero \"123\" digitado é inválido! Produto 789 Café",
        "(0-0500) O código da natureza da conta/grupo de contas \"\" digitado é inválido!",
        "(0-0500) O indicador \"X\" do tipo de conta, deve ser informado  S ou A!",
    };
    EXPECT_EQ(doBloco0, esperados);

    // Every line is written all the same.
    const QList<QString> linhas = efdtest::Linhas(efdtest::LerArquivo(pasta.filePath("b0.txt")));
    // The date outside the period is still written as day, month and year, and the empty field
    // number becomes 00.
    EXPECT_TRUE(linhas.contains("|0175|01022023|00||"));
    EXPECT_TRUE(linhas.contains("|0500||00|X||||"));
    // Both accounts are counted, including the one that raised two findings.
    EXPECT_TRUE(linhas.contains("|9900|0500|2|"));
}

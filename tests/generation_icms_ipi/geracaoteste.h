#pragma once

// A stored month for the generation tests: the fixture folders imported
// through the import class into a real database, the conversion tables,
// units, inventory, institutions and launches, and the store's data.

#include "imports/nfeteste.h"

#include "generation/icms_ipi/geracao_icms_ipi.h"
#include "imports/importacaonfe.h"
#include "platform/programfolder.h"
#include "platform/win1252.h"
#include "support/scriptedui.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace geracaoteste {

inline QString PastaFixtures() {
    return QStringLiteral(QUORIX_SOURCE_DIR "/tests/generation_icms_ipi/fixtures/geracao");
}

inline void Executa(QSqlDatabase db, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

inline icms_ipi::TLojaGeracaoICMSIPI Loja() {
    icms_ipi::TLojaGeracaoICMSIPI l;
    l.COD_LOJA = 1;
    l.LOJAQUORIX = QStringLiteral("001");
    l.CNPJ_COMPLETO = nfeteste::kLoja;
    l.NOME_RAZAO_SOCIAL_COMPLETO = QStringLiteral("LOJA DEMO COMÉRCIO LTDA");
    l.UF_COMPLETO = QStringLiteral("TO");
    l.INSC_ESTADUAL_COMPLETO = QStringLiteral("294567890");
    l.COD_MUNICIPIO_COMPLETO = QStringLiteral("1702109");
    l.NOME_FANTASIA_COMPLENTO = QStringLiteral("LOJA DEMO");
    l.CEP_COMPLETO = QStringLiteral("77.803-010");
    l.ENDERECO_COMPLETO = QStringLiteral("RUA PRINCIPAL");
    l.NUMERO_COMPLETO = QStringLiteral("100");
    l.BAIRRO_COMPLETO = QStringLiteral("CENTRO");
    l.FONE_COMPLETO = QStringLiteral("(63) 3411-0000");
    l.EMAIL_COMPLETO = QStringLiteral("loja@demo.com.br");
    l.RAZAO_SOCIAL_CONTABIL_COMPLETO = QStringLiteral("JOSÉ CONTADOR");
    l.CNPJ_CONTABIL_COMPLETO = QStringLiteral("529.982.247-25");
    l.CNPJ_SEPARADO_CONTABIL_COMPLETO = QStringLiteral("11.444.777/0001-61");
    l.CRC_CONTABIL_COMPLETO = QStringLiteral("TO-012345/O");
    l.CEP_CONTABIL_COMPLETO = QStringLiteral("77803-020");
    l.ENDERECO_CONTABIL_COMPLETO = QStringLiteral("AV CONTABIL");
    l.NUMERO_CONTABIL_COMPLETO = QStringLiteral("5");
    l.BAIRRO_CONTABIL_COMPLETO = QStringLiteral("SETOR NORTE");
    l.FONE_CONTABIL_COMPLETO = QStringLiteral("(63) 3411-1111");
    l.EMAIL_CONTABIL_COMPLETO = QStringLiteral(" contador@escritorio.com ; outro@escritorio.com");
    l.COD_MUNICIPIO_CONTABIL_COMPLETO = QStringLiteral("1702109");
    l.TRIBUTACAO_COMPLETO = 1;
    l.CODIGO_RECEITA_REGISTRO_E116 = QString();
    return l;
}

inline icms_ipi::TOpcoesGeracaoICMSIPI Opcoes() {
    icms_ipi::TOpcoesGeracaoICMSIPI o;
    o.VersaoLeiaute = QStringLiteral("017 - A partir de 01/01/2023");
    o.Perfil = QStringLiteral("A");
    o.PerfilIndice = 0;
    o.Finalidade = QStringLiteral("0 - Arquivo Sped Fiscal Original");
    o.FinalidadeIndice = 0;
    o.Inicio = QDate(2024, 1, 1);
    o.Final = QDate(2024, 1, 31);
    o.Zerado = false;
    o.Bloco1601 = true;
    return o;
}

// Imports the folders "entrada" (received) and "saida" (issued) of a fixture
// month into store 1 through the import class.
inline void ImportaPastas(QSqlDatabase db, const QString& pasta) {
    nfeteste::LogMemoria log;
    importacao::TImportacaoNFe importacao(db, log);
    importacao::TLojaImportacao loja{1, nfeteste::kLoja};
    ASSERT_EQ(importacao.ImportaPasta(importacao::TTipoImportacao::Entrada, loja, pasta + "/entrada"),
              importacao::TResultadoImportacao::Sucesso)
        << log.linhas.join('\n').toStdString();
    ASSERT_EQ(importacao.ImportaPasta(importacao::TTipoImportacao::Saida, loja, pasta + "/saida"),
              importacao::TResultadoImportacao::Sucesso)
        << log.linhas.join('\n').toStdString();
}

// Imports the fixture folders (PastaFixtures, or the same folder seen from
// another test folder) and fills the registers the generation reads.
inline void PreparaMes(QSqlDatabase db, const QString& pasta = PastaFixtures()) {
    ImportaPastas(db, pasta);
    const char* cfops[][3] = {{"5102", "1102", nullptr}, {"5405", "1403", "60"}, {"6403", "2403", "60"}};
    for (const auto& c : cfops)
        Executa(db, "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada, CST_ICMS) VALUES (?, ?, ?)",
                {c[0], c[1], c[2] ? QVariant(QString::fromLatin1(c[2])) : QVariant(QMetaType::fromType<QString>())});
    Executa(db, "INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, CST_PIS_ENTRADA, "
                "CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES ('99', '49', '01', '50', '01', '50')");
    Executa(db, "INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES ('KG', 'QUILOGRAMA')");
    Executa(db, "INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES ('UN', '')");
    // Institutions: two with launches in the period (one launch of each kind),
    // one with launches of another month and store only.
    const char* inst[][3] = {{"01027058000191", "CIELO S.A.", "1"},
                             {"16501555000157", "STONE PAGAMENTOS", "2"},
                             {"10440482000154", "GETNET S.A.", "3"}};
    for (const auto& i : inst)
        Executa(db,
                "INSERT INTO sped_instituicao_financeira (CNPJ, Nome, CodMunicipio, Endereco, Numero, Bairro) "
                "VALUES (?, ?, 3550308, 'AV PAULISTA', ?, 'BELA VISTA')",
                {i[0], i[1], i[2]});
    struct L {
        const char* data;
        const char* cnpj;
        const char* icms;
        const char* iss;
        const char* outros;
        int loja;
    };
    const L lancs[] = {
        {"2024-01-10", "01027058000191", "100.00", "0", "0", 1}, {"2024-01-31", "01027058000191", "0", "50.00", "0", 1},
        {"2024-01-01", "16501555000157", "0", "0", "70.25", 1},  {"2024-01-15", "16501555000157", "10.10", "0", "0", 1},
        {"2023-12-31", "10440482000154", "99.00", "0", "0", 1},  {"2024-01-15", "10440482000154", "99.00", "0", "0", 2},
        {"2024-01-15", "00000000000000", "99.00", "0", "0", 1}};
    for (const L& l : lancs)
        Executa(
            db,
            "INSERT INTO sped_lancamentos (Lancamentos_data, Lanc_CNPJ_Instituicao_Financ, Lancamentos_Valor_ICMS, "
            "Lancamentos_Valor_ISS, Lancamentos_Valor_OUTROS, CodLoja_Lanc) VALUES (CAST(? AS DATE), ?, ?, ?, ?, ?)",
            {l.data, l.cnpj, l.icms, l.iss, l.outros, l.loja});
    // Inventory of 2024-01-31: the same product in two units, another store's row.
    struct I {
        const char* cod;
        const char* desc;
        const char* custo;
        double qtd;
        const char* un;
        int loja;
    };
    const I inv[] = {{"P1", "PRODUTO UM", "2.50", 4, "CX", 1},
                     {"P2", "PRODUTO DOIS", "10.00", 1, "un", 1},
                     {"P1", "PRODUTO UM", "1.20", 10, "UN", 1},
                     {"P9", "OUTRA LOJA", "5.00", 1, "UN", 2}};
    for (const I& i : inv)
        Executa(db,
                "INSERT INTO sped_inventariofiscal (Datainventario, CodProduto, Descricao, Valorcusto, Proestoque, "
                "UNIDADE, CodLoja_Inventario) VALUES (CAST('2024-01-31' AS DATE), ?, ?, ?, ?, ?, ?)",
                {i.cod, i.desc, i.custo, i.qtd, i.un, i.loja});
}

// The program folder of a test, with the output folder below it.
class PastaPrograma {
public:
    PastaPrograma() : m_anterior(platform::ProgramFolder()) { platform::SetProgramFolder(m_dir.path()); }
    ~PastaPrograma() { platform::SetProgramFolder(m_anterior); }
    QString caminho() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_anterior;
};

inline QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The lines of a file (CR LF) whose register is `reg` ("|C100|").
inline QStringList Linhas(const QByteArray& conteudo, const QString& reg = QString()) {
    QStringList r;
    for (const QString& l : platform::fromWin1252(conteudo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (reg.isEmpty() || l.startsWith(reg))
            r << l;
    return r;
}

// The ICMS credit balance the month before `inicio` left to it, entered as
// the user does in the window "Saldos entre Períodos" (when that month has
// none yet): a month generated on its own then opens its E110 with it and
// logs no warning about a missing balance.
inline void InformaSaldoAnterior(QSqlDatabase db, const QDate& inicio, double saldo = 0) {
    const registers::TSaldosPeriodo saldos(db);
    const int periodo = registers::PeriodoAnterior(registers::PeriodoDoMes(inicio));
    for (const registers::TSaldoPeriodo& s : saldos.Le(1, periodo, registers::TArquivoSaldo::IcmsIpi))
        if (s.Registro == registers::TSaldosPeriodo::E110)
            return;
    registers::TSaldoPeriodo s;
    s.Loja = 1;
    s.Periodo = periodo;
    s.Registro = registers::TSaldosPeriodo::E110;
    s.Campo = registers::TSaldosPeriodo::CampoE110;
    s.Saldo = platform::Currency(saldo);
    saldos.Insere(s);
}

class LogGeracao : public icms_ipi::TAcompanhamentoGeracao {
public:
    void AdicionaLinha(const QString& linha) override { linhas << linha; }
    QStringList linhas;
};

// The month's EFD ICMS/IPI file (Opcoes, Loja) from what the database holds,
// written below the program folder of the test (PastaPrograma).
inline QByteArray ArquivoDoMes(QSqlDatabase db) {
    LogGeracao log;
    icms_ipi::TGeracaoICMSIPI g(db, &log);
    EXPECT_EQ(g.Executa(Opcoes(), Loja()), icms_ipi::TResultadoGeracao::Concluido);
    return LeArquivo(g.CaminhoArquivo());
}

} // namespace geracaoteste

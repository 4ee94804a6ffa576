// A denied NF-e and voided NFC-e numbers (the authority's answer voiding 3003
// to 3005 of series 1) in a month before 2023 and in one after, through both
// generations: the EFD ICMS/IPI file writes their C100 (COD_SIT 04 and 05)
// only before 2023, the EFD-Contribuições file never writes the voided ones,
// and the checker finds no error in any file.

#include "duas_geracoes.h"

#include "support/testdb.h"
#include "support/verificador.h"

#include <QDate>

using namespace contribteste;

namespace {

struct TPeriodo {
    const char* nome;
    QDate inicio;
    bool comAnuladas; // the file writes the denied and the voided C100
};

void PrintTo(const TPeriodo& p, std::ostream* os) {
    *os << p.nome;
}

class DenegadasEInutilizadas : public ::testing::TestWithParam<TPeriodo> {
protected:
    void SetUp() override {
        testsupport::ScriptedUI::current().reset();
        const QString dia = GetParam().inicio.toString(QStringLiteral("yyyy-MM-15"));
        const nfeteste::Modelos modelos(QStringLiteral(QUORIX_SOURCE_DIR "/tests/imports/fixtures"));
        // the fixtures' documents of 15/01/2024, dated in the period
        const auto doPeriodo = [&](const nfeteste::Documento& d) {
            return modelos.monta(d).replace("2024-01-15", dia.toLatin1());
        };
        nfeteste::Inutilizacao inutilizacao;
        inutilizacao.dhRecbto = dia + QStringLiteral("T09:15:00-03:00");
        nfeteste::LogMemoria log;
        const auto importa = [&](const nfeteste::ArquivosDaPasta& arquivos) {
            ASSERT_EQ(nfeteste::ImportaArquivos(db.db(), importacao::TTipoImportacao::Saida, arquivos, log),
                      importacao::TResultadoImportacao::Sucesso)
                << log.linhas.join('\n').toStdString();
        };
        importa({{"a2001.xml", doPeriodo(autorizada)}});
        importa({{"a2002.xml", doPeriodo(denegada)}});
        importa({{"inut.xml", nfeteste::inutilizacao(inutilizacao)}});
    }

    // The file of generation `g` for the period.
    QByteArray Gera(TGeracao g) {
        const QDate inicio = GetParam().inicio;
        const QDate fim(inicio.year(), inicio.month(), inicio.daysInMonth());
        QString caminho;
        if (g == TGeracao::IcmsIpi) {
            auto o = geracaoteste::Opcoes();
            o.Inicio = inicio;
            o.Final = fim;
            o.VersaoLeiaute = efd::TextoLeiaute(efd::LeiauteDoPeriodo(inicio).value());
            icms_ipi::TGeracaoICMSIPI gi(db.db(), &log);
            EXPECT_EQ(gi.Executa(o, geracaoteste::Loja()), icms_ipi::TResultadoGeracao::Concluido)
                << log.linhas.join('\n').toStdString();
            caminho = gi.CaminhoArquivo();
        } else {
            auto o = Opcoes(inicio);
            o.RegimeIndice = pis_cofins::RegimeDetalhado;
            pis_cofins::TGeracaoPisCofins gp(db.db(), &log);
            EXPECT_EQ(gp.Executa(o, Loja()), pis_cofins::TResultadoGeracaoPisCofins::Concluido)
                << log.linhas.join('\n').toStdString();
            caminho = gp.CaminhoArquivo();
        }
        const testsupport::TVerificador verificador;
        if (verificador.Presente()) {
            int codigo = -1;
            const QString achados = verificador.Verifica(caminho, codigo);
            EXPECT_EQ(codigo, 0) << achados.toStdString();
            EXPECT_FALSE(achados.contains(QLatin1String("COD_SIT_PERIOD"))) << achados.toStdString();
        }
        return LeArquivo(caminho);
    }

    const nfeteste::Documento autorizada{55, 1, 2001, nfeteste::kLoja, nfeteste::kCliente};
    const nfeteste::Documento denegada{55, 1, 2002, nfeteste::kLoja, nfeteste::kCliente, 1, 110};
    testsupport::FirebirdTestDb db;
    geracaoteste::PastaPrograma pasta;
    geracaoteste::LogGeracao log;
};

// COD_MOD|COD_SIT|SER|NUM_DOC of each C100 of an EFD ICMS/IPI file, and of
// each line after one of COD_SIT 04 or 05 the register (none is its child).
struct TC100 {
    QStringList documentos, depoisDasAnuladas;
};
TC100 C100(const QByteArray& arquivo) {
    TC100 r;
    const QStringList linhas = Linhas(arquivo);
    for (int i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].startsWith(QLatin1String("|C100|")))
            continue;
        const QStringList f = linhas[i].split(QLatin1Char('|'));
        r.documentos << QStringList{f[5], f[6], f[7], f[8]}.join(QLatin1Char('|'));
        if ((f[6] == QLatin1String("04") || f[6] == QLatin1String("05")) && i + 1 < linhas.size())
            r.depoisDasAnuladas << linhas[i + 1].mid(0, 6);
    }
    return r;
}

TEST_P(DenegadasEInutilizadas, IcmsIpiSoAntesDe2023) {
    const QByteArray arquivo = Gera(TGeracao::IcmsIpi);
    const TC100 c100 = C100(arquivo);
    const QStringList linhas = Linhas(arquivo, QStringLiteral("|C100|"));
    if (GetParam().comAnuladas) {
        EXPECT_EQ(c100.documentos,
                  (QStringList{"55|00|1|2001", "55|04|1|2002", "65|05|1|3003", "65|05|1|3004", "65|05|1|3005"}));
        // The denied NF-e as before, with its key; each voided number with
        // its identification only: 21 empty fields after NUM_DOC.
        const QString vazios(22, QLatin1Char('|'));
        EXPECT_TRUE(
            linhas.contains(QStringLiteral("|C100|1|0||55|04|1|2002|") + nfeteste::chave(denegada) + vazios.mid(1)))
            << linhas.join('\n').toStdString();
        for (const char* n : {"3003", "3004", "3005"})
            EXPECT_TRUE(linhas.contains(QStringLiteral("|C100|1|0||65|05|1|") + QLatin1String(n) + vazios)) << n;
        EXPECT_EQ(c100.depoisDasAnuladas, (QStringList{"|C100|", "|C100|", "|C100|", "|C990|"}));
    } else {
        EXPECT_EQ(c100.documentos, QStringList{"55|00|1|2001"});
    }
    // The rows stay stored in every period.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 5);
}

TEST_P(DenegadasEInutilizadas, PisCofinsSemOsNumerosInutilizados) {
    const QByteArray arquivo = Gera(TGeracao::PisCofins);
    QStringList numeros;
    for (const QString& l : Linhas(arquivo, QStringLiteral("|C100|")))
        numeros << l.split(QLatin1Char('|')).value(8);
    EXPECT_EQ(numeros, (QStringList{"2001", "2002"}));
}

INSTANTIATE_TEST_SUITE_P(Periodos, DenegadasEInutilizadas,
                         ::testing::Values(TPeriodo{"marco_2022", QDate(2022, 3, 1), true},
                                           TPeriodo{"marco_2024", QDate(2024, 3, 1), false}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace

// Two stations import one folder of NFS-e into one store at the same time, on
// MariaDB and on Firebird: each NFS-e is stored once and the later import is
// refused at once, saying why.

#include "../generation_icms_ipi/importacaoconcorrente.h"
#include "../nfse/nfseteste.h"

#include "generation/comum/travaimportacao.h"
#include "generation/contrib/importacaonfse.h"

using namespace concorrencia;

namespace {

constexpr int kNotas = 200;

class ImportacaoNFSeConcorrente : public testing::TestWithParam<TCaso> {};

TEST_P(ImportacaoNFSeConcorrente, CadaNFSeGravadaUmaVez) {
    if (GetParam().motor == TMotor::MariaDB)
        QUORIX_REQUIRE_MYSQL();
    auto arquivo = [](int i) {
        nfseteste::Nfse n;
        n.numero = QString::number(i);
        return nfseteste::Arquivo(n);
    };
    // The import's error is the text of its line "Processo com erro: ".
    auto importa = [](QSqlDatabase db, const QString& pasta, nfeteste::LogMemoria& log, TResultado& r) {
        const QString comErro = QStringLiteral("- Processo com erro: ");
        pis_cofins::TImportacaoNFSe importacao(db, log);
        if (importacao.ImportaPasta({1, nfeteste::kLoja}, pasta) ==
            pis_cofins::TResultadoImportacaoNFSe::Interrompida) {
            for (const QString& linha : log.textos())
                if (linha.startsWith(comErro))
                    r.erro = linha.mid(comErro.size());
        }
        r.gravados = importacao.Gravados();
        r.repetidos = importacao.Repetidos();
    };
    const QString motivo = geracao::TTravaImportacao::MensagemOcupada(1);
    const QStringList mensagens =
        ConfereImportacoesConcorrentes(GetParam().motor, GetParam().segundaDepois, kNotas, arquivo, importa, motivo);
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Erro: ") + motivo))
        << mensagens.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, ImportacaoNFSeConcorrente, testing::ValuesIn(kCasos), NomeDoCaso);

} // namespace

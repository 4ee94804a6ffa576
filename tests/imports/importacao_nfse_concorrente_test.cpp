// Two stations import one folder of NFS-e into one store at the same time, on
// MariaDB and on Firebird: each NFS-e is stored once and the later import is
// refused at once, saying why.

#include "../nfse/nfseteste.h"
#include "importacaoconcorrente.h"

#include "imports/importacaonfse.h"
#include "imports/travadocumentos.h"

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
    // A refused import's error is the line before its end line.
    auto importa = [](QSqlDatabase db, const QString& pasta, nfeteste::LogMemoria& log, TResultado& r) {
        importacao::TImportacaoNFSe importacao(db, log);
        if (importacao.ImportaPasta({1, nfeteste::kLoja}, pasta) == importacao::TResultadoImportacaoNFSe::Ocupada) {
            const QStringList l = log.textos();
            r.erro = l.size() >= 2 ? l.at(l.size() - 2).mid(2) : QStringLiteral("(sem linha)");
        }
        r.gravados = importacao.Gravados();
        r.repetidos = importacao.Repetidos();
    };
    const QString motivo = importacao::TTravaDocumentos::MensagemOcupada(1);
    const QStringList mensagens = ConfereImportacoesConcorrentes(
        GetParam().motor, GetParam().segundaDepois, kNotas, arquivo, importa, motivo,
        {QStringLiteral("- ") + motivo,
         QStringLiteral("- Processo encerrado com erros... Sped PIS/COFINS Importação XML NFS-e: 0 documentos "
                        "gravados, 0 já gravados, 0 arquivos não importados")});
    EXPECT_TRUE(mensagens.contains(motivo)) << mensagens.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, ImportacaoNFSeConcorrente, testing::ValuesIn(kCasos), NomeDoCaso);

} // namespace

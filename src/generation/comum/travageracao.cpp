#include "travageracao.h"

#include "arquivogerado.h"
#include "consultas.h"
#include "imports/esquema.h"
#include "platform/consulta.h"
#include "platform/ui.h"

#include <QFileInfo>
#include <utility>

namespace geracao {

QString ArquivoDoMesMantido(const QString& arquivoDoMes) {
    return QFileInfo::exists(arquivoDoMes) ? QStringLiteral("O arquivo anterior do mês foi mantido.") : QString();
}

bool TravaGeracao(std::optional<importacao::TTravaDocumentos>& trava, QSqlDatabase conexao, int loja,
                  importacao::TComandoTravado comando, TLogGeracao& registro, const QString& arquivoDoMes) {
    try {
        trava.emplace(std::move(conexao), loja, comando);
        return true;
    } catch (const importacao::ETravaOcupada& e) {
        // A month that has no file yet gets the refusal without the sentence
        // on its earlier file.
        const QString motivo = ArquivoDoMesMantido(arquivoDoMes).isEmpty()
                                   ? importacao::TTravaDocumentos::Mensagem(comando, e.Ocupante(), false)
                                   : e.message();
        registro.Encerra(motivo);
        platform::ShowMessage(motivo);
        return false;
    } catch (const std::exception& e) {
        if (EncerraConexaoPerdida(e, arquivoDoMes, trava, [&](const QString& motivo) { registro.Encerra(motivo); }))
            return false;
        throw;
    }
}

TVersaoGeracao ConfereVersaoGeracao(const QSqlDatabase& conexao, TLogGeracao& registro, const QString& arquivoDoMes) {
    try {
        importacao::ConfereVersaoDoBanco(conexao, QStringLiteral("nenhum arquivo foi gerado"));
        return TVersaoGeracao::Aceita;
    } catch (const importacao::EBancoMaisNovo& e) {
        const QString mantido = ArquivoDoMesMantido(arquivoDoMes);
        const QString motivo = mantido.isEmpty() ? e.message() : e.message() + QLatin1Char(' ') + mantido;
        registro.Encerra(motivo);
        platform::ShowMessage(motivo);
        return TVersaoGeracao::MaisNova;
    } catch (const std::exception& e) {
        std::optional<importacao::TTravaDocumentos> semTrava;
        if (EncerraConexaoPerdida(e, arquivoDoMes, semTrava, [&](const QString& motivo) { registro.Encerra(motivo); }))
            return TVersaoGeracao::ConexaoPerdida;
        throw;
    }
}

bool EncerraConexaoPerdida(const std::exception& e, const QString& arquivoDoMes,
                           std::optional<importacao::TTravaDocumentos>& trava,
                           const std::function<void(const QString&)>& encerra) {
    if (!platform::EhConexaoPerdida(e))
        return false;
    const QString motivo = MotivoConexaoPerdidaGeracao(ArquivoDoMesMantido(arquivoDoMes));
    encerra(motivo);
    trava.reset();
    platform::ShowMessage(motivo);
    return true;
}

} // namespace geracao

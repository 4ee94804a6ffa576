/*
 * Takes the document locks a generation needs, checks the database version, and turns a refusal or
 * a lost connection into a logged reason, a message and a result the caller can test. Both
 * TravaGeracao forms go through travaLoja, which differs between them by the callback that frees
 * other locks. Lost connections end in EncerraConexaoPerdida from each path; other exceptions are
 * thrown on to the caller.
 */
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

namespace {

// TravaGeracao of one store; `antesDaCaixa` lets go of the other locks of
// the run before a refusal is shown.
bool travaLoja(std::optional<importacao::TTravaDocumentos>& trava, QSqlDatabase conexao, int loja,
               importacao::TComandoTravado comando, TLogGeracao& registro, const QString& arquivoDoMes,
               const std::function<void()>& antesDaCaixa) {
    try {
        // If the constructor throws, emplace leaves `trava` without a value, so a refused store
        // holds no lock here.
        trava.emplace(std::move(conexao), loja, comando);
        return true;
    } catch (const importacao::ETravaOcupada& e) {
        // A month that has no file yet gets the refusal without the sentence
        // on its earlier file.
        const QString motivo = ArquivoDoMesMantido(arquivoDoMes).isEmpty()
                                   ? importacao::TTravaDocumentos::Mensagem(comando, e.Ocupante(), false)
                                   : e.message();
        // The order matters: the log is ended first, then the other stores' locks are let go, and
        // the message comes last, so that they are not held while it is on screen.
        registro.Encerra(motivo);
        antesDaCaixa();
        platform::ShowMessage(motivo);
        return false;
    } catch (const std::exception& e) {
        if (EncerraConexaoPerdida(e, arquivoDoMes, trava, [&](const QString& motivo) {
                registro.Encerra(motivo);
                antesDaCaixa();
            }))
            return false;
        throw;
    }
}

} // namespace

bool TravaGeracao(std::optional<importacao::TTravaDocumentos>& trava, QSqlDatabase conexao, int loja,
                  importacao::TComandoTravado comando, TLogGeracao& registro, const QString& arquivoDoMes) {
    return travaLoja(trava, std::move(conexao), loja, comando, registro, arquivoDoMes, [] {});
}

bool TravaGeracao(TTravasGeracao& travas, QSqlDatabase conexao, const QList<int>& lojas,
                  importacao::TComandoTravado comando, TLogGeracao& registro, const QString& arquivoDoMes) {
    for (const int loja : lojas) {
        // A deque grows at its end without moving its elements, so locks already taken stay where
        // they are. The new entry is empty until travaLoja fills it.
        auto& trava = travas.emplace_back();
        // the one being taken is let go of by travaLoja itself
        const auto soltaAnteriores = [&] {
            for (auto& t : travas)
                if (&t != &trava)
                    t.reset();
        };
        // With stores 1, 2 and 3 and a refusal at 2, the lock of 1 is freed before the message,
        // the list is emptied and 3 is not tried. An exception thrown on from here skips the
        // clear, so `travas` still holds the earlier locks.
        if (!travaLoja(trava, conexao, loja, comando, registro, arquivoDoMes, soltaAnteriores)) {
            travas.clear();
            return false;
        }
    }
    return true;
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
        // No lock is involved in this check; the empty optional just fills the parameter, and
        // resetting it does nothing.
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
    // `encerra` runs before the lock is let go and before the message. travaLoja relies on this,
    // as its callback also frees the locks of the other stores.
    encerra(motivo);
    trava.reset();
    platform::ShowMessage(motivo);
    return true;
}

} // namespace geracao

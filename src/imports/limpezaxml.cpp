/*
 * Empties the table of imported documents after a confirmation tied to an exact row count. The
 * command counts, asks, takes the lock, counts again and deletes only when both counts agree;
 * otherwise it goes round with the new count and a question that tells of the change. The question
 * builders only make text, and the command alone touches the database, the log and the boxes.
 */
#include "limpezaxml.h"
#include "esquema.h"
#include "logimportacao.h"
#include "tabelaimportada.h"
#include "travadocumentos.h"

#include "platform/ui.h"

#include <optional>
#include <utility>

namespace importacao {

namespace {

const QString kProcesso = QStringLiteral("Limpar XML Importado");

} // namespace

QString PerguntaLimpeza(int linhas, int inutilizados) {
    const QString quais = linhas == 1 ? QStringLiteral("Será excluído 1 documento importado")
                                      : QStringLiteral("Serão excluídos %1 documentos importados").arg(linhas);
    // Zero or less leaves the clause out. With 5 rows and 2 voided, the brackets read "(NF-e,
    // NFC-e e NFS-e de todas as lojas, 2 deles números inutilizados)".
    const QString deles = inutilizados <= 0   ? QString()
                          : inutilizados == 1 ? QStringLiteral(", 1 deles um número inutilizado")
                                              : QStringLiteral(", %1 deles números inutilizados").arg(inutilizados);
    return quais + QStringLiteral(" (NF-e, NFC-e e NFS-e de todas as lojas") + deles +
           QStringLiteral("). Deseja continuar?");
}

QString PerguntaLimpezaRecontada(int antes, int agora) {
    return QStringLiteral("Enquanto a pergunta estava aberta, o número de documentos importados mudou de %1 para %2 "
                          "(uma importação ou uma limpeza de outra estação): nenhum documento foi excluído.\n\n")
               .arg(antes)
               .arg(agora) +
           PerguntaLimpeza(agora);
}

bool LimpaXmlImportado(QSqlDatabase conexao, const QString& titulo, platform::TAcompanhamento& acompanhamento) {
    using UI = platform::UserInterface;
    try {
        // Must stay ahead of the first count, so that a newer database is refused unread. Only
        // EBancoMaisNovo is handled here; other exceptions reach the caller.
        ConfereVersaoDoBanco(conexao, QStringLiteral("nenhum documento foi excluído"));
    } catch (const EBancoMaisNovo& e) {
        RegistraComandoRecusado(acompanhamento, kProcesso, e.message());
        platform::ShowMessage(e.message());
        return false;
    }
    const TTabelaImportada tabela(conexao);
    int linhas = tabela.Conta();
    QString pergunta = PerguntaLimpeza(linhas, linhas > 0 ? tabela.ContaInutilizados() : 0);
    for (;;) {
        if (linhas == 0) {
            platform::ShowMessage(QStringLiteral("Não há XML importado para limpar."));
            return false;
        }
        if (platform::UI().messageBox(pergunta, titulo, UI::Icon::Question, UI::Buttons::YesNo) != UI::Answer::Yes)
            return false;
        int agora = 0;
        {
            // The optional lets the lock be taken inside the try yet live on to the end of the
            // outer block, covering both the count and the delete.
            std::optional<TTravaDocumentos> trava;
            try {
                trava.emplace(conexao);
            } catch (const ETravaOcupada& e) {
                RegistraComandoRecusado(acompanhamento, kProcesso, e.message());
                platform::ShowMessage(e.message());
                return false;
            }
            agora = tabela.Conta();
            if (agora == linhas)
                tabela.LimpaTudo();
        } // the lock is let go before any box
        if (agora == linhas)
            break;
        pergunta = PerguntaLimpezaRecontada(linhas, agora);
        // The next answer is held to this count; if it is 0, the loop's top reports the empty
        // table instead of asking.
        linhas = agora;
    }
    platform::ShowMessage(QStringLiteral("XML de NF-e/NFC-e foi limpo com sucesso"));
    return true;
}

bool LimpaXmlImportado(QSqlDatabase conexao, const QString& titulo) {
    platform::TAcompanhamento semLog;
    return LimpaXmlImportado(std::move(conexao), titulo, semLog);
}

} // namespace importacao

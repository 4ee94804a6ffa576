#pragma once

#include "imports/logimportacao.h"
#include "platform/acompanhamento.h"

class QPlainTextEdit;
class QProgressBar;
class QTabWidget;

namespace app {

// The main window's log `MemoLog`, gauge `Gauge1` and message tab as the
// imports (TLogImportacao) and the generations (TAcompanhamento) report to
// them.
class TLogJanela : public importacao::TLogImportacao, public platform::TAcompanhamento {
public:
    TLogJanela(QPlainTextEdit* memo, QProgressBar* gauge, QTabWidget* abas);

    void LimpaLog() override;
    void AdicionaLinha(const QString& linha) override;
    int LinhasLog() const override;
    void MostraAbaMensagens() override;
    void MostraProgresso(int maximo) override;
    void AvancaProgresso() override;
    void EscondeProgresso() override;
    void ProcessaEventos() override;

    // "Sair" while an import runs: the import stops after the document it is
    // storing. A new command starts with no request.
    bool ParadaPedida() const override { return m_paradaPedida; }
    void PedeParada(bool pedida = true) { m_paradaPedida = pedida; }

private:
    QPlainTextEdit* m_memo;
    QProgressBar* m_gauge;
    QTabWidget* m_abas;
    bool m_paradaPedida = false;
};

} // namespace app

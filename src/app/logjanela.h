#pragma once

#include "imports/logimportacao.h"
#include "platform/acompanhamento.h"

class QDate;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;

namespace app {

// The folder of the program's log files (PastaDoLog): "Log" in the
// program's folder.
QString PastaDosLogs();
// The file of the lines of day `dia`: "mensagens_2026-12-17.log" in it.
QString ArquivoDoLog(const QDate& dia);

// The main window's log `MemoLog`, gauge `Gauge1` and message tab as the
// imports (TLogImportacao) and the generations (TAcompanhamento) report to
// them. Every line given to the window is also appended, in UTF-8, to the
// log file of the day, where the next command's lines follow it (the
// window's list shows the current command alone); a file that cannot be
// written leaves the window's list as it is.
class TLogJanela : public importacao::TLogImportacao, public platform::TAcompanhamento {
public:
    TLogJanela(QPlainTextEdit* memo, QProgressBar* gauge, QTabWidget* abas);

    void LimpaLog() override;
    void AdicionaLinha(const QString& linha) override;
    int LinhasLog() const override;
    void MostraAbaMensagens() override;
    void MostraProgresso(int maximo) override;
    void AmpliaProgresso(int mais) override;
    void AvancaProgresso() override;
    void EscondeProgresso() override;
    void ProcessaEventos() override;

    // "Sair" while an import runs: the import stops after the document it is
    // storing. A new command starts with no request.
    bool ParadaPedida() const override { return m_paradaPedida; }
    void PedeParada(bool pedida = true) { m_paradaPedida = pedida; }
    QString PastaDoLog() const override;

private:
    QPlainTextEdit* m_memo;
    QProgressBar* m_gauge;
    QTabWidget* m_abas;
    bool m_paradaPedida = false;
    bool m_falhaAvisada = false; // a log file that could not be written, told once
};

} // namespace app

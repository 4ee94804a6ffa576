/*
 * Shows a running command's progress in the main window, sending each line to the memo and to the
 * day's log file. MostraProgresso starts a gauge run, AvancaProgresso and AmpliaProgresso move its
 * value and its end, and EscondeProgresso hides it. The widgets are held by plain pointers and not
 * deleted here, so they must outlive the object.
 */
#include "logjanela.h"

#include "platform/programfolder.h"
#include "platform/ui.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextBlock>

#include <utility>

namespace app {

QString PastaDosLogs() {
    return platform::ProgramPath(QStringLiteral("Log"));
}

QString ArquivoDoLog(const QDate& dia) {
    return PastaDosLogs() + QStringLiteral("/mensagens_") + dia.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".log");
}

TLogJanela::TLogJanela(QPlainTextEdit* memo, QProgressBar* gauge, QTabWidget* abas)
    : m_memo(memo), m_gauge(gauge), m_abas(abas) {}

void TLogJanela::LimpaLog() {
    m_memo->clear();
}

void TLogJanela::AdicionaLinha(const QString& linha) {
    m_memo->appendPlainText(linha);
    // The date is read for each line, so a command running past midnight goes on in the next day's
    // file.
    QFile arquivo(ArquivoDoLog(QDate::currentDate()));
    const bool gravada = QDir().mkpath(PastaDosLogs()) && arquivo.open(QIODevice::Append | QIODevice::WriteOnly) &&
                         arquivo.write(linha.toUtf8() + '\n') >= 0;
    // The flag is set only on a failure and not cleared here, so a folder that stays unwritable
    // gives one warning, not one per line.
    if (!gravada && !std::exchange(m_falhaAvisada, true))
        qWarning("Não foi possível gravar o log do programa em %s: %s", qUtf8Printable(arquivo.fileName()),
                 qUtf8Printable(arquivo.errorString()));
}

QString TLogJanela::PastaDoLog() const {
    return PastaDosLogs();
}

int TLogJanela::LinhasLog() const {
    // An empty document still has one block, so blockCount alone would give 1 for a cleared memo.
    return m_memo->toPlainText().isEmpty() ? 0 : m_memo->blockCount();
}

void TLogJanela::MostraAbaMensagens() {
    m_abas->setCurrentIndex(2);
}

void TLogJanela::MostraProgresso(int maximo) {
    // A range of 0 to 0 turns a QProgressBar into a busy indicator, so a command with nothing to
    // count gets 0 to 1.
    m_gauge->setRange(0, std::max(maximo, 1));
    m_gauge->setValue(0);
    m_gauge->setVisible(true);
}

void TLogJanela::AmpliaProgresso(int mais) {
    m_gauge->setMaximum(m_gauge->maximum() + mais);
}

void TLogJanela::AvancaProgresso() {
    m_gauge->setValue(m_gauge->value() + 1);
}

void TLogJanela::EscondeProgresso() {
    m_gauge->setVisible(false);
}

void TLogJanela::ProcessaEventos() {
    platform::ProcessMessages();
}

} // namespace app

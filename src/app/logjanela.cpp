#include "logjanela.h"

#include "platform/ui.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextBlock>

namespace app {

TLogJanela::TLogJanela(QPlainTextEdit* memo, QProgressBar* gauge, QTabWidget* abas)
    : m_memo(memo), m_gauge(gauge), m_abas(abas) {}

void TLogJanela::LimpaLog() {
    m_memo->clear();
}

void TLogJanela::AdicionaLinha(const QString& linha) {
    m_memo->appendPlainText(linha);
}

int TLogJanela::LinhasLog() const {
    return m_memo->toPlainText().isEmpty() ? 0 : m_memo->blockCount();
}

void TLogJanela::MostraAbaMensagens() {
    m_abas->setCurrentIndex(2);
}

void TLogJanela::MostraProgresso(int maximo) {
    m_gauge->setRange(0, std::max(maximo, 1));
    m_gauge->setValue(0);
    m_gauge->setVisible(true);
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

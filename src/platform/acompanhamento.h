#pragma once

// What a long command needs of the window that runs it: a log line, a
// progress bar and a chance to let pending window messages run between rows.
// The EFD ICMS/IPI generation and the inventory import report through it.

#include <QDir>
#include <QString>

namespace platform {

// The default does nothing (a command run without a window).
class TAcompanhamento {
public:
    virtual ~TAcompanhamento() = default;
    virtual void AdicionaLinha(const QString& linha) { (void)linha; }
    virtual void MostraProgresso(int maximo) { (void)maximo; } // shown at position 0
    virtual void AvancaProgresso() {}
    virtual void EscondeProgresso() {}
    virtual void ProcessaEventos() {}
    // Brings the window's message tab to the front (the end of a generation).
    virtual void MostraAbaMensagens() {}
    // The folder where the window keeps every line it is given in a dated
    // file as well; empty when it keeps none.
    virtual QString PastaDoLog() const { return {}; }
};

// The end box's sentence of where the lines of a run are kept (`pasta`, of
// PastaDoLog), after `antes` (the box's line break); empty when they are kept
// nowhere.
inline QString FrasePastaDoLog(const QString& pasta, const QString& antes) {
    if (pasta.isEmpty())
        return {};
    return antes + QStringLiteral("As mensagens ficam guardadas também no log do programa, na pasta ") +
           QDir::toNativeSeparators(pasta) + QStringLiteral(" (um arquivo por dia).");
}

} // namespace platform

#pragma once

// What a long command needs of the window that runs it: a log line, a
// progress bar and a chance to let pending window messages run between rows.
// The EFD ICMS/IPI generation and the inventory import report through it.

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
};

} // namespace platform

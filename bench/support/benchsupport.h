#pragma once

// What the benchmarks share: a user interface that answers nothing, the
// builders of stored documents (NFC-e of five items from a model file), the
// process's peak memory and the main that runs the benchmarks offscreen.

#include "generation/icms_ipi/tabelaimportada.h"
#include "platform/ui.h"

#include <QDate>
#include <QString>

namespace benchsupport {

// Every message answered with Ok and written to the standard error (a
// failed run says why), every file dialog cancelled.
class SemJanelas : public platform::UserInterface {
public:
    Answer messageBox(const QString& texto, const QString&, Icon, Buttons) override;
    void showMessage(const QString& texto) override;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    void openFolder(const QString&) override {}
};

// The whole text of a UTF-8 file (empty when it cannot be read).
QString LeArquivo(const QString& caminho);

// The model NFC-e (one <det nItem="1"> with <cProd>A1</cProd> and
// <nNF>5001</nNF>) with five items and the number n; the product codes
// repeat every 700 items.
QString NfceCincoItens(const QString& modelo, int n);

// Stores an "AUTORIZADA" document of store 1, number `numero`, issued at
// 10:00 on `dia`.
void Guarda(const icms_ipi::TTabelaImportada& tabela, const QString& origem, int modelo, const QString& numero,
            const QString& xml, const QDate& dia);

// The process's peak resident memory so far, in MB.
double PicoMemoriaMB();

// Runs the benchmarks with an offscreen QApplication and SemJanelas.
int Executa(int argc, char** argv);

} // namespace benchsupport

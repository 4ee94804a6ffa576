#pragma once

// What the benchmarks share: a user interface that answers nothing, the
// builders of stored documents (NFC-e of five items from a model file), the
// process's peak memory and the main that runs the benchmarks offscreen.

#include "generation/icms_ipi/tabelaimportada.h"
#include "platform/ui.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

namespace benchsupport {

// Every message answered with Ok and written to the standard error (a
// failed run says why) unless told to stay quiet, every file dialog
// cancelled.
class SemJanelas : public platform::UserInterface {
public:
    explicit SemJanelas(bool escreveMensagens = true) : m_escreve(escreveMensagens) {}
    Answer messageBox(const QString& texto, const QString&, Icon, Buttons) override;
    void showMessage(const QString& texto) override;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    void openFolder(const QString&) override {}

private:
    bool m_escreve;
};

// The whole text of a UTF-8 file (empty when it cannot be read).
QString LeArquivo(const QString& caminho);

// The document with its item 1 (<det nItem="1">...</det>) repeated as items
// 1 to 5, item i's <cProd>codigo</cProd> becoming
// <cProd>codigoDoItem(i)</cProd>.
QByteArray CincoItens(const QByteArray& xml, const QByteArray& codigo,
                      const std::function<QByteArray(int)>& codigoDoItem);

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

// Runs the benchmarks with an offscreen QApplication and
// SemJanelas(escreveMensagens).
int Executa(int argc, char** argv, bool escreveMensagens = true);

} // namespace benchsupport

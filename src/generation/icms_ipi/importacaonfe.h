#pragma once

#include "logimportacao.h"
#include "tabelaimportada.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace icms_ipi {

// The three NF-e/NFC-e folder imports.
enum class TTipoImportacao {
    Entrada,  // received documents, main window
    Saida,    // issued documents, main window
    SaidaPis, // issued documents, EFD-Contribuições window
};

enum class TResultadoImportacao {
    Cancelada, // the file dialog was cancelled
    Sucesso,   // the whole folder was walked, end line and message shown
    ComErros,  // walked, but the log check found errors
    Recusada,  // a document of the wrong direction or without authorisation
    Falha,     // a file the NF-e reader could not read
};

// The current store as the imports need it.
struct TLojaImportacao {
    int COD_LOJA = 0;
    QString CNPJ_COMPLETO; // digits only
};

// Status of a document from its protocol's cStat: 100 and 150 "AUTORIZADA",
// 101 "CANCELADA", 110 "DENEGADA"; anything else gives an empty text.
QString SituacaoDoStatus(int cStat);

// The "*.xml" files of a folder (extension in any letter case), in name order.
QStringList ArquivosXml(const QString& pasta);

// Imports every "*.xml" file of the folder of a file the user chooses into
// sped_nfe_nfce_nfse_importada for the given store, reporting through the
// log. Rows stored before the import ends, in any way, stay.
class TImportacaoNFe {
public:
    TImportacaoNFe(QSqlDatabase conexao, TLogImportacao& log);

    // The whole command: empties the log, writes the start line, asks for a
    // file (platform::UI().openFile, in `pastaInicial`), walks the folder and
    // ends with the end line and message. A database failure passes through
    // as platform::Exception (the gauge is hidden first).
    TResultadoImportacao Executa(TTipoImportacao tipo, const TLojaImportacao& loja, const QString& pastaInicial);

    // The walk alone, for a folder already chosen (after the start line).
    TResultadoImportacao ImportaPasta(TTipoImportacao tipo, const TLojaImportacao& loja, const QString& pasta);

    // Rows stored and documents skipped as already stored by the last run.
    int Gravados() const { return m_gravados; }
    int Repetidos() const { return m_repetidos; }

    static QString LinhaInicial(TTipoImportacao tipo);
    static QString Separador(TTipoImportacao tipo);

private:
    TTabelaImportada m_tabela;
    TLogImportacao& m_log;
    int m_gravados = 0;
    int m_repetidos = 0;
};

// The clear command: deletes every imported row and shows
// "XML de NF-e/NFC-e foi limpo com sucesso".
void LimpaXmlImportado(QSqlDatabase conexao);

} // namespace icms_ipi

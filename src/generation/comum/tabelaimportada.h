#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

namespace geracao {

// The current store as the imports need it.
struct TLojaImportacao {
    int COD_LOJA = 0;
    QString CNPJ_COMPLETO; // digits only
};

// One row of sped_nfe_nfce_nfse_importada as the NF-e, NFC-e and NFS-e
// imports write it.
struct TDocumentoImportado {
    QString Origem; // "Entrada" or "Saida"
    int Modelo = 0; // 55, 65 or 98 (NFS-e)
    QString Numero; // in decimal; an NFS-e number may pass 32 bits
    QDateTime Data_Emissao;
    double Valor = 0;
    QString Situacao; // "AUTORIZADA", "CANCELADA", "DENEGADA", "SUBSTITUIDO"
    QString XML;
    QString CNPJ_CPF;
    QString Razao_Social;
    int Loja = 0;
    QString Chave; // access key (44 digits); not a column, read back from XML
};

// A stored row as the imports look it up.
struct TLinhaImportada {
    int ID = 0; // 0: no row
    QString Situacao;
    QString Modelo;
    QString Numero;
    QDateTime Data_Emissao;
    QString XML;
};

// The imported-document table on one connection. Every statement binds its
// values; a database failure raises platform::Exception with the driver's
// text. Each insert is committed on its own.
class TTabelaImportada {
public:
    explicit TTabelaImportada(QSqlDatabase conexao);

    // True when a row of the same number, party, origin and store (and, when
    // `comModelo`, model) holds the same access key in its stored XML. Rows
    // that only share the number and party are other documents (another
    // series or cash register). The database itself passes over the rows
    // whose XML does not hold the key's text: only the others are read back.
    // After CarregaNumeros, a document whose number no row of its store
    // holds, or only rows this table inserted since with another key, is
    // told apart without asking the database.
    bool JaImportado(const TDocumentoImportado& doc, bool comModelo) const;
    // The same look-up giving the row found (ID 0 when none).
    TLinhaImportada Procura(const TDocumentoImportado& doc, bool comModelo) const;
    // The store's NF-e and NFC-e rows whose stored XML holds the access key
    // `chave` (number and model taken from the key), in insertion order.
    QList<TLinhaImportada> ProcuraChave(const QString& chave, int loja) const;
    // Sets the row's situation to "CANCELADA"; nothing else of it changes.
    void Cancela(int id) const;
    // The Situacao of the row of the same number, party, model, origin and
    // store (an NFS-e has no access key, so these identify it); none when
    // there is no such row.
    std::optional<QString> SituacaoDaNFSe(const TDocumentoImportado& doc) const;
    // Sets that row's Situacao to "CANCELADA"; nothing else of it changes.
    void CancelaNFSe(const TDocumentoImportado& doc) const;
    // The rows of the same number, model, origin and store, whatever the
    // party: their Numero, Data_Emissao, Situacao, CNPJ_CPF and Loja.
    QList<TDocumentoImportado> NFSeDoNumero(const TDocumentoImportado& doc) const;
    void Insere(const TDocumentoImportado& doc) const;
    // Reads once the numbers and models of the store's rows (no XML), so
    // that the look-ups of an import ask the database only about documents
    // whose number is stored already.
    void CarregaNumeros(int loja) const;
    // The number of rows (all stores, origins and models).
    int Conta() const;
    // Deletes every row (all stores, origins and models).
    void LimpaTudo() const;

private:
    QSqlDatabase m_db;
    // The insert, prepared on its first use and run again for each row.
    mutable std::shared_ptr<QSqlQuery> m_insercao;
    // The store's numbers read by CarregaNumeros, with the rows inserted
    // since (their keys known).
    struct TIndiceNumeros {
        struct TLinha {
            QString Modelo; // empty: not a plain number, matches every model
            QString Chave;  // empty: a row read from the database
        };
        int Loja = 0;
        bool OutrosNumeros = false; // a number that is not plain digits: every look-up asks
        QHash<QString, QList<TLinha>> PorNumero;
    };
    bool talvezImportado(const TDocumentoImportado& doc, bool comModelo) const;
    mutable std::shared_ptr<TIndiceNumeros> m_indice;
};

// The access key of a stored XML text: the Id of its infNFe element without
// the three-letter prefix; empty when there is none.
QString ChaveDoXml(const QString& xml);

// A text column read back from the driver (QIBASE gives text blobs as UTF-8
// bytes, QMYSQL as text).
QString TextoDaColuna(const QVariant& valor);

} // namespace geracao

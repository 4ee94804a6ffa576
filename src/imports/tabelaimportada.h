#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nfe {
class TNFe;
} // namespace nfe

namespace importacao {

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
    // The Documento column when the XML names no single document (a voided
    // number: its answer voids a range); empty: nfe::DocumentoDoXml of the XML.
    QString Documento;
};

// The situation of a row that stands for a number the tax authority voided
// at the store's request (inutilização): no document, never issued.
inline const QString kSituacaoInutilizada = QStringLiteral("INUTILIZADA");

// The Documento column of a voided number: the emitter, the model in two
// digits, the series in three and the number in nine (what characters 7 to
// 34 of an access key of that number would be).
QString DocumentoInutilizado(const QString& cnpj, int modelo, int serie, qint64 numero);

// The columns of sped_nfe_nfce_nfse_importada, in the order of
// ColunasImportadas, which they index by position (a test checks that each
// names its own column).
enum class TColuna {
    ID,
    Origem,
    Modelo,
    Numero,
    Data_Emissao,
    Valor,
    Situacao,
    XML,
    CNPJ_CPF,
    Razao_Social,
    Loja,
    Documento,
    Referencias,
};

// One column of the table: its name, its type on each engine, the schema
// version that brought it (0: the table's first; see esquema.h), and its
// value of a document as the inserts bind it (none for ID, which the
// database gives; a text is never NULL). The inserts, the reads, the upgrade
// of an older database and db/*.sql come from this list (a test checks the
// scripts).
struct TColunaImportada {
    const char* Nome;
    const char* TipoFirebird;
    const char* TipoMySql;
    int Versao;
    QVariant (*Valor)(const TDocumentoImportado& doc);
};
const std::vector<TColunaImportada>& ColunasImportadas();

// An index of the table: its name, its columns, and the schema version that
// brought it.
struct TIndiceImportado {
    const char* Nome;
    const char* Colunas;
    int Versao;
};
const std::vector<TIndiceImportado>& IndicesImportados();

// A stored row as the imports look it up.
struct TLinhaImportada {
    int ID = 0; // 0: no row
    QString Situacao;
    QString Modelo;
    QString Numero;
    QDateTime Data_Emissao;
    QString XML;
};

// What TTabelaImportada::InsereSeNovo did with a document.
struct TInsercao {
    enum class TResultado {
        Inserida,  // a new document, stored
        JaGravada, // Linha: its row, stored before; nothing inserted
        Conflito,  // Linha: the row of its emitter, model, series and number
                   // under another key; nothing inserted
    };
    TResultado Resultado = TResultado::Inserida;
    TLinhaImportada Linha;
};

// The imported-document table on one connection. Every statement binds its
// values; a database failure raises platform::Exception with the driver's
// text. Each insert is committed on its own. A look-up by number reads only
// the rows of that number, however many rows the store holds; the conflict
// look-up only the rows of the key's emitter, model, series and number
// (column Documento), however many rows share the number. The statements run
// for each document are prepared once for the object's life (on Firebird the
// inserts only: QIBASE runs a SELECT prepared before with new values again
// and gives no rows, so those are prepared for each run).
//
// Before its first insert or conflict look-up the object brings a database
// made by an earlier version up to this table (AtualizaEstrutura).
class TTabelaImportada {
public:
    explicit TTabelaImportada(QSqlDatabase conexao);

    const QSqlDatabase& Conexao() const { return m_db; }

    // True when a row of the same number, party, origin and store (and, when
    // `comModelo`, model) holds the same access key in its stored XML. Rows
    // that only share the number and party are other documents (another
    // series or cash register). The database itself passes over the rows
    // whose XML does not hold the key's text: only the others are read back.
    bool JaImportado(const TDocumentoImportado& doc, bool comModelo) const;
    // The same look-up giving the row found (ID 0 when none).
    TLinhaImportada Procura(const TDocumentoImportado& doc, bool comModelo) const;
    // The store's row of the NF-e or NFC-e with the emitter, model, series
    // and number of the document's key (characters 7 to 34) under another
    // key, whatever its origin and party: the authority authorises one key
    // for each, so the two cannot both be documents (ID 0 when none; the
    // first such row stored when there are several).
    TLinhaImportada ProcuraConflito(const TDocumentoImportado& doc) const;
    // Inserts the row of a voided number (Documento set, Situacao
    // kSituacaoInutilizada) unless a row of the store holds its Documento:
    // JaGravada when one of them is a voided number, else Conflito with the
    // first of them, a document of that number. Exact only while no other
    // import of the store runs.
    TInsercao InsereInutilizado(const TDocumentoImportado& doc) const;
    // Inserts the document unless Procura finds its row (JaGravada) or
    // ProcuraConflito one of its number under another key (Conflito): a
    // document of a number stored as voided is such a conflict too. On
    // Firebird a document of whose number no row of the store holds the
    // key's emitter, model, series and number in its XML is inserted by one
    // statement that asks nothing first; on MySQL the look-ups run first and
    // a plain insert follows, which takes no lock that another store's import
    // of the same numbers waits for. Exact only while no other import of the
    // store runs (TTravaDocumentos).
    TInsercao InsereSeNovo(const TDocumentoImportado& doc, bool comModelo) const;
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
    // Sets that row's Situacao to `situacao`; nothing else of it changes.
    void MudaSituacaoNFSe(const TDocumentoImportado& doc, const QString& situacao) const;
    // The store's issued NFS-e rows (model 98, origin "Saida") whose stored
    // XML is the NFS-e of the national layout of access key `chave` (its
    // identifier "NFS" and the 50 digits): their Numero, Data_Emissao,
    // Situacao, CNPJ_CPF and Loja. The rows of the number the key carries
    // are read first; only when none is the key's are the store's other
    // NFS-e rows read (a key whose number is not its document's).
    QList<TDocumentoImportado> NFSeDaChave(const QString& chave, int loja) const;
    // The rows of the same number, model, origin and store, whatever the
    // party: their Numero, Data_Emissao, Situacao, CNPJ_CPF and Loja.
    QList<TDocumentoImportado> NFSeDoNumero(const TDocumentoImportado& doc) const;
    // Inserts the NFS-e unless SituacaoDaNFSe finds its row, and gives that
    // row's Situacao (none when it inserted), asking nothing first for a new
    // one on Firebird (as InsereSeNovo). Exact only while no other import of
    // the store runs.
    std::optional<QString> InsereNFSeSeNova(const TDocumentoImportado& doc) const;
    void Insere(const TDocumentoImportado& doc) const;
    // Brings a database made by an earlier version up to this table
    // (AtualizaEsquema: the columns and indexes that came later, once per
    // database, one station at a time), then fills Documento and Referencias
    // of every row stored without Referencias (by a station of an earlier
    // version) from its stored XML (nfe::DocumentoDoXml, nfe::ReferenciasDoXml), the
    // rows found by the index of Referencias. A fill that finds rows gives
    // `aviso` a line for the log first, with their count. Its rows are
    // written two thousand to a transaction, each only while it still has
    // no Referencias; a row that another station's transaction holds (it
    // fills the same rows) is left to it with the rest, after a wait of a
    // few seconds at most, and `aviso` says how many. Runs once per object,
    // before its first insert or conflict look-up; a database that cannot be
    // upgraded raises EAtualizacaoDoBanco (esquema.h), a lost connection
    // platform::EErroSql.
    void AtualizaEstrutura(const std::function<void(const QString&)>& aviso = {}) const;
    // The number of rows (all stores, origins and models).
    int Conta() const;
    // The number of those rows that are voided numbers.
    int ContaInutilizados() const;
    // Deletes every row (all stores, origins and models).
    void LimpaTudo() const;

private:
    QSqlDatabase m_db;
    mutable bool m_estruturaAtualizada = false;
    void preenche(const std::function<void(const QString&)>& aviso) const;
    // The rows of the store with the document's Documento, by ID.
    QList<TLinhaImportada> linhasDoDocumento(const QString& documento, int loja) const;
    // A look-up run with its values (prepared once on MySQL, for each run on
    // Firebird), positioned before its first row.
    std::shared_ptr<QSqlQuery> consulta(const QString& sql, const QVariantMap& valores) const;
    mutable QHash<QString, std::shared_ptr<QSqlQuery>> m_consultas;
    // The insert, prepared on its first use and run again for each row.
    mutable std::shared_ptr<QSqlQuery> m_insercao;
    // The inserts that first look for the row, one per condition, prepared
    // on their first use.
    bool insereSeAusente(const TDocumentoImportado& doc, const QString& condicao, const QVariantMap& valores) const;
    mutable QHash<QString, std::shared_ptr<QSqlQuery>> m_insercoesCondicionais;
};

// A text column read back from the driver (QIBASE gives text blobs as UTF-8
// bytes, QMYSQL as text), bytes by the rule of the imported files
// (platform::fromUtf8OrWin1252): nothing of a row is replaced.
QString TextoDaColuna(const QVariant& valor);

} // namespace importacao

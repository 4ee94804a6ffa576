#include "tabelaimportada.h"
#include "travadocumentos.h"

#include "nfe/leitor.h"
#include "nfe/nfe_model.h"
#include "nfe/notasfiscais.h"
#include "platform/consulta.h"
#include "platform/errors.h"
#include "platform/win1252.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>
#include <algorithm>
#include <functional>

namespace importacao {

namespace {

[[noreturn]] void falha(const QSqlQuery& q) {
    throw platform::EErroSql(q.lastError());
}

void prepara(QSqlQuery& q, const QString& sql) {
    if (!platform::Prepara(q, sql))
        falha(q);
}

void executa(QSqlQuery& q) {
    if (!platform::Executa(q))
        falha(q);
}

// A null text would be stored as NULL and never match the lookup again.
QString texto(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

namespace {

// The columns of a row as the inserts write them, and their parameters.
const QLatin1String kColunasInseridas("Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, XML, CNPJ_CPF, "
                                      "Razao_Social, Loja, Documento, Referencias");

// Binds the twelve columns of a row to the parameters ":" + prefixo + the
// column's name in capitals.
void ligaColunas(QSqlQuery& q, const TDocumentoImportado& doc, const QString& prefixo) {
    const auto nome = [&prefixo](const char* coluna) { return QLatin1Char(':') + prefixo + QLatin1String(coluna); };
    q.bindValue(nome("ORIGEM"), doc.Origem);
    q.bindValue(nome("MODELO"), doc.Modelo);
    q.bindValue(nome("NUMERO"), texto(doc.Numero));
    q.bindValue(nome("DATA_EMISSAO"), doc.Data_Emissao);
    q.bindValue(nome("VALOR"), doc.Valor);
    q.bindValue(nome("SITUACAO"), doc.Situacao);
    q.bindValue(nome("XML"), texto(doc.XML));
    q.bindValue(nome("CNPJ_CPF"), texto(doc.CNPJ_CPF));
    q.bindValue(nome("RAZAO_SOCIAL"), texto(doc.Razao_Social));
    q.bindValue(nome("LOJA"), doc.Loja);
    q.bindValue(nome("DOCUMENTO"), texto(DocumentoDoXml(doc.XML)));
    q.bindValue(nome("REFERENCIAS"), texto(ReferenciasDoXml(doc.XML)));
}

} // namespace

TTabelaImportada::TTabelaImportada(QSqlDatabase conexao) : m_db(std::move(conexao)) {}

namespace {

// Only a key of letters and digits is written in the XML as it reads; one
// with other characters may stand there as an entity.
bool chaveLiteral(const QString& chave) {
    return !chave.isEmpty() &&
           std::all_of(chave.cbegin(), chave.cend(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

// The LIKE pattern of a text anywhere in the XML (escape character "!").
QString padraoDaChave(const QString& chave) {
    QString padrao = chave;
    padrao.replace(QLatin1Char('!'), QLatin1String("!!"));
    padrao.replace(QLatin1Char('%'), QLatin1String("!%"));
    padrao.replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + padrao + QLatin1Char('%');
}

TLinhaImportada linhaDe(const QSqlQuery& q) {
    TLinhaImportada l;
    l.ID = q.value(0).toInt();
    l.Situacao = q.value(1).toString();
    l.Modelo = q.value(2).toString();
    l.Numero = q.value(3).toString();
    l.Data_Emissao = q.value(4).toDateTime();
    l.XML = TextoDaColuna(q.value(5));
    return l;
}

// The store's term of every look-up by number. Written as an expression it
// leaves the store's index (Loja, Data_Emissao) out of the plan: that index
// holds every row of the store, and Firebird joined it with the number's,
// so that each look-up walked the whole store; the number's index alone
// finds the few rows of the number. A row without a store matches no store,
// as with "Loja = :LOJA". Both engines read it alike.
const QLatin1String kDaLoja("Loja + 0 = :LOJA");

const QLatin1String kColunasLinha("SELECT ID, Situacao, Modelo, Numero, Data_Emissao, XML FROM "
                                  "sped_nfe_nfce_nfse_importada WHERE ");

} // namespace

bool TTabelaImportada::JaImportado(const TDocumentoImportado& doc, bool comModelo) const {
    return Procura(doc, comModelo).ID != 0;
}

namespace {

// The condition of the rows of the same number, party, origin and store (and
// model), with its values bound.
struct TCondicao {
    QString sql;
    QVariantMap valores;
};

TCondicao condicaoDoDocumento(const TDocumentoImportado& doc, bool comModelo) {
    TCondicao c{QStringLiteral("Numero = :NUMERO AND CNPJ_CPF = :CNPJ_CPF AND Origem = :ORIGEM AND ") + kDaLoja,
                {{QStringLiteral(":NUMERO"), texto(doc.Numero)},
                 {QStringLiteral(":CNPJ_CPF"), texto(doc.CNPJ_CPF)},
                 {QStringLiteral(":ORIGEM"), doc.Origem},
                 {QStringLiteral(":LOJA"), doc.Loja}}};
    if (comModelo) {
        c.sql += QStringLiteral(" AND Modelo = :MODELO");
        c.valores.insert(QStringLiteral(":MODELO"), QString::number(doc.Modelo));
    }
    // The key read from a stored XML is a stretch of it: a row whose XML
    // does not hold the key's text cannot be the same document. A key that
    // may stand as an entity has all its rows compared.
    if (chaveLiteral(doc.Chave)) {
        c.sql += QStringLiteral(" AND XML LIKE :CHAVE ESCAPE '!'");
        c.valores.insert(QStringLiteral(":CHAVE"), padraoDaChave(doc.Chave));
    }
    return c;
}

// The emitter, model, series and number of a key (its characters 7 to 34),
// which the authority gives one key only; empty for a key that is not 44
// characters long.
QString documentoDaChave(const QString& chave) {
    return chave.size() == 44 ? chave.mid(6, 28) : QString();
}

// The Documento of a key that the column can hold (DocumentoDoXml); empty
// otherwise.
QString documentoIndexado(const QString& chave) {
    const QString documento = documentoDaChave(chave);
    return chaveLiteral(documento) ? documento : QString();
}

// The rows of the store's Documento: the document's own rows (a row of its
// key has the key's characters 7 to 34) and those of another key of its
// emitter, model, series and number. Written as an expression, the store
// leaves the store's index out of the plan, as in every look-up by number.
const QString kDoDocumento = QStringLiteral("Documento = :DOCUMENTO AND ") + kDaLoja;

// The rows that may be the document or another key of its number: those of
// its Documento in its store; for a key of other characters, every row of
// its number in the store. Only when there is none may the document go in
// without a look-up.
TCondicao condicaoDoNumero(const TDocumentoImportado& doc) {
    const QString documento = documentoIndexado(doc.Chave);
    if (!documento.isEmpty())
        return {kDoDocumento, {{QStringLiteral(":DOCUMENTO"), documento}, {QStringLiteral(":LOJA"), doc.Loja}}};
    return {QStringLiteral("Numero = :NUMERO AND ") + kDaLoja,
            {{QStringLiteral(":NUMERO"), texto(doc.Numero)}, {QStringLiteral(":LOJA"), doc.Loja}}};
}

} // namespace

std::shared_ptr<QSqlQuery> TTabelaImportada::consulta(const QString& sql, const QVariantMap& valores) const {
    const bool firebird = ConexaoFirebird(m_db);
    std::shared_ptr<QSqlQuery> q = firebird ? nullptr : m_consultas.value(sql);
    if (!q) {
        q = std::make_shared<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        prepara(*q, sql);
        if (!firebird)
            m_consultas.insert(sql, q);
    }
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q->bindValue(it.key(), it.value());
    executa(*q);
    return q;
}

TLinhaImportada TTabelaImportada::Procura(const TDocumentoImportado& doc, bool comModelo) const {
    TLinhaImportada achada;
    const TCondicao c = condicaoDoDocumento(doc, comModelo);
    const std::shared_ptr<QSqlQuery> q = consulta(kColunasLinha + c.sql, c.valores);
    while (platform::ProximaLinha(*q)) {
        if (ChaveDoXml(TextoDaColuna(q->value(5))) == doc.Chave) {
            achada = linhaDe(*q);
            break;
        }
    }
    q->finish();
    return achada;
}

QList<TLinhaImportada> TTabelaImportada::linhasDoDocumento(const QString& documento, int loja) const {
    const std::shared_ptr<QSqlQuery> q =
        consulta(kColunasLinha + kDoDocumento + QStringLiteral(" ORDER BY ID"),
                 {{QStringLiteral(":DOCUMENTO"), documento}, {QStringLiteral(":LOJA"), loja}});
    QList<TLinhaImportada> linhas;
    while (platform::ProximaLinha(*q))
        linhas << linhaDe(*q);
    q->finish();
    return linhas;
}

namespace {

// The first of the rows read (by ID) that has the document's emitter, model,
// series and number under another key, with the number and model of the key
// in its columns.
TLinhaImportada conflitoEntre(const QList<TLinhaImportada>& linhas, const TDocumentoImportado& doc) {
    const QString documento = documentoDaChave(doc.Chave);
    const QString numero = QString::number(documento.mid(19, 9).toLongLong());
    const QString modelo = QString::number(documento.mid(14, 2).toInt());
    for (const TLinhaImportada& l : linhas) {
        const QString guardada = ChaveDoXml(l.XML);
        if (l.Numero == numero && l.Modelo == modelo && guardada != doc.Chave &&
            documentoDaChave(guardada) == documento)
            return l;
    }
    return {};
}

} // namespace

TLinhaImportada TTabelaImportada::ProcuraConflito(const TDocumentoImportado& doc) const {
    AtualizaEstrutura();
    const QString documento = documentoDaChave(doc.Chave);
    bool ok = false;
    const qlonglong numero = documento.mid(19, 9).toLongLong(&ok);
    if (!ok)
        return {};
    const QString indexado = documentoIndexado(doc.Chave);
    if (!indexado.isEmpty())
        return conflitoEntre(linhasDoDocumento(indexado, doc.Loja), doc);
    // A key of other characters has all the rows of its number read.
    const std::shared_ptr<QSqlQuery> q =
        consulta(kColunasLinha + QStringLiteral("Numero = :NUMERO AND Modelo = :MODELO AND ") + kDaLoja +
                     QStringLiteral(" ORDER BY ID"),
                 {{QStringLiteral(":NUMERO"), QString::number(numero)},
                  {QStringLiteral(":MODELO"), QString::number(documento.mid(14, 2).toInt())},
                  {QStringLiteral(":LOJA"), doc.Loja}});
    QList<TLinhaImportada> linhas;
    while (platform::ProximaLinha(*q))
        linhas << linhaDe(*q);
    q->finish();
    return conflitoEntre(linhas, doc);
}

TInsercao TTabelaImportada::InsereSeNovo(const TDocumentoImportado& doc, bool comModelo) const {
    AtualizaEstrutura();
    const TCondicao c = condicaoDoNumero(doc);
    const QString documento = documentoIndexado(doc.Chave);
    QList<TLinhaImportada> doDocumento;
    if (ConexaoFirebird(m_db)) {
        if (insereSeAusente(doc, c.sql, c.valores))
            return {};
    } else if (!documento.isEmpty()) {
        // One indexed look-up of the store's Documento: when it finds no row,
        // the document is new and has no conflict.
        doDocumento = linhasDoDocumento(documento, doc.Loja);
        if (doDocumento.isEmpty()) {
            Insere(doc);
            return {};
        }
    }
    // The rows found are read back: the document's own, another key of its
    // number, or rows that only hold the text somewhere.
    if (TLinhaImportada achada = Procura(doc, comModelo); achada.ID != 0)
        return {TInsercao::TResultado::JaGravada, achada};
    const TLinhaImportada outra = doDocumento.isEmpty() ? ProcuraConflito(doc) : conflitoEntre(doDocumento, doc);
    if (outra.ID != 0)
        return {TInsercao::TResultado::Conflito, outra};
    Insere(doc);
    return {};
}

QList<TLinhaImportada> TTabelaImportada::ProcuraChave(const QString& chave, int loja) const {
    QList<TLinhaImportada> linhas;
    if (chave.size() != 44 || !chaveLiteral(chave))
        return linhas;
    // The key holds the model (positions 21-22) and the number (26-34).
    bool ok = false;
    const qlonglong numero = chave.mid(25, 9).toLongLong(&ok);
    if (!ok)
        return linhas;
    QSqlQuery q = platform::AbreConsulta(m_db,
                                         kColunasLinha + QStringLiteral("Numero = :NUMERO AND Modelo = :MODELO AND ") +
                                             kDaLoja + QStringLiteral(" AND XML LIKE :CHAVE ESCAPE '!' ORDER BY ID"),
                                         {{QStringLiteral(":NUMERO"), QString::number(numero)},
                                          {QStringLiteral(":MODELO"), QString::number(chave.mid(20, 2).toInt())},
                                          {QStringLiteral(":LOJA"), loja},
                                          {QStringLiteral(":CHAVE"), padraoDaChave(chave)}});
    while (platform::ProximaLinha(q)) {
        if (ChaveDoXml(TextoDaColuna(q.value(5))) == chave)
            linhas << linhaDe(q);
    }
    return linhas;
}

void TTabelaImportada::Cancela(int id) const {
    platform::AbreConsulta(
        m_db, QStringLiteral("UPDATE sped_nfe_nfce_nfse_importada SET Situacao = :SITUACAO WHERE ID = :ID"),
        {{QStringLiteral(":SITUACAO"), QStringLiteral("CANCELADA")}, {QStringLiteral(":ID"), id}});
}

namespace {

// The row of an NFS-e: number, party, model, origin and store.
const QString kOndeNFSe =
    QStringLiteral(" WHERE Numero = :NUMERO AND CNPJ_CPF = :CNPJ_CPF AND Modelo = :MODELO AND Origem = :ORIGEM AND ") +
    kDaLoja;

QVariantMap chaveNFSe(const TDocumentoImportado& doc) {
    return {{QStringLiteral(":NUMERO"), texto(doc.Numero)},
            {QStringLiteral(":CNPJ_CPF"), texto(doc.CNPJ_CPF)},
            {QStringLiteral(":MODELO"), QString::number(doc.Modelo)},
            {QStringLiteral(":ORIGEM"), doc.Origem},
            {QStringLiteral(":LOJA"), doc.Loja}};
}

} // namespace

std::optional<QString> TTabelaImportada::SituacaoDaNFSe(const TDocumentoImportado& doc) const {
    QSqlQuery q = platform::AbreConsulta(
        m_db, QStringLiteral("SELECT Situacao FROM sped_nfe_nfce_nfse_importada") + kOndeNFSe, chaveNFSe(doc));
    if (!platform::ProximaLinha(q))
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

std::optional<QString> TTabelaImportada::InsereNFSeSeNova(const TDocumentoImportado& doc) const {
    if (insereSeAusente(doc, kOndeNFSe.mid(7), chaveNFSe(doc)))
        return std::nullopt;
    const std::optional<QString> situacao = SituacaoDaNFSe(doc);
    if (!situacao)
        Insere(doc);
    return situacao;
}

void TTabelaImportada::CancelaNFSe(const TDocumentoImportado& doc) const {
    QVariantMap valores = chaveNFSe(doc);
    valores.insert(QStringLiteral(":SITUACAO"), QStringLiteral("CANCELADA"));
    platform::AbreConsulta(
        m_db, QStringLiteral("UPDATE sped_nfe_nfce_nfse_importada SET Situacao = :SITUACAO") + kOndeNFSe, valores);
}

QList<TDocumentoImportado> TTabelaImportada::NFSeDoNumero(const TDocumentoImportado& doc) const {
    QSqlQuery q = platform::AbreConsulta(
        m_db,
        QStringLiteral("SELECT Data_Emissao, Situacao, CNPJ_CPF FROM sped_nfe_nfce_nfse_importada WHERE Numero = "
                       ":NUMERO AND Modelo = :MODELO AND Origem = :ORIGEM AND ") +
            kDaLoja + QStringLiteral(" ORDER BY CNPJ_CPF"),
        {{QStringLiteral(":NUMERO"), texto(doc.Numero)},
         {QStringLiteral(":MODELO"), QString::number(doc.Modelo)},
         {QStringLiteral(":ORIGEM"), doc.Origem},
         {QStringLiteral(":LOJA"), doc.Loja}});
    QList<TDocumentoImportado> r;
    while (platform::ProximaLinha(q)) {
        TDocumentoImportado d = doc;
        d.Data_Emissao = q.value(0).toDateTime();
        d.Situacao = q.value(1).toString().trimmed();
        d.CNPJ_CPF = q.value(2).toString();
        r.append(d);
    }
    return r;
}

void TTabelaImportada::Insere(const TDocumentoImportado& doc) const {
    AtualizaEstrutura();
    if (!m_insercao) {
        auto nova = std::make_shared<QSqlQuery>(m_db);
        prepara(*nova, QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (") + kColunasInseridas +
                           QStringLiteral(") VALUES (:ORIGEM, :MODELO, :NUMERO, :DATA_EMISSAO, :VALOR, :SITUACAO, "
                                          ":XML, :CNPJ_CPF, :RAZAO_SOCIAL, :LOJA, :DOCUMENTO, :REFERENCIAS)"));
        m_insercao = std::move(nova);
    }
    ligaColunas(*m_insercao, doc, QString());
    executa(*m_insercao);
}

bool TTabelaImportada::insereSeAusente(const TDocumentoImportado& doc, const QString& condicao,
                                       const QVariantMap& valores) const {
    // MySQL runs no conditional insert: InnoDB's INSERT ... SELECT holds
    // shared locks on the number index's gaps and the table's auto-increment
    // lock to its end, and two stores importing the same numbers at once
    // deadlock on them ("Failed to read auto-increment value from storage
    // engine"). The look-up that follows reads without locks and the plain
    // insert takes neither; each store's lock keeps its duplicates apart.
    if (!ConexaoFirebird(m_db))
        return false;
    AtualizaEstrutura();
    std::shared_ptr<QSqlQuery>& q = m_insercoesCondicionais[condicao];
    if (!q) {
        // Firebird types a parameter of a select list only through a cast.
        const auto coluna = [](const char* nome, const char* tipo) {
            return QStringLiteral("CAST(:I_%1 AS %2)").arg(QLatin1String(nome), QLatin1String(tipo));
        };
        auto nova = std::make_shared<QSqlQuery>(m_db);
        prepara(*nova, QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (") + kColunasInseridas +
                           QStringLiteral(") SELECT ") +
                           QStringList{coluna("ORIGEM", "VARCHAR(255)"), coluna("MODELO", "VARCHAR(255)"),
                                       coluna("NUMERO", "VARCHAR(255)"), coluna("DATA_EMISSAO", "TIMESTAMP"),
                                       coluna("VALOR", "DOUBLE PRECISION"), coluna("SITUACAO", "VARCHAR(255)"),
                                       coluna("XML", "BLOB SUB_TYPE TEXT CHARACTER SET UTF8"),
                                       coluna("CNPJ_CPF", "VARCHAR(30)"), coluna("RAZAO_SOCIAL", "VARCHAR(255)"),
                                       coluna("LOJA", "INTEGER"), coluna("DOCUMENTO", "VARCHAR(28)"),
                                       coluna("REFERENCIAS", "VARCHAR(1000)")}
                               .join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM RDB$DATABASE") +
                           QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM sped_nfe_nfce_nfse_importada WHERE ") +
                           condicao + QLatin1Char(')'));
        q = std::move(nova);
    }
    ligaColunas(*q, doc, QStringLiteral("I_"));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q->bindValue(it.key(), it.value());
    executa(*q);
    return platform::LinhasAfetadas(*q) == 1;
}

namespace {

const QLatin1String kTabela("sped_nfe_nfce_nfse_importada");

// A column that a database made by an earlier version may lack, with its
// index, and what the system finds by it.
struct TColunaNova {
    const char* coluna;
    const char* tipo;
    const char* indice;
    const char* uso;
};

const TColunaNova kColunasNovas[] = {
    {"Documento", "VARCHAR(28)", "sped_nfe_importada_documento",
     "com que o sistema acha a nota de mesmo emitente, modelo, série e número"},
    {"Referencias", "VARCHAR(1000) CHARACTER SET ASCII", "sped_nfe_importada_referencias",
     "com que o sistema acha as notas que referenciam uma venda"},
};

// The count of the query's first row, with its values bound, is above zero.
bool conta(const QSqlDatabase& db, const QString& sql, const QVariantMap& valores) {
    QSqlQuery q = platform::AbreConsulta(db, sql, valores, true);
    return q.isValid() && q.value(0).toInt() > 0;
}

// Whether the table has the column, and the index, in the database's
// catalogue (Firebird keeps the names in capitals).
bool temColuna(const QSqlDatabase& db, const QString& coluna) {
    if (ConexaoFirebird(db))
        return conta(
            db,
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :TABELA AND "
                           "RDB$FIELD_NAME = :COLUNA"),
            {{QStringLiteral(":TABELA"), QString(kTabela).toUpper()}, {QStringLiteral(":COLUNA"), coluna.toUpper()}});
    return conta(db,
                 QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                                "TABLE_NAME = :TABELA AND COLUMN_NAME = :COLUNA"),
                 {{QStringLiteral(":TABELA"), QString(kTabela)}, {QStringLiteral(":COLUNA"), coluna}});
}

bool temIndice(const QSqlDatabase& db, const QString& indice) {
    if (ConexaoFirebird(db))
        return conta(db, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :INDICE"),
                     {{QStringLiteral(":INDICE"), indice.toUpper()}});
    return conta(db,
                 QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                "AND TABLE_NAME = :TABELA AND INDEX_NAME = :INDICE"),
                 {{QStringLiteral(":TABELA"), QString(kTabela)}, {QStringLiteral(":INDICE"), indice}});
}

// Runs a change of the table unless `feita` finds it made; one that fails
// because another station made it meanwhile is no failure. Any other failure
// says what the change is for, with the driver's text, and nothing is
// imported.
void altera(const QSqlDatabase& db, const QString& sql, const TColunaNova& nova, const std::function<bool()>& feita) {
    if (feita())
        return;
    QSqlQuery q(db);
    if (q.exec(sql) || feita())
        return;
    const QSqlError erro = q.lastError();
    throw platform::EErroSql(QSqlError(
        QStringLiteral("Não foi possível acrescentar à tabela %1 a coluna %2 e seu índice, %3; nada foi importado. Se "
                       "o banco estiver em uso em outra estação, feche o programa nela e importe de novo. %4")
            .arg(kTabela, QLatin1String(nova.coluna), QString::fromUtf8(nova.uso), erro.driverText()),
        erro.databaseText(), erro.type(), erro.nativeErrorCode()));
}

} // namespace

void TTabelaImportada::AtualizaEstrutura() const {
    if (m_estruturaAtualizada)
        return;
    for (const TColunaNova& nova : kColunasNovas) {
        const QString coluna = QLatin1String(nova.coluna);
        const QString indice = QLatin1String(nova.indice);
        altera(m_db, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(kTabela, coluna, QLatin1String(nova.tipo)), nova,
               [&] { return temColuna(m_db, coluna); });
        altera(m_db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(indice, kTabela, coluna), nova,
               [&] { return temIndice(m_db, indice); });
    }
    // The rows without the columns' values, read first and then written, in
    // one transaction (or the caller's). A row written by this version has
    // both; one without Referencias was written by an earlier version (which
    // may have left Documento empty too).
    QSqlDatabase db = m_db;
    const bool propria = db.transaction();
    try {
        struct TPreenchimento {
            int id;
            QString documento;
            QString referencias;
        };
        QList<TPreenchimento> semValores;
        {
            QSqlQuery q = platform::AbreConsulta(
                m_db, QStringLiteral("SELECT ID, XML FROM %1 WHERE Referencias IS NULL ORDER BY ID").arg(kTabela));
            while (platform::ProximaLinha(q)) {
                const QString xml = TextoDaColuna(q.value(1));
                semValores.append({q.value(0).toInt(), DocumentoDoXml(xml), ReferenciasDoXml(xml)});
            }
        }
        if (!semValores.isEmpty()) {
            QSqlQuery u(m_db);
            prepara(u, QStringLiteral("UPDATE %1 SET Documento = :DOCUMENTO, Referencias = :REFERENCIAS WHERE ID = :ID")
                           .arg(kTabela));
            for (const TPreenchimento& p : semValores) {
                u.bindValue(QStringLiteral(":DOCUMENTO"), texto(p.documento));
                u.bindValue(QStringLiteral(":REFERENCIAS"), texto(p.referencias));
                u.bindValue(QStringLiteral(":ID"), p.id);
                executa(u);
            }
        }
        if (propria && !db.commit())
            throw platform::EErroSql(db.lastError());
    } catch (...) {
        if (propria)
            db.rollback();
        throw;
    }
    m_estruturaAtualizada = true;
}

int TTabelaImportada::Conta() const {
    QSqlQuery q = platform::AbreConsulta(m_db, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada"));
    return platform::ProximaLinha(q) ? q.value(0).toInt() : 0;
}

void TTabelaImportada::LimpaTudo() const {
    platform::AbreConsulta(m_db, QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
}

namespace {

QString chaveDoTexto(const QString& xml) {
    const qsizetype inicio = xml.indexOf(QLatin1String("<infNFe"));
    if (inicio < 0)
        return {};
    const qsizetype fim = xml.indexOf(QLatin1Char('>'), inicio);
    const QStringView tag = QStringView(xml).mid(inicio, fim < 0 ? -1 : fim - inicio);
    qsizetype id = tag.indexOf(QLatin1String("Id="));
    while (id > 0 && !tag.at(id - 1).isSpace())
        id = tag.indexOf(QLatin1String("Id="), id + 1);
    if (id <= 0 || id + 4 >= tag.size())
        return {};
    --id; // position of the blank before the attribute
    const QChar aspa = tag.at(id + 4);
    const qsizetype fimValor = tag.indexOf(aspa, id + 5);
    if (fimValor < 0)
        return {};
    return tag.mid(id + 5, fimValor - id - 5).mid(3).toString();
}

} // namespace

// The key of the document the NF-e reader reads in the stored text: the Id
// of its first infNFe that is markup, not of one in a comment before it.
QString ChaveDoXml(const QString& xml) {
    if (!xml.contains(QLatin1String("<infNFe")))
        return {};
    return chaveDoTexto(nfe::TextoDoConteudo(xml));
}

QString DocumentoDoXml(const QString& xml) {
    return documentoIndexado(ChaveDoXml(xml));
}

// The NFref groups of the document's ide as the NF-e reader reads them; a
// key of 44 letters and digits once, in its order, as many as the column's
// 1,000 characters hold (22).
QString ReferenciasDoXml(const QString& xml) {
    QStringList chaves;
    if (xml.contains(QLatin1String("refNFe"))) {
        constexpr qsizetype kTamanhoDaColuna = 1000;
        nfe::TLeitor leitor;
        leitor.Arquivo = nfe::TextoDoConteudo(xml);
        leitor.DecodificarValores = true;
        qsizetype tamanho = -1;
        if (leitor.Extrai(1, u"ide"))
            for (int i = 1; leitor.Extrai(2, u"NFref", {}, i); ++i) {
                const QString chave = leitor.rCampo(nfe::tcEsp, QLatin1String("refNFe")).AsString().trimmed();
                if (chave.size() != 44 || !chaveLiteral(chave) || chaves.contains(chave))
                    continue;
                if (tamanho + 1 + chave.size() > kTamanhoDaColuna)
                    break;
                tamanho += 1 + chave.size();
                chaves << chave;
            }
    }
    return chaves.isEmpty() ? QStringLiteral("") : chaves.join(QLatin1Char(' '));
}

QString TextoDaColuna(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QByteArray)
        return platform::fromUtf8OrWin1252(valor.toByteArray());
    return valor.toString();
}

QString IdentificaDocumento(const QString& modelo, const QString& numero, const QString& xml) {
    static const QRegularExpression serie(QStringLiteral("<serie>\\s*(\\d+)\\s*</serie>"));
    static const QRegularExpression chNFe(QStringLiteral("<chNFe>\\s*([0-9A-Z]{44})\\s*</chNFe>"));
    static const QRegularExpression id(QStringLiteral("Id\\s*=\\s*[\"']NFe([0-9A-Z]{44})[\"']"));
    const QString desconhecida = QStringLiteral("não informada");
    const QRegularExpressionMatch s = serie.match(xml);
    QRegularExpressionMatch c = chNFe.match(xml);
    if (!c.hasMatch())
        c = id.match(xml);
    return QStringLiteral("modelo %1, série %2, número %3, chave %4")
        .arg(modelo.trimmed(), s.hasMatch() ? s.captured(1) : desconhecida, numero.trimmed(),
             c.hasMatch() ? c.captured(1) : desconhecida);
}

QString IdentificaDocumento(const nfe::TNFe& NFe, const QString& chave) {
    return QStringLiteral("modelo %1, série %2, número %3, chave %4")
        .arg(QString::number(NFe.Ide.modelo), QString::number(NFe.Ide.serie), QString::number(NFe.Ide.nNF), chave);
}

} // namespace importacao

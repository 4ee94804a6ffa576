/*
 * Looks up, inserts, updates and deletes rows of sped_nfe_nfce_nfse_importada on the connection
 * given to the constructor. JaImportado narrows the rows by their columns and then compares the
 * key that ChaveDoXml takes out of each XML, while SituacaoDaNFSe and CancelaNFSe share one WHERE
 * clause and one set of values. Null numbers and parties go through `texto` both when stored and
 * when looked up, so the two sides agree. The prepared insert is kept between calls.
 */
#include "tabelaimportada.h"
#include "consultas.h"

#include "platform/errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>
#include <algorithm>

namespace geracao {

namespace {

[[noreturn]] void falha(const QSqlQuery& q) {
    throw platform::Exception(q.lastError().text());
}

void prepara(QSqlQuery& q, const QString& sql) {
    if (!q.prepare(sql))
        falha(q);
}

void executa(QSqlQuery& q) {
    if (!q.exec())
        falha(q);
}

// A null text would be stored as NULL and never match the lookup again.
QString texto(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

TTabelaImportada::TTabelaImportada(QSqlDatabase conexao) : m_db(std::move(conexao)) {}

bool TTabelaImportada::JaImportado(const TDocumentoImportado& doc, bool comModelo) const {
    QString sql = QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Numero = :NUMERO AND "
                                 "CNPJ_CPF = :CNPJ_CPF AND Origem = :ORIGEM AND Loja = :LOJA");
    QVariantMap valores{{QStringLiteral(":NUMERO"), texto(doc.Numero)},
                        {QStringLiteral(":CNPJ_CPF"), texto(doc.CNPJ_CPF)},
                        {QStringLiteral(":ORIGEM"), doc.Origem},
                        {QStringLiteral(":LOJA"), doc.Loja}};
    // The condition and its value are added together, because each placeholder in the SQL needs
    // its entry in the map.
    if (comModelo) {
        sql += QStringLiteral(" AND Modelo = :MODELO");
        valores.insert(QStringLiteral(":MODELO"), QString::number(doc.Modelo));
    }
    // The key read from a stored XML is a stretch of it: a row whose XML
    // does not hold the key's text cannot be the same document. Only a key of
    // letters and digits is written in the XML as it reads; one with other
    // characters may stand there as an entity, so its rows are all compared.
    const bool comChave = !doc.Chave.isEmpty() && std::all_of(doc.Chave.cbegin(), doc.Chave.cend(), [](QChar c) {
        return c.unicode() < 128 && c.isLetterOrNumber();
    });
    if (comChave) {
        sql += QStringLiteral(" AND XML LIKE :CHAVE ESCAPE '!'");
        QString padrao = doc.Chave;
        padrao.replace(QLatin1Char('!'), QLatin1String("!!"));
        padrao.replace(QLatin1Char('%'), QLatin1String("!%"));
        padrao.replace(QLatin1Char('_'), QLatin1String("!_"));
        valores.insert(QStringLiteral(":CHAVE"), QLatin1Char('%') + padrao + QLatin1Char('%'));
    }
    QSqlQuery q = AbreConsulta(m_db, sql, valores);
    while (q.next()) {
        // The LIKE just narrows the rows: the key's text may also stand elsewhere in another
        // document's XML, so the Id itself is compared here. When doc.Chave is empty, the LIKE is
        // left out and a row whose XML yields no key counts as a match.
        if (ChaveDoXml(TextoDaColuna(q.value(0))) == doc.Chave)
            return true;
    }
    return false;
}

namespace {

// The row of an NFS-e: number, party, model, origin and store.
const QString kOndeNFSe = QStringLiteral(" WHERE Numero = :NUMERO AND CNPJ_CPF = :CNPJ_CPF AND Modelo = :MODELO AND "
                                         "Origem = :ORIGEM AND Loja = :LOJA");

// These names must match the placeholders of kOndeNFSe one for one; a column added to that clause
// needs its value here. CancelaNFSe adds :SITUACAO on top for its SET part.
QVariantMap chaveNFSe(const TDocumentoImportado& doc) {
    return {{QStringLiteral(":NUMERO"), texto(doc.Numero)},
            {QStringLiteral(":CNPJ_CPF"), texto(doc.CNPJ_CPF)},
            {QStringLiteral(":MODELO"), QString::number(doc.Modelo)},
            {QStringLiteral(":ORIGEM"), doc.Origem},
            {QStringLiteral(":LOJA"), doc.Loja}};
}

} // namespace

std::optional<QString> TTabelaImportada::SituacaoDaNFSe(const TDocumentoImportado& doc) const {
    QSqlQuery q = AbreConsulta(m_db, QStringLiteral("SELECT Situacao FROM sped_nfe_nfce_nfse_importada") + kOndeNFSe,
                               chaveNFSe(doc));
    // No row gives nullopt, while a row with a null or blank Situacao gives an empty string, so
    // callers can tell the two apart.
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

void TTabelaImportada::CancelaNFSe(const TDocumentoImportado& doc) const {
    QVariantMap valores = chaveNFSe(doc);
    valores.insert(QStringLiteral(":SITUACAO"), QStringLiteral("CANCELADA"));
    // The update touches whatever rows match the five values, and a match of none is not reported
    // to the caller.
    AbreConsulta(m_db, QStringLiteral("UPDATE sped_nfe_nfce_nfse_importada SET Situacao = :SITUACAO") + kOndeNFSe,
                 valores);
}

QList<TDocumentoImportado> TTabelaImportada::NFSeDoNumero(const TDocumentoImportado& doc) const {
    QSqlQuery q = AbreConsulta(
        m_db,
        QStringLiteral("SELECT Data_Emissao, Situacao, CNPJ_CPF FROM sped_nfe_nfce_nfse_importada WHERE Numero = "
                       ":NUMERO AND Modelo = :MODELO AND Origem = :ORIGEM AND Loja = :LOJA ORDER BY CNPJ_CPF"),
        {{QStringLiteral(":NUMERO"), texto(doc.Numero)},
         {QStringLiteral(":MODELO"), QString::number(doc.Modelo)},
         {QStringLiteral(":ORIGEM"), doc.Origem},
         {QStringLiteral(":LOJA"), doc.Loja}});
    QList<TDocumentoImportado> r;
    while (q.next()) {
        // Starting from a copy of `doc` keeps the number, model, origin and store that the query
        // matched on. Fields that are not selected, such as Valor and XML, therefore still hold
        // the caller's values and not the row's.
        TDocumentoImportado d = doc;
        d.Data_Emissao = q.value(0).toDateTime();
        d.Situacao = q.value(1).toString().trimmed();
        d.CNPJ_CPF = q.value(2).toString();
        r.append(d);
    }
    return r;
}

void TTabelaImportada::Insere(const TDocumentoImportado& doc) const {
    if (!m_insercao) {
        // The query is prepared in a local pointer and stored in m_insercao after that succeeds.
        // If prepare throws, the member stays empty and the next call tries again.
        auto nova = std::make_shared<QSqlQuery>(m_db);
        prepara(*nova,
                QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, "
                               "Situacao, XML, CNPJ_CPF, Razao_Social, Loja) VALUES (:ORIGEM, :MODELO, :NUMERO, "
                               ":DATA_EMISSAO, :VALOR, :SITUACAO, :XML, :CNPJ_CPF, :RAZAO_SOCIAL, :LOJA)"));
        m_insercao = std::move(nova);
    }
    // The same query object runs for each row, so all ten placeholders are bound anew on every
    // call; one left out would keep the value of the row before.
    QSqlQuery& q = *m_insercao;
    q.bindValue(QStringLiteral(":ORIGEM"), doc.Origem);
    q.bindValue(QStringLiteral(":MODELO"), doc.Modelo);
    q.bindValue(QStringLiteral(":NUMERO"), texto(doc.Numero));
    q.bindValue(QStringLiteral(":DATA_EMISSAO"), doc.Data_Emissao);
    q.bindValue(QStringLiteral(":VALOR"), doc.Valor);
    q.bindValue(QStringLiteral(":SITUACAO"), doc.Situacao);
    q.bindValue(QStringLiteral(":XML"), texto(doc.XML));
    q.bindValue(QStringLiteral(":CNPJ_CPF"), texto(doc.CNPJ_CPF));
    q.bindValue(QStringLiteral(":RAZAO_SOCIAL"), texto(doc.Razao_Social));
    q.bindValue(QStringLiteral(":LOJA"), doc.Loja);
    executa(q);
}

int TTabelaImportada::Conta() const {
    QSqlQuery q = AbreConsulta(m_db, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada"));
    return q.next() ? q.value(0).toInt() : 0;
}

void TTabelaImportada::LimpaTudo() const {
    AbreConsulta(m_db, QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
}

QString ChaveDoXml(const QString& xml) {
    const qsizetype inicio = xml.indexOf(QLatin1String("<infNFe"));
    if (inicio < 0)
        return {};
    const qsizetype fim = xml.indexOf(QLatin1Char('>'), inicio);
    // The search stays inside the opening tag, so an Id of a later element is not picked up. A tag
    // cut off before its '>' is read up to the end of the text.
    const QStringView tag = QStringView(xml).mid(inicio, fim < 0 ? -1 : fim - inicio);
    qsizetype id = tag.indexOf(QLatin1String("Id="));
    // A match must follow a blank, otherwise the end of a longer attribute name such as "xId="
    // would be taken. When no further match exists, indexOf gives -1 and the loop ends.
    while (id > 0 && !tag.at(id - 1).isSpace())
        id = tag.indexOf(QLatin1String("Id="), id + 1);
    if (id <= 0 || id + 4 >= tag.size())
        return {};
    // For `<infNFe Id="NFe123">` the match is at 8, so id becomes 7. The quote is at 11, the value
    // starts at 12 and the closing quote is at 18: 18 - 7 - 5 = 6 characters, "NFe123", and
    // dropping three leaves "123". Taking the quote from the text lets single quotes work too.
    --id; // position of the blank before the attribute
    const QChar aspa = tag.at(id + 4);
    const qsizetype fimValor = tag.indexOf(aspa, id + 5);
    if (fimValor < 0)
        return {};
    return tag.mid(id + 5, fimValor - id - 5).mid(3).toString();
}

QString TextoDaColuna(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valor.toByteArray());
    return valor.toString();
}

} // namespace geracao

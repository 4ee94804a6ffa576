/*
 * Opens parameterised queries and turns dates, XML columns, errors and NF-e identities into text,
 * and builds the column definitions of work tables. The functions are free and keep nothing
 * between calls except the compiled patterns of IdentificaDocumento. A failed query or an
 * unreadable integer ends in an exception, while a series or key not found in the XML only becomes
 * a placeholder text.
 */
#include "geracao_consultas.h"

#include "nfe/nfe_model.h"
#include "platform/errors.h"

#include <QRegularExpression>
#include <QSqlError>

namespace icms_ipi {

QSqlQuery AbreConsulta(const QSqlDatabase& db, const QString& sql, const QVariantMap& params, bool primeiraLinha) {
    QSqlQuery q(db);
    // Qt wants forward-only mode set before the query is prepared; rows can then be read only
    // once, in order.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw platform::Exception(q.lastError().text());
    // The map's keys must carry the colon, as in ":INI", to match the placeholders.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec())
        throw platform::Exception(q.lastError().text());
    // The query is then already on row one, so a caller looping with next() would skip it; an
    // empty result leaves no valid row.
    if (primeiraLinha)
        q.next();
    return q;
}

QString FiltroPeriodoEmissao() {
    // Both ends count, and the casts drop the time, so a note issued at 23:59 on the last day is
    // included. The caller binds :INI and :FIM.
    return QStringLiteral("CAST(Data_Emissao AS DATE) BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE)");
}

QString TextoData(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString XmlDaColuna(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valor.toByteArray());
    return valor.toString();
}

QString CausaDoErro(const std::exception& e) {
    if (const auto* p = dynamic_cast<const platform::Exception*>(&e))
        return p->message();
    return QString::fromLocal8Bit(e.what());
}

QString IdentificaDocumento(const QString& modelo, const QString& numero, const QString& xml) {
    static const QRegularExpression serie(QStringLiteral("<serie>\\s*(\\d+)\\s*</serie>"));
    static const QRegularExpression chNFe(QStringLiteral("<chNFe>\\s*(\\d{44})\\s*</chNFe>"));
    static const QRegularExpression id(QStringLiteral("Id\\s*=\\s*[\"']NFe(\\d{44})[\"']"));
    const QString desconhecida = QStringLiteral("não informada");
    const QRegularExpressionMatch s = serie.match(xml);
    QRegularExpressionMatch c = chNFe.match(xml);
    // The Id attribute is tried only when no chNFe element holds 44 digits.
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

QString ChaveNFe(const nfe::TNFe& NFe) {
    // Without a protocol key, mid(3, 44) skips the three letters "NFe" of the ID and takes the 44
    // digits.
    return NFe.procNFe.chNFe.isEmpty() ? NFe.infNFe.ID.mid(3, 44) : NFe.procNFe.chNFe;
}

int InteiroDoCampo(const QString& texto, const QString& campo) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Empty text, "12a" and values beyond the int range are refused; " 7 " gives 7.
    if (!ok)
        throw platform::EConvertError(QStringLiteral("%1 inválido: \"%2\" não é um número inteiro.").arg(campo, texto));
    return n;
}

platform::TWorkTable::TColuna ColunaTexto(const char* nome, int largura) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Texto, largura};
}
platform::TWorkTable::TColuna ColunaReal(const char* nome) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Real, 0};
}
platform::TWorkTable::TColuna ColunaInteiro(const char* nome) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Inteiro, 0};
}
platform::TWorkTable::TColuna ColunaData(const char* nome) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Data, 0};
}

} // namespace icms_ipi

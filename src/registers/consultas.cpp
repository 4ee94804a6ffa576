/*
 * Runs the registers' statements and turns a refusal by the database into a classified Portuguese
 * message. Both Abre overloads and Executa pass through the local helper, whose callback builds
 * the EErroBanco; its constructor comes back here for the failure kind and the text. NoRegistro
 * catches that exception and calls RecusaNoRegistro, which throws the final message.
 */
#include "consultas.h"

#include "platform/consulta.h"

namespace registers {

namespace {

QSqlQuery abre(const QSqlDatabase& db, const QString& sql, const platform::TValoresSql& valores) {
    return platform::PreparaEExecuta(db, sql, valores, false, [](const QSqlError& erro) { return EErroBanco(erro); });
}

} // namespace

TFalhaBanco FalhaDoBanco(const QSqlError& erro) {
    bool ok = false;
    const int codigo = erro.nativeErrorCode().trimmed().toInt(&ok);
    // The driver gives its code as text; an empty or non-numeric one ends here as Outra. The
    // MariaDB codes below are positive and the Firebird ones negative, so one switch serves both.
    if (!ok)
        return TFalhaBanco::Outra;
    switch (codigo) {
    case 1062: // MariaDB: duplicate entry
    case 1586:
    case -803: // Firebird SQLCODE: duplicate value in a unique index
        return TFalhaBanco::ChaveRepetida;
    case 1406: // MariaDB: data too long
    case 1264: // MariaDB: out of range value
    case -802: // Firebird: numeric overflow or string truncation
        return TFalhaBanco::ValorNaoCabe;
    case 1451: // MariaDB: a row refers to it
    case 1452: // MariaDB: refers to no row
    case -530: // Firebird: foreign key
        return TFalhaBanco::RegistroLigado;
    default:
        return TFalhaBanco::Outra;
    }
}

QString DescricaoDaFalha(TFalhaBanco falha) {
    switch (falha) {
    case TFalhaBanco::ChaveRepetida:
        return QStringLiteral("já existe um registro com a mesma chave");
    case TFalhaBanco::ValorNaoCabe:
        return QStringLiteral("um valor não cabe na sua coluna (texto longo demais ou número grande demais)");
    case TFalhaBanco::RegistroLigado:
        return QStringLiteral("o registro está ligado a outros registros do banco de dados");
    case TFalhaBanco::Outra:
        break;
    }
    return QStringLiteral("o banco de dados recusou a operação");
}

QString MotivoDoBanco(const QSqlError& erro) {
    return DescricaoDaFalha(FalhaDoBanco(erro)) + QStringLiteral(".\nResposta do banco de dados: ") + erro.text();
}

// The short reason needs both a repeated key and a code to name; otherwise the general description
// stands. It throws platform::Exception, not EErroBanco, so an enclosing NoRegistro lets it pass
// unchanged.
void RecusaNoRegistro(const QString& acao, const QString& codigo, const EErroBanco& e) {
    const QString motivo = e.Falha == TFalhaBanco::ChaveRepetida && !codigo.isEmpty()
                               ? QStringLiteral("o código %1 já existe").arg(codigo)
                               : DescricaoDaFalha(e.Falha);
    throw platform::Exception(acao + QStringLiteral(": ") + motivo + QStringLiteral(".\nResposta do banco de dados: ") +
                              e.TextoDoBanco);
}

QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
    return abre(db, sql, {valores, {}});
}

QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantMap& valores) {
    return abre(db, sql, {{}, valores});
}

int Executa(const QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
    // Qt returns -1 when the count cannot be determined, so only 0 means that no row was affected.
    return Abre(db, sql, valores).numRowsAffected();
}

} // namespace registers

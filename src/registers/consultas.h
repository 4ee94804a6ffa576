#pragma once

// Statements of the register classes on the connection they are given; a
// database error raises EErroBanco, which says in Portuguese what the
// database refused, with the driver's own text after it.

#include "platform/errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace registers {

// What a database refused, as far as its error code tells.
enum class TFalhaBanco {
    ChaveRepetida,  // a primary or unique key already stored
    ValorNaoCabe,   // a text too long or a number too large for its column
    RegistroLigado, // a foreign key: the row is referred to, or refers to none
    Outra,
};

TFalhaBanco FalhaDoBanco(const QSqlError& erro);
// "já existe um registro com a mesma chave" and the like.
QString DescricaoDaFalha(TFalhaBanco falha);
// The description, then "Resposta do banco de dados: " and the driver's text.
QString MotivoDoBanco(const QSqlError& erro);

class EErroBanco : public platform::Exception {
public:
    explicit EErroBanco(const QSqlError& erro)
        : Exception(MotivoDoBanco(erro)), Falha(FalhaDoBanco(erro)), TextoDoBanco(erro.text()) {}
    TFalhaBanco Falha;
    QString TextoDoBanco;
};

// Runs `f`; a database error becomes platform::Exception with `acao` (what
// was not done to which record, "A empresa de código 123 não foi gravada"),
// the reason ("o código 123 já existe" for a repeated key when `codigo` is
// given) and the driver's text.
template <typename F> decltype(auto) NoRegistro(const QString& acao, const QString& codigo, F&& f);
[[noreturn]] void RecusaNoRegistro(const QString& acao, const QString& codigo, const EErroBanco& e);

template <typename F> decltype(auto) NoRegistro(const QString& acao, const QString& codigo, F&& f) {
    try {
        return f();
    } catch (const EErroBanco& e) {
        RecusaNoRegistro(acao, codigo, e);
    }
}

// Runs an insert, update or delete with its values bound in the order its
// parameters appear; returns the rows affected.
int Executa(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {});
// Prepares and runs a query with its values bound in order; positioned
// before the first row.
QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {});
// The same with values bound by name (":NAME" -> value); a name may appear
// more than once in the statement.
QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantMap& valores);

// A search text as a prefix pattern for LIKE: the text followed by "%".
inline QString Prefixo(const QString& texto) {
    return texto + QLatin1Char('%');
}

} // namespace registers

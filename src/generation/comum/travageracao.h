#pragma once

// The lock of the stored documents as a generation takes it: a refusal or a
// lost connection ends the run's log with why, and the month's earlier file
// is named as kept when there is one.

#include "imports/travadocumentos.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

namespace geracao {

class TLogGeracao;

// Takes the lock of a generation of `loja` into `trava`. When it is refused,
// the run's log gets the reason and the stopped run's end line, the reason
// is shown in a message box, and the result is false; so it is when the
// connection to the server is lost meanwhile (MotivoConexaoPerdidaGeracao). The reason says that
// the month's earlier file was kept only when `arquivoDoMes` (the path the
// run writes) exists.
bool TravaGeracao(std::optional<importacao::TTravaDocumentos>& trava, QSqlDatabase conexao, int loja,
                  importacao::TComandoTravado comando, TLogGeracao& registro, const QString& arquivoDoMes);
// The locks of a generation of several stores, one per store.
using TTravasGeracao = std::deque<std::optional<importacao::TTravaDocumentos>>;
// Takes the lock of a generation of each of `lojas` into `travas`, in their
// order, as TravaGeracao does for one; when one is refused (or the
// connection is lost), those already taken are let go before the box, and
// the result is false.
bool TravaGeracao(TTravasGeracao& travas, QSqlDatabase conexao, const QList<int>& lojas,
                  importacao::TComandoTravado comando, TLogGeracao& registro, const QString& arquivoDoMes);

// What ConfereVersaoGeracao found.
enum class TVersaoGeracao {
    Aceita,         // the database is of this program's version (or older)
    MaisNova,       // of a newer version: refused
    ConexaoPerdida, // the connection to the server was lost meanwhile
};

// Before a generation reads anything: a database of a newer version of the
// system's tables (importacao::ConfereVersaoDoBanco) is refused, the run's
// log getting the reason and the stopped run's end line, and the reason shown
// in a message box (the month's earlier file named as kept when `arquivoDoMes`
// exists); a lost connection ends it as TravaGeracao does.
TVersaoGeracao ConfereVersaoGeracao(const QSqlDatabase& conexao, TLogGeracao& registro, const QString& arquivoDoMes);

// When `e` is the connection to the server lost during a generation: ends
// the run with `encerra` given the reason (the month's file not written, the
// earlier one kept when `arquivoDoMes` exists), lets go of `trava`, shows
// the reason in a message box and gives true. Any other failure: false, and
// nothing is done.
bool EncerraConexaoPerdida(const std::exception& e, const QString& arquivoDoMes,
                           std::optional<importacao::TTravaDocumentos>& trava,
                           const std::function<void(const QString&)>& encerra);

// The sentence of a refused generation about the month's file: that the
// earlier file was kept when `arquivoDoMes` exists, else nothing.
QString ArquivoDoMesMantido(const QString& arquivoDoMes);

} // namespace geracao

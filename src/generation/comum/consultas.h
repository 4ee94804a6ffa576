#pragma once

// What the two generations share: the checks' result, the gauge of a query,
// the period filter, a text condition and a column look-up in each engine's
// dialect, the stored XML text as they read it, what a generation says of a
// lost connection, the message of a failure, the document's key, the integer
// of a register field, the units of 0190, the item code's digits, the output
// folder, the writer's set-up and the columns of the working tables.

#include "platform/datetime.h"
#include "platform/worktable.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <exception>

namespace nfe {
class TNFe;
} // namespace nfe

namespace platform {
class TAcompanhamento;
} // namespace platform

namespace sped {
class TComponenteSPED;
} // namespace sped

namespace geracao {

// The control a failed check of a generation's choices puts the focus on.
enum class TCampoGeracao { Nenhum, Versao_Leiaute, Perfil, Finalidade, Inicio, Final };

struct TValidacaoGeracao {
    QString Mensagem; // empty: every check passed
    TCampoGeracao Campo = TCampoGeracao::Nenhum;
    bool Ok() const { return Mensagem.isEmpty(); }
};

// The rows of `colunas` + `filtro` (a " FROM ... WHERE ..." text) in the order
// `ordem`; their count, read first with the same filter, becomes the
// progress gauge's maximum.
QSqlQuery AbreComProgresso(const QSqlDatabase& db, platform::TAcompanhamento& acomp, const QString& colunas,
                           const QString& filtro, const QVariantMap& params,
                           const QString& ordem = QStringLiteral("ID"));

// The period condition on the issue date, with the dates bound as :INI and
// :FIM (TextoData): a whole day, 23:59:59 of the last one included, on both engines.
QString FiltroPeriodoEmissao();
QString TextoData(const QDate& d);

// The condition that the text column `coluna` holds `texto` anywhere, in the
// dialect of the connection's engine, with `parametro` bound to `valor`:
// CONTAINING on Firebird, LIKE with an escaped pattern on MySQL.
struct TCondicaoTexto {
    QString Sql;
    QVariant Valor;
};
TCondicaoTexto ColunaContem(const QSqlDatabase& db, const QString& coluna, const QString& parametro,
                            const QString& texto);
// The stored XML column as UTF-8 bytes, as the NF-e reader takes it: the
// UTF-8 of its text (importacao::TextoDaColuna), without making a text of the blob and bytes of it again when
// the blob's bytes are that UTF-8 already (valid, no byte order mark).
QByteArray XmlEmBytes(const QVariant& valor);

// What a generation says when its connection to the database server is
// lost: the month's file was not written, and `arquivoMantido`
// (ArquivoDoMesMantido, may be empty) of its earlier file.
QString MotivoConexaoPerdidaGeracao(const QString& arquivoMantido);

// The message of a failure, whatever its class.
QString CausaDoErro(const std::exception& e);

// The document's access key: the protocol's, else the one of its Id.
QString ChaveNFe(const nfe::TNFe& NFe);

// A register's integer field from a text of the store's data; a text that is
// no whole number raises EConvertError naming the field.
int InteiroDoCampo(const QString& texto, const QString& campo);

// The item's barcode for register 0200: "SEM GTIN" says it has none.
QString CodigoDeBarras(const QString& cEAN);
// The units' descriptions of sped_unidade by TipoMedida (trimmed), the first
// row of a unit winning; read once per run.
QHash<QString, QString> DescricoesUnidades(const QSqlDatabase& db);

// The unit's description for register 0190, the unit itself when it has none.
QString DescricaoUnidade(const QHash<QString, QString>& descricoes, const QString& unidade);
// The rows of a table that first hold each value of `coluna`, in order: one
// register per item code, the first row winning.
QList<int> PrimeirasLinhas(const platform::TWorkTable& tabela, const QString& coluna);
QList<int> PrimeirasLinhas(const platform::TWorkTable& tabela, int coluna);

// The three-digit tail of an item code: cProd + "_C" + the first three digits of the description's letter code.
QString DigitosDescricao(const QString& xProd);

// Creates "SPED" and "SPED/<subpasta>" under the program folder, each when missing.
void CriaPastaSaida(const QString& subpasta);
// The writer's set-up of a run: buffer of 1000 lines, the period, the folder and the file.
void ConfiguraGravador(sped::TComponenteSPED& gravador, platform::TDateTime inicio, platform::TDateTime fim,
                       const QString& pasta, const QString& arquivo);

// Columns of the working tables.
platform::TWorkTable::TColuna ColunaTexto(const char* nome, int largura = 20);
platform::TWorkTable::TColuna ColunaReal(const char* nome);
platform::TWorkTable::TColuna ColunaInteiro(const char* nome);
platform::TWorkTable::TColuna ColunaData(const char* nome);

} // namespace geracao

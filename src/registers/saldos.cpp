/*
 * Keeps the balances one month leaves to the next in sped_saldos, where a row is either generated
 * or entered by the user. Input first passes through normalizado and Valida, so that rows with the
 * same meaning have the same key columns and can be compared exactly. The write methods then look
 * for that key with informadaDaChave: a new generation replaces generated rows only and yields to
 * entered ones, while an insert by the user takes over a generated row. Months travel as integers
 * of the form yyyymm, with 0 for none. The public reads and writes check the database version
 * before touching the table.
 */
#include "saldos.h"

#include "consultas.h"
#include "imports/esquema.h"

#include "platform/consulta.h"
#include "platform/vigia.h"
#include "sped/txt/validators.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <tuple>

namespace registers {

using platform::Currency;

namespace {

// le reads these columns by position, 0 for ID to 10 for Informado, so a change of order here
// needs the same change there.
const QString kColunas = QStringLiteral(
    "ID, CodLoja, Periodo, Registro, Campo, UF, PeriodoOrigem, CodCredito, ValorApurado, Saldo, Informado");

// The key columns, compared with the values of a row.
const QString kChave = QStringLiteral("CodLoja = :LOJA AND Periodo = :PERIODO AND Registro = :REGISTRO AND Campo = "
                                      ":CAMPO AND UF = :UF AND PeriodoOrigem = :ORIGEM AND CodCredito = :CREDITO");

// The single table of which register belongs to which file; the SQL filter, ArquivoDoRegistro and
// the order of Lista all derive from it.
QStringList registrosDoArquivo(TArquivoSaldo arquivo) {
    if (arquivo == TArquivoSaldo::IcmsIpi)
        return {TSaldosPeriodo::E110, TSaldosPeriodo::E210, TSaldosPeriodo::E310};
    return {TSaldosPeriodo::R1100, TSaldosPeriodo::R1500};
}

// "Registro IN (:R0, :R1)" with its values.
QString filtroDoArquivo(TArquivoSaldo arquivo, QVariantMap& valores) {
    // The placeholders are added to the caller's map, so the returned text and that map must go
    // into the same query. For the ICMS/IPI file the text is "Registro IN (:R0, :R1, :R2)".
    QStringList nomes;
    const QStringList registros = registrosDoArquivo(arquivo);
    for (int i = 0; i < registros.size(); ++i) {
        const QString nome = QStringLiteral(":R%1").arg(i);
        nomes << nome;
        valores.insert(nome, registros.at(i));
    }
    return QStringLiteral("Registro IN (") + nomes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool temUF(const QString& registro) {
    return registro == TSaldosPeriodo::E210 || registro == TSaldosPeriodo::E310;
}

bool eCredito(const QString& registro) {
    return registro == TSaldosPeriodo::R1100 || registro == TSaldosPeriodo::R1500;
}

// The row with its key columns as the table keeps them: the field of a
// register that has only one, the texts trimmed (UF in capitals), and what
// does not apply to its register emptied.
TSaldoPeriodo normalizado(TSaldoPeriodo s) {
    s.Registro = s.Registro.trimmed().toUpper();
    s.Campo = s.Campo.trimmed().toUpper();
    // E310 has two possible fields, so CampoUnico returns an empty text for it; the field then
    // stays empty and Valida refuses the row.
    if (s.Campo.isEmpty())
        s.Campo = TSaldosPeriodo::CampoUnico(s.Registro);
    // A key column that does not apply holds an empty text, never NULL
    // (which MySQL refuses in a NOT NULL column).
    s.UF = temUF(s.Registro) ? s.UF.trimmed().toUpper() : QStringLiteral("");
    s.CodCredito = eCredito(s.Registro) ? s.CodCredito.trimmed() : QStringLiteral("");
    // Clearing these keeps a stray origin from making two E110 rows of one month look like
    // different keys.
    if (!eCredito(s.Registro)) {
        s.PeriodoOrigem = 0;
        s.ValorApurado = Currency();
    }
    return s;
}

// An amount as the column takes it: its text with two decimals.
QString textoValor(Currency v) {
    // QString::number writes a point as decimal separator whatever the system's language, which is
    // the form SQL expects.
    return QString::number(platform::RoundABNT(v.toDouble()), 'f', 2);
}

// The type of the value depends on how the driver delivers the column. Text is converted directly,
// without a detour through double; floating values are rounded first, and a null counts as zero.
Currency valorDaColuna(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Currency::fromDouble(platform::RoundABNT(v.toDouble()));
    return Currency::fromString(v.toString());
}

// Supplies every placeholder of kChave. The row should be normalized beforehand, because the
// comparison is with the stored texts and an untrimmed code or unneeded UF would miss its match.
QVariantMap valoresDaChave(const TSaldoPeriodo& s) {
    return {{QStringLiteral(":LOJA"), s.Loja},
            {QStringLiteral(":PERIODO"), s.Periodo},
            {QStringLiteral(":REGISTRO"), s.Registro},
            {QStringLiteral(":CAMPO"), s.Campo},
            {QStringLiteral(":UF"), s.UF},
            {QStringLiteral(":ORIGEM"), s.PeriodoOrigem},
            {QStringLiteral(":CREDITO"), s.CodCredito}};
}

// "o saldo de E210 VL_SLD_CRED_ST_TRANSPORTAR de SP de 03/2026" and the like.
QString descricao(const TSaldoPeriodo& s) {
    QString r = QStringLiteral("O saldo %1 %2").arg(s.Registro, s.Campo);
    if (!s.UF.isEmpty())
        r += QStringLiteral(" de ") + s.UF;
    if (s.PeriodoOrigem != 0)
        r += QStringLiteral(" do crédito %1 de %2").arg(s.CodCredito, TextoPeriodo(s.PeriodoOrigem));
    return r + QStringLiteral(" do período ") + TextoPeriodo(s.Periodo);
}

// The order of the lists: register, field, UF, month of origin, code.
auto chaveDeOrdem(const TSaldoPeriodo& s) {
    // Sorting on this tuple happens in the program, so the order does not depend on the collation
    // of the database.
    return std::make_tuple(s.Registro, s.Campo, s.UF, s.PeriodoOrigem, s.CodCredito);
}

// A transaction of its own, or the caller's when one is open.
template <typename F> void emTransacao(QSqlDatabase db, F&& f) {
    // When the caller's transaction is in use, propria is false and this function neither commits
    // nor rolls back: the exception passes on, and undoing the work is left to the caller.
    const bool propria = platform::IniciaVigiado(db);
    try {
        f();
        // A failed commit throws inside the try, so it takes the same path as a failure of f: roll
        // back, then rethrow.
        if (propria && !platform::ConfirmaVigiado(db))
            throw EErroBanco(db.lastError());
    } catch (...) {
        if (propria)
            platform::DesfazVigiado(db);
        throw;
    }
}

} // namespace

// Packs year and month into one number: 15/03/2026 gives 202603. Numbers of this form sort and
// compare like the months they stand for. An invalid date gives 0.
int PeriodoDoMes(const QDate& data) {
    return data.isValid() ? data.year() * 100 + data.month() : 0;
}

QDate MesDoPeriodo(int periodo) {
    // The last two digits are the month: 202603 gives 01/03/2026, while 202600, 202613 and 0 give
    // an invalid date, which callers use as the test for a valid month.
    const int mes = periodo % 100;
    if (periodo <= 0 || mes < 1 || mes > 12)
        return {};
    return QDate(periodo / 100, mes, 1);
}

// Going through a date handles the turn of the year: 202601 gives 202512, where subtracting 1
// would give 202600. An invalid month stays invalid and comes back as 0.
int PeriodoAnterior(int periodo) {
    return PeriodoDoMes(MesDoPeriodo(periodo).addMonths(-1));
}

QString TextoPeriodo(int periodo) {
    const QDate mes = MesDoPeriodo(periodo);
    // A number that is no month is shown as it stands, so messages about bad input still say what
    // was received.
    return mes.isValid() ? mes.toString(QStringLiteral("MM/yyyy")) : QString::number(periodo);
}

// Compares exactly, so the register should already be trimmed and in capitals. When it is unknown,
// `arquivo` is left untouched and keeps the caller's initial value.
bool TSaldosPeriodo::ArquivoDoRegistro(const QString& registro, TArquivoSaldo& arquivo) {
    for (const TArquivoSaldo a : {TArquivoSaldo::IcmsIpi, TArquivoSaldo::Contribuicoes})
        if (registrosDoArquivo(a).contains(registro)) {
            arquivo = a;
            return true;
        }
    return false;
}

QString TSaldosPeriodo::CampoUnico(const QString& registro) {
    if (registro == E110)
        return CampoE110;
    if (registro == E210)
        return CampoE210;
    if (eCredito(registro))
        return CampoCredito;
    return {};
}

// Returns the first problem found as text for the user, or an empty text when the row is valid. It
// works on a normalized copy, so callers may pass raw input. The register is checked first because
// the rules that follow depend on it.
QString TSaldosPeriodo::Valida(const TSaldoPeriodo& saldo) {
    const TSaldoPeriodo s = normalizado(saldo);
    TArquivoSaldo arquivo{};
    if (!ArquivoDoRegistro(s.Registro, arquivo))
        return QStringLiteral("Registro \"%1\" desconhecido: os saldos são dos registros E110, E210 e E310 (EFD "
                              "ICMS/IPI), 1100 e 1500 (EFD-Contribuições).")
            .arg(saldo.Registro);
    const bool campoValido =
        s.Registro == E310 ? (s.Campo == CampoDifal || s.Campo == CampoFcp) : s.Campo == CampoUnico(s.Registro);
    if (!campoValido)
        return s.Registro == E310
                   ? QStringLiteral("O saldo do registro E310 é o campo %1 ou o campo %2.").arg(CampoDifal, CampoFcp)
                   : QStringLiteral("O saldo do registro %1 é o campo %2.").arg(s.Registro, CampoUnico(s.Registro));
    if (s.Loja <= 0)
        return QStringLiteral("Escolha a loja do saldo.");
    if (!MesDoPeriodo(s.Periodo).isValid())
        return QStringLiteral("Informe o período do saldo (mês e ano).");
    // "EX" is turned away by its own test, apart from the answer of funChecaUF, since the message
    // asks for a state.
    if (temUF(s.Registro) && (s.UF.size() != 2 || s.UF == QLatin1String("EX") || !sped::funChecaUF(s.UF)))
        return QStringLiteral("Informe a UF do saldo do registro %1 (a sigla de um estado).").arg(s.Registro);
    if (eCredito(s.Registro)) {
        if (!MesDoPeriodo(s.PeriodoOrigem).isValid())
            return QStringLiteral("Informe o período de apuração do crédito (mês e ano de origem).");
        // Both are yyyymm numbers, so the plain comparison is one of dates: origin 202512 with
        // balance month 202603 passes. An origin equal to the balance month is allowed.
        if (s.PeriodoOrigem > s.Periodo)
            return QStringLiteral("O período de origem do crédito (%1) não pode ser posterior ao período do saldo "
                                  "(%2).")
                .arg(TextoPeriodo(s.PeriodoOrigem), TextoPeriodo(s.Periodo));
        bool numero = false;
        s.CodCredito.toInt(&numero);
        // Length and number are separate tests: "1010" is a number of the wrong length, "1A1" has
        // the length but is no number.
        if (s.CodCredito.size() != 3 || !numero)
            return QStringLiteral("Informe o código do crédito, de três dígitos (101, por exemplo).");
        if (s.ValorApurado < Currency())
            return QStringLiteral("O crédito apurado não pode ser negativo.");
        // A credit may be wholly unused, so equality passes: of 100.00 calculated, a balance of
        // 100.00 is accepted and 100.01 refused.
        if (s.Saldo > s.ValorApurado)
            return QStringLiteral("O saldo do crédito (%1) não pode ser maior que o crédito apurado (%2).")
                .arg(textoValor(s.Saldo), textoValor(s.ValorApurado));
    }
    if (s.Saldo < Currency())
        return QStringLiteral("O saldo não pode ser negativo.");
    return {};
}

// Shared reader of the table. `condicao` becomes part of the SQL text as it is, so it must be
// built by the code, with data passed through `valores`. No order is requested, which is why the
// public readers sort and informadaDaChave does not rely on one.
QList<TSaldoPeriodo> TSaldosPeriodo::le(const QString& condicao, const QVariantMap& valores) const {
    QSqlQuery q = Abre(
        m_db, QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM sped_saldos WHERE ") + condicao, valores);
    QList<TSaldoPeriodo> r;
    while (platform::ProximaLinha(q)) {
        TSaldoPeriodo s;
        s.Id = q.value(0).toInt();
        s.Loja = q.value(1).toInt();
        s.Periodo = q.value(2).toInt();
        s.Registro = q.value(3).toString().trimmed();
        s.Campo = q.value(4).toString().trimmed();
        s.UF = q.value(5).toString().trimmed();
        s.PeriodoOrigem = q.value(6).toInt();
        s.CodCredito = q.value(7).toString().trimmed();
        s.ValorApurado = valorDaColuna(q.value(8));
        s.Saldo = valorDaColuna(q.value(9));
        s.Informado = q.value(10).toInt() != 0;
        r << s;
    }
    return r;
}

void TSaldosPeriodo::confereVersao() const {
    importacao::ConfereVersaoDoBanco(m_db, QStringLiteral("nenhum saldo foi lido nem gravado"));
}

QList<TSaldoPeriodo> TSaldosPeriodo::Le(int loja, int periodo, TArquivoSaldo arquivo) const {
    confereVersao();
    QVariantMap valores{{QStringLiteral(":LOJA"), loja}, {QStringLiteral(":PERIODO"), periodo}};
    const QString registros = filtroDoArquivo(arquivo, valores);
    QList<TSaldoPeriodo> r = le(QStringLiteral("CodLoja = :LOJA AND Periodo = :PERIODO AND ") + registros, valores);
    // Gives the month's rows a repeatable order by register, field, UF, origin and code.
    std::stable_sort(r.begin(), r.end(),
                     [](const TSaldoPeriodo& a, const TSaldoPeriodo& b) { return chaveDeOrdem(a) < chaveDeOrdem(b); });
    return r;
}

QList<TSaldoPeriodo> TSaldosPeriodo::Lista(int loja) const {
    confereVersao();
    QList<TSaldoPeriodo> r = le(QStringLiteral("CodLoja = :LOJA"), {{QStringLiteral(":LOJA"), loja}});
    // An unknown register leaves the value-initialized file, so such a row sorts with the file
    // whose value is 0 instead of failing.
    const auto arquivo = [](const TSaldoPeriodo& s) {
        TArquivoSaldo a{};
        ArquivoDoRegistro(s.Registro, a);
        return static_cast<int>(a);
    };
    // Newest month first, then by file, then by key: rows of 202603 come before those of 202602.
    std::stable_sort(r.begin(), r.end(), [&](const TSaldoPeriodo& a, const TSaldoPeriodo& b) {
        if (a.Periodo != b.Periodo)
            return a.Periodo > b.Periodo;
        if (arquivo(a) != arquivo(b))
            return arquivo(a) < arquivo(b);
        return chaveDeOrdem(a) < chaveDeOrdem(b);
    });
    return r;
}

// Looks for other rows with the same key, returning the Id of the entered one and, through
// `gerada`, that of the generated one; 0 means none. The row's own Id is skipped, so a row being
// changed does not collide with itself. The argument must be normalized.
int TSaldosPeriodo::informadaDaChave(const TSaldoPeriodo& saldo, int* gerada) const {
    int informada = 0;
    if (gerada)
        *gerada = 0;
    for (const TSaldoPeriodo& s : le(kChave, valoresDaChave(saldo))) {
        if (s.Id == saldo.Id)
            continue;
        if (s.Informado)
            informada = s.Id;
        else if (gerada)
            *gerada = s.Id;
    }
    return informada;
}

// Replaces the generated balances of one store, month and file. The whole list is checked before
// the first statement, so one bad row stops everything with the old balances intact. An empty list
// is valid and simply removes the generated rows.
void TSaldosPeriodo::SubstituiGerados(int loja, int periodo, TArquivoSaldo arquivo,
                                      const QList<TSaldoPeriodo>& gerados) const {
    confereVersao();
    const QString acao = QStringLiteral("Os saldos do período %1 não foram gravados").arg(TextoPeriodo(periodo));
    QList<TSaldoPeriodo> linhas;
    QSet<QString> chaves;
    for (TSaldoPeriodo s : gerados) {
        // Store, month and flag come from the arguments, whatever the given rows carry, so the
        // inserts stay within the scope of the delete below.
        s.Loja = loja;
        s.Periodo = periodo;
        s.Informado = false;
        s = normalizado(s);
        TArquivoSaldo doRegistro{};
        QString erro = Valida(s);
        if (erro.isEmpty() && (!ArquivoDoRegistro(s.Registro, doRegistro) || doRegistro != arquivo))
            erro = QStringLiteral("o registro %1 não é deste arquivo.").arg(s.Registro);
        // Store and month are left out, being equal for all rows here. Normalizing first makes
        // "sp" and "SP" count as a duplicate.
        const QString chave =
            QStringList{s.Registro, s.Campo, s.UF, QString::number(s.PeriodoOrigem), s.CodCredito}.join(
                QLatin1Char('|'));
        if (erro.isEmpty() && chaves.contains(chave))
            erro = QStringLiteral("%1 aparece duas vezes.").arg(descricao(s));
        if (!erro.isEmpty())
            throw platform::Exception(acao + QStringLiteral(": ") + erro);
        chaves.insert(chave);
        linhas << s;
    }
    NoRegistro(acao, QString(), [&] {
        // Delete and inserts form one unit: without the transaction, a failed insert would leave
        // the month with part of its balances.
        emTransacao(m_db, [&] {
            QVariantMap valores{{QStringLiteral(":LOJA"), loja}, {QStringLiteral(":PERIODO"), periodo}};
            const QString registros = filtroDoArquivo(arquivo, valores);
            // The Informado = 0 condition is what keeps the user's rows through a new generation.
            Abre(m_db,
                 QStringLiteral("DELETE FROM sped_saldos WHERE CodLoja = :LOJA AND Periodo = :PERIODO AND Informado "
                                "= 0 AND ") +
                     registros,
                 valores);
            for (const TSaldoPeriodo& s : linhas) {
                // An entered row of the same key wins, and the generated one is dropped without an
                // error.
                if (informadaDaChave(s) != 0)
                    continue;
                QVariantMap v = valoresDaChave(s);
                v.insert(QStringLiteral(":APURADO"), textoValor(s.ValorApurado));
                v.insert(QStringLiteral(":SALDO"), textoValor(s.Saldo));
                Abre(m_db,
                     QStringLiteral("INSERT INTO sped_saldos (CodLoja, Periodo, Registro, Campo, UF, PeriodoOrigem, "
                                    "CodCredito, ValorApurado, Saldo, Informado) VALUES (:LOJA, :PERIODO, :REGISTRO, "
                                    ":CAMPO, :UF, :ORIGEM, :CREDITO, :APURADO, :SALDO, 0)"),
                     v);
            }
        });
    });
}

// Stores an entered balance and returns its Id. Three cases follow from the key: an entered row
// already there is an error, a generated one is converted in place, and otherwise a new row is
// added.
int TSaldosPeriodo::Insere(const TSaldoPeriodo& saldo) const {
    confereVersao();
    TSaldoPeriodo s = normalizado(saldo);
    // An Id left in the argument would make informadaDaChave skip that stored row and miss the
    // duplicate.
    s.Id = 0;
    const QString erro = Valida(s);
    if (!erro.isEmpty())
        throw platform::Exception(erro);
    const QString acao = descricao(s) + QStringLiteral(" não foi gravado");
    return NoRegistro(acao, QString(), [&] {
        int gerada = 0;
        if (informadaDaChave(s, &gerada) != 0)
            throw platform::Exception(descricao(s) +
                                      QStringLiteral(" já foi informado: altere-o na lista dos saldos."));
        QVariantMap v = valoresDaChave(s);
        v.insert(QStringLiteral(":APURADO"), textoValor(s.ValorApurado));
        v.insert(QStringLiteral(":SALDO"), textoValor(s.Saldo));
        if (gerada != 0) {
            // the generated row of that key becomes the entered one
            v.insert(QStringLiteral(":ID"), gerada);
            Abre(m_db,
                 QStringLiteral("UPDATE sped_saldos SET ValorApurado = :APURADO, Saldo = :SALDO, Informado = 1 "
                                "WHERE ID = :ID"),
                 v);
            // The converted row keeps its Id, and no second row with the same key arises.
            return gerada;
        }
        Abre(m_db,
             QStringLiteral("INSERT INTO sped_saldos (CodLoja, Periodo, Registro, Campo, UF, PeriodoOrigem, "
                            "CodCredito, ValorApurado, Saldo, Informado) VALUES (:LOJA, :PERIODO, :REGISTRO, :CAMPO, "
                            ":UF, :ORIGEM, :CREDITO, :APURADO, :SALDO, 1)"),
             v);
        // The new Id is found by reading the key back; 0 is returned if the row cannot be found.
        const QList<TSaldoPeriodo> gravada = le(kChave, valoresDaChave(s));
        return gravada.isEmpty() ? 0 : gravada.first().Id;
    });
}

void TSaldosPeriodo::Altera(const TSaldoPeriodo& saldo) const {
    confereVersao();
    const TSaldoPeriodo s = normalizado(saldo);
    const QString erro = Valida(s);
    if (!erro.isEmpty())
        throw platform::Exception(erro);
    const QString acao = descricao(s) + QStringLiteral(" não foi alterado");
    NoRegistro(acao, QString(), [&] {
        int gerada = 0;
        // A generated row with the new key is refused as well, unlike in Insere: the changed row
        // already exists, so taking over another would leave two rows with one key. Changing only
        // the amounts passes, since the row itself is skipped.
        if (informadaDaChave(s, &gerada) != 0 || gerada != 0)
            throw platform::Exception(acao + QStringLiteral(": outro saldo da lista tem o mesmo registro, campo, UF, "
                                                            "período e crédito."));
        QVariantMap v = valoresDaChave(s);
        v.insert(QStringLiteral(":APURADO"), textoValor(s.ValorApurado));
        v.insert(QStringLiteral(":SALDO"), textoValor(s.Saldo));
        v.insert(QStringLiteral(":ID"), s.Id);
        const int alteradas =
            Abre(m_db,
                 QStringLiteral("UPDATE sped_saldos SET Periodo = :PERIODO, Registro = :REGISTRO, Campo = :CAMPO, "
                                "UF = :UF, PeriodoOrigem = :ORIGEM, CodCredito = :CREDITO, ValorApurado = :APURADO, "
                                "Saldo = :SALDO, Informado = 1 WHERE ID = :ID AND CodLoja = :LOJA"),
                 v)
                .numRowsAffected();
        // The statement asks for both Id and store, so a row of another store is not changed and
        // ends in this message, like one deleted meanwhile.
        if (alteradas <= 0)
            throw platform::Exception(acao + QStringLiteral(": ele não está mais na lista dos saldos desta loja."));
    });
}

bool TSaldosPeriodo::Exclui(int id, int loja) const {
    confereVersao();
    return NoRegistro(QStringLiteral("O saldo de código %1 não foi excluído").arg(id), QString(), [&] {
               // The condition on Informado is in the statement itself, so a generated row
               // survives even if the caller's list is out of date; the result is then false.
               return Executa(m_db,
                              QStringLiteral("DELETE FROM sped_saldos WHERE ID = :ID AND CodLoja = :LOJA AND "
                                             "Informado = 1"),
                              {id, loja});
           }) > 0;
}

} // namespace registers

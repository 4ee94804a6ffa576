#pragma once

// What one month leaves to the next (sped_saldos): per store, month and
// file, the balances its generation carried forward, or the user entered
// (the opening balances of the first month the program generates, or a month
// corrected in the validator). A generation reads the rows of the month
// before its own and, once its file is written whole, replaces the generated
// rows of its month and file; an entered row is never overwritten.
//
// The rows, by register (Registro) and field (Campo):
//   EFD ICMS/IPI
//     "E110" "VL_SLD_CREDOR_TRANSPORTAR"      the ICMS credit balance
//     "E210" "VL_SLD_CRED_ST_TRANSPORTAR"     the ICMS-ST credit balance of UF
//     "E310" "VL_SLD_CRED_TRANSPORTAR_DIFAL"  the DIFAL credit balance of UF
//     "E310" "VL_SLD_CRED_TRANSPORTAR_FCP"    the FCP credit balance of UF
//   EFD-Contribuições, per month of origin (PeriodoOrigem) and credit code
//   (CodCredito, "101"):
//     "1100" "SLD_CRED_FIM"  PIS: the balance left at the end of Periodo,
//                            ValorApurado the credit apurado in the month of
//                            origin (VL_CRED_APU)
//     "1500" "SLD_CRED_FIM"  COFINS: the same
// A key column that does not apply holds an empty text or 0. One row per key
// (store, month, register, field, UF, month of origin, credit code).

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace registers {

// The file whose generation writes a register's balances.
enum class TArquivoSaldo {
    IcmsIpi,       // E110, E210, E310
    Contribuicoes, // 1100, 1500
};

// A month as the table keeps it: year * 100 + month (202603 for 03/2026).
int PeriodoDoMes(const QDate& data);
// The first day of that month (a null date for a number that is no month).
QDate MesDoPeriodo(int periodo);
// The month before (202512 for 202601).
int PeriodoAnterior(int periodo);
// "03/2026".
QString TextoPeriodo(int periodo);

// One balance of a month.
struct TSaldoPeriodo {
    int Id = 0;                      // the row's key (0 for a row not stored yet)
    int Loja = 0;                    // CodLoja: the store's number
    int Periodo = 0;                 // the month whose end the balance is, AAAAMM
    QString Registro;                // "E110", "E210", "E310", "1100" or "1500"
    QString Campo;                   // the field (see above); empty: the register's only one
    QString UF;                      // E210 and E310: the state, else empty
    int PeriodoOrigem = 0;           // 1100 and 1500: the credit's month of origin, AAAAMM, else 0
    QString CodCredito;              // 1100 and 1500: the credit code ("101"), else empty
    platform::Currency ValorApurado; // 1100 and 1500: the credit apurado in its month of origin, else 0
    platform::Currency Saldo;        // the balance left at the end of Periodo
    bool Informado = false;          // entered by the user (false: written by a generation)
};

class TSaldosPeriodo {
public:
    explicit TSaldosPeriodo(QSqlDatabase db) : m_db(std::move(db)) {}

    // The caption of the window that lists and takes them.
    inline static const QString NomeJanela = QStringLiteral("Saldos entre Períodos");

    // The register names and fields of the rows.
    inline static const QString E110 = QStringLiteral("E110");
    inline static const QString E210 = QStringLiteral("E210");
    inline static const QString E310 = QStringLiteral("E310");
    inline static const QString R1100 = QStringLiteral("1100");
    inline static const QString R1500 = QStringLiteral("1500");
    inline static const QString CampoE110 = QStringLiteral("VL_SLD_CREDOR_TRANSPORTAR");
    inline static const QString CampoE210 = QStringLiteral("VL_SLD_CRED_ST_TRANSPORTAR");
    inline static const QString CampoDifal = QStringLiteral("VL_SLD_CRED_TRANSPORTAR_DIFAL");
    inline static const QString CampoFcp = QStringLiteral("VL_SLD_CRED_TRANSPORTAR_FCP");
    inline static const QString CampoCredito = QStringLiteral("SLD_CRED_FIM");

    // The file of a register (an unknown one is of neither: false).
    static bool ArquivoDoRegistro(const QString& registro, TArquivoSaldo& arquivo);
    // The field of a register that has only one; empty for E310 (two) and
    // an unknown register.
    static QString CampoUnico(const QString& registro);
    // The first thing wrong with a row, as a sentence for the user, or an
    // empty text: an unknown register or field, a month that is none, the
    // UF of E210/E310 missing or unknown, the month of origin (not after the
    // row's month) and the credit code (three digits) of 1100/1500 missing,
    // a negative balance or amount.
    static QString Valida(const TSaldoPeriodo& saldo);

    // The rows of one store, month and file (generated and entered), by
    // register, field, UF, month of origin and credit code; Campo filled.
    QList<TSaldoPeriodo> Le(int loja, int periodo, TArquivoSaldo arquivo) const;
    // Replaces, in one transaction, the generated rows of the store's month
    // and file by `gerados` (their Loja and Periodo are the ones given, an
    // empty Campo the register's only one): every generated row of that
    // month and file goes, and each new row is written unless an entered
    // row has its key, which stays as it is. An entered row is never
    // touched. Raises platform::Exception (nothing changed) for a row that
    // Valida refuses or is of another file, or when the database refuses.
    void SubstituiGerados(int loja, int periodo, TArquivoSaldo arquivo, const QList<TSaldoPeriodo>& gerados) const;
    // Every row of the store: the latest month first, then the file
    // (EFD ICMS/IPI first), register, field, UF, month of origin, code.
    QList<TSaldoPeriodo> Lista(int loja) const;

    // Stores an entered row (Informado whatever it says) and returns its
    // key. A generated row of the same key becomes this entered one; an
    // entered row of that key refuses it. Raises platform::Exception with
    // the reason (Valida's, or the key taken), nothing stored.
    int Insere(const TSaldoPeriodo& saldo) const;
    // Changes the store's row of `saldo.Id` to these values, as an entered
    // row (a generated row corrected by the user becomes entered). Raises
    // platform::Exception for a row that Valida refuses, a key that another
    // row holds, or a row that is not the store's (nothing changed).
    void Altera(const TSaldoPeriodo& saldo) const;
    // Deletes the store's entered row of that key; false when there is none
    // (another store's, a generated row, or gone).
    bool Exclui(int id, int loja) const;

private:
    QSqlDatabase m_db;
    // Every read and write of the table first refuses a database of a newer
    // version (importacao::EBancoMaisNovo, a platform::Exception).
    void confereVersao() const;
    QList<TSaldoPeriodo> le(const QString& condicao, const QVariantMap& valores) const;
    // The entered row of the same key as `saldo`, other than `saldo.Id`
    // (0: none); `gerada` gets the generated one.
    int informadaDaChave(const TSaldoPeriodo& saldo, int* gerada = nullptr) const;
};

} // namespace registers
